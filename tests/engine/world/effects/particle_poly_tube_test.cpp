#include "engine/world/effects/particle_poly_tube.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "engine/render/render_context.h"
#include "engine/render/render_geometry.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/space/space_node.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "engine/world/sfx/sfx_vertex_pools.h"
#include "tests/engine/world/effects/sprite_sheet_stand_in.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"
#include "tube_expectations.inc"

namespace zubo::world {
namespace {

using testing::Vec;

// The stand-in renderer with a technique for every effect variant and a material for every technique;
// ".spr" names load as sheets of four frames of 100 ms.
class TubeRenderer final : public testing::RenderStandIn {
public:
    render::ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t flags,
                                  common::AsyncData** async, int32_t priority) override {
        return IsSheet(name) ? new testing::SpriteSheetStandIn(4, 100.0f)
                             : RenderStandIn::LoadTexture(name, mipCount, type, flags, async, priority);
    }
    render::ITexture* LoadTextureEx(const char* name, uint64_t key, int32_t a, int32_t b, int32_t c, int32_t mipCount,
                                    int32_t type, int32_t d, int32_t e, int32_t f, common::AsyncData** async,
                                    bool wait) override {
        return IsSheet(name) ? new testing::SpriteSheetStandIn(4, 100.0f)
                             : RenderStandIn::LoadTextureEx(name, key, a, b, c, mipCount, type, d, e, f, async, wait);
    }
    // The arguments are ignored, so a request for any effect variant succeeds. The renderer owns
    // the result through a unique_ptr; growth of the vector moves the owners but not the objects,
    // so pointers handed out earlier stay valid.
    render::ITechnique* CreateTechnique(const char*, const char*, render::ShaderMacro*, bool, const char*) override {
        techniques.push_back(std::make_unique<render::stand_in::StandInTechnique>());
        return techniques.back().get();
    }
    render::IMaterial* CreateMaterialFromTechnique(render::ITechnique* technique) override {
        materials.push_back(std::make_unique<render::stand_in::StandInMaterial>(technique));
        return materials.back().get();
    }

    std::vector<std::unique_ptr<render::stand_in::StandInTechnique>> techniques;
    // Declared after the techniques and therefore destroyed before them, since each material is
    // built on a raw technique pointer.
    std::vector<std::unique_ptr<render::stand_in::StandInMaterial>> materials;

private:
    // The null test has to come first, because a string_view cannot be made from a null pointer.
    // The suffix match is case-sensitive.
    static bool IsSheet(const char* name) { return name != nullptr && std::string_view(name).ends_with(".spr"); }
};

// Keeps the raw pointers handed to it without owning them, so they may be read just as long as the
// effect that queued them lives.
class QueueRecorder final : public zubo::testing::NullSceneContext {
public:
    void AddRenderContext(render::RenderContext* item) override { queued.push_back(item); }
    std::vector<render::RenderContext*> queued;
};

// The former segment walk, kept as the reference for the one in use: every point looked up through
// the ring's accessor, each segment's colour turned to the device's on its own. Without a sprite
// sheet, the frame is the whole atlas area.
class FormerTube final : public ParticlePolyTube {
public:
    // Walks from the particle back to its oldest point and writes one segment per stored point, so
    // out needs room for trail.count segments. It reads point 0 before looking at the count, which
    // relies on spawning having stored a first point.
    uint32_t FormerSegments(const Particle& particle, const Vector3& cameraForward, Segment* out) const {
        const Trail& trail = GetTrail(particle);
        // A lifespan of zero counts as the end of life (1) instead of dividing by zero, and an age
        // past the lifespan is held at 1.
        const float f = particle.lifespan > 0.0f ? std::clamp(particle.age / particle.lifespan, 0.0f, 1.0f) : 1.0f;
        uint32_t color = 0xFFFFFFFFu;
        // Type 1 follows the particle's own age, type 2 starts from the first entry of the baked
        // table, and type 0 follows the effect's time, so all its particles share one colour.
        // Other values stay white.
        if (tubeColorType == 1)
            color = tubeColor.Evaluate(f);
        else if (tubeColorType == 2)
            color = GetBakedTrailColors().front();
        else if (tubeColorType == 0)
            color = tubeColor.Evaluate(lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f);
        // The particle itself is not in the ring, so its distance to the newest point is added to
        // the stored length. With the particle at x = 3 and points at 2 and 0, the whole is 2 + 1
        // = 3.
        const float firstLength = (particle.position - GetPoint(particle, 0).position).Length();
        const float wholeLength = trail.totalLength + firstLength;
        // A trail without length gets a factor of 0, which leaves all its texture coordinates at
        // the starting edge instead of making them NaN.
        const float inverseLength = wholeLength > 0.0f ? 1.0f / wholeLength : 0.0f;
        const std::array<float, 4> rect = SfxRenderRes::MapRectToAtlas(atlasArea, {0.0f, 0.0f, 1.0f, 1.0f});
        const float l = rect[0], t = rect[1], r = rect[2], m = rect[3];
        const float q = r - l;
        // Style 0 scales the whole ribbon by the particle's age. Otherwise this is the width at
        // the particle's end of the ribbon, taken from the end of the track, or at time 1 when the
        // track has no span.
        float w = tubeScaleStyle == 0
                      ? tubeWidth.Evaluate(f)
                      : tubeWidth.Evaluate(tubeWidth.span > 0.0f ? tubeWidth.firstTime + tubeWidth.span : 1.0f);
        w *= trail.halfWidth;
        const auto ring = static_cast<uint32_t>(steps);
        // These four values carry the end of one segment into the start of the next; at first they
        // describe the particle itself.
        Vector3 previous = particle.position;
        Vector3 previousWidth = fixedDirection * w;
        float previousScalar = w;
        uint32_t previousColor = ToDeviceColor(color);
        float walked = 0.0f;
        for (uint32_t k = 0; k < trail.count; ++k) {
            const TrailPoint& point = GetPoint(particle, k);
            Vector3 side = fixedDirection;
            // A camera-facing ribbon widens at right angles to both the view and its own
            // direction. The part of the direction along the view is removed first, which assumes
            // a forward vector of unit length. Moving along x seen along z gives a side along y.
            if (tubeDirType == 0) {
                const Vector3 d = previous - point.position;
                const Vector3 s = d - cameraForward * d.Dot(cameraForward);
                side = cameraForward.Cross(s);
                // The side is zero when the two points coincide or lie in line with the view. It
                // is then left at zero, so this segment adds no width, where normalising would
                // divide by zero.
                if (!side.IsZero())
                    side.Normalize();
            }
            // The width table is read from its back: with a ring of 5, the newest point (k = 0)
            // takes entry 4 and the fifth takes entry 0. The index cannot go negative because the
            // count never exceeds the ring.
            const float endScalar = tubeScaleStyle == 1 ? GetBakedTrailWidths()[ring - k - 1] * trail.halfWidth : w;
            const Vector3 width = side * endScalar;
            // A camera-facing segment starts with the previous width turned to its own side, so
            // its corners may differ from the last ones until they are averaged below. A fixed
            // direction reuses the previous offset, and the corners meet exactly.
            const Vector3 startWidth = tubeDirType == 0 ? side * (k == 0 ? w : previousScalar) : previousWidth;
            Segment& segment = out[k];
            segment.startColor = previousColor;
            // Entry 0 of the colour table belongs to the particle, so point k takes entry k + 1,
            // and the table needs one entry more than there are steps.
            segment.endColor = tubeColorType == 2 ? ToDeviceColor(GetBakedTrailColors()[k + 1]) : ToDeviceColor(color);
            segment.startMinus = previous - startWidth;
            segment.startPlus = previous + startWidth;
            segment.endMinus = point.position - width;
            segment.endPlus = point.position + width;
            // The distance between two stored points is kept with the newer one, so segment k
            // reads it from point k - 1. The first segment has no newer stored point and uses the
            // live distance.
            const float length = k == 0 ? firstLength : GetPoint(particle, k - 1).segmentLength;
            // The start and end of the segment as fractions of the whole trail. For lengths 1 and
            // 2, segment 0 runs from 0 to 1/3 and segment 1 from 1/3 to 1.
            const float a = walked * inverseLength;
            walked += length;
            const float b = walked * inverseLength;
            // The turn picks the axis and sense in which the texture runs along the trail. On a
            // full 0 to 1 area at a third of the way, the default gives u = 1/3, turn 2 gives u =
            // 2/3, turn 1 gives v = 2/3 and turn 3 gives v = 1/3.
            switch (textureTurn) {
                case 1:
                    segment.uv = {l, m - a * q, r, m - a * q, l, m - b * q, r, m - b * q};
                    break;
                case 2:
                    segment.uv = {r - a * q, m, r - a * q, t, r - b * q, m, r - b * q, t};
                    break;
                case 3:
                    segment.uv = {r, t + a * q, l, t + a * q, r, t + b * q, l, t + b * q};
                    break;
                default:
                    segment.uv = {l + a * q, t, l + a * q, m, l + b * q, t, l + b * q, m};
                    break;
            }
            // Neighbouring camera-facing segments are joined at the mean of their corners, which
            // closes the gap at a bend. This rewrites the segment before, so a segment is final
            // only once its successor has been visited.
            if (tubeDirType == 0 && k > 0) {
                Segment& before = out[k - 1];
                const Vector3 minus = (before.endMinus + segment.startMinus) * 0.5f;
                const Vector3 plus = (before.endPlus + segment.startPlus) * 0.5f;
                before.endMinus = segment.startMinus = minus;
                before.endPlus = segment.startPlus = plus;
            }
            previous = point.position;
            previousWidth = width;
            // The width before averaging is carried on, so the joins do not thin the ribbon
            // further down the trail.
            previousScalar = endScalar;
            previousColor = segment.endColor;
        }
        return trail.count;
    }

protected:
    // Matches the plain new with which the test below creates this class.
    void Destroy() override { delete this; }
};

class ParticlePolyTubeTest : public ::testing::Test {
protected:
    // Settings that InitFromData accepts as they stand. The single key on each track makes width
    // and colour constant, and the 0.1 s step is why tests pass 0.15 to RecordTrails when they
    // want a point from every call.
    ParticlePolyTubeTest() {
        group->random.SetSeed(5);
        std::strcpy(data.texture, "fx/trail.dds");
        data.particlesPerSecond = 10.0f;
        data.minSpriteLifespan = data.maxSpriteLifespan = 2.0f;
        data.emissionLifeSpan = 100.0f;
        data.stepFrameCount = 0.1f;
        data.widthScale.AddKey(0.0f, 1.0f);
        data.color.AddKey(0.0f, 0xFFFFFFFFu);
    }
    // This body runs before any member is destroyed, so the log, device and renderer still exist
    // while the resources are let go. The effect goes before the group it was given, and the
    // shared pools and caches are emptied so that the next test starts afresh.
    ~ParticlePolyTubeTest() override {
        if (effect != nullptr)
            effect->Release();
        group->Release();
        data.loadedTexture.Release();
        SfxVertexPools::Instance().Release();
        render::VertexBufferMgr::Instance().ReleaseAll();
        SfxRenderRes::Instance().ReleaseAll();
    }
    // Replaces the current effect and hands over the group before initialising. When
    // initialisation fails, the effect is still held and is released by the next call or the
    // destructor. Particles obtained from the former effect must not be used afterwards.
    bool Make() {
        if (effect != nullptr)
            effect->Release();
        effect = ParticlePolyTube::Create();
        effect->SetGroup(group);
        return effect->InitFromData(&data, 0);
    }
    // Takes the next slot without checking the capacity, so callers must stay below it.
    // InitParticle stores the spawn position as the trail's first point. The lifespan is set
    // afterwards, replacing what initialisation chose.
    Emitter::Particle& Spawn(const Vector3& position) {
        Emitter::Particle& particle = *effect->particles[static_cast<size_t>(effect->liveCount++)];
        effect->InitParticle(particle, position, {}, 0.0f);
        particle.lifespan = 10.0f;
        return particle;
    }

    // Members are built in this order and destroyed in reverse: the log outlives everything that
    // may write to it, and the device and renderer are in place before the group is created.
    zubo::testing::EngineWideLog log;
    testing::RecordingSfxSettings settings;
    zubo::testing::RecordingDevice device;
    TubeRenderer renderer;
    FxGroup* group = FxGroup::Create();
    ParticlePolyTubeFxData data;
    // Null until Make runs, and again once a test has given the effect away; the destructor
    // releases whatever is left here.
    ParticlePolyTube* effect = nullptr;
};

TEST_F(ParticlePolyTubeTest, EachStepRecordsOnePointAndTheRingKeepsTheNewest) {
    data.steps = 3;
    ASSERT_TRUE(Make());
    Emitter::Particle& particle = Spawn({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(effect->GetTotalPoints(), 1);
    struct Frame {
        float dt;
        float x;
        uint32_t count;
        float total;
        float newest;
    };
    // Moving along x; a point every 0.1 s, at most one a frame, the length of the kept segments.
    const Frame frames[] = {{0.05f, 1.0f, 1, 0.0f, 0.0f},
                            {0.06f, 2.0f, 2, 2.0f, 2.0f},
                            {0.5f, 4.0f, 3, 4.0f, 4.0f},
                            {0.05f, 5.0f, 3, 3.0f, 5.0f},
                            {0.2f, 9.0f, 3, 5.0f, 9.0f}};
    // The first frame reaches 0.05 s and stores nothing; the second reaches 0.11 s and stores x =
    // 2. The long third frame stores one point, but its surplus time carries over, so 0.05 s is
    // enough in the fourth. There the ring drops 0 and keeps 5, 4 and 2, a length of 1 + 2 = 3;
    // the last frame keeps 9, 5 and 4, a length of 4 + 1 = 5.
    for (const Frame& f : frames) {
        particle.position.x = f.x;
        effect->RecordTrails(f.dt);
        const ParticlePolyTube::Trail& trail = effect->GetTrail(particle);
        EXPECT_EQ(trail.count, f.count) << f.x;
        EXPECT_FLOAT_EQ(trail.totalLength, f.total) << f.x;
        EXPECT_EQ(effect->GetPoint(particle, 0).position.x, f.newest) << f.x;
        EXPECT_EQ(effect->GetTotalPoints(), f.count);
    }
    // A death takes the particle's points off the effect's total. Reporting the same death twice
    // must not take them off again.
    effect->OnParticleDead(particle);
    EXPECT_EQ(effect->GetTotalPoints(), 0);
    effect->OnParticleDead(particle);
    EXPECT_EQ(effect->GetTotalPoints(), 0) << "never below nothing";
}

TEST_F(ParticlePolyTubeTest, OneStepKeepsOnlyTheLastPoint) {
    data.steps = 1;
    ASSERT_TRUE(Make());
    Emitter::Particle& particle = Spawn({0.0f, 0.0f, 0.0f});
    // With a single slot each step overwrites the point before it, so there is never a pair of
    // stored points to measure and the stored length stays 0.
    for (float x : {1.0f, 3.0f, 6.0f}) {
        particle.position.x = x;
        effect->RecordTrails(0.15f);
        EXPECT_EQ(effect->GetTrail(particle).count, 1u);
        EXPECT_EQ(effect->GetTrail(particle).totalLength, 0.0f);
        EXPECT_EQ(effect->GetPoint(particle, 0).position.x, x);
    }
    // Moved without recording, so the ribbon spans from the live position to the stored one. The
    // motion is along x and the view along z, so the width lies along y and leaves the x values
    // exact.
    particle.position.x = 8.0f;
    ParticlePolyTube::Segment segment;
    ASSERT_EQ(effect->BuildSegments(particle, {0.0f, 0.0f, 1.0f}, &segment), 1u);
    EXPECT_FLOAT_EQ(segment.startMinus.x, 8.0f);
    EXPECT_FLOAT_EQ(segment.endMinus.x, 6.0f) << "one segment back to the point of the last step";
}

// Paths of random particles, recorded step by step, against numpy's ribbons of them.
TEST_F(ParticlePolyTubeTest, RibbonsOfBothOrientationsAndFourRotationsAsNumpyWalksThem) {
    for (const TubeCase& c : kTubeCases) {
        SCOPED_TRACE(::testing::Message() << "steps " << c.steps << " dir " << c.dirType << " turn " << c.turn
                                          << " scale " << c.scaleStyle << " recorded " << c.recorded);
        data.steps = c.steps;
        data.dirType = c.dirType;
        data.textClockRotate = c.turn;
        data.scaleStyle = c.scaleStyle;
        data.minRadius = data.maxRadius = c.halfWidth;
        data.polytubeDir = Vec(c.fixed);
        // Keys add up in the shared settings, so the track is emptied for each case.
        data.widthScale = {};
        if (c.scaleStyle == 1) {
            data.widthScale.AddKey(0.0f, 0.5f);
            data.widthScale.AddKey(1.0f, 1.5f);
        } else {
            data.widthScale.AddKey(0.0f, 1.0f);
        }
        ASSERT_TRUE(Make());
        // The history holds one position more than the recorded count: entry 0 is the spawn point
        // and the rest are recorded one by one.
        Emitter::Particle& particle = Spawn({c.history[0], c.history[1], c.history[2]});
        for (int i = 1; i <= c.recorded; ++i) {
            particle.position = {c.history[3 * i], c.history[3 * i + 1], c.history[3 * i + 2]};
            effect->RecordTrails(0.15f);
        }
        // The head is set after the last recording, which gives the first segment a length of its
        // own.
        particle.position = Vec(c.head);
        std::vector<ParticlePolyTube::Segment> segments(static_cast<size_t>(c.steps));
        ASSERT_EQ(effect->BuildSegments(particle, Vec(c.forward), segments.data()), static_cast<uint32_t>(c.segments));
        for (int k = 0; k < c.segments; ++k) {
            const ParticlePolyTube::Segment& s = segments[static_cast<size_t>(k)];
            const Vector3 corners[4] = {s.startMinus, s.startPlus, s.endMinus, s.endPlus};
            for (int n = 0; n < 4; ++n) {
                // Each segment has twelve floats in the table, four corners of three, in the order
                // of the array above. Segment 2, corner 1 starts at 24 + 3 = 27.
                const float* want = &c.corners[12 * k + 3 * n];
                EXPECT_NEAR(corners[n].x, want[0], 2e-4f) << k << " corner " << n;
                EXPECT_NEAR(corners[n].y, want[1], 2e-4f) << k << " corner " << n;
                EXPECT_NEAR(corners[n].z, want[2], 2e-4f) << k << " corner " << n;
            }
            for (int n = 0; n < 8; ++n) {
                EXPECT_TRUE(std::isfinite(s.uv[static_cast<size_t>(n)]));
                EXPECT_NEAR(s.uv[static_cast<size_t>(n)], c.uv[8 * k + n], 2e-5f) << k << " uv " << n;
            }
        }
    }
}

TEST_F(ParticlePolyTubeTest, TrailColoursComeFromTheBakedTableAlongTheTrail) {
    data.steps = 4;
    data.colorType = 2;
    data.color = {};
    data.color.AddKey(0.0f, 0xFF000000u);
    data.color.AddKey(1.0f, 0xFF0000FFu);
    ASSERT_TRUE(Make());
    // One entry for the particle and one for each of the four steps.
    ASSERT_EQ(effect->GetBakedTrailColors().size(), 5u);
    EXPECT_EQ(effect->GetBakedTrailColors().front(), 0xFF000000u);
    EXPECT_EQ(effect->GetBakedTrailColors().back(), 0xFF0000FFu);
    Emitter::Particle& particle = Spawn({});
    // Three recordings after the spawn point fill the ring of four. The particle is not moved
    // after the last one, so the first segment has no length, yet it still takes its own table
    // step: colours follow the point's index, not the distance.
    for (float x : {1.0f, 2.0f, 3.0f}) {
        particle.position.x = x;
        effect->RecordTrails(0.15f);
    }
    ParticlePolyTube::Segment segments[4];
    ASSERT_EQ(effect->BuildSegments(particle, {0.0f, 0.0f, 1.0f}, segments), 4u);
    const std::vector<uint32_t>& table = effect->GetBakedTrailColors();
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(segments[k].endColor, table[k + 1]) << k;
        // Each segment starts in the colour the previous one ended in, so no seam shows. Comparing
        // with the table directly relies on ToDeviceColor leaving these values unchanged on this
        // device.
        EXPECT_EQ(segments[k].startColor, k == 0 ? table[0] : segments[k - 1].endColor) << k;
    }
}

TEST_F(ParticlePolyTubeTest, StepSettingsAndTrailSizesAreChecked) {
    struct Case {
        int32_t steps;
        float stepTime;
        float rate;
        bool made;
        int32_t keptSteps;
        const char* message;
    };
    // Zero or negative settings are refused, a huge step count is cut to the limit and accepted,
    // and many steps combined with a high particle rate are refused for their total size. The kept
    // count matters only in rows that succeed.
    const Case cases[] = {
        {0, 0.1f, 10.0f, false, 0, "'steps' and 'm_step_time' must larger than 0"},
        {5, 0.0f, 10.0f, false, 0, "'steps' and 'm_step_time' must larger than 0"},
        {-3, 0.1f, 10.0f, false, 0, "'steps' and 'm_step_time' must larger than 0"},
        {2000000000, 0.1f, 10.0f, true, ParticlePolyTube::kStepLimit, nullptr},
        {1000, 0.1f, 30000.0f, false, 0, "Particle trails too long"},
        {5, 0.1f, 10.0f, true, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // Two messages recur between rows, so the log is emptied to keep an earlier row's message
        // from satisfying a later one.
        log.Clear();
        data.steps = c.steps;
        data.stepFrameCount = c.stepTime;
        data.particlesPerSecond = c.rate;
        EXPECT_EQ(Make(), c.made);
        if (c.made) {
            EXPECT_EQ(effect->steps, c.keptSteps);
        }
        if (c.message != nullptr) {
            EXPECT_TRUE(log.Contains(c.message));
        }
    }
    // The last row left a valid step time and rate, so the empty texture name is the one reason
    // for this refusal.
    data.steps = 5;
    data.texture[0] = '\0';
    EXPECT_FALSE(Make());
    EXPECT_TRUE(log.Contains("Particle's texture is empty!"));
}

// The frame's block on the recording device: six vertices a point, byte by byte; a block beyond the
// pool is refused with its message and nothing is queued.
TEST_F(ParticlePolyTubeTest, TheFrameWritesSixVerticesAPointOrLogsTheRefusedBlock) {
    data.steps = 2;
    data.dirType = 1;
    data.polytubeDir = {0.0f, 1.0f, 0.0f};
    data.minRadius = data.maxRadius = 0.5f;
    ASSERT_TRUE(Make());
    // The effect is put in the active state before it is rendered.
    effect->SetState(ISfxBase::kActive);
    Emitter::Particle& particle = Spawn({0.0f, 0.0f, 0.0f});
    particle.position = {2.0f, 0.0f, 0.0f};
    effect->RecordTrails(0.15f);
    particle.position = {3.0f, 0.0f, 0.0f};
    // The spawn point at 0 and the recorded point at 2; the particle at 3 is no stored point, yet
    // it starts the first segment.
    ASSERT_EQ(effect->GetTotalPoints(), 2);
    QueueRecorder queue;
    effect->Render(queue, true);
    ASSERT_EQ(queue.queued.size(), 1u);
    render::RenderGeometry& geometry = queue.queued[0]->GetGeometry();
    auto* pool = reinterpret_cast<render::VertexPoolDynamic*>(geometry.GetSource());
    ASSERT_EQ(pool, SfxVertexPools::Instance().GetPool(0));
    // The geometry holds a single word, the handle by which the pool finds the block.
    ASSERT_EQ(geometry.GetWords().size(), 1u);
    void* pointer = nullptr;
    pool->GetVertexPointer(static_cast<int32_t>(geometry.GetWords()[0]), 0, &pointer);
    ASSERT_NE(pointer, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(pointer);
    // Segment 0 from the particle (3) back to x = 2, segment 1 on to x = 0; total length 3.
    const float expected[12][5] = {{3, -0.5f, 0, 0},        {3, 0.5f, 0, 1},        {2, -0.5f, 1.0f / 3, 0},
                                   {2, -0.5f, 1.0f / 3, 0}, {3, 0.5f, 0, 1},        {2, 0.5f, 1.0f / 3, 1},
                                   {2, -0.5f, 1.0f / 3, 0}, {2, 0.5f, 1.0f / 3, 1}, {0, -0.5f, 1, 0},
                                   {0, -0.5f, 1, 0},        {2, 0.5f, 1.0f / 3, 1}, {0, 0.5f, 1, 1}};
    // Each segment is two triangles: start minus, start plus, end minus, then end minus, start
    // plus, end plus. With the fixed direction along y and a half width of 0.5 the corners lie at
    // y = -0.5 and 0.5, and u at x = 2 is (3 - 2) / 3.
    for (int v = 0; v < 12; ++v) {
        // A vertex takes 36 bytes: position at 0, twelve bytes that must be zero at 12, colour at
        // 24 and texture coordinates at 28. Copying with memcpy avoids reading floats through a
        // byte pointer.
        const uint8_t* vertex = bytes + 36 * v;
        float position[3], uv[2];
        uint32_t color = 0;
        uint8_t unused[12];
        std::memcpy(position, vertex, 12);
        std::memcpy(unused, vertex + 12, 12);
        std::memcpy(&color, vertex + 24, 4);
        std::memcpy(uv, vertex + 28, 8);
        EXPECT_FLOAT_EQ(position[0], expected[v][0]) << v;
        EXPECT_FLOAT_EQ(position[1], expected[v][1]) << v;
        EXPECT_EQ(position[2], 0.0f) << v;
        EXPECT_NEAR(uv[0], expected[v][2], 1e-6f) << v;
        EXPECT_EQ(uv[1], expected[v][3]) << v;
        EXPECT_EQ(color, 0xFFFFFFFFu) << v;
        EXPECT_EQ(std::vector<uint8_t>(unused, unused + 12), std::vector<uint8_t>(12, 0)) << v;
    }

    // 2 x 700 points want 8400 vertices of a pool of 8192.
    data.steps = 700;
    // Steps and rate together decide whether the trails are refused as too long, so the rate is
    // lowered to let 700 steps through.
    data.particlesPerSecond = 1.0f;
    ASSERT_TRUE(Make());
    effect->SetState(ISfxBase::kActive);
    Emitter::Particle& first = Spawn({});
    Emitter::Particle& second = Spawn({});
    // With the spawn point, 699 recordings fill both rings of 700 exactly.
    for (int step = 0; step < 699; ++step) {
        first.position.x += 1.0f;
        second.position.y += 1.0f;
        effect->RecordTrails(0.15f);
    }
    ASSERT_EQ(effect->GetTotalPoints(), 1400);
    // The recorded pointer came from the effect that Make has just replaced, so it is dropped
    // before the queue is checked again.
    queue.queued.clear();
    log.Clear();
    effect->Render(queue, true);
    effect->Render(queue, true);
    EXPECT_TRUE(queue.queued.empty());
    // Said once, not every frame.
    EXPECT_EQ(log.Count("GetVertexBlock failed - too large:1400 in ParticlePolyTube sfx:"), 1u);
}

TEST_F(ParticlePolyTubeTest, TheNodeBoundsHoldTheTrails) {
    data.minRadius = data.maxRadius = 2.0f;
    ASSERT_TRUE(Make());
    SpaceNode* node = SpaceNode::Create("trails");
    node->AttachObject(effect);
    Emitter::Particle& particle = Spawn({-6.0f, 0.0f, 0.0f});
    particle.position = {4.0f, 1.0f, 0.0f};
    effect->RecordTrails(0.15f);
    // The live position is moved past the last stored point, so the upper x bound proves that the
    // particle itself counts and the lower one that its oldest point does.
    particle.position = {5.0f, 1.0f, 0.0f};
    effect->UpdateBoundingBox();
    // From the spawn point at -6 to the particle at 5, grown by 1.415 x the half width 2.
    const math3d::BoundingBox& box = node->GetBoundingBox(kWorldSpace);
    EXPECT_FLOAT_EQ(box.min.x, -6.0f - 2.83f);
    EXPECT_FLOAT_EQ(box.max.x, 5.0f + 2.83f);
    EXPECT_FLOAT_EQ(box.max.y, 1.0f + 2.83f);
    // The node lets go of the attached effect as well, hence the null below, which keeps the
    // destructor from releasing it twice. The box is a reference from the node, so it is read
    // before this.
    node->Release();
    effect = nullptr;
}

TEST_F(ParticlePolyTubeTest, TheRegistryMakesTrailsAndReleaseFreesTheRings) {
    SfxBase* made = CreateSfxByKind(SfxBaseData::kParticlePolyTube);
    ASSERT_NE(made, nullptr);
    auto* tube = dynamic_cast<ParticlePolyTube*>(made);
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(tube->GetSfxType(), SfxBaseData::kParticlePolyTube);
    tube->SetGroup(group);
    ASSERT_TRUE(tube->InitFromData(&data, 0));
    const uint32_t size = tube->GetMemSize();
    // The reported size has to include the rings, at least five points for every particle the
    // effect can hold.
    EXPECT_GT(size, tube->capacity * 5 * sizeof(ParticlePolyTube::TrailPoint));
    // Frees the rings but not the object, which can still be queried and needs its own release at
    // the end.
    tube->ReleaseResources();
    EXPECT_LT(tube->GetMemSize(), size);
    EXPECT_EQ(tube->GetTotalPoints(), 0);
    made->Release();
}

// Over seeded settings and wandering particles, the segments are the former walk's, byte for byte.
TEST_F(ParticlePolyTubeTest, SegmentsAreTheFormerWalksBytes) {
    // A fixed seed makes a failing round repeatable; the round number in the messages identifies
    // it.
    std::mt19937 random(99);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto pick = [&random](uint32_t count) { return static_cast<int32_t>(random() % count); };
    size_t compared = 0;
    for (int round = 0; round < 48; ++round) {
        data.steps = 1 + pick(24);
        data.dirType = pick(2);
        data.textClockRotate = pick(4);
        data.scaleStyle = pick(2);
        data.colorType = pick(3);
        data.minRadius = uniform(0.05f, 1.0f);
        data.maxRadius = data.minRadius + uniform(0.0f, 1.0f);
        data.polytubeDir = Vector3{uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)};
        data.widthScale = {};
        // The first key falls in the lower half and the second in the upper, so they are added in
        // order of time.
        data.widthScale.AddKey(uniform(0.0f, 0.5f), uniform(0.2f, 2.0f));
        data.widthScale.AddKey(uniform(0.5f, 1.0f), uniform(0.2f, 2.0f));
        data.color = {};
        data.color.AddKey(0.0f, static_cast<uint32_t>(random()));
        data.color.AddKey(uniform(0.1f, 1.0f), static_cast<uint32_t>(random()));
        // Deriving from the tube lets both walks read the same rings, tables and particles, so a
        // difference can come only from the walk itself.
        auto* former = new FormerTube();
        former->SetGroup(group);
        ASSERT_TRUE(former->InitFromData(&data, 0));
        former->SetCurTimeDirectly(uniform(0.0f, 50.0f));
        std::vector<Emitter::Particle*> spawned;
        for (int i = 0; i < 4 && former->liveCount < former->capacity; ++i) {
            Emitter::Particle& particle = *former->particles[static_cast<size_t>(former->liveCount++)];
            former->InitParticle(particle, {uniform(-5.0f, 5.0f), uniform(-5.0f, 5.0f), uniform(-5.0f, 5.0f)}, {},
                                 0.0f);
            // About one particle in five has no lifespan, which takes the branch without a
            // division. Ages up to 5 can exceed the other lifespans and so reach the clamp.
            particle.lifespan = pick(5) == 0 ? 0.0f : uniform(0.5f, 5.0f);
            particle.age = uniform(0.0f, 5.0f);
            spawned.push_back(&particle);
        }
        // From none to 3 * steps + 1 moves: some trails keep just their spawn point, others wrap
        // their ring more than once. With 5 steps the range is 0 to 16.
        const int moves = pick(3 * data.steps + 2);
        for (int move = 0; move < moves; ++move) {
            for (Emitter::Particle* particle : spawned) {
                // Now and then a particle stands still: a segment of no length.
                if (pick(6) != 0)
                    particle->position += Vector3{uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)};
            }
            // Slightly more than one step, so that rounding cannot leave a call just short of
            // recording.
            former->RecordTrails(former->stepTime * 1.01f);
        }
        const Vector3 forward = Vector3{uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)}.Normalized();
        for (Emitter::Particle* particle : spawned) {
            const size_t room = static_cast<size_t>(data.steps);
            std::vector<ParticlePolyTube::Segment> made(room), expected(room);
            const uint32_t count = former->BuildSegments(*particle, forward, made.data());
            ASSERT_EQ(count, former->FormerSegments(*particle, forward, expected.data())) << "round " << round;
            // Comparing bytes is stricter than comparing floats, as it tells -0 from 0. The walk
            // in use must therefore give the same rounding as the one above, so even reordering
            // its sums can fail here.
            ASSERT_EQ(std::memcmp(made.data(), expected.data(), count * sizeof(ParticlePolyTube::Segment)), 0)
                << "round " << round;
            compared += count;
        }
        former->Release();
    }
    // Guards against passing with hardly any segments compared, for instance if the trails stayed
    // empty.
    EXPECT_GT(compared, 300u) << "the rounds walked trails";
}

// The frame's one-pass fill writes the bytes of the segments built and written one by one, on trails
// of 2, 5 and 20 steps, both orientations, every colour type, width style and turn, plain and on a sheet
// (whose frame follows each particle's age); a block too small takes the first segments only.
TEST_F(ParticlePolyTubeTest, TheOnePassFillWritesTheBytesOfTheSegmentsOneByOne) {
    struct Case {
        int32_t steps;
        int32_t dirType;
        int32_t scaleStyle;
        int32_t colorType;
        int32_t turn;
        const char* texture;
        int32_t sprWorkMode;
    };
    const Case cases[] = {
        {2, 0, 0, 1, 0, "fx/trail.dds", 0},  {2, 1, 1, 2, 3, "fx/sheet.spr", 0},  {5, 0, 1, 0, 1, "fx/trail.dds", 0},
        {5, 0, 0, 1, 2, "fx/sheet.spr", 1},  {5, 1, 0, 2, 0, "fx/sheet.spr", 2},  {20, 0, 0, 2, 0, "fx/sheet.spr", 0},
        {20, 1, 1, 1, 1, "fx/trail.dds", 0}, {20, 0, 1, 0, 3, "fx/sheet.spr", 1},
    };
    // With six vertices of 36 bytes this is 216 bytes a segment.
    constexpr size_t kSegmentBytes = ParticlePolyTube::kVerticesPerSegment * ParticlePolyTube::kVertexStride;
    std::mt19937 random(31);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "steps " << c.steps << " dir " << c.dirType << " scale " << c.scaleStyle << " colour "
                     << c.colorType << " turn " << c.turn << " " << c.texture << " mode " << c.sprWorkMode);
        data.steps = c.steps;
        data.dirType = c.dirType;
        data.scaleStyle = c.scaleStyle;
        data.colorType = c.colorType;
        data.textClockRotate = c.turn;
        data.sprWorkMode = c.sprWorkMode;
        std::strcpy(data.texture, c.texture);
        // The settings keep the texture loaded for the previous case, so it is let go when the
        // name changes.
        data.loadedTexture.Release();
        data.minRadius = 0.2f;
        data.maxRadius = 0.8f;
        data.polytubeDir = {0.3f, 1.0f, -0.2f};
        data.widthScale = {};
        // The keys leave both ends of the 0 to 1 range uncovered, so widths are also evaluated
        // outside them.
        data.widthScale.AddKey(0.1f, 0.5f);
        data.widthScale.AddKey(0.9f, 1.5f);
        data.color = {};
        data.color.AddKey(0.0f, 0xFF102030u);
        data.color.AddKey(0.7f, 0x80F0E0D0u);
        ASSERT_TRUE(Make());
        ASSERT_EQ(effect->IsSpriteSheet(), std::string_view(c.texture).ends_with(".spr"));
        effect->SetCurTimeDirectly(uniform(0.0f, 50.0f));
        std::vector<Emitter::Particle*> spawned;
        for (int i = 0; i < 6; ++i) {
            Emitter::Particle& particle = Spawn({uniform(-5.0f, 5.0f), uniform(-5.0f, 5.0f), uniform(-5.0f, 5.0f)});
            particle.lifespan = i == 0 ? 0.0f : uniform(0.5f, 5.0f);
            particle.age = uniform(0.0f, 5.0f);
            spawned.push_back(&particle);
        }
        // Some trails fill their ring and wrap, the last one stands still (a segment of no length).
        for (int move = 0; move < c.steps + 3; ++move) {
            for (size_t i = 0; i + 1 < spawned.size(); ++i)
                spawned[i]->position += Vector3{uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)};
            effect->RecordTrails(effect->stepTime * 1.01f);
        }
        const Vector3 forward = Vector3{uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)}.Normalized();
        std::vector<uint8_t> expected;
        std::vector<ParticlePolyTube::Segment> segments(static_cast<size_t>(c.steps));
        for (int32_t i = 0; i < effect->liveCount; ++i) {
            // The expected bytes are gathered in the order of the particle slots, which is the
            // order the one-pass fill has to follow.
            const uint32_t made =
                effect->BuildSegments(*effect->particles[static_cast<size_t>(i)], forward, segments.data());
            for (uint32_t k = 0; k < made; ++k) {
                // On a sheet whose frame follows the age, a trail's u stays in one frame of a quarter.
                if (effect->IsSpriteSheet() && c.sprWorkMode != 2) {
                    const std::array<float, 8>& uv = segments[k].uv;
                    // The even entries are the u values of the four corners. Given a braced list,
                    // minmax returns copies, so the bound names do not refer to a list that is
                    // gone.
                    const auto [low, high] = std::minmax({uv[0], uv[2], uv[4], uv[6]});
                    EXPECT_LE(high - low, 0.25f + 1e-6f) << "particle " << i << " segment " << k;
                }
                // The buffer grows first and the address is taken afterwards, since growing may
                // move it.
                expected.resize(expected.size() + kSegmentBytes);
                ParticlePolyTube::WriteSegmentVertices(segments[k], expected.data() + expected.size() - kSegmentBytes);
            }
        }
        const int64_t total = effect->GetTotalPoints();
        ASSERT_EQ(expected.size(), static_cast<size_t>(total) * kSegmentBytes);
        // One segment of marker bytes follows the expected data and shows any write past the end.
        std::vector<uint8_t> written(expected.size() + kSegmentBytes, 0xAB);
        ASSERT_EQ(effect->WriteTrailVertices(forward, written.data(), total), total);
        EXPECT_EQ(std::memcmp(written.data(), expected.data(), expected.size()), 0);
        EXPECT_EQ(written.back(), 0xAB) << "nothing past the trails";

        std::fill(written.begin(), written.end(), 0xAB);
        // The limit counts segments, not bytes. Three short of the total, the fill has to stop
        // partway through the trails and report what it wrote.
        ASSERT_EQ(effect->WriteTrailVertices(forward, written.data(), total - 3), total - 3);
        const size_t kept = static_cast<size_t>(total - 3) * kSegmentBytes;
        EXPECT_EQ(std::memcmp(written.data(), expected.data(), kept), 0);
        // The three segments left out and the spare one, 4 x 216 = 864 bytes, must all still hold
        // the marker.
        EXPECT_EQ(std::count(written.begin() + static_cast<std::ptrdiff_t>(kept), written.end(), 0xAB),
                  static_cast<std::ptrdiff_t>(written.size() - kept))
            << "a block too small is never passed";
    }
}

}  // namespace
}  // namespace zubo::world
