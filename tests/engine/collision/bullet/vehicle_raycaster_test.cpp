// The vehicle ray caster's smoothed ground normal: numpy
// (tests/fixtures/collision/make_vehicle_expectations.py) stands behind the blend weights of points on a
// mesh triangle, whose corners carry the mesh's own vertex normals; degenerate triangles keep the face
// normal.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/mesh_data.h"
#include "engine/collision/bullet/vehicle_raycaster.h"
#include "vehicle_expectations.inc"

namespace zubo::collision {
namespace {

// The case's triangle first, then three more leaning on its corners so that their vertex normals differ.
ColMesh* MeshAround(const float* triangle, std::mt19937& random) {
    std::uniform_real_distribution<float> spread(-4.0f, 4.0f);
    std::vector<Vector3> vertices;
    for (int i = 0; i < 3; ++i)
        vertices.push_back({triangle[i * 3], triangle[i * 3 + 1], triangle[i * 3 + 2]});
    for (int i = 0; i < 3; ++i)
        vertices.push_back({spread(random), spread(random), spread(random)});
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 3, 4, 1, 4, 5, 2, 5, 3};
    const std::vector<uint32_t> colours(vertices.size(), 0);
    auto* mesh = static_cast<ColMesh*>(ColSystem::Instance().CreateColMesh(0));
    EXPECT_TRUE(
        mesh->AddTriangles(vertices.data(), colours.data(), indices.data(), uint32_t(vertices.size()), 4, nullptr, 0));
    EXPECT_TRUE(mesh->Build());
    return mesh;
}

TEST(VehicleRaycaster, SmoothedNormalsBlendTheVertexNormalsByNumpysWeights) {
    std::mt19937 random(184);
    const btQuaternion turn(btVector3(0.3f, 1.0f, -0.2f).normalized(), 0.7f);
    for (const BlendCase& c : kBlendCases) {
        ColMesh* mesh = MeshAround(c.triangle, random);
        // Placed away from the origin and turned: the point goes into the body's frame, the normal out of it.
        mesh->setWorldTransform(btTransform(turn, btVector3(5, -2, 1)));
        const MeshData* data = mesh->GetTriangleData();
        ASSERT_NE(data, nullptr);
        const int32_t* corners = data->GetTriangle(0);
        const std::vector<btVector3>& normals = data->GetVertexNormals();
        const btVector3 blended = normals[size_t(corners[0])] * c.weights[0] +
                                  normals[size_t(corners[1])] * c.weights[1] +
                                  normals[size_t(corners[2])] * c.weights[2];
        const btVector3 expected = mesh->getWorldTransform().getBasis() * blended;
        const btVector3 point = mesh->getWorldTransform() * btVector3(c.point[0], c.point[1], c.point[2]);
        const btVector3 smoothed = SmoothVehicleRaycaster::SmoothedNormal(*mesh, 0, point, btVector3(0, 1, 0));
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(smoothed[axis], expected[axis], 2e-4f) << axis;
        EXPECT_GT((normals[size_t(corners[0])] - normals[size_t(corners[1])]).length(), 1e-3f)
            << "the corners' normals differ";
        mesh->Release();
    }
}

TEST(VehicleRaycaster, DegenerateTrianglesAndOtherBodiesKeepTheFaceNormal) {
    std::mt19937 random(7);
    const float line[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    ColMesh* mesh = MeshAround(line, random);
    const btVector3 face(0, 0, 1);
    EXPECT_EQ(SmoothVehicleRaycaster::SmoothedNormal(*mesh, 0, btVector3(1, 1, -1), face), face);
    EXPECT_EQ(SmoothVehicleRaycaster::SmoothedNormal(*mesh, 99, btVector3(1, 1, -1), face), face);
    mesh->Release();
    btCollisionObject plain;
    EXPECT_EQ(SmoothVehicleRaycaster::SmoothedNormal(plain, 0, btVector3(0, 0, 0), face), face);
}

}  // namespace
}  // namespace zubo::collision
