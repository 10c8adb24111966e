#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/leading_ex_fx.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_units.h"
#include "engine/world/sfx/leading_fx_data.h"
#include "tests/engine/world/null_track.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/engine/world/texture_giver.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

#include "leading_expectations.inc"

constexpr float kTwoPi = 6.28318530718f;

class StrandTexture final : public zubo::testing::NullTexture {
public:
    bool IsValid() override { return true; }
    void AddRef() override { ++references; }
    void Release() override { --references; }
    int references = 1;
};

// A circle of radius 2 in the x-y plane over one second; remembers its loop switch and releases.
class CircleTrack final : public testing::NullTrack {
public:
    void Release() override { ++releases; }
    void Update(float time) override {
        const float turn = kTwoPi * time / 1000.0f;
        at = {2.0f * std::cos(turn), 2.0f * std::sin(turn), 0.0f};
    }
    bool GetPRS(Vector3* position, math3d::Matrix3*, Vector3*) const override {
        *position = at;
        return true;
    }
    float GetDuration() const override { return 1000.0f; }
    void SetLoop(bool on) override { looping = on; }

    Vector3 at;
    bool looping = true;
    int releases = 0;
};

class CircleTracks final : public ITrackFactory {
public:
    TrackData* LoadTrack(uint32_t) override { return nullptr; }
    TrackData* LoadTrack(const char*) override { return nullptr; }
    ITrack* CreateTrack(const char* path) override {
        asked = path;
        return give ? &track : nullptr;
    }
    ITrack* CreateTrackOfKind(uint32_t) override { return nullptr; }
    CircleTrack track;
    std::string asked;
    bool give = true;
};

class LeadingExFxTest : public ::testing::Test {
protected:
    LeadingExFxTest() {
        WorldUnits units = World::DefaultUnits();
        units.trackFactory = &tracks;
        World::Instance().SetUnits(units);
        root->AddChild(node, false);
        node->AttachObject(effect);
        effect->SetGroup(group);
        group->random.SetSeed(5);
        data.fxLifeSpan = 4.0f;
        data.endPos = {10.0f, 0.0f, 0.0f};
        std::strcpy(data.leadingTrack, "fx/track/spiral.xml");
        std::strcpy(data.texture, "fx/strand.dds");
        renderer.give = &texture;
    }
    ~LeadingExFxTest() override {
        effect->Release();
        data.loadedTexture.Release();
        node->Release();
        group->Release();
        World::Instance().SetUnits(World::DefaultUnits());
    }
    void Start(uint32_t flags = 0) {
        ASSERT_TRUE(effect->InitFromData(&data, flags));
        effect->SetActive(true);
    }
    void Frame(float seconds) {
        group->SetCurTimeDirectly(seconds);
        effect->Update();
    }

    zubo::testing::EngineWideLog log;
    testing::TextureGiver renderer;
    testing::RecordingSfxSettings settings;
    testing::Journal journal;
    testing::RecordingSfxScene scene{journal};
    testing::SceneRootStandIn root{scene};
    CircleTracks tracks;
    StrandTexture texture;
    FxGroup* group = FxGroup::Create();
    SpaceNode* node = SpaceNode::Create("strands");
    LeadingExFx* effect = new LeadingExFx();
    LeadingExFxData data;
};

TEST_F(LeadingExFxTest, DescriptionRulesAngleFadesAndRepeats) {
    data.leadingStartAngle = 400.0f;
    data.leadingEndAngle = 30.0f;
    data.ployStartTime = 2.0f;
    data.ployEndTime = 2.0f;
    data.ployLifeStart = 3.0f;
    data.trackMinRepeat = 3;
    data.trackMaxRepeat = 1;
    data.ployPerSecond = 20.0f;
    Start();
    EXPECT_EQ(tracks.asked, "fx/track/spiral.xml");
    EXPECT_FALSE(tracks.track.looping);
    EXPECT_NEAR(effect->GetStartAngle(), -320.0f * 0.0174533f, 1e-5f);
    EXPECT_NEAR(effect->GetEndAngle(), 30.0f * 0.0174533f, 1e-6f);
    EXPECT_FLOAT_EQ(effect->GetFadeInTime(), 1.5f);
    EXPECT_FLOAT_EQ(effect->GetFadeOutTime(), 1.5f);
    EXPECT_EQ(effect->GetRepeatMin(), 1u);
    EXPECT_EQ(effect->GetRepeatMax(), 3u);
    Frame(2.0f);
    std::set<uint32_t> repeats;
    for (const LeadingExFx::Strand* strand : effect->GetLiveStrands()) {
        repeats.insert(strand->repeat);
        EXPECT_GE(strand->angle, effect->GetStartAngle());
        EXPECT_LT(strand->angle, effect->GetEndAngle());
    }
    EXPECT_EQ(repeats, (std::set<uint32_t>{1, 2, 3}));
    ASSERT_EQ(effect->GetTrackSamples().size(), 250u);
    EXPECT_NEAR(effect->GetTrackSamples()[0].x, 2.0f, 1e-6f);
    EXPECT_NEAR(effect->GetTrackSamples()[125].x, -2.0f, 1e-5f) << "half the track's length";
}

TEST_F(LeadingExFxTest, EmissionWithAndWithoutEmitAtBegin) {
    data.ployPerSecond = 2.0f;
    data.emitAtBegin = true;
    Start();
    Frame(0.01f);
    EXPECT_EQ(effect->GetLiveCount(), 1u) << "the first strand at once";
    data.emitAtBegin = false;
    Start();
    Frame(0.01f);
    EXPECT_EQ(effect->GetLiveCount(), 0u);
    Frame(0.3f);
    EXPECT_EQ(effect->GetLiveCount(), 0u);
    Frame(0.5f);
    EXPECT_EQ(effect->GetLiveCount(), 1u);
    EXPECT_FLOAT_EQ(effect->GetLastEmissionTime(), 0.5f);
}

TEST_F(LeadingExFxTest, AFullPoolKeepsTheBacklog) {
    data.ployPerSecond = 2.0f;
    data.ployLifeStart = data.ployLifeEnd = 1.0f;
    data.ployMinLength = data.ployMaxLength = 0.5f;
    Start(SfxBase::kFlagEndless);
    EXPECT_EQ(effect->GetPoolSize(), 3u) << "ceil(1 x 1.5 x 2)";
    Frame(0.01f);
    Frame(2.5f);
    EXPECT_EQ(effect->GetLiveCount(), 0u) << "three of four made, then aged past 1.5 s in the same frame";
    EXPECT_FLOAT_EQ(effect->GetLastEmissionTime(), 0.0f) << "the fourth waits";
    Frame(2.6f);
    EXPECT_EQ(effect->GetLiveCount(), 3u) << "the backlog fills the freed records";
    Frame(2.7f);
    EXPECT_EQ(effect->GetLiveCount(), 3u);
    EXPECT_FLOAT_EQ(effect->GetLastEmissionTime(), 0.0f);
}

TEST_F(LeadingExFxTest, TheThreeMovements) {
    data.ployPerSecond = 1.0f;
    data.emitAtBegin = true;
    data.ployCount = 10;
    data.ployLifeStart = data.ployLifeEnd = 2.0f;
    data.ployMinLength = data.ployMaxLength = 0.5f;
    Start();
    Frame(0.01f);
    const LeadingExFx::Strand* strand = effect->GetLiveStrands().at(0);
    EXPECT_EQ(strand->capacity, 6u) << "0.5 / 0.1 + 1";
    EXPECT_EQ(strand->last, 0u);
    EXPECT_NEAR(strand->points[0], 0.005f, 1e-6f);
    Frame(0.51f);
    strand = effect->GetLiveStrands().at(0);
    EXPECT_NEAR(strand->points[0], 0.255f, 1e-6f) << "at half the path a second";
    EXPECT_EQ(strand->last, 2u) << "points trail the head a step apart";
    EXPECT_NEAR(strand->points[2], 0.055f, 1e-6f);

    data.ployMovement = 1;
    data.ployMinLength = data.ployMaxLength = 1.25f;
    Start();
    Frame(0.01f);
    strand = effect->GetLiveStrands().at(0);
    EXPECT_NEAR(strand->points[0], 1.25f, 1e-6f);
    EXPECT_EQ(strand->first, 2u) << "the last point beyond the end";
    EXPECT_EQ(strand->last, 12u) << "the last point beyond the start";
    Frame(0.5f);
    EXPECT_NEAR(effect->GetLiveStrands().at(0)->points[0], 1.25f, 1e-6f) << "laid out, not travelling";

    data.ployMovement = 2;
    Start();
    Frame(0.01f);
    strand = effect->GetLiveStrands().at(0);
    EXPECT_GE(strand->points[0], 0.0f);
    EXPECT_LT(strand->points[0], 2.25f);
}

TEST_F(LeadingExFxTest, PointsFollowTheTrackFadedAtTheEnds) {
    data.ployStartTime = 0.5f;
    data.ployEndTime = 0.5f;
    data.ployLifeStart = data.ployLifeEnd = 2.0f;
    data.ployCount = 100;
    Start();
    LeadingExFx::Strand strand;
    strand.speed = 0.5f;
    strand.trackScale = 1.5f;
    strand.repeat = 2;
    const Vector3 side{0.0f, 1.0f, 0.0f};
    const Vector3 up{0.0f, 0.0f, 1.0f};
    // Fractions of the fade: t / 0.25 in, (1 - t) / 0.25 out, 1 between.
    const std::pair<float, float> cases[] = {{0.1f, 0.4f}, {0.5f, 1.0f}, {0.9f, 0.4f}, {0.3f, 1.0f}};
    for (const auto& [t, fade] : cases) {
        const Vector3 p = effect->PointAt(strand, t, {}, {1.0f, 0.0f, 0.0f}, 10.0f, side, up);
        const float f = 2.0f * t - std::floor(2.0f * t);
        const Vector3 sample = effect->GetTrackSamples()[static_cast<size_t>(f * 500.0f + 0.48f)];
        EXPECT_NEAR(p.x, 10.0f * t, 1e-5f);
        EXPECT_NEAR(p.y, sample.x * 1.5f * fade, 1e-5f) << t;
        EXPECT_NEAR(p.z, sample.y * 1.5f * fade, 1e-5f) << t;
    }
}

TEST_F(LeadingExFxTest, NoiseMatchesThePythonHash) {
    for (const LeadingNoiseCase& c : kLeadingNoiseCases) {
        float values[2];
        LeadingExFx::Noise(c.seed, c.position, values);
        EXPECT_NEAR(values[0], c.values[0], 2e-5f) << c.seed << " " << c.position;
        EXPECT_NEAR(values[1], c.values[1], 2e-5f) << c.seed << " " << c.position;
    }
}

TEST_F(LeadingExFxTest, NoDensityAndNoCountDivideByNothing) {
    data.ployCount = 0;
    data.noiseScale = 1.0f;
    data.noiseDensity = 0.0f;
    data.ployLifeStart = data.ployLifeEnd = 0.5f;
    data.ployMinLength = data.ployMaxLength = 0.5f;
    data.emitAtBegin = true;
    Start();
    Frame(0.01f);
    Frame(0.2f);
    std::vector<LeadingExFx::Quad> quads;
    effect->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_FALSE(quads.empty());
    for (const LeadingExFx::Quad& quad : quads) {
        for (const Vector3& corner : quad.corners)
            EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y) && std::isfinite(corner.z));
    }
}

TEST_F(LeadingExFxTest, QuadsChainFromTheHeadAndWriteSixVerticesEach) {
    data.ployCount = 10;
    data.ployLifeStart = data.ployLifeEnd = 1.0f;
    data.ployMinLength = data.ployMaxLength = 0.5f;
    data.ployMinSize = data.ployMaxSize = 0.25f;
    data.emitAtBegin = true;
    data.color.AddKey(0.0f, 0xFF102030u);
    Start();
    Frame(0.01f);
    Frame(0.25f);
    const LeadingExFx::Strand* strand = effect->GetLiveStrands().at(0);
    ASSERT_EQ(strand->last, 2u);
    std::vector<LeadingExFx::Quad> quads;
    effect->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_EQ(quads.size(), 3u) << "two between the three points and one to the start";
    for (size_t q = 1; q < quads.size(); ++q) {
        EXPECT_EQ(quads[q].corners[0], quads[q - 1].corners[2]) << "joined without a gap";
        EXPECT_EQ(quads[q].corners[1], quads[q - 1].corners[3]);
    }
    EXPECT_NEAR((quads[0].corners[1] - quads[0].corners[0]).Length(), 0.5f, 0.1f) << "twice the size across";
    EXPECT_NEAR(quads.back().uv[2][0], 0.25f / 0.5f, 1e-6f) << "the start is half the strand behind its head";
    std::vector<float> words(9 * 6 * quads.size());
    LeadingExFx::WriteQuads(quads, words.data());
    const int order[6] = {0, 1, 2, 2, 1, 3};
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(words[9 * v], quads[0].corners[order[v]].x);
        EXPECT_EQ(words[9 * v + 7], quads[0].uv[order[v]][0]);
        uint32_t color;
        std::memcpy(&color, &words[9 * v + 6], 4);
        EXPECT_EQ(color, 0xFF102030u);
    }
    effect->SetEndPos({});
    data.endPosType = 1;
    Frame(0.3f);
    effect->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_TRUE(quads.empty()) << "start and end meet";
}

TEST_F(LeadingExFxTest, SmoothShutdownLetsTheStrandsFinish) {
    data.ployPerSecond = 1.0f;
    data.emitAtBegin = true;
    data.smoothShutdown = true;
    data.ployLifeStart = data.ployLifeEnd = 1.0f;
    data.ployMinLength = data.ployMaxLength = 0.5f;
    Start();
    Frame(0.01f);
    effect->Shutdown(false);
    EXPECT_EQ(effect->GetState(), SfxBase::kShuttingDown);
    Frame(1.0f);
    EXPECT_EQ(effect->GetLiveCount(), 1u) << "no new strand while shutting down";
    EXPECT_EQ(effect->GetState(), SfxBase::kShuttingDown);
    Frame(1.6f);
    EXPECT_EQ(effect->GetLiveCount(), 0u);
    Frame(1.7f);
    EXPECT_EQ(effect->GetState(), SfxBase::kShutdown);

    data.smoothShutdown = false;
    Start();
    Frame(0.01f);
    effect->Shutdown(false);
    EXPECT_EQ(effect->GetState(), SfxBase::kShutdown);
}

TEST_F(LeadingExFxTest, FailuresAndRelease) {
    renderer.give = nullptr;
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    EXPECT_TRUE(log.Contains("Failed to create Leadingexfx, no virtual texture!"));
    data.loadedTexture.Release();
    renderer.give = &texture;
    data.ployPerSecond = 1e9f;
    data.ployCount = 4000000000u;
    Start();
    EXPECT_EQ(effect->GetPoolSize(), LeadingExFx::kMaxStrands);
    EXPECT_EQ(effect->GetTrackSamples().size(), 5u * LeadingExFx::kMaxPloyCount);
    tracks.give = false;
    data.ployPerSecond = 1.0f;
    data.emitAtBegin = true;
    Start();
    Frame(0.01f);
    std::vector<LeadingExFx::Quad> quads;
    effect->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_TRUE(quads.empty()) << "no track draws nothing";
    EXPECT_EQ(tracks.track.releases, 2) << "each made track is released";
}

}  // namespace
}  // namespace zubo::world
