#include <gtest/gtest.h>

#include "engine/world/model_objects/skinned_update_rule.h"

namespace zubo::world {
namespace {

constexpr std::array<float, 4> kThresholds = {0.4f, 0.2f, 0.1f, 0.05f};

int UpdatesOver(SkinnedUpdateInputs in, uint32_t first, uint32_t frames) {
    int updates = 0;
    for (uint32_t f = first; f < first + frames; ++f) {
        in.frame = f;
        updates += DecideSkinnedUpdate(in) ? 1 : 0;
    }
    return updates;
}

// Updates in 30 frames per band of the screen-size ratio, and outside the view.
TEST(SkinnedUpdateRule, FramesSkippedPerBand) {
    struct Case {
        float ratio;
        bool outsideView;
        int updates;
    };
    const Case cases[] = {{0.5f, false, 30},  {0.3f, false, 28},  {0.2f, false, 25},
                          {0.15f, false, 25}, {0.1f, false, 20},  {0.07f, false, 20},
                          {0.05f, false, 15}, {0.01f, false, 15}, {0.5f, true, 3}};
    for (const Case& c : cases) {
        SkinnedUpdateInputs in;
        in.thresholds = kThresholds;
        in.ratio = c.ratio;
        in.outsideView = c.outsideView;
        EXPECT_EQ(UpdatesOver(in, 7, 30), c.updates) << c.ratio << " " << c.outsideView;
    }
    // Three distances (the fourth left 0): from the third on, one frame of two.
    const Case three[] = {{0.3f, false, 28}, {0.15f, false, 25}, {0.07f, false, 15}, {0.01f, false, 15}};
    for (const Case& c : three) {
        SkinnedUpdateInputs in;
        in.thresholds = {0.4f, 0.2f, 0.1f, 0.0f};
        in.ratio = c.ratio;
        EXPECT_EQ(UpdatesOver(in, 7, 30), c.updates) << "three distances, " << c.ratio;
    }
}

// Between d2 and d1 a model updates on 14 of every 15 frames, and models with consecutive
// numbers skip different frames.
TEST(SkinnedUpdateRule, ConsecutiveModelsSkipDifferentFrames) {
    SkinnedUpdateInputs in;
    in.thresholds = kThresholds;
    in.ratio = 0.3f;
    for (uint32_t start : {0u, 15u, 1000u}) {
        EXPECT_EQ(UpdatesOver(in, start, 15), 14);
    }
    for (uint32_t counter = 0; counter < 15; ++counter) {
        in.frame = counter;
        const bool first = DecideSkinnedUpdate(in);
        in.frame = counter + 1;
        EXPECT_FALSE(!first && !DecideSkinnedUpdate(in)) << counter;
    }
}

// Forced updates, switches, the cache and the follower byte, which wins over everything.
TEST(SkinnedUpdateRule, SwitchesAndFollower) {
    struct Case {
        const char* what;
        void (*set)(SkinnedUpdateInputs&);
        bool update;
    };
    const Case cases[] = {
        {"unset thresholds",
         [](SkinnedUpdateInputs& in) {
             in.thresholds = {0.0005f, 0.0f, 0.1f, 0.05f};
         },
         true},
        {"invisible", [](SkinnedUpdateInputs& in) { in.visible = false; }, false},
        {"not animating", [](SkinnedUpdateInputs& in) { in.animating = false; }, false},
        {"forced while invisible",
         [](SkinnedUpdateInputs& in) {
             in.forced = true;
             in.visible = false;
         },
         true},
        {"no frame skipping", [](SkinnedUpdateInputs& in) { in.frameSkipping = false; }, true},
        {"cache with frames missing", [](SkinnedUpdateInputs& in) { in.cacheOn = true; }, true},
        {"cache complete",
         [](SkinnedUpdateInputs& in) {
             in.cacheOn = true;
             in.allFramesCached = true;
         },
         false},
        {"forced follower",
         [](SkinnedUpdateInputs& in) {
             in.forced = true;
             in.follower = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SkinnedUpdateInputs in;
        in.thresholds = kThresholds;
        // Below d4 on an even frame: skipped unless a switch decides.
        in.ratio = 0.01f;
        in.frame = 4;
        c.set(in);
        EXPECT_EQ(DecideSkinnedUpdate(in), c.update) << c.what;
    }
}

}  // namespace
}  // namespace zubo::world
