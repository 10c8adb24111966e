#include "engine/mirel2d/spine/animation_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/spine/animation.h"
#include "engine/mirel2d/spine/animation_state_data.h"
#include "engine/mirel2d/spine/skeleton.h"
#include "tests/engine/mirel2d/spine/kit_fixtures.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace spine {
namespace {

// The rig's animations: wave (1 s, the arm from 0 to 90 degrees, an event at 0.5 s), idle (2 s,
// the arm held at -30) and jump (0.5 s, the hip's scale stepped to 2 x 0.5 at its end).
class AnimationStateTest : public ::testing::Test {
protected:
    AnimationStateTest() : data(rig.readJson("rig.json")), skeleton(*data), stateData(*data), state(stateData) {
        state.listener = [this](AnimationState&, EventType type, TrackEntry* entry, const Event* event) {
            static const char* const kNames[] = {"start", "interrupt", "end", "complete", "dispose", "event"};
            std::string line = std::string(kNames[static_cast<int>(type)]) + ":" + entry->animation->getName();
            if (event != nullptr) {
                line += ":" + event->data->name + ":" + std::to_string(event->intValue) + ":" + event->stringValue;
            }
            heard.push_back(line);
        };
    }

    Animation* animation(const char* name) { return data->findAnimation(name); }
    Bone& bone(const char* name) { return *skeleton.getBones()[static_cast<size_t>(data->findBone(name))]; }
    void step(float delta) {
        state.update(delta);
        state.apply(skeleton);
    }

    testing::RigAtlas rig;
    std::unique_ptr<SkeletonData> data;
    Skeleton skeleton;
    AnimationStateData stateData;
    AnimationState state;
    std::vector<std::string> heard;
};

// A mix from wave to idle over 0.4 s: the arm's rotation is wave's (still playing) moved toward
// idle's by the share of the mix that has run, then idle's alone.
TEST_F(AnimationStateTest, MixWeightsOverTime) {
    ASSERT_TRUE(stateData.setMix("wave", "idle", 0.4f));
    EXPECT_FALSE(stateData.setMix("wave", "missing", 1.0f));
    state.setAnimation(0, animation("wave"), true);
    step(0.25f);
    EXPECT_NEAR(bone("arm").rotation, -45.0f + 22.5f, 1e-4f);
    TrackEntry* idle = state.setAnimation(0, animation("idle"), true);
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(idle->mixDuration, 0.4f);
    for (int k = 1; k <= 6; ++k) {
        step(0.1f);
        const float waveTime = 0.25f + 0.1f * static_cast<float>(k);
        const float from = -45.0f + 90.0f * waveTime;
        const float weight = std::min(1.0f, 0.1f * static_cast<float>(k) / 0.4f);
        SCOPED_TRACE(k);
        EXPECT_NEAR(idle->mixWeight(), weight, 1e-5f);
        EXPECT_NEAR(bone("arm").rotation, from + (-75.0f - from) * weight, 1e-3f);
    }
    EXPECT_EQ(idle->mixingFrom, nullptr);
}

// Queued entries start at their delays on a fixed clock of 1/8 s, and the listener hears every
// entry's events in order.
TEST_F(AnimationStateTest, QueuedEntriesAndListenerOrder) {
    state.setAnimation(0, animation("jump"), false);
    TrackEntry* wave = state.addAnimation(0, animation("wave"), false, 0.0f);
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->delay, 0.5f) << "counted back from the end of jump";
    state.addAnimation(0, animation("idle"), true, 0.6f);
    for (int i = 0; i < 11; ++i) {
        step(0.125f);
    }
    EXPECT_EQ(state.getCurrent(0)->animation, animation("idle"));
    state.clearTrack(0);
    EXPECT_EQ(state.getCurrent(0), nullptr);
    const std::vector<std::string> expected = {
        "start:jump",  "complete:jump", "interrupt:jump",         "start:wave",
        "end:jump",    "dispose:jump",  "event:wave:step:3:left", "interrupt:wave",
        "start:idle",  "end:wave",      "dispose:wave",           "end:idle",
        "dispose:idle"};
    EXPECT_EQ(heard, expected);
}

// Loops complete once a pass and fire their events each pass; a stepped key holds its value.
TEST_F(AnimationStateTest, LoopsEventsAndSteppedKeys) {
    state.setAnimation(0, animation("wave"), true);
    for (int i = 0; i < 10; ++i) {
        step(0.25f);
    }
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "complete:wave"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "event:wave:step:3:left"), 3);
    state.setAnimation(1, animation("jump"), false);
    step(0.25f);
    EXPECT_FLOAT_EQ(bone("hip").scaleX, 1.5f);
    step(0.25f);
    EXPECT_FLOAT_EQ(bone("hip").scaleX, 3.0f);
    EXPECT_FLOAT_EQ(bone("hip").scaleY, 0.4f);
}

// An entry added to an empty track waits its delay before it poses the skeleton.
TEST_F(AnimationStateTest, DelayOnAnEmptyTrack) {
    state.addAnimation(0, animation("idle"), true, 0.5f);
    EXPECT_EQ(heard, std::vector<std::string>{"start:idle"});
    step(0.25f);
    EXPECT_FLOAT_EQ(bone("arm").rotation, -45.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(bone("arm").rotation, -75.0f);
    EXPECT_FLOAT_EQ(state.getCurrent(0)->trackTime, 0.25f);
}

// A track index a script passes is bounded: far past it nothing grows and a line says why.
TEST_F(AnimationStateTest, TrackIndicesPastTheBoundAreRefused) {
    zubo::testing::CapturedMirelLog log;
    EXPECT_EQ(state.setAnimation(1 << 30, animation("wave"), true), nullptr);
    EXPECT_EQ(state.addAnimation(1 << 30, animation("wave"), true, 0.0f), nullptr);
    EXPECT_EQ(state.setAnimation(-1, animation("wave"), true), nullptr);
    state.clearTrack(1 << 30);
    EXPECT_EQ(state.getTrackCount(), 0u);
    EXPECT_TRUE(log.Contains("track index 1073741824"));
    EXPECT_NE(state.setAnimation(AnimationState::kMaxTracks - 1, animation("wave"), true), nullptr);
    EXPECT_EQ(state.getTrackCount(), static_cast<size_t>(AnimationState::kMaxTracks));
    EXPECT_EQ(state.getCurrent(1 << 30), nullptr);
}

// The listener may start another animation while it is told of one: it is told in turn.
TEST_F(AnimationStateTest, ListenerMayCallBack) {
    auto told = state.listener;
    state.listener = [&](AnimationState& s, EventType type, TrackEntry* entry, const Event* event) {
        told(s, type, entry, event);
        if (type == EventType::kComplete && entry->animation == animation("jump")) {
            s.setAnimation(0, animation("idle"), true);
        }
    };
    state.setAnimation(0, animation("jump"), false);
    step(0.5f);
    step(0.1f);
    const std::vector<std::string> expected = {"start:jump", "complete:jump", "interrupt:jump",
                                               "start:idle", "end:jump",      "dispose:jump"};
    EXPECT_EQ(heard, expected);
}

}  // namespace
}  // namespace spine
