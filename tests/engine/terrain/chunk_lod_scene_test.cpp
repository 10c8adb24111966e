/*
 * Checks a chunk as an object on a scene node: the node takes its place and box, and entering or
 * leaving a scene adds or removes its collision object in a Bullet world. The collision tests
 * build a scene, then a root, attach a chunk to a node and add that node to the root. The physics
 * object count shows the effect of each step. The fixture's collision scope exists before the
 * scene and outlasts it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "chunk_fixtures.inc"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/interface/i_col_object.h"
#include "engine/collision/interface/i_scene_col.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/world/space/i_scene_content_host.h"
#include "engine/world/space/point_cloud.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/terrain/collision_scope.h"
#include "tests/engine/terrain/named_textures.h"
#include "tests/engine/world/node_test_support.h"

namespace zubo::terrain {
namespace {

using world::SpaceNode;
using world::testing::Journal;
using world::testing::SceneRootStandIn;

// A scene whose collision world is Bullet's.
class CollisionScene final : public world::testing::RecordingNodeScene, public world::ISceneContentHost {
public:
    explicit CollisionScene(Journal& journal)
        : RecordingNodeScene(journal), physics(collision::ColSystem::Instance().CreateSceneCol()) {}
    // The scene owns its physics world and ends it with Destroy, not delete.
    ~CollisionScene() { physics->Destroy(); }

    world::ISceneContentHost* GetContentHost() override { return this; }
    world::PointCloudSet& GetPointCloudSet() override { return clouds; }
    world::ObjectGroup* GetObjectGroupAt(uint32_t) const override { return nullptr; }
    world::ObjectGroup* GetObjectGroup(const char*, bool) override { return nullptr; }
    void AddVegetationData(world::VegetationData*) override {}
    void RemoveVegetationData(world::VegetationData*) override {}
    // The cast asks the concrete object for its other interface and gives null if it has none.
    world::ICollisionWorld* GetCollisionWorld() override { return dynamic_cast<world::ICollisionWorld*>(physics); }

    collision::ISceneCol* physics;

private:
    world::PointCloudSet clouds;
};

class ChunkLodSceneTest : public ::testing::Test {
protected:
    // Returns a raw pointer for the caller to attach to a node; the tests do not delete it
    // themselves. With withCollision set, the loaded data has a collision object.
    ChunkLod* LoadChunk(int32_t x, int32_t y, bool withCollision) {
        auto data = std::make_unique<ChunkData>(x, y);
        EXPECT_TRUE(data->LoadBytes({kCanonicalChunk, sizeof(kCanonicalChunk)}, withCollision));
        data->SetPath("scene/land/chunk_1_2.chunk");
        return new ChunkLod(x, y, std::move(data));
    }

    testing::NamedTextureScope textures;
    testing::CollisionScope collisionScope{&collision::ColSystem::Instance()};
    Journal journal;
};

TEST_F(ChunkLodSceneTest, ANodeTakesTheChunksPlaceAndBoxAndTheChunkKeepsItsName) {
    ChunkLod* chunk = LoadChunk(1, 2, false);
    SpaceNode* node = SpaceNode::Create("chunk");
    node->AttachObject(chunk);
    EXPECT_EQ(node->GetPosition().x, chunk->GetOrigin().x);
    EXPECT_EQ(node->GetPosition().z, chunk->GetOrigin().z);
    // An origin away from zero keeps the x check above from passing on a node that never moved.
    EXPECT_GT(chunk->GetOrigin().x, 0.0f);
    // The local box is read because the data's box is relative to the chunk's origin.
    const math3d::BoundingBox& box = node->GetBoundingBox(world::kLocalSpace);
    EXPECT_EQ(box.min.y, chunk->GetData().GetBoundingBox().min.y);
    EXPECT_EQ(box.max.x, chunk->GetData().GetBoundingBox().max.x);

    EXPECT_STREQ(chunk->GetTypeName(), "TerrainChunk");
    EXPECT_EQ(chunk->GetType(), 0x20000);
    EXPECT_EQ(chunk->GetName(), "1_2");
    EXPECT_FALSE(chunk->SetName("other"));
    EXPECT_EQ(chunk->GetName(), "1_2");
    EXPECT_EQ(chunk->GetFilename(), "scene/land/chunk_1_2.chunk");
    EXPECT_EQ(chunk->AsVisibleObject(), chunk);

    // Behind the viewer counts as zero along the view; the bias is added to both distances.
    chunk->SetBiasOffset(0.5f);
    const Vector3 origin = chunk->GetOrigin();
    // Looking along +z from 10 units past the origin, the depth of -10 is clamped to 0 and the
    // bias makes it 0.5. From 10 units before it, the result is 10 + 0.5.
    EXPECT_FLOAT_EQ(chunk->GetSortDepth(origin + Vector3(0, 0, 10), {0, 0, 1}), 0.5f);
    EXPECT_FLOAT_EQ(chunk->GetSortDepth(origin - Vector3(0, 0, 10), {0, 0, 1}), 10.5f);
    // This distance is squared: 3 * 3 + 4 * 4 = 25, plus the bias of 0.5.
    EXPECT_FLOAT_EQ(chunk->GetSortDistance(origin - Vector3(3, 0, 4)), 25.5f);
    node->Release();
}

TEST_F(ChunkLodSceneTest, EnteringASceneAddsTheCollisionObjectAndLeavingRemovesIt) {
    CollisionScene scene(journal);
    // Declared after the scene, so the root is destroyed while the scene still exists.
    SceneRootStandIn root(scene);
    ChunkLod* chunk = LoadChunk(1, 2, true);
    ASSERT_NE(chunk->GetData().GetCollisionObject(), nullptr);
    SpaceNode* node = SpaceNode::Create("chunk");
    node->AttachObject(chunk);
    root->AddChild(static_cast<world::ISpaceNode*>(node), false);
    ASSERT_EQ(scene.physics->GetObjectCount(), 1);
    // The pointers are equal, so the scene refers to the chunk data's own object and not to a
    // copy.
    EXPECT_EQ(scene.physics->GetObject(0), chunk->GetData().GetCollisionObject());
    const Vector3 placed = chunk->GetData().GetCollisionObject()->GetPosition();
    EXPECT_FLOAT_EQ(placed.x, chunk->GetOrigin().x);
    EXPECT_FLOAT_EQ(placed.z, chunk->GetOrigin().z);
    EXPECT_NE(node->GetSceneFlag() & ChunkLod::kReflectedFlag, 0) << "the file's node flag byte is set";

    // The node leaves the scene before the release, so the removal can be checked while the test
    // still holds it.
    ASSERT_TRUE(node->RemoveFromParent());
    EXPECT_EQ(scene.physics->GetObjectCount(), 0);
    node->Release();
}

TEST_F(ChunkLodSceneTest, AChunkWithoutCollisionEntersAndLeavesQuietly) {
    CollisionScene scene(journal);
    SceneRootStandIn root(scene);
    ChunkLod* chunk = LoadChunk(0, 0, false);
    SpaceNode* node = SpaceNode::Create("chunk");
    node->AttachObject(chunk);
    root->AddChild(static_cast<world::ISpaceNode*>(node), false);
    // There is no object to add, so the count stays at 0 and the later removal must still succeed.
    EXPECT_EQ(scene.physics->GetObjectCount(), 0);
    ASSERT_TRUE(node->RemoveFromParent());
    node->Release();
}

}  // namespace
}  // namespace zubo::terrain
