/*
 * Checks a model assembled from small fixture mesh files: which meshes it refuses, how it numbers
 * segments, sockets and sub-meshes, and what its triangle, bounds and ray queries answer. Create
 * makes a model from its first file and AddMeshFile appends further segments, whose sub-meshes are
 * numbered on from the earlier ones. Eigen and Bullet work out expected geometry separately from
 * the engine's own maths. Where a node's transform matters, the model is attached to a SpaceNode,
 * and the test then releases the outermost node in place of the model.
 */
#include <gtest/gtest.h>

#include <LinearMath/btAabbUtil2.h>

#include <Eigen/Dense>
#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::world::testing {
namespace {

using ModelMeshesTest = ModelTest;

// The engine's row-vector matrix as Eigen's column-vector one.
Eigen::Matrix4f ToEigen(const Matrix& m) {
    Eigen::Matrix4f out;
    // Row r, column c moves to (c, r), so the translation in row 3 of the engine's matrix lands in
    // Eigen's last column, where a column vector needs it.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out(c, r) = m.m[r][c];
    return out;
}

// The axis-aligned box of a box's eight corners mapped by Eigen.
std::pair<Eigen::Vector3f, Eigen::Vector3f> EigenBox(const Eigen::Vector3f& low, const Eigen::Vector3f& high,
                                                     const Eigen::Matrix4f& transform) {
    Eigen::Vector3f outLow = Eigen::Vector3f::Constant(1e30f);
    Eigen::Vector3f outHigh = Eigen::Vector3f::Constant(-1e30f);
    // Bits 0, 1 and 2 of corner choose high or low for x, y and z: corner 5 is high x, low y, high
    // z. All eight are needed because after a rotation any of them can be the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const Eigen::Vector4f point((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                                    (corner & 4) ? high.z() : low.z(), 1.0f);
        const Eigen::Vector3f mapped = (transform * point).head<3>();
        outLow = outLow.cwiseMin(mapped);
        outHigh = outHigh.cwiseMax(mapped);
    }
    return {outLow, outHigh};
}

// Compares min and max only; half extents follow rules of their own and are checked where they
// matter.
void ExpectBox(const math3d::BoundingBox& box, const std::pair<Eigen::Vector3f, Eigen::Vector3f>& expected,
               const char* what) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(box.min[c], expected.first[c], 1e-4f) << what << " axis " << c;
        EXPECT_NEAR(box.max[c], expected.second[c], 1e-4f) << what << " axis " << c;
    }
}

TEST_F(ModelMeshesTest, ASharedSubMeshNameIsRefusedAndTheModelStaysAsItWas) {
    Model* model = Create("body.gim");
    MeshData* clash = Load("clash.gim");
    EXPECT_FALSE(model->AddMesh(clash));
    EXPECT_TRUE(files.log.Contains("body.gim gim has same submesh name body1 with the clash.gim gim"));
    // A refusal must leave nothing half added: body.gim's one segment and two sub-meshes remain.
    EXPECT_EQ(model->GetSegmentCount(), 1u);
    EXPECT_EQ(model->GetSubMeshCount(), 2u);
    clash->Release();
    model->Release();
}

TEST_F(ModelMeshesTest, TheSameFileTwiceIsRefused) {
    Model* model = Create("body.gim");
    // The live count is not tied to one model, so an unchanged number shows that the refused load
    // left no stray segment behind.
    const size_t segments = MeshSegment::GetLiveCount();
    EXPECT_FALSE(model->LoadMeshFile("body.gim"));
    EXPECT_TRUE(files.log.Contains("Load mesh file body.gim again in same model!"));
    EXPECT_EQ(model->GetSegmentCount(), 1u);
    EXPECT_EQ(MeshSegment::GetLiveCount(), segments);
    EXPECT_FALSE(model->AddMeshFile("missing.gim"));
    EXPECT_TRUE(files.log.Contains("Failed to add mesh file missing.gim!"));
    MeshData* notLoaded = MeshDataMgr::Instance().LoadMeshData("head.gim", false);
    EXPECT_FALSE(model->AddMesh(notLoaded));
    EXPECT_TRUE(files.log.Contains("MeshData [head.gim] is not loaded(0, "));
    EXPECT_EQ(model->GetSegmentCount(), 1u);
    notLoaded->Release();
    model->Release();
}

// Each segment's sockets are numbered after those of the segments before it.
TEST_F(ModelMeshesTest, SocketBases) {
    Model* model = Create("body.gim");
    ASSERT_TRUE(model->AddMeshFile("armed.gim"));
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    // body.gim has no sockets, armed.gim two and head.gim none, which gives bases 0, 0 and 0 + 2 =
    // 2.
    EXPECT_EQ(model->GetSocketBase(0), 0);
    EXPECT_EQ(model->GetSocketBase(1), 0);
    EXPECT_EQ(model->GetSocketBase(2), 2);
    EXPECT_EQ(model->GetSocketCount(), 2u);
    // FindSocket counts within its segment; the model-wide number is the base plus this index,
    // here 0 + 1. A null name gives -1, and an index past the last socket gives null.
    EXPECT_EQ(model->GetSegment(1)->FindSocket("foot"), 1);
    EXPECT_EQ(model->GetSegment(1)->FindSocket(nullptr), -1);
    EXPECT_EQ(model->GetSegment(1)->GetSocket(2), nullptr);
    model->Release();
}

TEST_F(ModelMeshesTest, NameAndIndexQueries) {
    Model* model = Create("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    struct NameCase {
        int32_t index;
        const char* name;
        bool visible;
    };
    // Indices run on across files: body.gim takes 0 and 1, head.gim 2. The rows at -1 and 3 are
    // just outside both ends.
    for (const NameCase& c : {NameCase{-1, nullptr, false}, NameCase{0, "body0", true}, NameCase{1, "body1", false},
                              NameCase{2, "head0", true}, NameCase{3, nullptr, false}}) {
        const char* name = model->GetSubMeshName(c.index);
        EXPECT_EQ(name == nullptr ? std::string("null") : std::string(name),
                  c.name == nullptr ? std::string("null") : std::string(c.name))
            << c.index;
        EXPECT_EQ(model->GetSubMeshVisible(c.index), c.visible) << c.index;
    }
    EXPECT_EQ(model->GetSubMeshIndex("head0"), 2);
    EXPECT_EQ(model->GetSubMeshIndex("nothing"), -1);
    EXPECT_EQ(model->GetSubMeshIndex(nullptr), -1);
    // The same file name gives two different numbers: 1 is its segment, 2 its sub-mesh counted
    // over the whole model.
    EXPECT_EQ(model->GetMeshByName("head.gim"), 1);
    EXPECT_EQ(model->GetMeshByName("nothing.gim"), -1);
    EXPECT_EQ(model->GetSubMeshByName("head.gim"), 2);
    EXPECT_EQ(model->GetSubMeshByName("nothing.gim"), -1);
    std::vector<int32_t> list;
    model->GetSubMeshListByName(list, "body.gim");
    EXPECT_EQ(list, (std::vector<int32_t>{0, 1}));
    EXPECT_STREQ(model->GetSegmentFilename(1), "head.gim");
    EXPECT_EQ(model->GetSegmentFilename(2), nullptr);
    EXPECT_EQ(model->GetSegmentFilename(-1), nullptr);
    EXPECT_EQ(model->GetResObject(5), nullptr);
    // Not a total over the sub-meshes: body.gim alone has at least six vertices, since
    // TriangleQueries reads its positions up to element 17.
    EXPECT_EQ(model->GetVertexCount(), 3u);
    EXPECT_EQ(model->GetIndexCount(), 3u);
    model->Release();
}

TEST_F(ModelMeshesTest, TriangleQueries) {
    Model* model = Create("body.gim");
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    node->SetPosition(Vector3(1.0f, 2.0f, -3.0f));
    node->SetScale(Vector3(2.0f, 0.5f, 1.5f));
    node->RotateY(0.4f);
    const std::vector<float> positions = ReadModelExpectation<float>("body.positions");
    const Eigen::Matrix4f world = ToEigen(node->GetWorldMatrix());
    Vector3 corners[3];
    ASSERT_TRUE(model->GetTrianglePos(1, 0, corners));
    for (int c = 0; c < 3; ++c) {
        // Positions lie flat as x, y, z. Sub-mesh 1 starts at element 9, after three vertices of
        // three floats, so corner 2 reads elements 15 to 17.
        const Eigen::Vector4f point(positions[9 + 3 * c], positions[10 + 3 * c], positions[11 + 3 * c], 1.0f);
        const Eigen::Vector4f expected = world * point;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(corners[c][axis], expected[axis], 1e-4f);
    }
    EXPECT_FALSE(model->GetTrianglePos(2, 0, corners));
    EXPECT_FALSE(model->GetTrianglePos(1, 1, corners));
    EXPECT_FALSE(model->GetTrianglePos(-1, 0, corners));
    Vector3 normals[3];
    EXPECT_TRUE(model->GetTriangleNormal(0, 0, normals));
    float uvs[6];
    EXPECT_TRUE(model->GetTriangleUv(0, 0, uvs));
    // Starts at 1 so that 0xFFFFFFFF can only have come from the call.
    uint32_t colour = 1;
    EXPECT_TRUE(model->GetTriangleColor(0, 0, colour));
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_FALSE(model->GetTriangleColor(2, 0, colour));
    node->Release();
}

// Bounds in the parent's space, the world and the model's own space are Eigen's maps of the boxes.
TEST_F(ModelMeshesTest, BoundsInTheThreeSpaces) {
    Model* model = Create("body.gim");
    // Moved and turned so that the node's local and world matrices differ; without it parent space
    // and world space would give the same box.
    SpaceNode* parent = SpaceNode::Create("parent");
    parent->SetPosition(Vector3(-5.0f, 1.0f, 2.0f));
    parent->RotateX(0.3f);
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    ASSERT_TRUE(parent->AddChild(static_cast<ISpaceNode*>(node), false));
    node->SetPosition(Vector3(1.0f, 2.0f, -3.0f));
    node->SetScale(Vector3(2.0f, 0.5f, 1.5f));
    node->RotateZ(-0.8f);

    // The segment box spans both sub-mesh boxes: (−3 −0.25 0.25) to (1.5 3.5 5).
    const Eigen::Vector3f low(-3.0f, -0.25f, 0.25f);
    const Eigen::Vector3f high(1.5f, 3.5f, 5.0f);
    math3d::BoundingBox box;
    model->GetBoundingVolume(IModelBase::kModelSpace, box);
    ExpectBox(box, EigenBox(low, high, Eigen::Matrix4f::Identity()), "model space");
    model->GetBoundingVolume(IModelBase::kWorldSpace, box);
    ExpectBox(box, EigenBox(low, high, ToEigen(node->GetWorldMatrix())), "world space");
    model->GetBoundingVolume(IModelBase::kParentSpace, box);
    ExpectBox(box, EigenBox(low, high, ToEigen(node->GetLocalMatrix())), "parent space");

    const Eigen::Vector3f subLow(-3.0f, -0.25f, 0.25f);
    const Eigen::Vector3f subHigh(-1.0f, 0.25f, 1.75f);
    ASSERT_TRUE(model->GetSubMeshBoundingVolume(1, IModelBase::kWorldSpace, box));
    ExpectBox(box, EigenBox(subLow, subHigh, ToEigen(node->GetWorldMatrix())), "sub-mesh in the world");
    ASSERT_TRUE(model->GetSubMeshBoundingVolume(1, IModelBase::kModelSpace, box));
    // In model space the minimum stays as stored while the half extents come multiplied by the
    // node's scale: (1, 0.25, 0.75) times (2, 0.5, 1.5) is (2, 0.125, 1.125). The maximum follows
    // from them, so z ends at 0.25 + 2.25 = 2.5 and not at the stored 1.75.
    EXPECT_FLOAT_EQ(box.min.x, -3.0f);
    EXPECT_FLOAT_EQ(box.halfExtents.x, 2.0f);
    EXPECT_FLOAT_EQ(box.halfExtents.y, 0.125f);
    EXPECT_FLOAT_EQ(box.max.z, 0.25f + 2.0f * 1.125f);
    EXPECT_FALSE(model->GetSubMeshBoundingVolume(2, IModelBase::kModelSpace, box));

    const math3d::BoundingBox local = model->GetLocalBoundingBox();
    EXPECT_FLOAT_EQ(local.min.x, -3.0f);
    EXPECT_FLOAT_EQ(local.max.z, 5.0f);
    // The local box carries half of min minus max, so the sign is negative: (-3 - 1.5) / 2 =
    // -2.25.
    EXPECT_FLOAT_EQ(local.halfExtents.x, -2.25f);
    EXPECT_EQ(local.valid, 1u);
    EXPECT_EQ(model->GetSubMeshBoundingBox(7).valid, 0u);
    parent->Release();
}

// The vertex box of every segment's positions, and that box mapped by the node's world matrix times a
// further matrix.
TEST_F(ModelMeshesTest, VertexBoundsAndTheBoxInSpace) {
    Model* model = Create("body.gim");
    const std::vector<float> positions = ReadModelExpectation<float>("body.positions");
    // A view of the flat array, one vertex per row; it copies nothing, so positions has to stay
    // alive and unchanged. Row-major order matches the x, y, z layout, and the column-wise minimum
    // and maximum are then per axis.
    const Eigen::Map<const Eigen::Matrix<float, Eigen::Dynamic, 3, Eigen::RowMajor>> points(
        positions.data(), static_cast<Eigen::Index>(positions.size() / 3), 3);
    const Eigen::Vector3f low = points.colwise().minCoeff();
    const Eigen::Vector3f high = points.colwise().maxCoeff();
    math3d::BoundingBox box;
    model->GetVertexBounding(box);
    ExpectBox(box, {low, high}, "vertex box");
    Vector3 min;
    Vector3 max;
    model->GetBoundingBoxInSpace(min, max, nullptr);
    EXPECT_EQ(min, box.min);
    EXPECT_EQ(max, box.max);

    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    node->SetPosition(Vector3(3.0f, -2.0f, 1.0f));
    node->RotateY(1.1f);
    Matrix extra;
    // Row 3 holds the translation, so extra doubles x and then adds 10: a world x of 1 becomes 12.
    // With row vectors the world matrix stands on the left and is applied first.
    extra.m[3][0] = 10.0f;
    extra.m[0][0] = 2.0f;
    model->GetBoundingBoxInSpace(min, max, &extra);
    math3d::BoundingBox mapped;
    mapped.min = min;
    mapped.max = max;
    ExpectBox(mapped, EigenBox(low, high, ToEigen(node->GetWorldMatrix() * extra)), "box in space");

    // box still holds the earlier result, so the zeros show that a model without vertices
    // overwrites it.
    Model* empty = ModelFactory::Instance().CreateEmptyModel();
    empty->GetVertexBounding(box);
    EXPECT_EQ(box.valid, 0u);
    EXPECT_EQ(box.halfExtents, Vector3());
    empty->Release();
    node->Release();
}

// The box ray test agrees with Bullet's btRayAabb on random rays and boxes.
TEST_F(ModelMeshesTest, TheBoxRayTestAgreesWithBullet) {
    Model* model = ModelFactory::Instance().CreateEmptyModel();
    // A fixed seed keeps a failure repeatable, and the index printed with it names the ray.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<float> place(-10.0f, 10.0f);
    std::uniform_real_distribution<float> size(0.1f, 5.0f);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 center(place(random), place(random), place(random));
        const Vector3 half(size(random), size(random), size(random));
        model->SetStoredLocalBox(math3d::BoundingBox::FromCenter(center, half));
        Vector3 start(place(random), place(random), place(random));
        Vector3 end(place(random), place(random), place(random));
        // Every tenth ray runs along the y axis, with no x or z movement, which is where a slab
        // test would divide by zero.
        if (i % 10 == 0)
            end = Vector3(start.x, place(random), start.z);
        float ratio = -1.0f;
        const bool ours = model->HitBoundingBox(start, end, &ratio);
        // Bullet reads param as the furthest ratio to accept and writes the entry ratio into it; 1
        // allows the whole segment.
        btScalar param = 1.0f;
        btVector3 normal;
        const bool bullet =
            btRayAabb(btVector3(start.x, start.y, start.z), btVector3(end.x, end.y, end.z),
                      btVector3(center.x - half.x, center.y - half.y, center.z - half.z),
                      btVector3(center.x + half.x, center.y + half.y, center.z + half.z), param, normal);
        ASSERT_EQ(ours, bullet) << i;
        if (ours) {
            ++hits;
            // From a start inside the box Bullet answers 0, while the model's ratio may lie below
            // 0, hence the clamp.
            EXPECT_NEAR(std::max(ratio, 0.0f), param, 1e-4f) << i;
        }
    }
    EXPECT_GT(hits, 100);
    model->Release();
}

// A ray that misses the box misses the model.
TEST_F(ModelMeshesTest, HitByRayStopsAtTheBox) {
    Model* model = Create("body.gim");
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    node->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
    int32_t subMesh = -7;
    // The same segment misses with HitByRay and hits with HitBoundingBox: the first accounts for
    // the node's move to x = 100, the second tests the box in the model's own space.
    EXPECT_FALSE(
        model->HitByRay(Vector3(-1.0f, 2.0f, -20.0f), Vector3(-1.0f, 2.0f, 20.0f), 0, &subMesh, nullptr, nullptr));
    float ratio = 0.0f;
    EXPECT_TRUE(model->HitBoundingBox(Vector3(-1.0f, 2.0f, -20.0f), Vector3(-1.0f, 2.0f, 20.0f), &ratio));
    // The ray enters at z = 0.25 after starting at -20, so after 20.25 of its 40 units: 0.50625.
    EXPECT_NEAR(ratio, (20.0f + 0.25f) / 40.0f, 1e-5f);
    EXPECT_EQ(subMesh, -7);
    node->Release();
}

// The yes-or-no ray: the model's box and its entry ratio unless triangle-picked segments are asked
// for their faces; a picker pick type turns the face test off.
TEST_F(ModelMeshesTest, HitByRayOnFacesTakesTheBoxUnlessFacesAreAsked) {
    Model* model = Create("body.gim");
    SpaceNode* root = SpaceNode::Create("root");
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
    node->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
    const Vector3 start(99.0f, 2.0f, -20.0f);
    const Vector3 end(99.0f, 2.0f, 20.0f);
    // Each row ends in the box test for a different reason: the bounds type, the picker type, or
    // no face test requested. All give the ratio 20.25 / 40.
    struct Case {
        uint32_t pickType;
        bool faceTest;
        bool hit;
    } const cases[] = {
        {MeshSegment::kPickBounds, true, true},
        {MeshSegment::kPickPicker, true, true},
        {MeshSegment::kPickTriangles, false, true},
    };
    for (const Case& c : cases) {
        model->SetPickType(c.pickType);
        float ratio = -1.0f;
        EXPECT_EQ(model->HitByRayOnFaces(start, end, &ratio, c.faceTest, nullptr), c.hit) << c.pickType;
        if (c.hit) {
            EXPECT_NEAR(ratio, (20.0f + 0.25f) / 40.0f, 1e-5f) << c.pickType;
        }
    }
    // At y = 52 the ray passes above the box, whose top is 3.5. A null ratio pointer is accepted.
    EXPECT_FALSE(model->HitByRayOnFaces(start + Vector3(0.0f, 50.0f, 0.0f), end + Vector3(0.0f, 50.0f, 0.0f), nullptr,
                                        false, nullptr));
    Model* empty = ModelFactory::Instance().CreateEmptyModel();
    EXPECT_FALSE(empty->HitByRayOnFaces(start, end, nullptr, false, nullptr));
    empty->Release();
    root->Release();
}

// A ray across two meshes finds the nearer triangle whichever mesh was added first; the yes-or-no ray
// of a triangle-picked model asks the faces.
TEST_F(ModelMeshesTest, RaysFindTheNearestTriangleOverAllMeshes) {
    const Vector3 start(1.0f, 0.0f, 10.0f);
    const Vector3 end(1.0f, 0.0f, -10.0f);
    for (const auto& [first, second, nearSubMesh] :
         {std::tuple{"plate_near.gim", "plate_far.gim", 0}, std::tuple{"plate_far.gim", "plate_near.gim", 1}}) {
        Model* model = Create(first);
        ASSERT_TRUE(model->AddMeshFile(second));
        // The box test before the triangles takes the node's box (the first mesh's volume).
        SpaceNode* root = SpaceNode::Create("root");
        SpaceNode* node = SpaceNode::Create("holder");
        ASSERT_TRUE(node->AttachObject(model));
        ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
        int32_t subMesh = -1;
        int32_t triangle = -1;
        EXPECT_TRUE(model->HitByRay(start, end, 0, &subMesh, &triangle, nullptr)) << first;
        EXPECT_EQ(subMesh, nearSubMesh) << first;
        EXPECT_EQ(triangle, 0) << first;
        model->SetPickType(MeshSegment::kPickTriangles);
        float ratio = -1.0f;
        // The ratio tells which plate answered: 0.45 of the way from z = 10 to -10 is z = 1, the
        // near plate, and 0.55 is z = -1, the far one.
        EXPECT_TRUE(model->HitByRayOnFaces(start, end, &ratio, true, nullptr)) << first;
        // The first mesh's plate answers: any hit, not the nearest.
        EXPECT_FLOAT_EQ(ratio, nearSubMesh == 0 ? 0.45f : 0.55f) << first;
        const Vector3 beside(20.0f, 0.0f, 0.0f);
        EXPECT_FALSE(model->HitByRay(start + beside, end + beside, 0, nullptr, nullptr, nullptr)) << first;
        EXPECT_FALSE(model->HitByRayOnFaces(start + Vector3(0.0f, 4.9f, 0.0f) + Vector3(4.0f, 0.0f, 0.0f),
                                            end + Vector3(4.0f, 4.9f, 0.0f), nullptr, true, nullptr))
            << first;
        root->Release();
    }
}

// The scene updates a model each frame while its selected segment's vertex data accumulates
// animation.
TEST_F(ModelMeshesTest, AnimationAccumulationAsksForFrameUpdates) {
    Model* model = Create("body.gim");
    EXPECT_FALSE(model->NeedsUpdate());
    model->GetSegment(0)->GetVertexData()->SetFlag(MeshVertexData::kAnimAccumEnable, true);
    EXPECT_TRUE(model->NeedsUpdate());
    model->GetSegment(0)->GetVertexData()->SetFlag(MeshVertexData::kAnimAccumEnable, false);
    Model* empty = ModelFactory::Instance().CreateEmptyModel();
    EXPECT_FALSE(empty->NeedsUpdate());
    empty->Release();
    model->Release();
}

// Runs without the fixture, as it needs its own resource root; that is why it clears the model and
// mesh caches itself at the end.
TEST(ModelRecordNamesTest, ARecordNameOfALongPathIsCutTo511Characters) {
    // Folders of 100 characters until the file's path is well past the record name's room.
    const std::filesystem::path root = zubo::testing::TempPath("long_record_names");
    std::string relative;
    // Each turn adds 99 letters and a slash, so six turns give exactly 600. Single folder names
    // stay under the usual limit of 255.
    while (relative.size() < 600)
        relative += std::string(99, 'd') + "/";
    std::filesystem::create_directories(root / relative);
    for (const char* file : {"body.gim", "body.mesh"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, root / relative / file);
    zubo::testing::ResFolderFiles files{root.c_str()};
    Model* model = ModelFactory::Instance().CreateModelFromFile((relative + "body.gim").c_str(), false);
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->GetFilename().size(), 511u);
    // The full record name is the file name plus ":1". With the file name alone beyond 511
    // characters the cut removes the suffix as well, so the name no longer tells sub-meshes apart.
    const std::string& name = model->GetSubMesh(1)->GetName();
    EXPECT_EQ(name.size(), 511u);
    EXPECT_EQ(name, (model->GetFilename() + ":1").substr(0, 511));
    model->Release();
    // Both singletons outlive this test; emptied after the model's release, they keep nothing from
    // the temporary folder for later tests.
    ModelFactory::Instance().Clear();
    MeshDataMgr::Instance().ClearAll();
}

// The pick type is the first segment's; a model without segments answers the bounds type.
TEST_F(ModelMeshesTest, ThePickTypeIsTheSegments) {
    Model* model = Create("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    EXPECT_EQ(model->GetPickType(), MeshSegment::kPickBounds);
    model->SetPickType(MeshSegment::kPickTriangles);
    EXPECT_EQ(model->GetSegment(0)->GetPickType(), MeshSegment::kPickTriangles);
    EXPECT_EQ(model->GetSegment(1)->GetPickType(), MeshSegment::kPickBounds) << "only the first segment's";
    EXPECT_EQ(model->GetPickType(), MeshSegment::kPickTriangles);
    EXPECT_FALSE(model->HasPicker());

    Model* empty = ModelFactory::Instance().CreateEmptyModel();
    // There is no first segment to take the value, so the call has no effect and the default
    // answer stands.
    empty->SetPickType(MeshSegment::kPickTriangles);
    EXPECT_EQ(empty->GetPickType(), MeshSegment::kPickBounds);
    EXPECT_FLOAT_EQ(empty->GetVolume(), 1.0f);
    EXPECT_FALSE(empty->IsKeepPrivateVisible());
    empty->Release();
}

}  // namespace
}  // namespace zubo::world::testing
