/*
 * Checks a tube trail effect that draws through the GPU from shared meshes and three streams of
 * points. The tests cover which descriptions qualify, how styles turn into shader macros, the
 * sampled colour keys, the bytes of the shared meshes and the points taken from the trail's ring.
 * Most go through the fixture's Make, while the ring test writes the effect's ring and its two
 * ends directly. The meshes belong to one shared instance that outlives a test, so the fixture
 * shuts it down each time.
 */
#include "engine/world/effects/gpu_poly_tube_fx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/world/effects/gpu_polytube_meshes.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "gpu_polytube_expectations.inc"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Keeps one effect for the whole test and sets it up repeatedly, so a test may run many
// descriptions through the same object.
class GpuPolyTubeFxTest : public ::testing::Test {
protected:
    // One distance key of value zero is what lets a description draw on the card. Without it the
    // set-ups in these tests would fall back to the processor, which fails here for want of a
    // texture.
    GpuPolyTubeFxTest() { data.dist.AddKey(0.0f, 0.0f); }
    ~GpuPolyTubeFxTest() override {
        // The effect goes before the meshes it may draw with. The shutdown leaves the shared
        // instance empty for the next test.
        effect->Release();
        GpuPolyTubeMeshes::Instance().Shutdown();
    }
    bool Make() {
        // The same effect is set up again, so what the previous set-up took is given back first.
        effect->ReleaseResources();
        return effect->InitFromData(&data, 0);
    }

    zubo::testing::EngineWideLog log;
    testing::RecordingSfxSettings settings;
    PolytubeFxData data;
    GpuPolyTubeFx* effect = new GpuPolyTubeFx;
};

TEST_F(GpuPolyTubeFxTest, OnlyAPlainMaterialAndAFlatDistanceDrawOnTheCard) {
    struct Case {
        const char* decalTech;
        std::vector<std::pair<float, float>> dist;
        bool eligible;
    };
    // Eligible means no material of its own and exactly one distance key whose value is zero. The
    // key's time does not matter, as 0.3 passes, but an empty curve fails and so do two zero keys.
    const Case cases[] = {{"", {{0.0f, 0.0f}}, true},           {"", {{0.3f, 0.0f}}, true},
                          {"fx/own.fx", {{0.0f, 0.0f}}, false}, {"", {}, false},
                          {"", {{0.0f, 0.5f}}, false},          {"", {{0.0f, 0.0f}, {1.0f, 0.0f}}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist.size());
        std::strcpy(data.decalTech, c.decalTech);
        // Drops the fixture's key and those of the previous case, which would otherwise add to the
        // count.
        data.dist = {};
        for (const auto& [time, value] : c.dist)
            data.dist.AddKey(time, value);
        // An ineligible description draws on the processor, which needs the texture this one lacks.
        EXPECT_EQ(Make(), c.eligible);
        EXPECT_EQ(effect->IsGpuEnabled(), c.eligible);
    }
    // Four of the six cases are ineligible, and each logs the missing texture once.
    EXPECT_EQ(log.Count("polytube's virtual texture load failed!"), 4u);
    // Fresh objects show the values that hold before any set-up.
    EXPECT_EQ(GpuPolyTubeFx().alphaStyle, -1);
    EXPECT_EQ(GpuPolyTubeFx().GetSfxType(), 12);
}

TEST_F(GpuPolyTubeFxTest, MacrosFollowTheStylesAndMidPointsStopAtFour) {
    // The first five numbers go into the description; keptMid is the number of mid points the
    // effect may keep of mid.
    struct Case {
        uint32_t color, tex, rotate, align, mid;
        const char *colorMacro, *texMacro, *rotateMacro, *alignMacro, *interMacro;
        uint32_t keptMid;
    };
    // Unknown colour, texture and rotation values give null. Alignment has no unknown value: 0 is
    // the camera and anything else, here 1 and 7, is the other mode. Nine mid points are cut to
    // four.
    const Case cases[] = {
        {0, 0, 0, 0, 0, "PL_COLOR_CONTROL_LENGTH", "TEX_CONTROL_FULL", "TEX_ROTATE_MODE_0", "ALIGN_MODE_CAM",
         "INTER_MODE_FALSE", 0},
        {1, 1, 1, 1, 1, "PL_COLOR_CONTROL_TIME", "TEX_CONTROL_PART", "TEX_ROTATE_MODE_90", "ALIGN_MODE_OTHER",
         "INTER_MODE_TRUE", 1},
        {2, 2, 2, 7, 4, "PL_COLOR_CONTROL_MODE_LIFE", "TEX_CONTROL_MOVE", "TEX_ROTATE_MODE_180", "ALIGN_MODE_OTHER",
         "INTER_MODE_TRUE", 4},
        {3, 3, 3, 0, 9, nullptr, nullptr, "TEX_ROTATE_MODE_270", "ALIGN_MODE_CAM", "INTER_MODE_TRUE", 4},
        {9, 9, 4, 0, 0, nullptr, nullptr, nullptr, "ALIGN_MODE_CAM", "INTER_MODE_FALSE", 0},
    };
    // Equal pointers cover the case of two nulls, so strcmp never sees one.
    auto same = [](const char* a, const char* b) {
        return a == b || (a != nullptr && b != nullptr && !std::strcmp(a, b));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        data.colorStyle = c.color;
        data.texStyle = c.tex;
        data.textureClockRotate = c.rotate;
        data.allignment = c.align;
        data.midIntrpSum = c.mid;
        ASSERT_TRUE(Make());
        const GpuPolyTubeFx::Macros macros = effect->GetMacros();
        EXPECT_TRUE(same(macros.colorControl, c.colorMacro));
        EXPECT_TRUE(same(macros.texControl, c.texMacro));
        EXPECT_TRUE(same(macros.texRotate, c.rotateMacro));
        EXPECT_TRUE(same(macros.align, c.alignMacro));
        EXPECT_TRUE(same(macros.inter, c.interMacro));
        // Four mid points split a span into five pieces, so a fifth would ask for a mesh that does
        // not exist.
        EXPECT_EQ(effect->midIntrpSum, c.keptMid) << "the largest mesh has five pieces";
    }
}

TEST_F(GpuPolyTubeFxTest, ColourKeysSampleTheCurveAtThirtyTwoPoints) {
    // The colours are packed with alpha in the top byte, then red, green and blue, while the
    // sampled keys hold red first and alpha last. Opaque black thus becomes 0, 0, 0, 1.
    data.color.AddKey(0.0f, 0xFF000000u);
    data.color.AddKey(1.0f, 0x80FF0000u);
    ASSERT_TRUE(Make());
    const auto& keys = effect->GetColorKeys();
    EXPECT_EQ(keys[0], (GpuPolyTubeFx::Float4{0.0f, 0.0f, 0.0f, 1.0f}));
    // The last sample has to sit at the end of the curve. Taken at 31/32 of a linear blend, red
    // would be about 0.97, outside the tolerance of 0.004.
    EXPECT_NEAR(keys[31][0], 1.0f, 1.0f / 255.0f);
    EXPECT_NEAR(keys[31][3], 128.0f / 255.0f, 1.0f / 255.0f);
}

// The five shared meshes on the recording device, byte by byte as the table gives them.
TEST_F(GpuPolyTubeFxTest, SharedMeshesHoldFivePiecesAtMost) {
    zubo::testing::RecordingDevice device;
    GpuPolyTubeMeshes& meshes = GpuPolyTubeMeshes::Instance();
    ASSERT_TRUE(meshes.Start());
    for (uint32_t p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        auto* indices = static_cast<zubo::testing::RecordingIndexBuffer*>(meshes.GetIndices(p));
        auto* vertices = static_cast<zubo::testing::RecordingVertexBuffer*>(meshes.GetVertices(p));
        ASSERT_NE(indices, nullptr);
        ASSERT_NE(vertices, nullptr);
        // A piece has 12 indices of two bytes, making 24 bytes, and five vertices of eight floats,
        // making 160 bytes.
        ASSERT_EQ(indices->Bytes().size(), 24u * p);
        ASSERT_EQ(vertices->Bytes().size(), 5u * 32u * p);
        std::vector<uint16_t> words(12 * p);
        std::memcpy(words.data(), indices->Bytes().data(), indices->Bytes().size());
        std::vector<float> floats(40 * p);
        std::memcpy(floats.data(), vertices->Bytes().data(), vertices->Bytes().size());
        for (uint32_t k = 0; k < p; ++k) {
            // Pieces share no vertices, so the third piece (k = 2) starts at vertex 10.
            const auto v = static_cast<uint16_t>(5 * k);
            const std::vector<uint16_t> piece(words.begin() + 12 * k, words.begin() + 12 * (k + 1));
            // Four triangles that meet in the piece's fifth vertex, v + 4, its centre.
            EXPECT_EQ(piece, (std::vector<uint16_t>{v, uint16_t(v + 1), uint16_t(v + 4), v, uint16_t(v + 2),
                                                    uint16_t(v + 4), uint16_t(v + 2), uint16_t(v + 3), uint16_t(v + 4),
                                                    uint16_t(v + 1), uint16_t(v + 3), uint16_t(v + 4)}));
            // The piece's share of the span, repeated in its five vertices: with five pieces the
            // third runs from 0.4 to 0.6.
            const float a = float(k) / float(p), b = float(k + 1) / float(p);
            // The first two floats are the weights of the piece's two ends and add up to 1 in each
            // row; the centre takes half of both.
            const float table[5][8] = {{1, 0, 1, 0, 1, 0, a, b},
                                       {1, 0, -1, 0, 1, 1, a, b},
                                       {0, 1, 0, 1, 0, 0, a, b},
                                       {0, 1, 0, -1, 0, 1, a, b},
                                       {0.5f, 0.5f, 0, 0, 0.5f, 0.5f, a, b}};
            for (int n = 0; n < 5; ++n)
                for (int e = 0; e < 8; ++e)
                    EXPECT_EQ(floats[40 * k + 8 * n + e], table[n][e]) << k << " " << n << " " << e;
        }
    }
    EXPECT_EQ(meshes.GetIndices(6), nullptr);
    meshes.Shutdown();
    // Start still succeeds when no buffer can be made. It gives up after the first failure, and
    // callers see null meshes.
    device.answers.createBuffers = false;
    ASSERT_TRUE(meshes.Start());
    EXPECT_EQ(log.Count("error:device->CreateIndexBuffer"), 1u) << "no further meshes are tried";
    EXPECT_EQ(meshes.GetIndices(1), nullptr);
}

// Trails wrapping around the ring's end, with and without mid points, against numpy's streams.
TEST_F(GpuPolyTubeFxTest, InstancesTakeThreePointsWithWrapAndExtrapolationAsNumpyDoes) {
    for (const GpuPolyTubeCase& c : kGpuPolyTubeCases) {
        SCOPED_TRACE(::testing::Message() << c.oldest << " " << c.count << " " << c.mid);
        effect->midIntrpSum = static_cast<uint32_t>(c.mid);
        effect->ResizeRing(8);
        // The ring is written after ResizeRing, which gives it the eight points this copy fills.
        std::memcpy(effect->ring.data(), c.ring, sizeof c.ring);
        effect->oldest = static_cast<uint32_t>(c.oldest);
        // newest is one past the last point, modulo the ring. With oldest 6 and four points it is
        // 2, and the points lie in 6, 7, 0 and 1. Equal ends mean an empty ring, so eight slots
        // hold seven points at most.
        effect->newest = static_cast<uint32_t>((c.oldest + c.count) % 8);
        ASSERT_EQ(effect->GetInstanceCount(), static_cast<uint32_t>(c.instances));
        std::vector<GpuPolyTubeFx::Point> streams[3];
        for (auto& stream : streams)
            stream.resize(static_cast<size_t>(c.instances));
        effect->WriteInstancePoints(streams[0].data(), streams[1].data(), streams[2].data(), 100);
        for (int s = 0; s < 3; ++s) {
            for (int i = 0; i < c.instances; ++i) {
                // The table is flat, with room for seven instances a stream and eleven floats a
                // point. Stream 1, instance 2, float 3 is therefore at (7 + 2) x 11 + 3 = 102.
                float got[11];
                std::memcpy(got, &streams[s][static_cast<size_t>(i)], sizeof got);
                for (int f = 0; f < 11; ++f)
                    EXPECT_NEAR(got[f], c.streams[(s * 7 + i) * 11 + f], 1e-5f) << s << " " << i << " " << f;
            }
        }
    }
    // Resizing also empties the ring, even at the same size, so the trail of the last case is
    // gone.
    effect->ResizeRing(8);
    EXPECT_EQ(effect->GetInstanceCount(), 0u) << "no points";
    effect->newest = 1;
    EXPECT_EQ(effect->GetInstanceCount(), 0u) << "one point draws nothing";
}

}  // namespace
}  // namespace zubo::world
