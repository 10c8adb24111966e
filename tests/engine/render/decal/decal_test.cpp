// Decals over stand-in techniques and materials: queue ids, texture coordinates against numpy, the
// falloff texture against numpy, and what a decal pushes.
#include "engine/render/decal/decal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/render/decal/decal_mgr.h"
#include "engine/render/render_context.h"
#include "engine/render/render_geometry.h"
#include "engine/render/scene_context.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/drawing_stand_in/stand_in_texture.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_texture.h"

namespace zubo::render {
namespace {

// Texels in memory whose rows are padded, so a fill that ignores the pitch shows.
class PaddedTexture final : public testing::NullTexture {
public:
    // 64 texels of 4 bytes plus 32 bytes of padding give a pitch of 288.
    static constexpr uint32_t kPitch = DecalMgr::kFalloffSize * 4 + 32;
    void AddRef() override { ++references; }
    void Release() override { --references; }
    // Hands out the vector's own memory and ignores the requested rectangle and level, so whatever
    // the manager writes can be read back later.
    bool Lock(void** data, uint32_t* pitch, bool, uint32_t, uint32_t, const math3d::_Rect<int32_t>*,
              uint32_t) override {
        *data = bytes.data();
        *pitch = kPitch;
        return true;
    }
    void Unlock(uint32_t, uint32_t) override { ++unlocks; }
    // Steps by the pitch between rows, as the fill has to. In A8R8G8B8 the alpha is the top byte
    // of the returned value, hence the shifts by 24 below.
    uint32_t Texel(uint32_t x, uint32_t y) const {
        uint32_t texel = 0;
        std::memcpy(&texel, bytes.data() + y * kPitch + x * 4, 4);
        return texel;
    }
    // Filled with 0xAB so that bytes nobody wrote can be told from written zeros.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kPitch * DecalMgr::kFalloffSize, 0xAB);
    // Starts at 1 for the creator's reference.
    int references = 1;
    int unlocks = 0;
};

// Records the arguments of the manager's requests and answers with members of its own, so it must
// outlive the manager's Init and Uninit pair.
class DecalRenderer final : public testing::NullRenderer {
public:
    ITechnique* CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) override {
        simpleArguments = {screenMode, blendMode};
        return &technique;
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* made) override { return &materials.emplace_back(made); }
    ITexture* CreateEmptyTexture(const char*, int32_t width, int32_t height, uint64_t format, bool, int32_t levels,
                                 int32_t, int32_t) override {
        // The format is stored as 1 when it is A8R8G8B8 and 0 otherwise, so it fits in the same
        // list as the sizes.
        emptyArguments = {width, height, static_cast<int32_t>(format == image::PixelFormat::A8R8G8B8.value), levels};
        return &falloff;
    }
    stand_in::StandInTechnique technique;
    // A deque, because adding at the end leaves the addresses of earlier materials valid, and
    // decals hold pointers to them.
    std::deque<stand_in::StandInMaterial> materials;
    PaddedTexture falloff;
    std::vector<int32_t> simpleArguments;
    std::vector<int32_t> emptyArguments;
};

class DecalTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DecalMgr::Instance().Init(renderer)); }
    // DecalMgr is one shared instance that keeps pointers into this fixture's renderer. It is shut
    // down here, before the renderer member is destroyed and before the next test calls Init.
    void TearDown() override { DecalMgr::Instance().Uninit(); }
    Decal* Make() { return Decal::Create(renderer, &texture, true); }

    DecalRenderer renderer;
    stand_in::StandInTexture texture;
};

TEST_F(DecalTest, TheManagerTakesTheBuiltInTechniqueAndFillsTheFalloffAgainstNumpy) {
    EXPECT_EQ(renderer.simpleArguments, (std::vector<int32_t>{0, 3}));
    EXPECT_STREQ(renderer.technique.GetName(), "Decal");
    EXPECT_EQ(renderer.emptyArguments, (std::vector<int32_t>{64, 64, 1, 1}));
    EXPECT_EQ(DecalMgr::Instance().GetFalloffTexture(), &renderer.falloff);
    EXPECT_EQ(renderer.falloff.unlocks, 1);
    // The script returns one alpha per texel, row by row, so texel (x, y) is at y * 64 + x.
    const std::vector<float> expected = numpy::RunReference("falloff_reference.py", {0.0f});
    ASSERT_EQ(expected.size(), 64u * 64u);
    int mismatches = 0;
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const uint32_t texel = renderer.falloff.Texel(x, y);
            const auto want = static_cast<uint32_t>(expected[y * 64 + x]);
            // The alpha goes to the top byte and the colour must be zero. The counter rises on
            // each mismatch, but only the first five are printed, so a wrong fill does not flood
            // the output.
            if (texel != want << 24 && mismatches++ < 5) {
                ADD_FAILURE() << "texel (" << x << ", " << y << ") is " << std::hex << texel;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(renderer.falloff.Texel(31, 31) >> 24, 126u);
    EXPECT_EQ(renderer.falloff.Texel(0, 31), 0u) << "at the circle";
    EXPECT_EQ(renderer.falloff.Texel(0, 0), 0u) << "beyond it";
    // Byte 256 is the first padding byte of row 0. A fill that ran on without regard to the pitch
    // would have put row 1 there.
    EXPECT_EQ(renderer.falloff.bytes[64 * 4], 0xAB) << "the row padding stays";
}

TEST_F(DecalTest, QueueIdIsTheOffsetPlus0x60Wrapped) {
    Decal* decal = Make();
    EXPECT_EQ(decal->GetQueueOffset(), 0xFD);
    // The sum is kept to one byte: 0xFD + 0x60 = 0x15D gives 0x5D, 0x20 + 0x60 gives 0x80, and
    // 0xA0 + 0x60 = 0x100 gives 0.
    const std::pair<uint8_t, uint8_t> cases[] = {{0xFD, 0x5D}, {0x20, 0x80}, {0xA0, 0x00}};
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const auto& [offset, queue] : cases) {
        decal->SetQueueOffset(offset);
        // Clearing makes the next AddPiece fill slot 0 again, so GetPiece(0) is a piece added
        // under the new offset.
        decal->ClearPieces();
        decal->AddPiece(world, RenderGeometry{});
        EXPECT_EQ(decal->GetPiece(0)->GetQueueId(), queue) << "offset " << int(offset);
    }
    decal->Release();
}

TEST_F(DecalTest, InvisibleOrEmptyDecalsPushNothing) {
    Decal* decal = Make();
    SceneContext queue;
    decal->Render(queue);
    EXPECT_TRUE(queue.IsEmpty()) << "no pieces";
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    decal->AddPiece(world, RenderGeometry{});
    // Two pieces are added so that, after the later clear and single add, slot 1 still holds an
    // old item that must not be pushed.
    decal->AddPiece(world, RenderGeometry{});
    decal->SetVisible(false);
    decal->Render(queue);
    EXPECT_TRUE(queue.IsEmpty()) << "invisible";
    decal->SetVisible(true);
    decal->SetContextWord(7);
    decal->ClearPieces();
    decal->AddPiece(world, RenderGeometry{});
    EXPECT_EQ(decal->GetPiecesInUse(), 1u) << "the items stay for reuse";
    decal->Render(queue);
    EXPECT_TRUE(queue.ContainsRenderContext(decal->GetPiece(0)));
    // GetPiece still reaches the item beyond the pieces in use; Render has to stop at the count.
    EXPECT_FALSE(queue.ContainsRenderContext(decal->GetPiece(1)));
    EXPECT_EQ(decal->GetPiece(0)->GetContextWord(), 7u);
    // The queue refers to items that belong to the decal, so it is emptied before the decal is
    // released.
    queue.Clear();
    decal->Release();
}

TEST_F(DecalTest, PiecesTakeTheDecalsStatesAndTheTechniqueSwitchesThemToTheDecalBlend) {
    Decal* decal = Make();
    // One reference is the test's own, the other two belong to the decal and the texture set.
    // Release gives both back, which the last line checks.
    EXPECT_EQ(texture.references, 3) << "the decal and its texture set, however often it is set";
    // The translation is in the fourth row, so x is element 12.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    decal->AddPiece(world, RenderGeometry{});
    RenderContext& piece = *decal->GetPiece(0);
    const DecalMgr& manager = DecalMgr::Instance();
    EXPECT_EQ(piece.GetStates(kDepthSlot), manager.GetDepthBlock());
    // A new piece starts with the alpha preset; it changes to the manager's block only after
    // SetTechnique below.
    EXPECT_EQ(piece.GetStates(kBlendSlot), RenderStateCache::Instance().GetBlendPreset(BlendPreset::Alpha, true));
    EXPECT_EQ(piece.GetDrawInputs().depthBias, -0.000004f);
    EXPECT_EQ(piece.GetWorldMatrix()[12], 5.0f);
    EXPECT_EQ(piece.GetDrawInputs().textures, (std::vector<std::pair<uint32_t, ITexture*>>{{0, &texture}}));
    EXPECT_EQ(piece.GetMaterial()->GetTechnique(), &renderer.technique);
    // Null is accepted here: the existing piece gets the manager's blend block and the decal's own
    // material.
    decal->SetTechnique(nullptr);
    EXPECT_EQ(piece.GetStates(kBlendSlot), manager.GetBlendBlock());
    EXPECT_EQ(piece.GetMaterial(), decal->GetMaterial());
    decal->Release();
    EXPECT_EQ(texture.references, 1);
}

TEST_F(DecalTest, TextureCoordinatesOfARectangleAgainstNumpy) {
    Decal* decal = Make();
    auto* camera = static_cast<CameraBase*>(decal->GetCamera());
    Matrix view = Matrix::Identity();
    // With row vectors the translation is in the bottom row. The first point (2, -1, 0) moves to
    // (0, 0, 10), on the view axis, so it must land in the middle of the texture rectangle: (0.25
    // + 0.75) / 2 = 0.5.
    view(3, 0) = -2.0f;
    view(3, 1) = 1.0f;
    view(3, 2) = 10.0f;
    camera->SetViewMatrix(view);
    camera->SetOrthographic(8.0f, 4.0f, 1.0f, 30.0f);
    const float minUV[2] = {0.25f, 0.25f};
    const float maxUV[2] = {0.75f, 0.75f};
    decal->SetTextureRect(minUV, maxUV);
    // The projector's centre first.
    const std::vector<float> points = {2.0f, -1.0f, 0.0f, 3.5f, 0.0f, 4.0f, -1.0f, -2.5f, 7.0f, 5.0f, 1.0f, -3.0f};
    std::vector<uint8_t> vertices(points.size() / 3 * DecalVertexList::kStride, 0);
    // Only the 12 position bytes are filled in; the coordinates start as zero and must come from
    // ComputeTexCoords, which writes into this same buffer.
    for (size_t i = 0; i < points.size() / 3; ++i) {
        std::memcpy(vertices.data() + i * DecalVertexList::kStride, &points[i * 3], 12);
    }
    decal->ComputeTexCoords({vertices.data(), static_cast<uint32_t>(points.size() / 3)});

    // The script takes one flat list in a fixed order: 16 view values, 16 projection values, the
    // rectangle's two corners, then the points. Reading the matrices back from the camera gives
    // both sides the same input.
    std::vector<float> inputs(camera->GetViewMatrix().Data(), camera->GetViewMatrix().Data() + 16);
    const float* projection = camera->GetProjection(false).Data();
    inputs.insert(inputs.end(), projection, projection + 16);
    inputs.insert(inputs.end(), {0.25f, 0.25f, 0.75f, 0.75f});
    inputs.insert(inputs.end(), points.begin(), points.end());
    const std::vector<float> expected = numpy::RunReference("decal_uv_reference.py", inputs);
    // Two coordinates per point, so four points give eight values.
    ASSERT_EQ(expected.size(), points.size() / 3 * 2);
    for (size_t i = 0; i < points.size() / 3; ++i) {
        float uv[2];
        std::memcpy(uv, vertices.data() + i * DecalVertexList::kStride + DecalVertexList::kTexCoordOffset, 8);
        EXPECT_NEAR(uv[0], expected[i * 2], 1e-6f) << "vertex " << i;
        EXPECT_NEAR(uv[1], expected[i * 2 + 1], 1e-6f) << "vertex " << i;
    }
    float centre[2];
    std::memcpy(centre, vertices.data() + DecalVertexList::kTexCoordOffset, 8);
    EXPECT_FLOAT_EQ(centre[0], 0.5f);
    EXPECT_FLOAT_EQ(centre[1], 0.5f);
    decal->Release();
}

}  // namespace
}  // namespace zubo::render
