/*
 * Pins down how CurveAnimation::Update advances its clock and which bytes Serialize exchanges with
 * an archive. A linear subclass records the times it is asked for, so a case can tell where Update
 * evaluated the curve and whether it did so at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/vespra_archive.h"
#include "engine/fx/vespra_curve_animation.h"

namespace Vespra {
namespace {

// Rises linearly from 0 to the duration, as curves are evaluated until the renderer brings its own.
class LinearAnimation : public CurveAnimation {
public:
    explicit LinearAnimation(float duration) : duration(duration) {}
    void Evaluate(float at, float out[4]) override {
        evaluatedAt.push_back(at);
        for (int i = 0; i < 4; ++i) {
            out[i] = at;
        }
    }
    float GetDuration() const override { return duration; }

    float duration;
    std::vector<float> evaluatedAt;
};

TEST(CurveAnimation, UpdatesPlayLoopAndStop) {
    // Update evaluates at the old time and then adds the step: from 1 with step 2 the curve is
    // read at 1 and the clock ends at 3. A start of 7 is first cut to the duration 5, then stepped
    // to 6. Looping from 4 by 2 passes 5 and restarts at 0, not at the 1 left over.
    const struct {
        const char* what;
        float duration;
        uint32_t flags;
        float start;
        float step;
        std::vector<float> evaluatedAt;
        float time;
        bool playing;
    } cases[] = {
        {"plays on", 5, CurveAnimation::kPlaying, 1, 2, {1}, 3, true},
        {"clamped then stops", 5, CurveAnimation::kPlaying, 7, 1, {5}, 6, false},
        {"loops", 5, CurveAnimation::kPlaying | CurveAnimation::kLooping, 4, 2, {4}, 0, true},
        {"stopped", 5, 0, 1, 2, {}, 1, false},
        {"no duration", 0, CurveAnimation::kPlaying, 1, 2, {}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinearAnimation animation(c.duration);
        animation.flags = c.flags;
        animation.time = c.start;
        animation.Update(c.step);
        EXPECT_EQ(animation.evaluatedAt, c.evaluatedAt);
        EXPECT_EQ(animation.time, c.time);
        EXPECT_EQ((animation.flags & CurveAnimation::kPlaying) != 0, c.playing);
        if (!c.evaluatedAt.empty()) {
            EXPECT_EQ(animation.value[3], c.evaluatedAt[0]);
        }
    }
}

TEST(CurveAnimation, SerialisesTimeThenFlags) {
    LinearAnimation written(5);
    EXPECT_EQ(written.flags, CurveAnimation::kPlaysWhenLoaded);
    EXPECT_EQ(written.lastTime, -1.0f);
    written.time = 2.5f;
    written.flags = 3;
    MemoryWriter writer;
    written.Serialize(writer);
    // 2.5f is 0x40200000, stored low byte first, followed by the flags as a 32-bit word; lastTime
    // is not written.
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x20, 0x40, 3, 0, 0, 0};
    EXPECT_EQ(writer.Bytes(), expected);
    LinearAnimation read(5);
    MemoryReader reader(expected.data(), expected.size());
    read.Serialize(reader);
    EXPECT_EQ(read.time, 2.5f);
    EXPECT_EQ(read.flags, 3u);
}

}  // namespace
}  // namespace Vespra
