/*
 * Checks the set of bounding spheres used for culling, first alone and then inside a scene. The
 * set keeps two lists of entries in blocks of 1024; a flag on the node picks the list, and node
 * and entry point at each other. Culling takes two steps in a fixed order: a frustum or box test
 * marks the entries, then Deliver hands each object to a query as visited or culled. The first
 * fixture fills the set by hand with nodes outside a scene, while the second lets the scene add,
 * move and drop the spheres.
 */
#include "engine/world/space/culling_sphere_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/world/space/i_query.h"
#include "engine/world/space/object_group.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/support/recording_log.h"

#include "culling_sphere_expectations.inc"

namespace zubo::world {
namespace {

// A drawn object of a chosen kind.
class KindVisible final : public VisibleObject<IVisibleObject> {
public:
    // The kind is fixed at construction and is what GetType reports, so one class can stand in the
    // scene as a model or as an effect.
    KindVisible(int32_t kind, const char* objectName) : kind(kind) { SetName(objectName); }
    int32_t GetType() const override { return kind; }

private:
    int32_t kind;
};

// The objects a delivery visits and culls, by name.
class NamingQuery final : public IQuery {
public:
    // Names are recorded in the order of the calls, so a comparison with a list checks the order
    // of delivery as well as the choice.
    void Visit(ISpaceObject* object) override { visited.push_back(object->GetName()); }
    uint32_t SetTypeMask(uint32_t mask) override { return mask; }
    void OnCulled(ISpaceObject* object) override { culled.push_back(object->GetName()); }
    std::vector<std::string> visited;
    std::vector<std::string> culled;
};

class CullingSphereSetTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the nodes and their objects go while the
    // journal and the set still exist.
    ~CullingSphereSetTest() override {
        // The nodes are in no scene: their entries go with the set.
        for (SpaceNode* node : nodes) {
            // Cleared before the release, so that the node does not end with a pointer into the
            // set.
            node->SetSpatialEntry(nullptr);
            node->Release();
        }
    }
    SpaceNode* Node(const std::string& label, int32_t flag = 0) {
        SpaceNode* node = SpaceNode::Create(nullptr);
        // The flag has to be on the node before its object is added to the set, because Add reads
        // it to choose the list.
        node->SetSceneFlag(flag);
        node->AttachObject(new testing::KindObject(journal, kModelObject, label.c_str()));
        // Kept in order of creation, so nodes[4] belongs to the fifth label; the destructor
        // releases every node gathered here.
        nodes.push_back(node);
        return node;
    }
    // The returned entry belongs to this object only until a removal: another entry may then be
    // moved into its place, or its block freed.
    SpatialEntry* Add(const std::string& label, int32_t flag = 0) { return set.Add(Node(label, flag)->GetObject()); }

    zubo::testing::EngineWideLog log;
    testing::Journal journal;
    CullingSphereSet set;
    std::vector<SpaceNode*> nodes;
};

TEST_F(CullingSphereSetTest, BlocksOfAListGrowByTheThousandAndTwentyFifthEntryAndShrinkAgain) {
    for (int i = 0; i < 1024; ++i)
        Add("m" + std::to_string(i));
    // Exactly 1024 entries fill one block, and no second one is opened ahead of need.
    EXPECT_EQ(set.GetBlockCount(0), 1u);
    SpatialEntry* extra = Add("extra");
    EXPECT_EQ(set.GetBlockCount(0), 2u);
    EXPECT_EQ(set.GetBlockCount(1), 1u) << "the second list keeps its one empty block";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(extra) % 16, 0u) << "blocks are 16-byte aligned";
    // Indices run on across blocks: 1024 is the first place of the second block.
    EXPECT_EQ(&set.GetEntry(0, 1024), extra);
    // The extra entry is the last one, so nothing has to be moved and its block is left empty.
    set.Remove(extra);
    EXPECT_EQ(set.GetBlockCount(0), 1u) << "the emptied second block is freed";
    EXPECT_EQ(set.GetEntryCount(0), 1024u);
    // Taking index 0 each time drains the list, since the last entry keeps moving into the hole;
    // 1024 rounds remove 1024 entries.
    for (int i = 0; i < 1024; ++i)
        set.Remove(const_cast<SpatialEntry*>(&set.GetEntry(0, 0)));
    EXPECT_EQ(set.GetBlockCount(0), 1u) << "the first block is never freed";
    EXPECT_EQ(set.GetEntryCount(0), 0u);
}

TEST_F(CullingSphereSetTest, RemovalMovesTheLastEntryIntoTheHoleAndItsNodeFollows) {
    for (const char* label : {"a", "b", "c", "d", "e"})
        Add(label);
    SpatialEntry* b = const_cast<SpatialEntry*>(&set.GetEntry(0, 1));
    // From a, b, c, d, e the removal of index 1 puts e into b's place and leaves c and d where
    // they are. The pointer b now leads to e's entry, which is why e's node has to be told.
    set.Remove(b);
    ASSERT_EQ(set.GetEntryCount(0), 4u);
    EXPECT_EQ(set.GetEntry(0, 1).object->GetName(), "e");
    EXPECT_EQ(nodes[4]->GetSpatialEntry(), b) << "the moved object's node points at its new place";
    std::vector<std::string> order;
    for (uint32_t i = 0; i < 4; ++i)
        order.push_back(set.GetEntry(0, i).object->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "e", "c", "d"}));
}

TEST_F(CullingSphereSetTest, TheListFollowsSceneFlagBit200000AndFailuresAreLoggedAndChangeNothing) {
    SpatialEntry* first = Add("first");
    SpatialEntry* second = Add("second", CullingSphereSet::kListOneNodeFlag);
    // The field is the reverse of the list index: 1 means list 0, and 0 means list 1, where
    // flagged nodes go.
    EXPECT_EQ(first->firstList, 1u);
    EXPECT_EQ(second->firstList, 0u);
    EXPECT_EQ(set.GetEntryCount(0), 1u);
    EXPECT_EQ(set.GetEntryCount(1), 1u);
    EXPECT_EQ(set.Add(nullptr), nullptr);
    testing::KindObject loose(journal, kModelObject, "loose");
    EXPECT_EQ(set.Add(&loose), nullptr) << "an object without a node";
    SpaceNode* light = SpaceNode::Create(nullptr);
    light->AttachObject(new testing::KindObject(journal, kLightObject, "light"));
    // Added to the fixture's nodes by hand, as it was not made through Node and would otherwise
    // not be released.
    nodes.push_back(light);
    EXPECT_EQ(set.Add(light->GetObject()), nullptr) << "lights take no part";

    set.Remove(nullptr);
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Fatal Error: failed to remove culling sphere! node is null"));
    // Empties list 1, which the next step needs: the stray entry names that list through firstList
    // 0, and the message about an empty block appears only when nothing is left in it.
    set.Remove(second);
    SpatialEntry stray;
    stray.firstList = 0;
    set.Remove(&stray);
    EXPECT_TRUE(
        log.Has(common::kLogLevelError, "[ERROR] Fatal Error: failed to remove culling sphere! block is empty"));
    // The refused calls left list 0 with its single entry.
    EXPECT_EQ(set.GetEntryCount(0), 1u);
    EXPECT_EQ(set.GetBlockCount(1), 1u);
}

TEST_F(CullingSphereSetTest, FrustumAndBoxDeliveriesEqualNumpys) {
    std::vector<std::string> inFrustum;
    std::vector<std::string> outOfFrustum;
    std::vector<std::string> inBox;
    std::vector<std::string> outOfBox;
    for (size_t i = 0; i < std::size(kSpheres); ++i) {
        const SphereCase& sphere = kSpheres[i];
        const std::string label = "s" + std::to_string(i);
        SpatialEntry* entry = Add(label);
        // Written straight into the entry after Add; these nodes are never flushed, so nothing
        // puts other values over them before the test.
        entry->center = Vector3(sphere.center[0], sphere.center[1], sphere.center[2]);
        entry->radius = sphere.radius;
        (sphere.frustum ? inFrustum : outOfFrustum).push_back(label);
        (sphere.box ? inBox : outOfBox).push_back(label);
    }
    // Makes sure that the table holds more than 1024 spheres, so the tests and deliveries below
    // have to cross from one block into the next.
    ASSERT_EQ(set.GetBlockCount(0), 2u);
    const float* m = kViewProjection;
    const Matrix viewProjection(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13],
                                m[14], m[15]);
    math3d::Frustum frustum;
    ASSERT_TRUE(frustum.BuildFromMatrices(Matrix::Identity(), viewProjection));

    NamingQuery byFrustum;
    // The test only marks the entries, and Deliver reads the marks; delivering first would report
    // stale answers.
    set.TestFrustum(frustum, CullingSphereSet::kBothLists);
    set.Deliver(byFrustum, CullingSphereSet::kBothLists);
    EXPECT_EQ(byFrustum.visited, inFrustum);
    EXPECT_EQ(byFrustum.culled, outOfFrustum);

    NamingQuery byBox;
    // No reset is needed in between: the box test replaces the marks left by the frustum test.
    set.TestBox(Vector3(kBoxCenter[0], kBoxCenter[1], kBoxCenter[2]), Vector3(kBoxHalf[0], kBoxHalf[1], kBoxHalf[2]),
                CullingSphereSet::kBothLists);
    set.Deliver(byBox, CullingSphereSet::kBothLists);
    EXPECT_EQ(byBox.visited, inBox);
    EXPECT_EQ(byBox.culled, outOfBox);

    NamingQuery secondOnly;
    // No sphere here was flagged, so list 1 is empty, and asking for it alone must not bring in
    // entries of list 0.
    set.Deliver(secondOnly, CullingSphereSet::kSecondList);
    EXPECT_TRUE(secondOnly.visited.empty() && secondOnly.culled.empty());
}

// Seeded spheres about the frustum, some touching a plane exactly, some with no number for a radius: each
// is kept exactly when it reaches every plane, as the plane-by-plane arithmetic says.
TEST_F(CullingSphereSetTest, FrustumAnswersMatchThePlaneByPlaneTest) {
    const float* m = kViewProjection;
    const Matrix viewProjection(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13],
                                m[14], m[15]);
    math3d::Frustum frustum;
    ASSERT_TRUE(frustum.BuildFromMatrices(Matrix::Identity(), viewProjection));
    // A fixed seed gives the same spheres on each run, so a failure can be repeated.
    std::mt19937 random(273);
    std::uniform_real_distribution<float> coordinate(-60.0f, 60.0f);
    std::uniform_real_distribution<float> size(0.0f, 8.0f);
    std::vector<std::string> kept;
    std::vector<std::string> culled;
    for (int i = 0; i < 1500; ++i) {
        const std::string label = "s" + std::to_string(i);
        SpatialEntry* entry = Add(label);
        entry->center = Vector3(coordinate(random), coordinate(random), coordinate(random));
        entry->radius = size(random);
        // The radius is set so that the sphere just touches one plane: a centre at distance -3
        // gets radius 3, and -3 >= -3 holds. A centre on the inner side gets a negative radius, 5
        // giving -5, and still meets the plane exactly. As i goes up by 7, i % 6 steps through the
        // six planes in turn.
        if (i % 7 == 0)
            entry->radius = -frustum.planes[i % 6].SignedDistance(entry->center);
        // Comes after the touching case so that it wins where both apply, as at 0 and 707.
        if (i % 101 == 0)
            entry->radius = std::numeric_limits<float>::quiet_NaN();
        // A comparison with NaN is false, so such a sphere counts as culled. Written the other way
        // round, as "not below", the test would keep it.
        const bool reaches = std::all_of(
            std::begin(frustum.planes), std::end(frustum.planes),
            [&](const math3d::Plane& plane) { return plane.SignedDistance(entry->center) >= -entry->radius; });
        (reaches ? kept : culled).push_back(label);
    }
    // Guards against a frustum that takes or drops nearly everything, where the comparison below
    // would prove little.
    ASSERT_GT(kept.size(), 100u);
    ASSERT_GT(culled.size(), 100u);
    NamingQuery query;
    set.TestFrustum(frustum, CullingSphereSet::kBothLists);
    set.Deliver(query, CullingSphereSet::kBothLists);
    EXPECT_EQ(query.visited, kept);
    EXPECT_EQ(query.culled, culled);
}

// The scene keeps a sphere for each visible object in it and walks them for its views and box casts.
class SceneCullingTest : public ::testing::Test {
protected:
    // The flag is set before the node joins the scene, where its sphere is made and its list
    // chosen. The flush at the end brings the position through to the sphere. The caller keeps its
    // own hold on the node and has to release it.
    SpaceNode* Place(int32_t kind, const char* label, const Vector3& at, int32_t flag = 0) {
        SpaceNode* node = SpaceNode::Create(nullptr);
        node->SetSceneFlag(flag);
        node->SetPosition(at);
        node->SetBoundingBox(math3d::BoundingBox::FromCenter(Vector3(0, 0, 0), Vector3(1, 1, 1)), kLocalSpace);
        node->AttachObject(new KindVisible(kind, label));
        scene->AddNode(node);
        node->Flush();
        return node;
    }

    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(SceneCullingTest, VisibleObjectsHoldSpheresWhileTheyAreInTheSceneAndShown) {
    SpaceNode* a = Place(kModelObject, "a", Vector3(0, 0, 0));
    SpaceNode* b = Place(kEffectObject, "b", Vector3(5, 0, 0), CullingSphereSet::kListOneNodeFlag);
    CullingSphereSet& spheres = scene->GetCullingSpheres();
    EXPECT_EQ(spheres.GetEntryCount(0), 1u);
    EXPECT_EQ(spheres.GetEntryCount(1), 1u);
    ASSERT_NE(a->GetSpatialEntry(), nullptr);
    EXPECT_EQ(a->GetSpatialEntry()->object, a->GetObject());
    b->SetPosition(Vector3(7, 1, 2));
    // A new position reaches the sphere only with the flush.
    b->Flush();
    EXPECT_FLOAT_EQ(b->GetSpatialEntry()->center.x, 7.0f) << "a moved node moves its sphere";

    // Hiding gives the entry back to the set, so an entry pointer taken earlier must be fetched
    // again once the object is shown.
    a->GetObject()->AsVisibleObject()->SetVisible(false, false, false);
    EXPECT_EQ(spheres.GetEntryCount(0), 0u) << "hidden, it takes no part";
    a->GetObject()->AsVisibleObject()->SetVisible(true, false, false);
    EXPECT_EQ(spheres.GetEntryCount(0), 1u);
    // The test's own hold keeps b alive after it leaves the scene, so its cleared entry pointer
    // can still be read.
    b->RemoveFromParent();
    EXPECT_EQ(spheres.GetEntryCount(1), 0u) << "leaving the scene frees the sphere";
    EXPECT_EQ(b->GetSpatialEntry(), nullptr);
    b->Release();
    a->Release();
}

TEST_F(SceneCullingTest, AabbCastWithoutAGroupTakesEveryKindAndWithOneItsModelsOnly) {
    SpaceNode* model = Place(kModelObject, "model", Vector3(0, 0, 0));
    SpaceNode* effect = Place(kEffectObject, "effect", Vector3(1, 0, 0), CullingSphereSet::kListOneNodeFlag);
    SpaceNode* far = Place(kModelObject, "far", Vector3(100, 0, 0));
    ObjectGroup* group = scene->GetObjectGroup("g", true);
    // All three join the group, even the effect and the distant model, so that the grouped cast
    // has to leave them out by kind and by box, not by membership.
    for (SpaceNode* node : {model, effect, far})
        group->AddMember(node->GetObject());
    math3d::BoundingBox box = math3d::BoundingBox::FromCenter(Vector3(0, 0, 0), Vector3(3, 3, 3));

    auto names = [](const std::vector<ISpaceObject*>& objects) {
        std::vector<std::string> out;
        for (ISpaceObject* object : objects)
            out.push_back(object->GetName());
        return out;
    };
    testing::CollectingQuery all;
    scene->AabbCast(box, all, nullptr);
    // The model comes first because it is in list 0, while the flagged effect is in list 1; the
    // node at x = 100 is outside the box.
    EXPECT_EQ(names(all.seen), (std::vector<std::string>{"model", "effect"}));
    testing::CollectingQuery grouped;
    scene->AabbCast(box, grouped, "g");
    EXPECT_EQ(names(grouped.seen), (std::vector<std::string>{"model"})) << "effects of the group are passed over";
    testing::CollectingQuery first;
    // Two objects lie in the box, so seeing just one shows that the walk stopped at the limit.
    first.limit = 1;
    scene->AabbCast(box, first, nullptr);
    EXPECT_EQ(first.seen.size(), 1u) << "a visitor that has had enough gets no more";
    for (SpaceNode* node : {model, effect, far})
        node->Release();
}

}  // namespace
}  // namespace zubo::world
