// Mesh data and mesh objects: triangles entering reversed, colours kept, left out or defaulted, the
// vertex normals numpy gives, building once, and the collider meshes the world's mesh data asks for.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "collision_expectations.inc"
#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/module_values.h"
#include "engine/collision/bullet/world_collision_seams.h"
#include "tests/support/recording_log.h"

namespace zubo::collision {
namespace {

// Views a flat float array as vectors without copying, so the array must outlive the result and
// hold three floats for each vector, and Vector3 must be three packed floats.
const Vector3* AsVectors(const float* values) { return reinterpret_cast<const Vector3*>(values); }

// The caller holds a reference to the new mesh and gives it back through
// GetColObject()->Release().
ColMesh* NewMesh() { return static_cast<ColMesh*>(ColSystem::Instance().CreateColMesh(0)); }

// Copies the three indices out of the mesh data, so that EXPECT_EQ compares their values and not a
// pointer.
std::array<int32_t, 3> Stored(const MeshData& data, uint32_t triangle) {
    const int32_t* corners = data.GetTriangle(triangle);
    return {corners[0], corners[1], corners[2]};
}

TEST(MeshData, TrianglesEnterReversedAfterTheVerticesAlreadyThere) {
    ColMesh* mesh = NewMesh();
    const Vector3 vertices[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const uint16_t triangle[] = {0, 1, 2};
    ASSERT_TRUE(mesh->AddTriangles(vertices, nullptr, triangle, 3, 1, nullptr, 0));
    Matrix moved;
    moved.SetTranslation({10, 0, 0});
    ASSERT_TRUE(mesh->AddTriangles(vertices, nullptr, triangle, 3, 1, &moved, 0));
    const MeshData& data = mesh->GetMeshData();
    // Conversion to the physics frame negates z. Mirroring one axis turns a triangle's winding
    // round, which is why 0, 1, 2 is expected back as 2, 1, 0.
    EXPECT_EQ(data.GetVertex(0), btVector3(1, 2, -3));
    EXPECT_EQ(data.GetVertex(3), btVector3(11, 2, -3)) << "through the matrix, then converted";
    EXPECT_EQ(Stored(data, 0), (std::array<int32_t, 3>{2, 1, 0}));
    // Indices count from the vertices of their own call: 0, 1, 2 moves up by the three vertices
    // already stored to 3, 4, 5 and is then reversed.
    EXPECT_EQ(Stored(data, 1), (std::array<int32_t, 3>{5, 4, 3}));
    // A null vertex array and a vertex count of zero are both refused.
    EXPECT_FALSE(mesh->AddTriangles(nullptr, nullptr, triangle, 3, 1, nullptr, 0));
    EXPECT_FALSE(mesh->AddTriangles(vertices, nullptr, triangle, 0, 1, nullptr, 0));
    mesh->GetColObject()->Release();
}

// A NaN or an infinity, given or made by the matrix, adds nothing of the call: the library's tree
// could not place it.
TEST(MeshData, VerticesThatAreNotFiniteAddNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Vector3 finite[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    Matrix huge;
    // Serves the last case, whose vertex is finite as given: x = 2 times 3e38 is 6e38, past the
    // float maximum of about 3.4e38, and becomes infinite, while z = 3e38 still fits.
    huge.SetScale({3e38f, 3e38f, 3e38f});
    const struct {
        Vector3 last;
        const Matrix* matrix;
    } cases[] = {{{nan, 0, 1}, nullptr}, {{0, -infinity, 1}, nullptr}, {{0, 0, infinity}, nullptr}, {{2, 0, 1}, &huge}};
    const uint16_t triangle[] = {0, 1, 2};
    for (const auto& c : cases) {
        ColMesh* mesh = NewMesh();
        // A good triangle goes in first, so the counts of 3 and 1 below show that the refused call
        // neither added part of itself nor disturbed what was there.
        ASSERT_TRUE(mesh->AddTriangles(finite, nullptr, triangle, 3, 1, nullptr, 0));
        const Vector3 vertices[] = {finite[0], finite[1], c.last};
        EXPECT_FALSE(mesh->AddTriangles(vertices, nullptr, triangle, 3, 1, c.matrix, 0));
        EXPECT_EQ(mesh->GetMeshData().GetVertexCount(), 3u);
        EXPECT_EQ(mesh->GetMeshData().GetTriangleCount(), 1u);
        mesh->GetColObject()->Release();
    }
}

TEST(MeshData, TheColourToRemoveLeavesTrianglesOutAndTheOthersKeepTheirLowBits) {
    // The value is a bit to test for, 16 being bit 4, and it is held outside the mesh. It must be
    // back at 0 when the test ends, or later tests would lose triangles.
    SetColourToRemove(16);
    ColMesh* mesh = NewMesh();
    const Vector3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    const uint32_t colours[] = {0xFF000010, 0xAB000004, 0, 0xAB000005};
    // The first corners are 0, 1 and 3, and they decide alone. Corner 0 has colour 0xFF000010 with
    // bit 4 set, so that triangle goes; 0xAB000004 and 0xAB000005 stay, without their top byte.
    const uint16_t triangles[] = {0, 1, 2, 1, 3, 2, 3, 2, 1};
    ASSERT_TRUE(mesh->AddTriangles(vertices, colours, triangles, 4, 3, nullptr, 0x77));
    EXPECT_EQ(mesh->GetTriangleCount(), 2u) << "the triangle whose first corner has bit 4 is left out";
    // Indices close up over the triangle left out: stored triangle 0 is the second one given.
    EXPECT_EQ(mesh->GetTriangleColor(0), 0x000004u);
    EXPECT_EQ(mesh->GetTriangleColor(1), 0x000005u);
    mesh->GetColObject()->Release();
    SetColourToRemove(0);
}

TEST(MeshData, WithoutVertexColoursEachTriangleTakesTheDefaultColour) {
    ColSystem& system = ColSystem::Instance();
    // The defaults live in the shared system, so the test puts them back to zero once it has read
    // the colour.
    system.SetDefaultGroupAndFilter(1, 2, 0x00ABCDEF);
    const Vector3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const uint16_t triangle[] = {0, 1, 2};
    // The second count is of indices, 3 for one triangle, whereas AddTriangles takes a count of
    // triangles. The data comes back already built.
    IColMeshData* data = system.CreateMeshData(vertices, 3, triangle, 3, nullptr, false);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsBuilt());
    EXPECT_EQ(dynamic_cast<MeshData*>(data)->GetTriangleColour(0), 0x00ABCDEFu);
    data->Release();
    system.SetDefaultGroupAndFilter(0, 0, 0);
}

TEST(MeshData, VertexNormalsAreNumpysAndFlippedMeshesPointTheOtherWay) {
    // Each flip setting is paired with its own table of expected normals, laid out flat: component
    // axis of vertex i is at i * 3 + axis.
    for (const auto& [flip, expected] : {std::pair{false, kMeshNormals}, std::pair{true, kFlippedMeshNormals}}) {
        IColMeshData* made = ColSystem::Instance().CreateMeshData(AsVectors(kMeshVertices), 6, kMeshIndices,
                                                                  int32_t(std::size(kMeshIndices)), nullptr, flip);
        ASSERT_NE(made, nullptr);
        const std::vector<btVector3>& normals = dynamic_cast<MeshData*>(made)->GetVertexNormals();
        // Fatal on a mismatch, because the loop below uses the size to index the expected table.
        ASSERT_EQ(normals.size(), 6u);
        for (size_t i = 0; i < normals.size(); ++i) {
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(normals[i][axis], expected[i * 3 + axis], 1e-5f) << "flip " << flip << " vertex " << i;
        }
        made->Release();
    }
}

TEST(ColMesh, BuildsOnceWithTheDefaultMarginAndRefusesTrianglesAfterwards) {
    // Has to exist before the calls whose messages are looked for below.
    zubo::testing::EngineWideLog log;
    ColMesh* empty = NewMesh();
    // With no triangles the build fails and leaves the shape null, yet the object still has to be
    // released.
    EXPECT_FALSE(empty->Build());
    EXPECT_TRUE(log.Contains("Failed to build triangle mesh!"));
    EXPECT_EQ(empty->getCollisionShape(), nullptr);
    empty->GetColObject()->Release();

    ColMesh* mesh = NewMesh();
    const Vector3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const uint16_t triangle[] = {0, 1, 2};
    ASSERT_TRUE(mesh->AddTriangles(vertices, nullptr, triangle, 3, 1, nullptr, 0));
    ASSERT_TRUE(mesh->Build());
    ASSERT_NE(mesh->getCollisionShape(), nullptr);
    EXPECT_FLOAT_EQ(mesh->getCollisionShape()->getMargin(), 1.0f);
    // The same arguments succeeded before Build, so the refusal comes from the mesh being built
    // and not from the input.
    EXPECT_FALSE(mesh->AddTriangles(vertices, nullptr, triangle, 3, 1, nullptr, 0));
    EXPECT_TRUE(log.Contains("this colmesh has already finailzed! you can't add triangles anymore"));
    // An index past the end, 5 where there is one triangle, yields colour 0 and a log entry.
    EXPECT_EQ(mesh->GetTriangleColor(5), 0u);
    EXPECT_TRUE(log.Contains("Get triangle color overflow, total 1. Requese idx 5"));
    EXPECT_GT(mesh->GetMemorySize(), int32_t(sizeof(ColMesh)));
    // The static flag follows the mass both ways: a positive mass clears it and zero sets it
    // again, even after Build.
    mesh->SetMass(2.0f);
    EXPECT_FALSE(mesh->isStaticObject());
    mesh->SetMass(0.0f);
    EXPECT_TRUE(mesh->isStaticObject());
    mesh->GetColObject()->Release();
}

TEST(ColliderMesh, TrianglesNamingMissingVerticesAreLeftOutWithAWarningAndObjectsShareTheData) {
    WorldCollisionSeams seams(ColSystem::Instance());
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The second triangle names vertex 7 where there are three vertices. It alone is dropped, so
    // one triangle remains and the collider is still made.
    const uint16_t indices[] = {0, 1, 2, 0, 1, 7};
    const uint32_t colours[] = {1, 2, 3};
    // The index count, 6, comes before the vertex count, 3.
    std::unique_ptr<world::ICollisionMesh> collider = seams.CreateMesh(positions, 6, 3, indices, colours);
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->HadWarnings());
    EXPECT_EQ(dynamic_cast<ColliderMesh&>(*collider).GetData().GetTriangleCount(), 1u);
    world::ICollisionBody* first = seams.CreateObject(*collider);
    world::ICollisionBody* second = seams.CreateObject(*collider);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Equal pointers show that both bodies use one shape and not a copy each.
    EXPECT_EQ(dynamic_cast<ColObject*>(first)->getCollisionShape(),
              dynamic_cast<ColObject*>(second)->getCollisionShape());
    // Gives up the collider while both bodies live; the shape is then read through the first body,
    // which works only if the bodies keep the data alive themselves.
    collider.reset();
    // The objects hold the data beyond the collider.
    EXPECT_NE(dynamic_cast<ColObject*>(first)->getCollisionShape()->getShapeType(), 0);
    first->Release();
    second->Release();
    EXPECT_EQ(seams.CreateMesh(positions, 2, 3, indices, nullptr), nullptr) << "no whole triangle";
}

}  // namespace
}  // namespace zubo::collision
