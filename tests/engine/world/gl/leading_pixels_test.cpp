// Leading effects drawn by a world scene on llvmpipe: a straight ribbon, narrowed at both ends, and the
// camera-facing quad chains of strands along a track lie and blend as numpy composes their textured,
// vertex-coloured triangles (tests/engine/world/gl/triangle_reference.py); a frame of more strand quads
// than a vertex pool holds is skipped with the pool's refusal logged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/leading_ex_fx.h"
#include "engine/world/effects/leading_fx.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_units.h"
#include "engine/world/sfx/leading_fx_data.h"
#include "tests/engine/world/gl/effect_pixels_fixture.h"
#include "tests/engine/world/null_track.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// A wave across the axis over one second.
class WaveTrack final : public testing::NullTrack {
public:
    void Update(float time) override { at = {0.5f * std::sin(6.2831853f * time / 1000.0f), 0.2f, 0.0f}; }
    bool GetPRS(Vector3* position, math3d::Matrix3*, Vector3*) const override {
        *position = at;
        return true;
    }
    float GetDuration() const override { return 1000.0f; }

    Vector3 at;
};

class WaveTracks final : public ITrackFactory {
public:
    TrackData* LoadTrack(uint32_t) override { return nullptr; }
    TrackData* LoadTrack(const char*) override { return nullptr; }
    ITrack* CreateTrack(const char*) override { return &track; }
    ITrack* CreateTrackOfKind(uint32_t) override { return nullptr; }
    WaveTrack track;
};

// The two triangles of a ribbon quad (its index list) and of a strand quad (its six vertices).
constexpr int kQuadTriangles[2][3] = {{0, 1, 3}, {3, 1, 2}};
constexpr int kChainTriangles[2][3] = {{0, 1, 2}, {2, 1, 3}};

float Channel(uint32_t argb, int shift) { return static_cast<float>(argb >> shift & 0xFF); }

// A triangle line of the reference: three vertices of position, colour (ARGB) and texture coordinates.
std::string Triangle(int mode, const Vector3* at[3], const uint32_t colors[3], const float (*uv[3])[2]) {
    std::vector<float> values = {static_cast<float>(mode)};
    for (int k = 0; k < 3; ++k) {
        const uint32_t c = colors[k];
        values.insert(values.end(), {at[k]->x, at[k]->y, at[k]->z, Channel(c, 16), Channel(c, 8), Channel(c, 0),
                                     Channel(c, 24), (*uv[k])[0], (*uv[k])[1]});
    }
    return Line("triangle", values.data(), values.size());
}

// The strand quads' triangles: A - side, A + side, B - side and B + side; the A end takes the first colour.
void WriteStrandTriangles(std::ofstream& out, const std::vector<LeadingExFx::Quad>& quads) {
    for (const LeadingExFx::Quad& quad : quads) {
        const uint32_t ends[4] = {quad.colors[0], quad.colors[0], quad.colors[1], quad.colors[1]};
        for (const auto& t : kChainTriangles) {
            const Vector3* at[3] = {&quad.corners[t[0]], &quad.corners[t[1]], &quad.corners[t[2]]};
            const uint32_t colors[3] = {ends[t[0]], ends[t[1]], ends[t[2]]};
            const float(*uvs[3])[2] = {&quad.uv[t[0]], &quad.uv[t[1]], &quad.uv[t[2]]};
            out << Triangle(2, at, colors, uvs);
        }
    }
}

class LeadingPixelsTest : public EffectPixelsTest {
protected:
    void SetUp() override {
        EffectPixelsTest::SetUp();
        WorldUnits units = World::DefaultUnits();
        units.trackFactory = &tracks;
        World::Instance().SetUnits(units);
    }
    void TearDown() override {
        scene.reset();
        ribbonData.loadedTexture.Release();
        strandData.loadedTexture.Release();
        group->Release();
        World::Instance().SetUnits(World::DefaultUnits());
        EffectPixelsTest::TearDown();
    }

    template <typename Effect, typename Data>
    Effect* Place(Effect* effect, Data& described, const Vector3& at) {
        std::strcpy(described.texture, kTextureName);
        described.fxLifeSpan = 4.0f;
        EXPECT_TRUE(scene->AddObject(effect));
        effect->GetSpaceNode()->SetPosition(at);
        effect->SetGroup(group);
        EXPECT_TRUE(effect->InitFromData(&described, 0));
        effect->SetActive(true);
        return effect;
    }
    // Strands laid out whole at birth along the wave, their colour running along them.
    LeadingExFx* MakeStrands(float perSecond, uint32_t ployCount, const char* track = "fx/track/wave.xml") {
        std::strcpy(strandData.leadingTrack, track);
        strandData.endPos = {2.0f, 1.2f, 0.5f};
        strandData.ployPerSecond = perSecond;
        strandData.emitAtBegin = true;
        strandData.ployMovement = 1;
        strandData.ployCount = ployCount;
        strandData.ployMinLength = strandData.ployMaxLength = 0.8f;
        strandData.ployMinSize = strandData.ployMaxSize = 0.45f;
        strandData.colorType = 2;
        strandData.blendMode = 2;
        strandData.color.AddKey(0.0f, 0xFFFFFFFFu);
        strandData.color.AddKey(1.0f, 0x60FF4020u);
        group->random.SetSeed(5);
        return Place(new LeadingExFx(), strandData, {-2.0f, -0.4f, 0.0f});
    }

    WaveTracks tracks;
    FxGroup* group = FxGroup::Create();
    LeadingFxData ribbonData;
    LeadingExFxData strandData;
};

TEST_F(LeadingPixelsTest, AStraightRibbonEqualsNumpysCompositionOfItsTexturedTriangles) {
    ribbonData.endPos = {2.2f, 0.6f, 0.8f};
    ribbonData.segCount = 2;
    ribbonData.width = 0.7f;
    // Turned a quarter so that it faces the camera; texture style 0: one texture length over the ribbon.
    ribbonData.startAngle = 90.0f;
    ribbonData.blendMode = 0;
    ribbonData.color.AddKey(0.0f, 0xE0FFD0A0u);
    const Vector3 start{-2.0f, -0.3f, 0.0f};
    LeadingFx* ribbon = Place(new LeadingFx(), ribbonData, start);
    ASSERT_NE(ribbon->GetMaterial(), nullptr);
    // The scene's update does not step its effects: the test does, once the nodes are placed.
    Frame();
    // At the group's time 0 a member is not yet active.
    group->SetCurTimeDirectly(0.1f);
    ribbon->Update();
    const std::vector<uint8_t> pixels = Frame();
    ASSERT_EQ(ribbon->GetQuadCount(), 3u);
    EXPECT_EQ(ribbon->GetDrawnQuads(), 3u);

    const std::string inputs = zubo::testing::TempPath("ribbon_inputs.txt");
    const std::string expected = zubo::testing::TempPath("ribbon_expected.bin");
    std::ofstream out = BeginInputs(inputs);
    const uint32_t argb = ribbon->ColorAt(0.1f / 4.0f);
    const uint32_t colors[3] = {argb, argb, argb};
    for (uint32_t s = 0; s < 3; ++s) {
        // Inner s, inner s + 1, outer s + 1, outer s, placed from the start; along the texture a to b.
        const Vector3 corners[4] = {ribbon->GetInner(0, s) + start, ribbon->GetInner(0, s + 1) + start,
                                    ribbon->GetOuter(0, s + 1) + start, ribbon->GetOuter(0, s) + start};
        const float a = static_cast<float>(s) / 3.0f, b = static_cast<float>(s + 1) / 3.0f;
        const float uv[4][2] = {{a, 1.0f}, {b, 1.0f}, {b, 0.0f}, {a, 0.0f}};
        for (const auto& t : kQuadTriangles) {
            const Vector3* at[3] = {&corners[t[0]], &corners[t[1]], &corners[t[2]]};
            const float(*uvs[3])[2] = {&uv[t[0]], &uv[t[1]], &uv[t[2]]};
            out << Triangle(0, at, colors, uvs);
        }
    }
    out.close();
    ExpectComposition(pixels, RunPictureReference("triangle_reference.py", inputs, expected), 1000);
}

TEST_F(LeadingPixelsTest, StrandChainsEqualNumpysCompositionOfTheirTexturedTriangles) {
    LeadingExFx* strands = MakeStrands(5.0f, 12);
    ASSERT_NE(strands->GetMaterial(), nullptr);
    Frame();
    group->SetCurTimeDirectly(0.5f);
    strands->Update();
    const std::vector<uint8_t> pixels = Frame();
    ASSERT_GE(strands->GetLiveCount(), 2u);
    std::vector<LeadingExFx::Quad> quads;
    strands->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(strands->GetDrawnQuads(), quads.size());

    const std::string inputs = zubo::testing::TempPath("strand_inputs.txt");
    const std::string expected = zubo::testing::TempPath("strand_expected.bin");
    std::ofstream out = BeginInputs(inputs);
    WriteStrandTriangles(out, quads);
    out.close();
    // Narrow quads: most of a strand lies within a pixel and a half of a triangle's edge.
    ExpectComposition(pixels, RunPictureReference("triangle_reference.py", inputs, expected), 250);
}

// The wave of the stand-in as a binary track file of 41 keys, for the world's own track factory.
std::string WaveTrackFile() {
    std::string file = std::string("ZTRK") + std::string("\x01\x00\x01\x00\x00\x01", 6) + std::string(32, '\0');
    const uint8_t flags[] = {1, 0, 0, 1, 0, 0, 41, 0};
    file.append(reinterpret_cast<const char*>(flags), sizeof flags);
    std::vector<float> values;
    for (int k = 0; k <= 40; ++k)
        values.push_back(25.0f * k);
    const std::string times(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
    file += times;
    file += std::string("\x01\x00", 2);
    const uint8_t keyed[] = {1, 0, 0, 0};
    file.append(reinterpret_cast<const char*>(keyed), sizeof keyed);
    values.clear();
    for (int k = 0; k <= 40; ++k)
        values.insert(values.end(), {0.5f * std::sin(6.2831853f * k / 40.0f), 0.2f, 0.0f});
    values.insert(values.end(), {0, 0, 0, 1, 1, 1, 1});
    file.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
    return file;
}

// A leading track file of the binary form makes a sampled track: the strands lie along its keys (the
// wave, linear between them) and draw as numpy composes them.
TEST_F(LeadingPixelsTest, StrandsFollowABinaryTrackFile) {
    World::Instance().SetUnits(World::DefaultUnits());
    res->folder.Write("fx/track/wave.ztrk", WaveTrackFile());
    LeadingExFx* strands = MakeStrands(5.0f, 12, "fx/track/wave.ztrk");
    ASSERT_EQ(strands->GetTrackSamples().size(), 60u);
    for (size_t i = 0; i < strands->GetTrackSamples().size(); ++i) {
        // Sample i lies at i / 60 of the second, between keys of 25 ms.
        const float key = 40.0f * static_cast<float>(i) / 60.0f;
        const float k0 = std::floor(key), f = key - k0;
        const float x0 = 0.5f * std::sin(6.2831853f * k0 / 40.0f), x1 = 0.5f * std::sin(6.2831853f * (k0 + 1) / 40.0f);
        EXPECT_NEAR(strands->GetTrackSamples()[i].x, x0 + (x1 - x0) * f, 1e-4f) << i;
        EXPECT_NEAR(strands->GetTrackSamples()[i].y, 0.2f, 1e-6f) << i;
    }
    Frame();
    group->SetCurTimeDirectly(0.5f);
    strands->Update();
    const std::vector<uint8_t> pixels = Frame();
    std::vector<LeadingExFx::Quad> quads;
    strands->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(strands->GetDrawnQuads(), quads.size());
    const std::string inputs = zubo::testing::TempPath("strand_file_inputs.txt");
    const std::string expected = zubo::testing::TempPath("strand_file_expected.bin");
    std::ofstream out = BeginInputs(inputs);
    WriteStrandTriangles(out, quads);
    out.close();
    ExpectComposition(pixels, RunPictureReference("triangle_reference.py", inputs, expected), 250);
}

TEST_F(LeadingPixelsTest, MoreStrandQuadsThanAPoolHoldsSkipTheFrameWithTheRefusalLogged) {
    zubo::testing::EngineWideLog log;
    std::strcpy(strandData.name, "sparks");
    LeadingExFx* strands = MakeStrands(40.0f, 200);
    Frame();
    group->SetCurTimeDirectly(0.5f);
    strands->Update();
    Frame();
    std::vector<LeadingExFx::Quad> quads;
    strands->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_GT(quads.size(), SfxVertexPools::kVerticesPerPool / 6);
    EXPECT_EQ(strands->GetDrawnQuads(), 0u);
    EXPECT_TRUE(log.Contains("GetVertexBlock failed - too large:" + std::to_string(quads.size()) +
                             " in LeadingExFx sfx: : sparks"));
}

}  // namespace
}  // namespace zubo::world
