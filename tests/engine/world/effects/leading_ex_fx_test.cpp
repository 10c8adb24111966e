#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/leading_ex_fx.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_units.h"
#include "engine/world/sfx/curve_life_time.h"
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

// Counts references without ever deleting itself, because it lives inside the fixture.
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
        // Time is in milliseconds: 250 gives the point (0, 2) and 500 gives (-2, 0).
        const float turn = kTwoPi * time / 1000.0f;
        at = {2.0f * std::cos(turn), 2.0f * std::sin(turn), 0.0f};
    }
    // Writes the position alone and leaves rotation and scale as the caller had them. The position
    // is that of the last Update, so Update has to come first.
    bool GetPRS(Vector3* position, math3d::Matrix3*, Vector3*) const override {
        *position = at;
        return true;
    }
    float GetDuration() const override { return 1000.0f; }
    void SetLoop(bool on) override { looping = on; }

    Vector3 at;
    // Starts out true, so a test that finds it false knows SetLoop was called.
    bool looping = true;
    int releases = 0;
};

// Hands out the same track for any path and remembers the last path asked for. Turning give off
// stands for a track that cannot be made.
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

// The former fill, kept as the reference for the one in use: the live strands listed, each strand's
// whole chain gathered, then linked into quads built aside and appended; each vertex gathered, then
// copied whole. The description gives what the effect keeps of it.
class FormerFill {
public:
    // Keeps references to the effect and the description, so both must outlive it. The colour
    // table is computed once here, so a change to the colour curve or to ployCount needs a new
    // FormerFill.
    FormerFill(const LeadingExFx& effect, const LeadingExFxData& data, const Vector3& view)
        : effect(effect), data(data), view(view) {
        // At least one entry, so that a count of zero does not divide by zero. Entry i is taken at
        // i / count, so four entries sit at 0, 0.25, 0.5 and 0.75, and the curve's end at 1 is not
        // sampled.
        const uint32_t count = std::clamp(data.ployCount, 1u, LeadingExFx::kMaxPloyCount);
        for (uint32_t i = 0; i < count; ++i)
            table.push_back(data.color.Evaluate(static_cast<float>(i) / static_cast<float>(count)));
    }

    // Returns the quads strand by strand, from head to tail within a strand. A quad's corners 0
    // and 1 lie at its head end and corners 2 and 3 at its tail end.
    std::vector<LeadingExFx::Quad> Quads(const Vector3& start, const math3d::_Rect<float>& rect) const {
        std::vector<LeadingExFx::Quad> out;
        const Vector3 toEnd = effect.GetWorldEndPos() - start;
        const float length = toEnd.Length();
        // A path this short has no usable direction, and texture styles above 1 draw nothing.
        if (length < 0.0001f || data.textureStyle > 1)
            return out;
        const Vector3 direction = toEnd.Normalized();
        // The cross product with the y axis vanishes when the path itself runs along y, so an
        // almost vertical path is crossed with x instead.
        const Vector3 reference =
            std::fabs(direction.y) >= 0.9999f ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, 1.0f, 0.0f};
        // Neither vector is normalised, so both shorten as the path nears the reference axis:
        // along (0.6, 0.8, 0) they have length 0.6. Normalising them here would change the bytes
        // compared.
        const Vector3 first = direction.Cross(reference);
        const Vector3 second = direction.Cross(first);
        // Style 0 lays the texture once over a strand whatever the path's length. Style 1 grows
        // with it: a scale of 5 on a path of length 10 gives 5 x 0.02 x 10 = 1.
        const float texLength = data.textureStyle == 0 ? 1.0f : data.lenUvScale * 0.02f * length;
        const float width = rect.right - rect.left;
        const uint32_t effectColor = data.color.Evaluate(LifeFraction(effect.GetCurTime(), effect.GetLifeSpan()));
        for (const LeadingExFx::Strand* strand : effect.GetLiveStrands()) {
            // The strand's angle turns both side vectors about the path, so strands that share a
            // track still spread around it.
            const Matrix turn = Matrix::MakeRotationAxis(direction, strand->angle);
            const Vector3 side = first.TransformNormal(turn);
            const Vector3 up = second.TransformNormal(turn);
            const float head = strand->points[0];
            const float strandLength = strand->length;
            // A head runs from 0 to 1 plus the strand's length before the tail has left the path
            // too. With length 0.5, a head at 0.75 is therefore halfway through the colours.
            const uint32_t strandColor = FromTable(head / (strandLength + 1.0f));
            std::vector<std::pair<float, Vector3>> chain;
            // Once the head has passed the end, the chain opens with the end point itself, so the
            // strand stops exactly there.
            if (head > 1.0f)
                chain.emplace_back(1.0f, effect.GetWorldEndPos());
            for (uint32_t i = strand->first; i <= strand->last; ++i)
                chain.emplace_back(strand->points[i],
                                   effect.PointAt(*strand, strand->points[i], start, direction, length, side, up));
            // While the head is less than a strand's length along, the tail has not left the
            // start, so the chain closes at the start point.
            if (head < strandLength)
                chain.emplace_back(0.0f, start);
            // Written as q + 1 < size because size - 1 would wrap around on an empty chain.
            for (size_t q = 0; q + 1 < chain.size(); ++q) {
                const auto& [tA, a] = chain[q];
                const auto& [tB, b] = chain[q + 1];
                const Vector3 along = a - b;
                // Removing the part along the view and crossing with the view gives a vector at
                // right angles to both, so the quad turns its face to the camera.
                Vector3 across = view.Cross(along - view * along.Dot(view));
                const float estimate = across.FastLength();
                // A segment that points straight along the view has no width direction. Its vector
                // stays zero instead of being divided by zero.
                if (estimate > 0.0f)
                    across = across * (strand->size / estimate);
                LeadingExFx::Quad quad;
                quad.corners[0] = a - across;
                quad.corners[1] = a + across;
                quad.corners[2] = b - across;
                quad.corners[3] = b + across;
                // Neighbouring quads have different width directions and would leave a gap, so the
                // corners they share are averaged. With q above 0 the last quad in out belongs to
                // this strand, so separate strands are never joined.
                if (q > 0) {
                    LeadingExFx::Quad& before = out.back();
                    for (int k = 0; k < 2; ++k) {
                        const Vector3 shared = (before.corners[2 + k] + quad.corners[k]) * 0.5f;
                        before.corners[2 + k] = quad.corners[k] = shared;
                    }
                }
                // How far the point trails the head, in strand lengths times texLength. A head at
                // 0.25 and a point at 0 on a strand of 0.5 give 0.5; a strand of no length gives
                // 0.
                const float sA = strandLength > 0.0f ? (head - tA) * texLength / strandLength : 0.0f;
                const float sB = strandLength > 0.0f ? (head - tB) * texLength / strandLength : 0.0f;
                const float ends[2] = {sA * width, sB * width};
                for (int e = 0; e < 2; ++e) {
                    float(*uv)[2] = &quad.uv[2 * e];
                    // The distance behind the head runs up from the bottom, leftwards from the
                    // right edge, down from the top or, by default, rightwards from the left edge.
                    switch (data.textureClockRotate) {
                        case 1:
                            uv[0][0] = rect.left, uv[0][1] = rect.bottom - ends[e];
                            uv[1][0] = rect.right, uv[1][1] = rect.bottom - ends[e];
                            break;
                        case 2:
                            uv[0][0] = rect.right - ends[e], uv[0][1] = rect.bottom;
                            uv[1][0] = rect.right - ends[e], uv[1][1] = rect.top;
                            break;
                        case 3:
                            uv[0][0] = rect.right, uv[0][1] = rect.top + ends[e];
                            uv[1][0] = rect.left, uv[1][1] = rect.top + ends[e];
                            break;
                        default:
                            uv[0][0] = rect.left + ends[e], uv[0][1] = rect.top;
                            uv[1][0] = rect.left + ends[e], uv[1][1] = rect.bottom;
                            break;
                    }
                }
                // Type 0 gives the whole effect one colour by its age and type 1 gives each strand
                // one by its progress. Other types colour both ends of a quad by their place on
                // the path, so a strand can shade along its length.
                if (data.colorType == 0) {
                    quad.colors[0] = quad.colors[1] = effectColor;
                } else if (data.colorType == 1) {
                    quad.colors[0] = quad.colors[1] = strandColor;
                } else {
                    quad.colors[0] = FromTable(std::clamp(tA * texLength, 0.0f, 1.0f));
                    quad.colors[1] = FromTable(std::clamp(tB * texLength, 0.0f, 1.0f));
                }
                out.push_back(quad);
            }
        }
        return out;
    }

    // Two triangles a quad, 0 1 2 and 2 1 3, which share the edge from corner 1 to corner 2. The
    // colour order follows the corners: 0 and 1 take the head colour, 2 and 3 the tail colour.
    static std::vector<uint8_t> Vertices(const std::vector<LeadingExFx::Quad>& quads) {
        static constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
        static constexpr int kColor[6] = {0, 0, 1, 1, 0, 1};
        std::vector<uint8_t> bytes(quads.size() * 6 * LeadingExFx::kVertexBytes);
        uint8_t* at = bytes.data();
        for (const LeadingExFx::Quad& quad : quads) {
            for (int v = 0; v < 6; ++v) {
                const Vector3& p = quad.corners[kOrder[v]];
                // Nine words make 36 bytes: position, three zeros, colour and texture coordinates.
                // The zero in the seventh word only holds the colour's place.
                float words[9] = {p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f, quad.uv[kOrder[v]][0], quad.uv[kOrder[v]][1]};
                // Copies the packed colour bit for bit; an assignment would convert the number to
                // a float and change the bytes.
                std::memcpy(&words[6], &quad.colors[kColor[v]], 4);
                std::memcpy(at, words, sizeof words);
                at += sizeof words;
            }
        }
        return bytes;
    }

private:
    // Rounds to an entry, going up from a remainder of 0.52. With ten entries 0.25 gives 2.98 and
    // entry 2, while 0.26 gives 3.08 and entry 3. The clamp keeps fractions outside 0 to 1 within
    // the table.
    uint32_t FromTable(float fraction) const {
        const float n = static_cast<float>(table.size());
        return table[static_cast<size_t>(std::clamp((fraction + 0.48f / n) * n, 0.0f, n - 1.0f))];
    }

    const LeadingExFx& effect;
    const LeadingExFxData& data;
    Vector3 view;
    std::vector<uint32_t> table;
};

class LeadingExFxTest : public ::testing::Test {
protected:
    LeadingExFxTest() {
        WorldUnits units = World::DefaultUnits();
        // The world's units are shared by the process, so this swap reaches the effect without
        // being passed in, and the destructor has to undo it.
        units.trackFactory = &tracks;
        World::Instance().SetUnits(units);
        root->AddChild(node, false);
        node->AttachObject(effect);
        effect->SetGroup(group);
        // A fixed seed makes the strands' random values the same on each run.
        group->random.SetSeed(5);
        data.fxLifeSpan = 4.0f;
        data.endPos = {10.0f, 0.0f, 0.0f};
        std::strcpy(data.leadingTrack, "fx/track/spiral.xml");
        std::strcpy(data.texture, "fx/strand.dds");
        renderer.give = &texture;
    }
    ~LeadingExFxTest() override {
        // The effect goes first, while its node, group, texture and tracks still exist. The
        // default units come back before the tracks member is destroyed, so the world does not
        // keep a dangling factory.
        effect->Release();
        data.loadedTexture.Release();
        node->Release();
        group->Release();
        World::Instance().SetUnits(World::DefaultUnits());
    }
    // Sets up the same effect again, so a test can start over with a changed description. A failed
    // assertion here returns from Start alone, and the test goes on.
    void Start(uint32_t flags = 0) {
        ASSERT_TRUE(effect->InitFromData(&data, flags));
        effect->SetActive(true);
    }
    // Takes the absolute time, not a step. Frame(0.3f) after Frame(0.01f) means 0.29 s have
    // passed.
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
    // The start angle loses whole turns until it is no longer above the end: 400 - 360 = 40 is
    // still above 30, so it ends at -320 degrees.
    data.leadingStartAngle = 400.0f;
    data.leadingEndAngle = 30.0f;
    // Fades of 2 s and 2 s do not fit into a life of 3 s, so each gets half of the life.
    data.ployStartTime = 2.0f;
    data.ployEndTime = 2.0f;
    data.ployLifeStart = 3.0f;
    // A minimum above the maximum is swapped, not refused.
    data.trackMinRepeat = 3;
    data.trackMaxRepeat = 1;
    // Twenty strands a second give enough draws in two seconds for each repeat count from 1 to 3
    // to turn up.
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
    // Sample 125 of 250 lies at 500 ms, where the circle has made half a turn and x is -2.
    EXPECT_NEAR(effect->GetTrackSamples()[125].x, -2.0f, 1e-5f) << "half the track's length";
}

TEST_F(LeadingExFxTest, EmissionWithAndWithoutEmitAtBegin) {
    // One strand every 0.5 s, so without emitAtBegin the frames at 0.01 and 0.3 must stay empty.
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
    // Life and length add up to the 1.5 s a strand needs until its tail has left the path as well.
    data.ployLifeStart = data.ployLifeEnd = 1.0f;
    data.ployMinLength = data.ployMaxLength = 0.5f;
    Start(SfxBase::kFlagEndless);
    EXPECT_EQ(effect->GetPoolSize(), 3u) << "ceil(1 x 1.5 x 2)";
    Frame(0.01f);
    Frame(2.5f);
    EXPECT_EQ(effect->GetLiveCount(), 0u) << "three of four made, then aged past 1.5 s in the same frame";
    EXPECT_FLOAT_EQ(effect->GetLastEmissionTime(), 0.0f) << "the fourth waits";
    // Emission time stays put while strands are still owed, so strands that found no free record
    // are made later instead of being dropped.
    Frame(2.6f);
    EXPECT_EQ(effect->GetLiveCount(), 3u) << "the backlog fills the freed records";
    Frame(2.7f);
    EXPECT_EQ(effect->GetLiveCount(), 3u);
    EXPECT_FLOAT_EQ(effect->GetLastEmissionTime(), 0.0f);
}

TEST_F(LeadingExFxTest, TheThreeMovements) {
    data.ployPerSecond = 1.0f;
    data.emitAtBegin = true;
    // Ten points to a path put neighbouring points 0.1 apart.
    data.ployCount = 10;
    // A life of two seconds moves the head half a path a second: 0.01 s gives 0.005 and 0.51 s
    // gives 0.255.
    data.ployLifeStart = data.ployLifeEnd = 2.0f;
    data.ployMinLength = data.ployMaxLength = 0.5f;
    Start();
    Frame(0.01f);
    const LeadingExFx::Strand* strand = effect->GetLiveStrands().at(0);
    EXPECT_EQ(strand->capacity, 6u) << "0.5 / 0.1 + 1";
    EXPECT_EQ(strand->last, 0u);
    EXPECT_NEAR(strand->points[0], 0.005f, 1e-6f);
    Frame(0.51f);
    // The strand is fetched again after a frame instead of trusting the old pointer, and at(0)
    // throws if none is live.
    strand = effect->GetLiveStrands().at(0);
    EXPECT_NEAR(strand->points[0], 0.255f, 1e-6f) << "at half the path a second";
    // The points are 0.255, 0.155 and 0.055. A fourth would lie at -0.045, before the start.
    EXPECT_EQ(strand->last, 2u) << "points trail the head a step apart";
    EXPECT_NEAR(strand->points[2], 0.055f, 1e-6f);

    // Movement 1 places the head at the strand's own length, 1.25, at once. Point 2 is then at
    // 1.05 and point 3 at 0.95, and the thirteenth and last, point 12, is at 0.05.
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
    // The upper limit is the whole way a strand can travel, 1 for the path plus its length of
    // 1.25.
    EXPECT_LT(strand->points[0], 2.25f);
}

TEST_F(LeadingExFxTest, PointsFollowTheTrackFadedAtTheEnds) {
    // Fades of 0.5 s in a life of 2 s cover a quarter of the path at either end.
    data.ployStartTime = 0.5f;
    data.ployEndTime = 0.5f;
    data.ployLifeStart = data.ployLifeEnd = 2.0f;
    data.ployCount = 100;
    Start();
    // PointAt takes the strand as an argument, so one built by hand serves without any emission.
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
        // Two repeats run the track twice along the path. At t = 0.9 the product 1.8 leaves 0.8,
        // which is sample 400 of the 500 that a ployCount of 100 gives.
        const float f = 2.0f * t - std::floor(2.0f * t);
        const Vector3 sample = effect->GetTrackSamples()[static_cast<size_t>(f * 500.0f + 0.48f)];
        EXPECT_NEAR(p.x, 10.0f * t, 1e-5f);
        // Side is the y axis and up the z axis here, so the track's x shows up in y and its y in
        // z, both scaled and faded.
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
    // Both zeros could end up as divisors, the count in the distance between points and the
    // density in the noise.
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
    // Without this check an empty list would pass the loop below without testing a single corner.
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
    // A single key gives the same colour everywhere, so the check further down does not depend on
    // the colour type.
    data.color.AddKey(0.0f, 0xFF102030u);
    Start();
    Frame(0.01f);
    Frame(0.25f);
    const LeadingExFx::Strand* strand = effect->GetLiveStrands().at(0);
    // With a life of one second the head is at 0.25 and the points are at 0.25, 0.15 and 0.05. The
    // start makes a fourth link in the chain, hence three quads.
    ASSERT_EQ(strand->last, 2u);
    std::vector<LeadingExFx::Quad> quads;
    effect->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_EQ(quads.size(), 3u) << "two between the three points and one to the start";
    for (size_t q = 1; q < quads.size(); ++q) {
        EXPECT_EQ(quads[q].corners[0], quads[q - 1].corners[2]) << "joined without a gap";
        EXPECT_EQ(quads[q].corners[1], quads[q - 1].corners[3]);
    }
    // The first quad's head corners have no neighbour to be averaged with, so they show the plain
    // width. The tolerance is wide because the width comes from an estimated length.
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
    // The end is moved onto the start. quads still holds the three from before, so the empty
    // result also shows that BuildQuads clears its output.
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
    // A strand lasts 1 s plus 0.5 s for its length, so it is still there at 1.0 and gone at 1.6.
    // The state is checked one frame later, when no strand is left.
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

    // Without smoothShutdown the live strand is not waited for, and the state changes within the
    // call itself.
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
    // Clears what the failed set-up left in the description before the renderer has a texture to
    // give.
    data.loadedTexture.Release();
    renderer.give = &texture;
    // Absurd values must be cut to the fixed limits before memory is taken for them.
    data.ployPerSecond = 1e9f;
    data.ployCount = 4000000000u;
    Start();
    EXPECT_EQ(effect->GetPoolSize(), LeadingExFx::kMaxStrands);
    // The track is sampled five times for each of ployCount's points.
    EXPECT_EQ(effect->GetTrackSamples().size(), 5u * LeadingExFx::kMaxPloyCount);
    // A missing track does not fail the set-up, as Start asserts that it succeeds; the effect just
    // draws nothing.
    tracks.give = false;
    data.ployPerSecond = 1.0f;
    data.emitAtBegin = true;
    Start();
    Frame(0.01f);
    std::vector<LeadingExFx::Quad> quads;
    effect->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_TRUE(quads.empty()) << "no track draws nothing";
    // Two tracks were handed out, one to the set-up that failed for want of a texture and one to
    // the next, so the failing path has to release its track as well.
    EXPECT_EQ(tracks.track.releases, 2) << "each made track is released";
}

// Over seeded descriptions, cameras and frames, the fill in use writes the former fill's bytes.
TEST_F(LeadingExFxTest, FillWritesTheFormerFillsBytes) {
    // The fixed seed repeats the same descriptions, so the round and frame in a failure message
    // lead back to the same case.
    std::mt19937 random(1234);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto pick = [&random](uint32_t count) { return static_cast<uint32_t>(random() % count); };
    size_t compared = 0;
    // The clock runs on across the rounds. Forty rounds of twelve frames of at most 0.2 s stay
    // below 96 s, well within the life span set next.
    float time = 0.0f;
    data.fxLifeSpan = 10000.0f;
    for (int round = 0; round < 40; ++round) {
        // Emptied first, because AddKey would pile up the keys of earlier rounds.
        data.color = {};
        data.color.AddKey(0.0f, static_cast<uint32_t>(random()));
        data.color.AddKey(uniform(0.2f, 1.0f), static_cast<uint32_t>(random()));
        data.endPos = {uniform(-20.0f, 20.0f), uniform(-20.0f, 20.0f), uniform(-20.0f, 20.0f)};
        // One round in ten has an end offset straight along y, a direction that random offsets
        // would hardly ever hit and that needs the other reference axis.
        if (round % 10 == 3)
            data.endPos = {0.0f, uniform(1.0f, 10.0f), 0.0f};
        data.ployPerSecond = uniform(2.0f, 30.0f);
        data.ployCount = 1 + pick(60);
        data.ployLifeStart = uniform(0.3f, 2.0f);
        data.ployLifeEnd = uniform(0.3f, 2.0f);
        data.ployStartTime = uniform(0.0f, 0.5f);
        data.ployEndTime = uniform(0.0f, 0.5f);
        // The two ranges overlap, so the minimum is sometimes above the maximum and swapped limits
        // are covered too.
        data.ployMinLength = uniform(0.0f, 1.0f);
        data.ployMaxLength = uniform(0.0f, 1.5f);
        data.ployMinSize = uniform(0.05f, 1.0f);
        data.ployMaxSize = uniform(0.05f, 1.0f);
        data.leadingStartAngle = uniform(-180.0f, 180.0f);
        data.leadingEndAngle = uniform(-180.0f, 180.0f);
        data.trackMinRepeat = 1 + pick(3);
        data.trackMaxRepeat = 1 + pick(3);
        data.trackMinScale = uniform(0.2f, 2.0f);
        data.trackMaxScale = uniform(0.2f, 2.0f);
        // A third of the rounds on average run without noise, so the plain path is compared as
        // well.
        data.noiseScale = pick(3) == 0 ? 0.0f : uniform(0.0f, 1.0f);
        data.noiseDensity = uniform(0.0f, 20.0f);
        data.shakeOffset = pick(3) == 0 ? 0.0f : uniform(0.0f, 0.5f);
        data.shakeSmooth = pick(2) == 0;
        data.ployMovement = pick(3);
        data.textureClockRotate = pick(4);
        data.textureStyle = pick(2);
        data.lenUvScale = uniform(0.1f, 5.0f);
        data.colorType = pick(3);
        data.emitAtBegin = pick(2) == 0;
        node->SetPosition({uniform(-5.0f, 5.0f), uniform(-5.0f, 5.0f), uniform(-5.0f, 5.0f)});
        const Vector3 view = Vector3{uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)}.Normalized();
        // The effect takes its view direction from the camera's third row. FormerFill is given the
        // same vector, as the slightest difference would change the bytes.
        scene.cameraRotation.SetRow(2, view);
        const math3d::_Rect<float> rect{uniform(0.0f, 0.5f), uniform(0.0f, 0.5f), uniform(0.5f, 1.0f),
                                        uniform(0.5f, 1.0f)};
        Start();
        // Built after the description is final for this round, because its colour table is fixed
        // on construction.
        const FormerFill former(*effect, data, view);
        for (int frame = 0; frame < 12; ++frame) {
            time += uniform(0.01f, 0.2f);
            Frame(time);
            std::vector<LeadingExFx::Quad> quads;
            effect->BuildQuads(quads, rect);
            // Both fills read the same strands after the same update, and nothing may move the
            // effect between them.
            const std::vector<LeadingExFx::Quad> expected = former.Quads(node->GetWorldPosition(), rect);
            ASSERT_EQ(quads.size(), expected.size()) << "round " << round << " frame " << frame;
            std::vector<uint8_t> bytes(quads.size() * 6 * LeadingExFx::kVertexBytes);
            // An empty vector may have a null data pointer, so nothing is written for a frame
            // without quads.
            if (!quads.empty())
                LeadingExFx::WriteQuads(quads, bytes.data());
            // Compares without any tolerance. A change to the order of the float operations in one
            // fill alone can fail here even if the picture looks the same.
            ASSERT_EQ(bytes, FormerFill::Vertices(expected)) << "round " << round << " frame " << frame;
            compared += quads.size();
        }
    }
    // Guards against a run in which both fills agreed only because neither drew anything.
    EXPECT_GT(compared, 1000u) << "the rounds drew strands";
}

}  // namespace
}  // namespace zubo::world
