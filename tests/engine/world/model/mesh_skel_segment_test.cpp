#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_skel_segment.h"
#include "engine/world/model/mesh_vertex_data_loader.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/engine/world/model/mesh_test_support.h"
#include "tests/engine/world/model/recording_picker.h"

namespace zubo::world::testing {
namespace {

// A skinned segment over the skinned fixture's vertex data, skinned on the processor.
class MeshSkelSegmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        MeshData* data = MeshDataMgr::Instance().LoadMeshData("static50000.gim", true);
        ASSERT_NE(data, nullptr);
        segment = MeshSkelSegment::Create();
        ASSERT_TRUE(segment->Init(data, {}));
        data->Release();
        skinned = LoadGim("skinned50003.gim", nullptr, nullptr, 0);
        ASSERT_NE(skinned, nullptr);
        segment->ResetMeshData(0, skinned);
        segment->SetPrimaryStreams(false);
        segment->PrepareVertexArrays({});
    }
    void TearDown() override {
        if (segment != nullptr)
            segment->Destroy();
        MeshDataMgr::Instance().ClearAll();
    }

    // Random bone matrices, and the numpy reference's skinning of every vertex under them.
    std::vector<float> Pose(std::vector<MeshSegment::Matrix>& bones) {
        std::mt19937 random(20261218);
        std::uniform_real_distribution<float> any(-2.0f, 2.0f);
        bones.assign(segment->GetBoneMatrices().size(), {});
        for (MeshSegment::Matrix& bone : bones) {
            for (float& value : bone)
                value = any(random);
            bone[3] = bone[7] = bone[11] = 0.0f;
            bone[15] = 1.0f;
        }
        const auto& data = static_cast<const MeshSkelVertexData&>(*skinned);
        std::vector<float> inputs = {static_cast<float>(data.GetVertexCount()), static_cast<float>(bones.size())};
        for (uint32_t v = 0; v < data.GetVertexCount(); ++v) {
            inputs.insert(inputs.end(), data.GetPositions().begin() + 3 * v, data.GetPositions().begin() + 3 * v + 3);
            inputs.insert(inputs.end(), data.GetNormals().begin() + 3 * v, data.GetNormals().begin() + 3 * v + 3);
            inputs.insert(inputs.end(), {0.0f, 0.0f, 0.0f});
            for (int i = 0; i < 4; ++i) {
                const uint8_t bone = data.GetBoneIndices()[4 * v + i];
                inputs.push_back(bone == 255 ? 0.0f : static_cast<float>(bone));
            }
            for (int i = 0; i < 4; ++i)
                inputs.push_back(data.GetBoneIndices()[4 * v + i] == 255 ? 0.0f : data.GetWeights()[4 * v + i]);
        }
        // The reference's bones are three rows of the column-vector form.
        for (const MeshSegment::Matrix& bone : bones) {
            for (int row = 0; row < 3; ++row)
                inputs.insert(inputs.end(), {bone[row], bone[4 + row], bone[8 + row], bone[12 + row]});
        }
        return render::numpy::RunReference("skinning_reference.py", inputs);
    }

    MeshFixtureFiles files;
    MeshSkelSegment* segment = nullptr;
    MeshVertexData* skinned = nullptr;
};

TEST_F(MeshSkelSegmentTest, ProcessorSkinningAgreesWithTheNumpyReference) {
    ASSERT_TRUE(segment->IsSkeletal());
    ASSERT_FALSE(segment->IsGpuSkinned());
    ASSERT_EQ(segment->GetBoneMatrices().size(), 5u);
    std::vector<MeshSegment::Matrix> bones;
    const std::vector<float> expected = Pose(bones);
    ASSERT_EQ(expected.size(), skinned->GetVertexCount() * 9u);
    segment->SetBoneMatrices(bones);
    segment->UpdateVertices();
    EXPECT_TRUE(segment->AreCopiesUpToDate());
    for (uint32_t v = 0; v < skinned->GetVertexCount(); ++v) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(segment->GetPositions()[3 * v + c], expected[9 * v + c], 1e-4f) << v;
            EXPECT_NEAR(segment->GetNormals()[3 * v + c], expected[9 * v + 3 + c], 1e-4f) << v;
        }
    }
}

// A hidden sub-mesh keeps its rest pose unless it is hit-enforced.
TEST_F(MeshSkelSegmentTest, HiddenSubMeshesAreSkinnedOnlyWhenHitEnforced) {
    std::vector<MeshSegment::Matrix> bones;
    const std::vector<float> expected = Pose(bones);
    segment->GetSubMesh(1)->SetVisible(false);
    segment->SetBoneMatrices(bones);
    segment->UpdateVertices();
    const uint32_t first = skinned->GetRanges()[1].firstVertex;
    EXPECT_FLOAT_EQ(segment->GetPositions()[3 * first], skinned->GetPositions()[3 * first]);
    EXPECT_NEAR(segment->GetPositions()[0], expected[0], 1e-4f);

    segment->GetSubMesh(1)->SetHitMask(SubMesh::kHitEnforce);
    segment->SetBoneMatrices(bones);
    segment->UpdateVertices();
    EXPECT_NEAR(segment->GetPositions()[3 * first], expected[9 * first], 1e-4f);
}

// Skinned on the GPU, the segment draws the vertex data's own streams, leaves the copies alone and
// names (by the records of its mesh file) the sub-meshes whose palettes are too large for it.
TEST_F(MeshSkelSegmentTest, GpuSkinnedSegmentsKeepTheirStreams) {
    auto& data = static_cast<MeshSkelVertexData&>(*skinned);
    data.SetFlag(MeshVertexData::kGpuSkin, true);
    data.GetPalettes().assign(2, std::vector<uint8_t>(4, 0));
    data.GetPalettes()[1].resize(91);
    segment->ResetMeshData(0, skinned);
    EXPECT_TRUE(segment->IsGpuSkinned());
    EXPECT_TRUE(segment->GetPrimaryStreams());
    EXPECT_TRUE(files.log.Contains("sub mesh [static50000.gim:1] bone number 91, exceed MAX_BONE_GPU_SKIN!"));
    EXPECT_FALSE(files.log.Contains("sub mesh [static50000.gim:0]"));
    std::vector<MeshSegment::Matrix> bones(segment->GetBoneMatrices().size(), MeshSegment::Matrix{});
    segment->SetBoneMatrices(bones);
    segment->SkinOnProcessor(false);
    EXPECT_FALSE(segment->OwnsCopies() && segment->AreCopiesUpToDate());
    data.GetPalettes().clear();
    data.SetFlag(MeshVertexData::kGpuSkin, false);
}

// A face morph is refused, nothing reshaped, when its ranges leave the vertex data, it has fewer deltas
// than bones, or the segment skins on the GPU. Otherwise each vertex of the range moves by the mean of
// its influences' translations weighted by their shares (bones past the count left out), vertices
// outside the range stay, and the copies skinned under identity bones are posed from the new rest at once.
TEST_F(MeshSkelSegmentTest, AFaceMorphReshapesTheRestOfItsRange) {
    auto& data = static_cast<MeshSkelVertexData&>(*skinned);
    const uint32_t vertices = data.GetVertexCount();
    const uint32_t indices = static_cast<uint32_t>(data.GetIndices().size());
    std::vector<zubo::Matrix> deltas(5);
    for (uint16_t b = 0; b < 5; ++b) {
        deltas[b] = zubo::Matrix::MakeTranslation(1.0f + b, 0.0f, -2.0f * b);
    }
    const struct {
        uint32_t deltaCount, firstVertex, vertexCount, firstIndex, indexCount;
        bool gpu;
    } refused[] = {
        {5, 1, vertices, 0, 0, false},
        {5, 0, 1, indices, 1, false},
        {3, 0, 1, 0, 0, false},
        {5, 0, 1, 0, 0, true},
    };
    for (const auto& r : refused) {
        data.SetFlag(MeshVertexData::kGpuSkin, r.gpu);
        EXPECT_FALSE(segment->ApplyFaceMorph(deltas.data(), r.deltaCount, 4, r.firstVertex, r.vertexCount, r.firstIndex,
                                             r.indexCount));
        EXPECT_TRUE(segment->GetMorphedPositions().empty());
    }
    data.SetFlag(MeshVertexData::kGpuSkin, false);
    segment->SetBoneMatrices(std::vector<MeshSegment::Matrix>(5, MeshSegment::kIdentity));
    segment->UpdateVertices();
    const uint32_t first = 1;
    const uint32_t count = vertices - 2;
    ASSERT_TRUE(segment->ApplyFaceMorph(deltas.data(), 5, 4, first, count, 0, indices));
    const std::vector<float>& rest = segment->GetMorphedPositions();
    ASSERT_EQ(rest.size(), data.GetPositions().size());
    for (uint32_t v = 0; v < vertices; ++v) {
        float shift[3] = {0.0f, 0.0f, 0.0f};
        float total = 0.0f;
        for (int i = 0; i < 4 && v >= first && v < first + count; ++i) {
            const uint8_t bone = data.GetBoneIndices()[4 * v + i];
            const float w = data.GetWeights()[4 * v + i];
            if (bone < 4 && w > 0.0f) {
                shift[0] += w * (1.0f + bone);
                shift[2] += w * (-2.0f * bone);
                total += w;
            }
        }
        // Identity bones scale by the sum of the shares (the fixture's shares do not add up to 1).
        float shares = 0.0f;
        bool any = false;
        for (int i = 0; i < 4; ++i) {
            if (data.GetBoneIndices()[4 * v + i] < 5) {
                shares += data.GetWeights()[4 * v + i];
                any = true;
            }
        }
        for (int c = 0; c < 3; ++c) {
            const float want = data.GetPositions()[3 * v + c] + (total > 0.0f ? shift[c] / total : 0.0f);
            EXPECT_NEAR(rest[3 * v + c], want, 1e-5f) << v;
            EXPECT_NEAR(segment->GetPositions()[3 * v + c], any ? want * shares : want, 1e-4f) << v;
        }
    }
}

MeshSegment::Matrix Translation(float x, float y, float z) {
    MeshSegment::Matrix matrix = MeshSegment::kIdentity;
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
    return matrix;
}

// The picker is posed from the bones the test gives: each vertex by its influences (one, a weighted
// pair, none), a vertex naming a bone the segment has no matrix for stays; a picker bound to one bone
// takes its matrix times the parent's, which rays are moved out of, and a bone past the last poses
// nothing.
TEST_F(MeshSkelSegmentTest, PickersArePosedFromTheBones) {
    MeshData* data = MeshDataMgr::Instance().LoadMeshData("static50000.gim", true);
    ASSERT_NE(data, nullptr);
    auto owned = std::make_unique<RecordingPicker>();
    RecordingPicker& picker = *owned;
    picker.positions.assign(18, 1.0f);
    picker.indices = {0, 1, 2, 3, 4, 5};
    const uint8_t none = IMeshPicker::kNoBone;
    picker.boneIndices = {{0, none, none, none},    {0, 1, none, none}, {2, none, none, none},
                          {none, none, none, none}, {0, 7, none, none}, {9, none, none, none}};
    picker.weights = {{1, 0, 0, 0}, {0.25f, 0.75f, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}};
    data->SetPicker(std::move(owned));
    MeshSkelSegment* posed = MeshSkelSegment::Create();
    ASSERT_TRUE(posed->Init(data, {}));
    data->Release();
    MeshSegment::Matrix scale = MeshSegment::kIdentity;
    scale[0] = scale[5] = scale[10] = 2.0f;
    posed->SetBoneMatrices({Translation(1, 0, 0), Translation(0, 2, 0), scale});
    posed->UpdatePicker(nullptr);
    EXPECT_EQ(posed->GetPickerPositions(),
              (std::vector<float>{2, 1, 1, 1.25f, 2.5f, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(posed->GetPickerTransform(), MeshSegment::kIdentity);

    picker.bone = 1;
    const MeshSegment::Matrix parent = Translation(0, 0, 5);
    posed->UpdatePicker(&parent);
    EXPECT_EQ(posed->GetPickerTransform(), Translation(0, 2, 5));
    picker.bone = 5;
    posed->UpdatePicker(nullptr);
    EXPECT_EQ(posed->GetPickerTransform(), Translation(0, 2, 5)) << "no such bone: left as it was";
    posed->SetPickType(MeshSegment::kPickPicker);
    picker.answer = 0.5f;
    float t = 1.0f;
    EXPECT_TRUE(posed->HitTestAny({{1.0f, 2.0f, 8.0f}, {0.0f, 0.0f, -2.0f}}, t, false));
    ASSERT_EQ(picker.rays.size(), 1u);
    EXPECT_EQ(picker.rays[0].origin, Vector3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(picker.rays[0].direction, Vector3(0.0f, 0.0f, -2.0f));
    posed->Destroy();
}

}  // namespace
}  // namespace zubo::world::testing
