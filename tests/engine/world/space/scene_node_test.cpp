// Scene nodes of streamed content leaving and joining a scene: their objects' groups, collision bodies,
// point cloud and box, over recording collision bodies and objects of a recording manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/space/i_scene_content_host.h"
#include "engine/world/space/object_group.h"
#include "engine/world/space/point_cloud.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::Journal;

constexpr int32_t kFogKind = 0x4000;

class RecordingBody final : public ICollisionBody {
public:
    RecordingBody(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void SetPosition(const Vector3& position) override { at = position; }
    // Takes the translation from the fourth row, so a body moved by matrix and one moved by
    // position can be checked through the same field.
    void SetWorldMatrix(const Matrix& matrix) override { at = {matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]}; }
    // References are not counted, so the first Release destroys the body. It has to be created
    // with new, and a second Release would touch freed memory.
    void AddRef() override {}
    void Release() override {
        // Noted before the delete, because the name is gone afterwards.
        journal.push_back(name + " released");
        delete this;
    }
    void SetLocalMatrix(const Matrix&) override {}
    const Matrix& GetLocalMatrix() const override { return local; }
    Journal& journal;
    std::string name;
    Vector3 at;
    Matrix local;
};

class RecordingCollisionWorld final : public ICollisionWorld {
public:
    explicit RecordingCollisionWorld(Journal& journal) : journal(journal) {}
    // The cast holds because the bodies in these tests are all RecordingBody objects.
    void AddBody(ICollisionBody* body) override { journal.push_back("add " + static_cast<RecordingBody*>(body)->name); }
    void RemoveBody(ICollisionBody* body) override {
        journal.push_back("remove " + static_cast<RecordingBody*>(body)->name);
    }
    void EnableBody(ICollisionBody*) override {}
    Journal& journal;
};

class SceneNodeTest : public ::testing::Test {
protected:
    SceneNodeTest() {
        scene->RegisterObjectMgr(new testing::RecordingMgr(journal, "VolumeFog"));
        scene->SetCollisionWorld(&collision);
    }
    // The scene is destroyed while the collision world, journal and log still exist, since its
    // teardown may call into them. It is also declared last, which keeps the same order if this
    // line goes.
    ~SceneNodeTest() override { scene.reset(); }

    zubo::testing::EngineWideLog log;
    Journal journal;
    // Keeps a reference to the journal, which therefore has to be declared above it.
    RecordingCollisionWorld collision{journal};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(SceneNodeTest, NodesAreNumberedAndStartOutsideEveryChunk) {
    SceneNode* first = SceneNode::Create();
    SceneNode* second = SceneNode::Create();
    ASSERT_NE(first, nullptr);
    // The number is read from the first node instead of being assumed, because other tests in the
    // same process may have created nodes already. What is checked is that the second node gets
    // the next number.
    const int number = std::stoi(first->GetName().substr(std::string("SceneNode_").size()));
    EXPECT_EQ(second->GetName(), "SceneNode_" + std::to_string(number + 1));
    EXPECT_EQ(first->GetNodeType(), kSceneNodeType);
    EXPECT_EQ(first->GetChunkX(), SceneNode::kNoChunk);
    EXPECT_EQ(first->GetLoadId(), -1);
    first->Release();
    second->Release();
}

// An object below a child node is in two groups when its node leaves the scene. The node takes it
// out of both, remembers it under the groups' names, and puts it back when it returns.
TEST_F(SceneNodeTest, GroupsOfObjectsBelowAreCachedWhileDetachedAndRestored) {
    SceneNode* node = SceneNode::Create();
    // The object hangs on a child, not on the node itself, so caching has to go through the whole
    // subtree to find it.
    ISpaceNode* holder = SpaceNode::Create("holder");
    node->AddChild(holder, false);
    auto* object = new testing::KindObject(journal, kFogKind, "well");
    holder->AttachObject(object);
    ASSERT_TRUE(scene->GetRoot()->AddChild(static_cast<ISpaceNode*>(node), false));
    // Thirty-four groups are needed for the last one, index 33, to fall into the second word of
    // the mask.
    for (uint32_t i = 0; i < 34; ++i)
        scene->GetObjectGroup(("group " + std::to_string(i)).c_str(), true);
    ASSERT_TRUE(scene->GetObjectGroupAt(0)->AddMember(object));
    ASSERT_TRUE(scene->GetObjectGroupAt(33)->AddMember(object));
    // Bits are counted from the top of each word. Index 0 is bit 31 of word 0; index 33 is 33 - 32
    // = 1 place down in word 1, which is bit 30.
    EXPECT_EQ(object->GetObjectGroupMask().words[0], 1u << 31);
    EXPECT_EQ(object->GetObjectGroupMask().words[1], 1u << 30);

    ASSERT_TRUE(node->RemoveFromParent());
    // The scene's group must not keep the object while its node is away; the node's cache holds it
    // instead.
    EXPECT_EQ(scene->GetObjectGroupAt(0)->GetCount(), 0u);
    EXPECT_EQ(node->GetCachedGroupCount(), 2u);
    ASSERT_NE(node->GetCachedGroup("group 33"), nullptr);
    EXPECT_EQ(*node->GetCachedGroup("group 33"), std::vector<ISpaceObject*>{object});
    // The group went while the node was away: it is made again by name.
    scene->RemoveObjectGroup(33);

    // Returning to the scene uses up the cache. Group 0 still exists and is filled again, while
    // "group 33" has to be created first.
    ASSERT_TRUE(scene->GetRoot()->AddChild(static_cast<ISpaceNode*>(node), false));
    EXPECT_EQ(node->GetCachedGroupCount(), 0u);
    EXPECT_EQ(scene->GetObjectGroupAt(0)->GetMembers(), std::vector<ISpaceObject*>{object});
    // Passing false looks the group up without creating it, so a result shows that the return of
    // the node made it.
    ASSERT_NE(scene->GetObjectGroup("group 33", false), nullptr);
    EXPECT_EQ(scene->GetObjectGroup("group 33", false)->GetMembers(), std::vector<ISpaceObject*>{object});
    node->Release();
}

TEST_F(SceneNodeTest, AGroupBitTheSceneDoesNotHaveIsSkipped) {
    SceneNode* node = SceneNode::Create();
    auto* object = new testing::KindObject(journal, kFogKind, "stone");
    ObjectGroupMask mask;
    // The top bit of word 2 stands for index 64, and this scene has created no groups. The mask
    // can therefore name a group that can't be found.
    mask.words[2] = 1u << 31;
    object->SetObjectGroupMask(mask);
    node->AttachObject(object);
    ASSERT_TRUE(scene->GetRoot()->AddChild(static_cast<ISpaceNode*>(node), false));
    // Called directly while the node is attached. The unknown group is logged and adds no cache
    // entry, not even an empty one.
    node->CacheObjectGroups(object);
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] caching object group failed!"));
    EXPECT_EQ(node->GetCachedGroupCount(), 0u);
    node->Release();
}

TEST_F(SceneNodeTest, TheBoxIsFixedOnceAttachedExceptForPreload) {
    SceneNode* node = SceneNode::Create();
    // The second argument is half the size: centre (1, 2, 3) with (1, 1, 1) reaches up to (2, 3,
    // 4).
    const math3d::BoundingBox small = math3d::BoundingBox::FromCenter({1, 2, 3}, {1, 1, 1});
    node->SetBoundingBox(small, kLocalSpace);
    EXPECT_EQ(node->GetBoundingBox(kLocalSpace).max, (Vector3{2, 3, 4}));
    ASSERT_TRUE(scene->GetRoot()->AddChild(static_cast<ISpaceNode*>(node), false));
    // Once the node is in the scene the new box is refused with a log line, and the old one stays.
    node->SetBoundingBox(math3d::BoundingBox::FromCenter({}, {9, 9, 9}), kLocalSpace);
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Can't change aabb of scene node!"));
    EXPECT_EQ(node->GetBoundingBox(kLocalSpace).max, (Vector3{2, 3, 4}));
    // The exception goes by the node's current name, so renaming an attached node is enough to let
    // its box change.
    node->SetName("Preload");
    node->SetBoundingBox(math3d::BoundingBox::FromCenter({}, {9, 9, 9}), kLocalSpace);
    EXPECT_EQ(node->GetBoundingBox(kLocalSpace).max, (Vector3{9, 9, 9}));
    node->Release();
}

TEST_F(SceneNodeTest, BodiesAndPointCloudFollowTheNodeAndTheScene) {
    SceneNode* node = SceneNode::Create();
    auto* body = new RecordingBody(journal, "ground");
    // The body joins while the node is outside any scene, so the collision world hears of it when
    // the node is attached.
    node->AddCollisionBody(body);
    node->SetPointCloud("");
    EXPECT_EQ(node->GetPointCloud(), nullptr);
    // The load fails and is logged, yet the node keeps a cloud object. This lets the test follow
    // the cloud's position and registration without a data file.
    node->SetPointCloud("nowhere/cloud.bin");
    ASSERT_NE(node->GetPointCloud(), nullptr);
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Failed to load point cloud data nowhere/cloud.bin"));
    PointCloud* cloud = node->GetPointCloud();

    // Moving the node passes its position on to the body and the cloud even before there is a
    // scene.
    node->SetPosition({5, 6, 7});
    EXPECT_EQ(body->at, (Vector3{5, 6, 7}));
    EXPECT_EQ(cloud->GetPosition(), (Vector3{5, 6, 7}));
    // Entering the scene registers the cloud in the scene's set and the body in its collision
    // world.
    ASSERT_TRUE(scene->GetRoot()->AddChild(static_cast<ISpaceNode*>(node), false));
    EXPECT_EQ(scene->GetPointCloudSet().GetClouds(), std::vector<PointCloud*>{cloud});
    EXPECT_EQ(journal.back(), "add ground");
    node->SetPosition({1, 0, 0});
    EXPECT_EQ(body->at, (Vector3{1, 0, 0}));
    EXPECT_EQ(cloud->GetPosition(), (Vector3{1, 0, 0}));

    // Leaving the scene undoes both registrations but does not release the body: the last journal
    // line is the removal, and the same body goes back in with the node.
    ASSERT_TRUE(node->RemoveFromParent());
    EXPECT_TRUE(scene->GetPointCloudSet().GetClouds().empty());
    EXPECT_EQ(journal.back(), "remove ground");
    ASSERT_TRUE(scene->GetRoot()->AddChild(static_cast<ISpaceNode*>(node), false));
    journal.clear();
    // Leaving the scene comes first, then the children, then the bodies.
    node->Release();
    // The body is taken out of the collision world before it is released, so the world is not left
    // with a pointer to a destroyed body. It is released once.
    EXPECT_EQ(journal, (Journal{"remove ground", "ground released"}));
    EXPECT_TRUE(scene->GetPointCloudSet().GetClouds().empty());
}

}  // namespace
}  // namespace zubo::world
