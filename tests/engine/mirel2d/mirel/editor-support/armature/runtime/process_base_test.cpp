/*
 * Drives the playback clock by hand and checks its state after each step. play sets the length of
 * the phase, update turns elapsed seconds into frames and a percent of that phase, and
 * handleProgress is called once for each step that counts. A counting subclass makes those calls
 * visible. Expected values come partly from a table and partly from repeating the arithmetic here,
 * in places down to the last bit.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/process_base.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "armature_runtime_expectations.inc"

namespace mirelstudio {
namespace {

// Counts the phase ends the clock reports.
class CountingProcess : public ProcessBase {
public:
    void handleProgress() override { ++progress; }
    int progress = 0;
};

TEST(ArmatureProcessBaseTest, PlayStartsAPhaseOfTheBlendInsLength) {
    CountingProcess process;
    // A new process is both paused and complete, so update does nothing until play clears the two
    // flags.
    EXPECT_TRUE(process.isPause());
    EXPECT_TRUE(process.isComplete());
    EXPECT_EQ(process.loopType, ANIMATION_LOOP_BACK);
    EXPECT_FLOAT_EQ(process.frameInterval, 1.0f / 60);
    // A leftover position, there to show that play rewinds to 0.
    process.currentFrame = 3;
    // The first argument becomes the length of the phase and the last the easing. The 40 and the 1
    // leave durationTween and loopType as they were.
    process.play(12, 40, 1, 7);
    EXPECT_EQ(process.nextFrameIndex, 12);
    EXPECT_EQ(process.currentFrame, 0);
    EXPECT_EQ(process.tweenEasing, 7);
    EXPECT_TRUE(process.isPlaying());
    EXPECT_FALSE(process.isPause() || process.isComplete());
    // Length and loop are the derived classes'.
    EXPECT_EQ(process.durationTween, 0);
    EXPECT_EQ(process.loopType, ANIMATION_LOOP_BACK);

    process.pause();
    EXPECT_TRUE(process.isPause());
    EXPECT_FALSE(process.isPlaying());
    process.resume();
    EXPECT_TRUE(process.isPlaying());
    process.stop();
    EXPECT_TRUE(process.isComplete());
    EXPECT_FALSE(process.isPlaying());
}

// numpy's single-precision run of the same steps: a step of more than a second changes nothing.
TEST(ArmatureProcessBaseTest, ClockMatchesItsTranscription) {
    CountingProcess process;
    // The duration must be set by hand: with 0 the clock would not move and no step would be
    // reported.
    process.rawDuration = 20;
    process.play(kClockNext, 0, 0, 0);
    process.setProcessScale(kClockScale);
    int reported = 0;
    for (size_t i = 0; i < std::size(kClockSteps); ++i) {
        process.update(kClockSteps[i]);
        const bool dropped = kClockSteps[i] > 1.0f;
        // Mirrors the limit in update: a dropped step neither moves the frame nor calls
        // handleProgress, so the count stays behind the loop index from then on.
        reported += dropped ? 0 : 1;
        EXPECT_FLOAT_EQ(process.currentFrame, kClockRows[i][0]) << i;
        EXPECT_FLOAT_EQ(process.getCurrentPercent(), kClockRows[i][1]) << i;
        EXPECT_EQ(process.progress, reported) << i;
    }
}

// The step is remembered between frames: a change of frame time, speed or interval must give the
// bits of the plain division again.
TEST(ArmatureProcessBaseTest, RememberedStepKeepsThePlainDivisionsBits) {
    struct Step {
        float dt;
        float interval;
        float scale;
    };
    // Rows repeat the one before, or change the frame time, interval or speed, so both reuse and
    // recomputation of the step are hit. The two zeros compare equal but differ in their sign bit,
    // a case a check for an unchanged frame time cannot tell apart.
    const Step steps[] = {{1.0f / 60, 1.0f / 60, 1},    {1.0f / 60, 1.0f / 60, 1}, {1.0f / 30, 1.0f / 60, 1},
                          {1.0f / 30, 1.0f / 60, 1},    {1.0f / 30, 1.0f / 24, 1}, {1.0f / 30, 1.0f / 24, 0.7f},
                          {1.0f / 30, 1.0f / 24, 0.7f}, {0.0f, 1.0f / 24, 0.7f},   {-0.0f, 1.0f / 24, 0.7f},
                          {0.013f, 1.0f / 24, 0.7f},    {0.013f, 1.0f / 60, 1.3f}, {0.013f, 1.0f / 60, 1.3f}};
    CountingProcess process;
    process.rawDuration = 20;
    // A phase of a million frames is far longer than these steps add up to, so the position never
    // wraps and the plain sum below stays comparable.
    process.play(1000000, 0, 0, 0);
    float frame = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        process.frameInterval = steps[i].interval;
        process.setProcessScale(steps[i].scale);
        process.update(steps[i].dt);
        // The order matters: dividing by the interval first and multiplying by the scale second
        // rounds differently from other groupings, and the comparison below allows no tolerance.
        frame += steps[i].dt / steps[i].interval * steps[i].scale;
        EXPECT_EQ(std::bit_cast<uint32_t>(process.currentFrame), std::bit_cast<uint32_t>(frame)) << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(process.getCurrentPercent()), std::bit_cast<uint32_t>(frame / 1000000.0f))
            << i;
    }
}

TEST(ArmatureProcessBaseTest, EdgesOfTheClock) {
    CountingProcess process;
    process.rawDuration = 30;
    process.play(10, 0, 0, 0);
    // 9.5 frames in, one more frame wraps: 1.05 of the phase, 0.5 into the next.
    process.currentFrame = 9.5f;
    process.update(1.0f / 60);
    EXPECT_NEAR(process.getCurrentPercent(), 1.05f, 1e-6);
    EXPECT_NEAR(process.currentFrame, 0.5f, 1e-5);

    // A phase of no length is over at once.
    process.nextFrameIndex = 0;
    // Dividing by a length of 0 would give infinity or NaN; the percent is set to 1 and the
    // position to 0 instead.
    process.update(0.01f);
    EXPECT_EQ(process.getCurrentPercent(), 1);
    EXPECT_EQ(process.currentFrame, 0);

    // Nothing moves while paused, complete or of no duration.
    const int before = process.progress;
    process.pause();
    process.update(0.1f);
    // Each blocker is lifted before the next is set, so every one of the three updates is stopped
    // by a single cause.
    process.resume();
    process.rawDuration = 0;
    process.update(0.1f);
    process.rawDuration = 30;
    process.stop();
    process.update(0.1f);
    EXPECT_EQ(process.progress, before);
}

TEST(ArmatureProcessBaseTest, SeekingLeavesTheBlendIn) {
    const std::pair<int, int> cases[] = {{ANIMATION_NO_LOOP, ANIMATION_MAX},
                                         {ANIMATION_TO_LOOP_FRONT, ANIMATION_LOOP_FRONT},
                                         {SINGLE_FRAME, SINGLE_FRAME},
                                         {ANIMATION_LOOP_FRONT, ANIMATION_LOOP_FRONT}};
    for (const auto& [before, after] : cases) {
        ProcessBase process;
        process.loopType = before;
        process.durationTween = 24;
        // Seeking swaps a blend-in loop type for the one that would follow it and leaves the
        // others alone. The length of the phase becomes durationTween, here 24, in place of the
        // blend-in's length.
        process.seekFrame(5);
        EXPECT_EQ(process.loopType, after) << before;
        EXPECT_EQ(process.currentFrameIndex, 5);
        EXPECT_EQ(process.nextFrameIndex, 24);
    }
}

TEST(ArmatureProcessBaseTest, FrameIndexOfThePercent) {
    ProcessBase process;
    process.rawDuration = 21;
    process.currentPercent = 0.5f;
    // The percent spans the gaps between frames, not the frames: 0.5 * (21 - 1) = 10.
    EXPECT_EQ(process.getCurrentFrameIndex(), 10);
    // A percent gone wild (0 / 0 of a one-frame track) still gives an index.
    process.rawDuration = 1;
    process.currentPercent = std::numeric_limits<float>::quiet_NaN();
    // Converting a NaN or infinite float to an integer is undefined in C++, so the result is left
    // unchecked and only a normal return counts.
    process.getCurrentFrameIndex();
    process.currentPercent = std::numeric_limits<float>::infinity();
    process.rawDuration = 3;
    process.getCurrentFrameIndex();
    SUCCEED();
}

}  // namespace
}  // namespace mirelstudio
