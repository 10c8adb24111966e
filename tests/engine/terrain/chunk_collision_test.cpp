/*
 * Tests the collision ground a chunk builds from its vertices, as a triangle mesh or a height
 * field. Fixture chunks are loaded with and without the collision system to see whether an object
 * results. Index and sample arrays are compared with hand-made ones on grids of 2 by 2 cells.
 * Last, a box is dropped in a Bullet world on both kinds of ground and has to come to rest as it
 * does on a plain static box.
 */
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "chunk_fixtures.inc"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/interface/i_col_object.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/chunk_height_field.h"
#include "engine/terrain/terrain_module_values.h"
#include "tests/engine/terrain/collision_scope.h"
#include "tests/engine/terrain/named_textures.h"

namespace zubo::terrain {
namespace {

using testing::CollisionScope;

TEST(ChunkCollisionTest, ALoadedChunkGetsATriangleMeshFromTheCollisionSystem) {
    testing::NamedTextureScope textures;
    CollisionScope scope(&collision::ColSystem::Instance());
    ChunkData chunk(0, 0);
    ASSERT_TRUE(chunk.LoadBytes({kCanonicalChunk, sizeof(kCanonicalChunk)}, true));
    ASSERT_NE(chunk.GetCollisionObject(), nullptr);
    // Building again gives the old object back first.
    chunk.CreateCollision(chunk.GetPositions().data());
    EXPECT_NE(chunk.GetCollisionObject(), nullptr);

    ChunkData bare(0, 0);
    ASSERT_TRUE(bare.LoadBytes({kHeaderAndLayersChunk, sizeof(kHeaderAndLayersChunk)}, true));
    EXPECT_EQ(bare.GetCollisionObject(), nullptr) << "no geometry, no collision";
}

// With no CollisionScope the chunk still loads: a missing collision module is not an error, it
// only leaves the object null.
TEST(ChunkCollisionTest, WithoutTheCollisionModuleChunksHaveNoCollision) {
    testing::NamedTextureScope textures;
    ChunkData chunk(0, 0);
    ASSERT_TRUE(chunk.LoadBytes({kCanonicalChunk, sizeof(kCanonicalChunk)}, true));
    EXPECT_EQ(chunk.GetCollisionObject(), nullptr);
}

TEST(ChunkCollisionTest, CollisionIndicesSkipHoles) {
    ChunkData chunk(0, 0);
    chunk.InitFlat(2, 1.0f, 0, 0, 4, "");
    // Two triangles for each of the 2 x 2 cells make 24 indices. Vertices are numbered 3 to a row,
    // so the first cell has corners 0, 1, 3 and 4 and is split along the diagonal from 1 to 3.
    std::vector<uint32_t> indices(6 * 4);
    uint32_t count = 0;
    chunk.BuildCollisionIndices(indices.data(), count);
    ASSERT_EQ(count, 24u);
    EXPECT_EQ((std::vector<uint32_t>(indices.begin(), indices.begin() + 6)), (std::vector<uint32_t>{0, 1, 3, 1, 4, 3}));
}

TEST(HeightFieldTest, RowsAreReversedAndTheLastRowAndColumnCarryNoHole) {
    const int32_t b = 2;
    const std::vector<float> heights = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // A row of cells starts every second word, with bit x for column x, which puts row 1 in
    // words[2]. In the samples, 3 to a row, cell (1, 1) lands at 1 * 3 + 1 = 4 and cell (0, 0) at
    // 2 * 3 + 0 = 6.
    HoleMap holes;
    holes.words[0] = 0b01;  // cell (0, 0)
    holes.words[2] = 0b10;  // cell (1, 1)
    const HeightFieldSamples samples = BuildHeightFieldSamples(heights, b, holes);
    EXPECT_EQ(samples.heights, (std::vector<float>{6, 7, 8, 3, 4, 5, 0, 1, 2}));
    // Sample (c, r) carries the hole of cell (c, b - r): (1, 1) at r = 1, (0, 0) at r = 2; row 0 stands for
    // vertex row b, beyond the cells, and column b likewise.
    EXPECT_EQ(samples.holes, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(samples.minimum, 0.0f);
    EXPECT_EQ(samples.maximum, 8.0f);
}

// A 20 kg box of 1 m dropped 0.5 m on the ground, stepped 5 s at the scene's fixed step: where it ends and
// how fast it still moves.
struct Landing {
    btVector3 centre;
    btScalar speed;
};

// Only x and z of the drop are read. The centre starts 1 m above the ground and the box reaches
// 0.5 m down, which leaves the fall of 0.5 m.
Landing DropBoxOn(btCollisionObject& ground, float groundHeight, const btVector3& drop) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.8f, 0));
    world.addCollisionObject(&ground);
    // Scripts make their boxes under a small margin and put the module's metre back afterwards.
    auto& system = collision::ColSystem::Instance();
    system.SetDefaultMargin(0.04f);
    collision::IColObject* made = system.CreateBox(0.5f, 0.5f, 0.5f, 20.0f);
    system.SetDefaultMargin(1.0f);
    // The object the system returns is also a Bullet body. The cast goes across from one base to
    // the other, so it has to be dynamic.
    auto* box = dynamic_cast<btRigidBody*>(made);
    btTransform start;
    start.setIdentity();
    start.setOrigin(btVector3(drop.x(), groundHeight + 1.0f, drop.z()));
    box->setWorldTransform(start);
    // Bullet puts slow bodies to sleep and stops simulating them. Kept awake, the box can only be
    // still because the contact holds it.
    box->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(box);
    // Each call passes exactly one fixed step of time, so 300 calls make 300 steps, 5 s.
    for (int i = 0; i < 300; ++i)
        world.stepSimulation(1.0f / 60.0f, 8, 1.0f / 60.0f);
    // Read before the box is released. The world holds plain pointers, so both bodies leave it
    // before the box goes and the caller gets its ground back.
    const Landing landing{box->getWorldTransform().getOrigin(), box->getLinearVelocity().length()};
    world.removeRigidBody(box);
    world.removeCollisionObject(&ground);
    made->Release();
    return landing;
}

void ExpectRestsWhereDropped(btCollisionObject& ground, float groundHeight, const char* what) {
    const btVector3 drop(0.3f, 0.0f, -0.7f);
    const Landing landing = DropBoxOn(ground, groundHeight, drop);
    EXPECT_LT(landing.speed, 1e-3f) << what;
    // At rest the centre is 0.5 above the ground and the top 1.0 above it. The checks on x and z
    // allow no sideways drift beyond 1 cm.
    EXPECT_NEAR(landing.centre.y() + 0.5f, groundHeight + 1.0f, 0.01f) << what << ": the top";
    EXPECT_NEAR(landing.centre.x(), drop.x(), 0.01f) << what;
    EXPECT_NEAR(landing.centre.z(), drop.z(), 0.01f) << what;
}

TEST(ChunkCollisionTest, ABoxComesToRestOnAFlatChunkAsOnAPlane) {
    // The reference: plain Bullet's static box, its top at 0.
    btBoxShape slabShape(btVector3(20, 1, 20));
    // Mass 0 makes the body static. The shape takes half extents, so with its centre at -1 the
    // slab reaches from -2 to 0.
    btRigidBody slab(0.0f, nullptr, &slabShape);
    slab.getWorldTransform().setOrigin(btVector3(0, -1, 0));
    ExpectRestsWhereDropped(slab, 0.0f, "static box");

    CollisionScope scope(&collision::ColSystem::Instance());
    for (const bool heightField : {false, true}) {
        // CreateCollision builds the kind this switch asks for, so it is set before the chunk is
        // made.
        GetTerrainModuleValues().heightFieldCollision = heightField;
        ChunkData chunk(0, 0);
        chunk.InitFlat(8, 1.0f, 0, 0, 4, "");
        chunk.CreateCollision(chunk.GetPositions().data());
        auto* ground = dynamic_cast<btCollisionObject*>(chunk.GetCollisionObject());
        ASSERT_NE(ground, nullptr);
        ExpectRestsWhereDropped(*ground, 0.0f, heightField ? "height field" : "triangle mesh");
    }
}

}  // namespace
}  // namespace zubo::terrain
