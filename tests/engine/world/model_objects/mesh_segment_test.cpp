/*
 * Exercises a mesh segment without a model around it: mesh data is loaded, a segment is
 * initialised from it, and its sub-mesh records, vertex arrays, boxes, picking geometry and
 * material group are read back. The array tests follow a fixed path: PrepareVertexArrays decides
 * between the vertex data's arrays and copies, the setters give the placement and lightmap
 * transform, and UpdateVertices fills the copies. Results are compared with numbers from
 * expectation files or with the vertex data itself. Vertex data can be shared by several segments,
 * so tests that change it or count its references hold the mesh data themselves and release it
 * last.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/render/i_material_group_data.h"
#include "engine/world/model/sub_mesh.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/null_texture.h"

namespace zubo::world::testing {
namespace {

// Segments of mesh data the test holds.
class MeshSegmentTest : public ModelTest {
protected:
    // Gives a segment the caller must Destroy, or null when the file does not load or Init fails.
    // The reference from Load is released right after Init in both cases, so the caller has no
    // mesh data to release.
    MeshSegment* Segment(const char* path) {
        MeshData* data = Load(path);
        if (data == nullptr)
            return nullptr;
        MeshSegment* segment = MeshSegment::Create();
        const bool ready = segment->Init(data, {});
        data->Release();
        if (!ready) {
            segment->Destroy();
            return nullptr;
        }
        return segment;
    }

    // The matrix starts zeroed, so an expectation with fewer values would leave the remaining
    // elements 0.
    static MeshSegment::Matrix BodyMatrix() {
        const std::vector<float> values = ReadModelExpectation<float>("body.matrix");
        MeshSegment::Matrix matrix{};
        std::copy(values.begin(), values.end(), matrix.begin());
        return matrix;
    }

    // The number of values compared comes from the expected list, since the actual array is a bare
    // pointer. The null check ends only this helper; the calling test is marked failed but goes
    // on.
    static void ExpectArray(const float* actual, const std::vector<float>& expected, const char* what) {
        ASSERT_NE(actual, nullptr) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " " << i;
    }
};

TEST_F(MeshSegmentTest, RecordsAreNamedAndTakeTheirVisibilityFromTheDescription) {
    MeshSegment* segment = Segment("body.gim");
    ASSERT_NE(segment, nullptr);
    ASSERT_EQ(segment->GetSubMeshCount(), 2u);
    // A record's name is the mesh's name, a colon and the record's index.
    EXPECT_EQ(segment->GetSubMesh(0)->GetName(), "body.gim:0");
    EXPECT_EQ(segment->GetSubMesh(1)->GetName(), "body.gim:1");
    EXPECT_TRUE(segment->GetSubMesh(0)->IsVisible());
    // The two records differ in visibility, which shows that the flag is read for each sub-mesh
    // and not set for the whole mesh.
    EXPECT_FALSE(segment->GetSubMesh(1)->IsVisible());
    EXPECT_EQ(segment->GetSubMesh(1)->GetSegment(), segment);
    EXPECT_EQ(segment->GetSubMesh(2), nullptr);
    EXPECT_FALSE(segment->IsSubMeshEmpty(1));
    // An index past the end counts as empty, matching the null record given for the same index.
    EXPECT_TRUE(segment->IsSubMeshEmpty(2));
    EXPECT_EQ(segment->GetPickType(), static_cast<uint32_t>(MeshSegment::kPickBounds));
    segment->Destroy();
}

// Without a reason for copies the segment draws the vertex data's own arrays.
TEST_F(MeshSegmentTest, CopiesOnlyWhenNeeded) {
    MeshSegment* segment = Segment("body.gim");
    const MeshVertexData& data = *segment->GetVertexData();
    segment->PrepareVertexArrays({});
    EXPECT_FALSE(segment->OwnsCopies());
    // Equal pointers, not merely equal values, prove that nothing was copied.
    EXPECT_EQ(segment->GetPositions(), data.GetPositions().data());
    EXPECT_EQ(segment->GetNormals(), data.GetNormals().data());
    EXPECT_EQ(segment->GetTangents(), data.GetTangents().data());
    EXPECT_EQ(segment->GetUvs(1), data.GetUvs(1).data());
    // Released before preparing again, so that the second call chooses anew with other options.
    segment->ReleaseVertexArrays();

    // Merging with static models calls for copies, since a placement is baked into them and the
    // vertex data must stay as it is for other users.
    segment->PrepareVertexArrays({.mergeStaticModel = true});
    EXPECT_TRUE(segment->OwnsCopies());
    EXPECT_NE(segment->GetPositions(), data.GetPositions().data());
    segment->UpdateVertices();
    // No placement was set, so the copies must equal the source arrays.
    ExpectArray(segment->GetPositions(), data.GetPositions(), "copied positions");
    EXPECT_TRUE(segment->AreCopiesUpToDate());
    segment->Destroy();

    MeshSegment* skinnedOnProcessor = Segment("head.gim");
    // Secondary streams are a reason for copies by themselves: the options passed below are all
    // defaults.
    skinnedOnProcessor->SetPrimaryStreams(false);
    skinnedOnProcessor->PrepareVertexArrays({});
    EXPECT_TRUE(skinnedOnProcessor->OwnsCopies());
    skinnedOnProcessor->Destroy();
}

// Positions, normals and tangents baked by a placement, and the lightmap UVs, as numpy makes them.
TEST_F(MeshSegmentTest, BakedArraysAgreeWithNumpy) {
    MeshSegment* segment = Segment("body.gim");
    // Copies have to exist before UpdateVertices can bake into them; the placement and the
    // lightmap transform are both set before that call, so one update applies them together.
    segment->PrepareVertexArrays({.mergeStaticModel = true});
    segment->SetTransform(BodyMatrix());
    const std::vector<float> lightmap = ReadModelExpectation<float>("body.lightmap_transform");
    segment->SetLightmapUVTransform(lightmap[0], lightmap[1], lightmap[2], lightmap[3]);
    // Cleared so that the dirty flag seen after the update can only come from UpdateVertices.
    segment->ClearDirty();
    segment->UpdateVertices();
    EXPECT_TRUE(segment->AreCopiesUpToDate());
    EXPECT_TRUE(segment->IsDirty());
    ExpectArray(segment->GetPositions(), ReadModelExpectation<float>("body.baked_positions"), "positions");
    ExpectArray(segment->GetNormals(), ReadModelExpectation<float>("body.baked_normals"), "normals");
    ExpectArray(segment->GetTangents(), ReadModelExpectation<float>("body.baked_tangents"), "tangents");
    // The lightmap uses UV set 1, the second one, which is why a mesh needs more than one set for
    // it.
    ExpectArray(segment->GetUvs(1), ReadModelExpectation<float>("body.lightmap_uvs"), "lightmap UVs");
    segment->Destroy();
}

// A lightmap UV transform needs a second UV set: the copies stay out of date and the message names the model.
TEST_F(MeshSegmentTest, ALightmapOnOneUvSetIsRefused) {
    MeshSegment* segment = Segment("head.gim");
    segment->PrepareVertexArrays({.mergeStaticModel = true});
    segment->SetTransform(BodyMatrix());
    // The head has a single UV set, so there is no set 1 for this transform to go to.
    segment->SetLightmapUVTransform(0.5f, 0.5f, 0.0f, 0.0f);
    segment->UpdateVertices();
    // The placement alone could have been baked, but the refusal leaves the copies as a whole out
    // of date.
    EXPECT_FALSE(segment->AreCopiesUpToDate());
    EXPECT_TRUE(files.log.Contains(
        "UV channel count = 1. The UV channels of Model head.gim are supposed to > 1 with lightmap. "));
    segment->Destroy();
}

TEST_F(MeshSegmentTest, ResetMeshDataRemakesTheRecordsVisible) {
    MeshSegment* segment = Segment("body.gim");
    MeshData* head = Load("head.gim");
    MeshVertexData* other = head->GetVertexData();
    // Taken before the switch, so the checks below measure only the reference the segment takes
    // and later gives back.
    const int32_t references = other->GetReferenceCount();
    // Copies are made first to show that the reset drops them: afterwards the positions are the
    // new vertex data's own array.
    segment->PrepareVertexArrays({.mergeStaticModel = true});
    segment->ResetMeshData(3, other);
    EXPECT_EQ(other->GetReferenceCount(), references + 1);
    EXPECT_EQ(segment->GetVertexData(), other);
    // The level is the number passed in, stored as given; the vertex data here comes from another
    // mesh altogether.
    EXPECT_EQ(segment->GetLevel(), 3u);
    EXPECT_EQ(segment->GetSubMeshCount(), 1u);
    // The new records do not take over visibility from the old ones, one of which was hidden.
    EXPECT_TRUE(segment->GetSubMesh(0)->IsVisible());
    EXPECT_FALSE(segment->OwnsCopies());
    EXPECT_EQ(segment->GetPositions(), other->GetPositions().data());
    segment->Destroy();
    EXPECT_EQ(other->GetReferenceCount(), references);
    // Released after the last count, because the vertex data read there belongs to this mesh data.
    head->Release();
}

// A piece of an atlas: its rectangle within the atlas and its own size in texels.
class AtlasPiece final : public zubo::testing::NullTexture {
public:
    AtlasPiece(math3d::_Rect<float> rect, uint32_t width, uint32_t height) : rect(rect), width(width), height(height) {}
    // Hands out a reference to the member, so a piece has to outlive whoever reads its rectangle.
    const math3d::_Rect<float>& GetUVRect() override { return rect; }
    void GetSize(uint32_t* w, uint32_t* h) override {
        *w = width;
        *h = height;
    }

private:
    math3d::_Rect<float> rect;
    uint32_t width;
    uint32_t height;
};

// UVs of an atlas piece stay 4 texels inside and move into the piece, once per vertex data; a texture
// that is no piece keeps its UVs.
TEST_F(MeshSegmentTest, AtlasUvsAgreeWithNumpyAndAreRemappedOnce) {
    // The test keeps this mesh data for its whole length, because both segments must be
    // initialised from the same vertex data.
    MeshData* data = Load("body.gim");
    MeshVertexData& vertices = *data->GetVertexData();
    const std::vector<float> geometry = ReadModelExpectation<float>("body.atlas_rect");
    // Six numbers: the four of the rectangle, then the width and height in texels.
    AtlasPiece piece({geometry[0], geometry[1], geometry[2], geometry[3]}, static_cast<uint32_t>(geometry[4]),
                     static_cast<uint32_t>(geometry[5]));
    // A rectangle covering 0 to 1 both ways marks a texture that is no piece of an atlas.
    AtlasPiece whole({0.0f, 0.0f, 1.0f, 1.0f}, 256, 256);
    render::stand_in::StandInMaterial inAtlas;
    render::stand_in::StandInMaterial alone;
    for (render::stand_in::StandInMaterial* material : {&inAtlas, &alone})
        material->diffuseKey = common::HashString("Tex0");
    inAtlas.diffuse = &piece;
    alone.diffuse = &whole;
    // The materials are locals put into shared vertex data, so the pointers are taken out again
    // before they go out of scope.
    vertices.GetSubMeshes()[0].material = &inAtlas;
    vertices.GetSubMeshes()[1].material = &alone;

    MeshSegment* first = MeshSegment::Create();
    ASSERT_TRUE(first->Init(data, {.useTextureAtlas = true}));
    const std::vector<float> expected = ReadModelExpectation<float>("body.atlas_uvs");
    // The UVs are read from the vertex data, not from the segment: the remapping is done in place.
    ExpectArray(vertices.GetUvs(0).data(), expected, "atlas UVs");
    MeshSegment* second = MeshSegment::Create();
    // A second Init on the same data would move the UVs into the piece twice if the data did not
    // remember the first time.
    ASSERT_TRUE(second->Init(data, {.useTextureAtlas = true}));
    ExpectArray(vertices.GetUvs(0).data(), expected, "atlas UVs after a second segment");
    vertices.GetSubMeshes()[0].material = nullptr;
    vertices.GetSubMeshes()[1].material = nullptr;
    first->Destroy();
    second->Destroy();
    data->Release();
}

// The boxes a segment makes of the positions mesh_writer.py wrote, against numpy's
// (tests/fixtures/meshes/make_model_fixtures.py): the positions' own box, each sub-mesh's box with its eight
// corners mapped by a placement, and their span; the positions it copies out are the file's.
TEST_F(MeshSegmentTest, BoundsAndCopiedPositionsAreNumpys) {
    MeshSegment* segment = Segment("painted.gim");
    ASSERT_NE(segment, nullptr);
    const std::vector<float> box = ReadModelExpectation<float>("painted.box");
    const std::vector<float> placement = ReadModelExpectation<float>("painted.matrix");
    const std::vector<float> subBoxes = ReadModelExpectation<float>("painted.sub_boxes_mapped");
    const std::vector<float> mappedBox = ReadModelExpectation<float>("painted.box_mapped");
    ASSERT_EQ(box.size(), 6u);
    ASSERT_EQ(placement.size(), 16u);
    // Two sub-meshes with six numbers each: the minimum's x, y, z, then the maximum's.
    ASSERT_EQ(subBoxes.size(), 12u);
    ASSERT_EQ(mappedBox.size(), 6u);
    zubo::Matrix matrix;
    std::copy(placement.begin(), placement.end(), &matrix.m[0][0]);
    const auto expectBox = [](const Vector3& low, const Vector3& high, const float* expected, const char* what) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(low[c], expected[c], 1e-5f) << what << " min " << c;
            EXPECT_NEAR(high[c], expected[3 + c], 1e-5f) << what << " max " << c;
        }
    };
    Vector3 low, high;
    // Without a matrix the box is that of the positions as they are.
    ASSERT_TRUE(segment->ComputeBoundingBox(nullptr, low, high));
    expectBox(low, high, box.data(), "positions");
    // Corners are mapped, not positions, so the result can be larger than the tightest box. A box
    // from -0.5 to 0.5 turned by 45 degrees about z reaches from about -0.707 to 0.707 in x and y.
    ASSERT_TRUE(segment->ComputeBoundingBox(&matrix, low, high));
    expectBox(low, high, mappedBox.data(), "placed");
    for (uint32_t i = 0; i < 2; ++i) {
        const math3d::BoundingBox mapped = segment->GetSubMesh(i)->TransformBounds(matrix);
        EXPECT_EQ(mapped.valid, 1u);
        // The second sub-mesh's numbers start at index 6.
        expectBox(mapped.min, mapped.max, subBoxes.data() + 6 * i, "sub-mesh");
    }
    // Starts with a stray value to show that CopyPositions replaces the list's content and does
    // not append.
    std::vector<float> copied = {7.0f};
    segment->CopyPositions(copied);
    EXPECT_EQ(copied, ReadModelExpectation<float>("painted.positions"));
    // A record of no description has no box to map.
    EXPECT_EQ(SubMesh().TransformBounds(matrix).valid, 0u);
    segment->Destroy();
}

// The picker copy is the mesh's picking level as written; a mesh without one has none.
TEST_F(MeshSegmentTest, PickerGeometryIsTheCopyOfThePickingLevel) {
    MeshSegment* picked = Segment("picked.gim");
    MeshSegment* painted = Segment("painted.gim");
    ASSERT_NE(picked, nullptr);
    ASSERT_NE(painted, nullptr);
    const float* positions = nullptr;
    const uint16_t* indices = nullptr;
    uint32_t vertices = 0;
    uint32_t triangles = 0;
    // Hands out pointers and counts; the arrays are read only while the segment is alive.
    ASSERT_TRUE(picked->GetPickerGeometry(positions, vertices, indices, triangles));
    ASSERT_EQ(vertices, 4u);
    ASSERT_EQ(triangles, 2u);
    // The four corners of a plate 4 wide and 2 high at z = 0, three floats to a vertex, which
    // gives the 12 floats compared.
    const float plate[] = {-2, -1, 0, 2, -1, 0, 2, 1, 0, -2, 1, 0};
    EXPECT_EQ(std::vector<float>(positions, positions + 12), std::vector<float>(std::begin(plate), std::end(plate)));
    // Two triangles of three indices each, sharing the diagonal from corner 0 to corner 2.
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
    // Reuses the output variables, so it comes after the checks on the first mesh's geometry.
    EXPECT_FALSE(painted->GetPickerGeometry(positions, vertices, indices, triangles));
    picked->Destroy();
    painted->Destroy();
}

// A group file read anew becomes the group in use; one that does not load is logged and changes nothing,
// and the segment goes back to its mesh file's own group.
TEST_F(MeshSegmentTest, GroupFilesAreLoadedAndDefaultsTakenBack) {
    // Set up before the mesh is loaded, so that the mesh's own group is made by this renderer.
    PublishedMaterialRenderer published;
    published.renderer.missingFiles = {"gone.mtg"};
    MeshSegment* segment = Segment("head.gim");
    ASSERT_NE(segment, nullptr);
    render::IMaterialGroupData* own = segment->GetMaterialGroup();
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(segment->LoadMaterialGroup("other.mtg"));
    ASSERT_NE(segment->GetMaterialGroup(), own);
    EXPECT_STREQ(segment->GetMaterialGroup()->GetFileName(), "other.mtg");
    // Kept to show that the failed load below leaves this group in use and does not fall back to
    // the mesh's own.
    render::IMaterialGroupData* loaded = segment->GetMaterialGroup();
    EXPECT_FALSE(segment->LoadMaterialGroup("gone.mtg"));
    EXPECT_TRUE(files.log.Contains("CreateMaterialGroupData gone.mtg failed"));
    EXPECT_EQ(segment->GetMaterialGroup(), loaded);
    // True tells that the group changed; the second call finds the mesh's own group already in use
    // and answers false.
    EXPECT_TRUE(segment->UseDefaultMaterials());
    EXPECT_EQ(segment->GetMaterialGroup(), own);
    EXPECT_FALSE(segment->UseDefaultMaterials());
    segment->Destroy();
    // The mesh's own group goes back to the renderer that made it.
    MeshDataMgr::Instance().ClearAll();
}

}  // namespace
}  // namespace zubo::world::testing
