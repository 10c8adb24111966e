#include "engine/world/model_objects/model_lod.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// One level's model: shown or not, its alpha, and its loading state.
struct StandInLevel final : ILodLevel {
    bool IsLoaded() const override { return loaded; }
    bool IsShown() const override { return shown; }
    void Show(bool on) override { shown = on; }
    void SetFadeAlpha(uint8_t value) override { alphas.push_back(value); }
    void ResetFadeAlpha() override { ++resets; }

    bool loaded = true;
    bool shown = true;
    // In call order over all fades, so a later fade starts at the index where the earlier one
    // stopped.
    std::vector<int> alphas;
    int resets = 0;
};

// A model on the x axis at the origin with up to three levels; the switch shows one and hides the rest.
class StandInHost final : public ILodHost {
public:
    // Null stands for both a level out of range and one without a model, which tests arrange
    // through present.
    ILodLevel* GetLevel(int32_t level) override {
        return level >= 0 && level < 3 && present[level] ? &levels[level] : nullptr;
    }
    Vector3 GetPosition() override { return Vector3(); }
    int32_t GetSceneFlag() override { return flag; }
    void SwitchLod(int32_t level) override {
        switches.push_back(level);
        for (int32_t i = 0; i < 3; ++i)
            levels[i].shown = i == level;
    }

    StandInLevel levels[3];
    bool present[3] = {true, true, true};
    int32_t flag = 0;
    std::vector<int32_t> switches;
};

struct RecordingCallback final : IModelLODCallback {
    explicit RecordingCallback(std::vector<int32_t>& heard) : heard(heard) {}
    // The object deletes itself, so it has to come from new, as in the fixture's constructor.
    void Release() override { delete this; }
    void OnLodChanged(int32_t level) override { heard.push_back(level); }
    std::vector<int32_t>& heard;
};

class ModelLodTest : public ::testing::Test {
protected:
    ModelLodTest() {
        lod.SetCallback(LodCallbackPtr(new RecordingCallback(heard)));
        // Type 1 switches at once. The fade tests choose 0 instead, and type 2 stays on level 0.
        GetWorldSwitches().lodType = 1;
    }
    ~ModelLodTest() override {
        WorldSwitches& world = GetWorldSwitches();
        world.lodType = 0;
        world.lodSkippedLevel = -1;
        world.lodScales[0] = world.lodScales[1] = world.lodScales[2] = 1.0f;
        world.showSceneDetail = false;
    }
    // The 2 is the fade speed. With recompute false an update still advances a running fade, which
    // the fade loops use.
    void At(float distance, bool recompute = true) { lod.Update(Vector3(distance, 0, 0), 2, recompute); }

    StandInHost host;
    ModelLod lod{host};
    std::vector<int32_t> heard;
};

TEST_F(ModelLodTest, ThresholdsTenAndTwentyGiveLevelsZeroOneAndTwo) {
    // The third threshold is -1, so the highest index is 1; past 20 the level is still one more,
    // 2.
    lod.SetThresholds({10, 20, -1, -1});
    lod.UpdateFarthestLodLevel();
    ASSERT_EQ(lod.GetHighestIndex(), 1);
    for (float distance : {5.0f, 15.0f, 25.0f, 15.0f})
        At(distance);
    EXPECT_EQ(host.switches, (std::vector<int32_t>{0, 1, 2, 1}));
    EXPECT_EQ(heard, (std::vector<int32_t>{0, 1, 2, 1})) << "the callback hears each change once";
    At(15.0f);
    EXPECT_EQ(heard.size(), 4u) << "no change, no call";
    EXPECT_FLOAT_EQ(lod.GetLastDistance(), 15.0f);

    GetWorldSwitches().lodScales[0] = 2.0f;
    At(15.0f);
    EXPECT_EQ(lod.GetCurrentLevel(), 0) << "the world's scale of threshold 0 makes it 20";
    GetWorldSwitches().lodType = 2;
    // 25 is past both scaled thresholds, 10 * 2 and 20 * 1, and would be level 2 under type 1.
    At(25.0f);
    EXPECT_EQ(lod.GetCurrentLevel(), 0) << "type 2 keeps level 0";
}

TEST_F(ModelLodTest, TheSkippedLevelAndANegativeLastThreshold) {
    lod.SetThresholds({10, 20, 30, -1});
    lod.UpdateFarthestLodLevel();
    ASSERT_EQ(lod.GetHighestIndex(), 2);
    GetWorldSwitches().lodSkippedLevel = 1;
    At(15.0f);
    EXPECT_EQ(lod.GetCurrentLevel(), 2) << "level 1 is passed over for 2, within the thresholds in use";
    At(5.0f);
    EXPECT_EQ(lod.GetCurrentLevel(), 0);

    // The highest index is still 2 from the call above, so the -30 sits exactly there.
    lod.SetThresholds({10, 20, -30, -1});
    At(25.0f);
    EXPECT_EQ(lod.GetCurrentLevel(), 0) << "a negative threshold at the highest index returns the model to level 0";
    host.switches.clear();
    At(25.0f);
    EXPECT_TRUE(host.switches.empty());
}

TEST_F(ModelLodTest, TheHighestIndexFollowsTheLevelsThatStillQualify) {
    lod.SetThresholds({10, 20, 30, -1});
    lod.UpdateFarthestLodLevel();
    EXPECT_EQ(lod.GetHighestIndex(), 2);
    host.present[2] = false;
    lod.UpdateFarthestLodLevel();
    EXPECT_EQ(lod.GetHighestIndex(), 1) << "recomputed, not only raised";
    // 5 is below the 10 before it, so the index stays at 0. Level 2 is still absent, so the 30
    // cannot raise it either.
    lod.SetThresholds({10, 5, 30, -1});
    lod.UpdateFarthestLodLevel();
    EXPECT_EQ(lod.GetHighestIndex(), 0) << "a smaller threshold does not raise the index";
}

TEST_F(ModelLodTest, FadingOutAndBackInByTheStep) {
    GetWorldSwitches().lodType = 0;
    host.present[1] = true;
    lod.SetThresholds({10, 20, -1, -1});
    lod.UpdateFarthestLodLevel();
    At(15.0f);
    ASSERT_EQ(lod.GetCurrentLevel(), 1);
    // Beyond the last threshold level 1 fades out by 24 (speed 2 times 12) each update.
    At(30.0f);
    EXPECT_EQ(lod.GetFadeStep(), -24);
    // The callback hears 2 when the fade starts; the list is still the same after the fade, so its
    // end brings no second call.
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(host.levels[1].shown) << "not switched while it fades";
    while (lod.GetFadeStep() != 0)
        At(30.0f, false);
    // The values run 255, 231, 207 and so on: 255 - 10 * 24 = 15 is the eleventh, and the next
    // would be -9, which ends the fade.
    EXPECT_EQ(host.levels[1].alphas.front(), 255);
    EXPECT_EQ(host.levels[1].alphas.size(), 11u);
    EXPECT_EQ(host.levels[1].alphas.back(), 15);
    EXPECT_FALSE(host.levels[1].shown) << "switched once the alpha went below 0";
    EXPECT_EQ(host.levels[1].resets, 1);
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2}));

    // Coming back within range, level 1 fades in from 0.
    At(15.0f);
    EXPECT_EQ(lod.GetFadeStep(), 24);
    EXPECT_TRUE(host.levels[1].shown);
    EXPECT_EQ(host.levels[1].alphas.at(11), 0);
    while (lod.GetFadeStep() != 0)
        At(15.0f, false);
    EXPECT_EQ(lod.GetFadeAlpha(), -1);
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2, 1}));
}

TEST_F(ModelLodTest, ALevelModelRemovedWhileItFadesEndsTheFadeFirst) {
    GetWorldSwitches().lodType = 0;
    lod.SetThresholds({10, 20, -1, -1});
    lod.UpdateFarthestLodLevel();
    At(15.0f);
    At(30.0f);
    ASSERT_NE(lod.GetFadeStep(), 0);
    lod.OnLevelRemoved(0);
    EXPECT_NE(lod.GetFadeStep(), 0) << "another level's removal leaves the fade";
    // The removal is announced while the level can still be reached, so its alpha can be reset;
    // only then does the level go.
    lod.OnLevelRemoved(1);
    EXPECT_EQ(lod.GetFadeStep(), 0);
    EXPECT_EQ(host.levels[1].resets, 1);
    host.present[1] = false;
    const size_t alphas = host.levels[1].alphas.size();
    At(30.0f, false);
    EXPECT_EQ(host.levels[1].alphas.size(), alphas) << "no fade step touches the released level";
}

TEST_F(ModelLodTest, DetailNodesHideWithoutTheWorldsSceneDetail) {
    lod.SetThresholds({10, 20, -1, -1});
    host.flag = ModelLod::kDetailNodeFlag;
    At(5.0f);
    // The levels start out shown and no switch was recorded, so Update hid them through Show.
    EXPECT_FALSE(host.levels[0].shown || host.levels[1].shown || host.levels[2].shown);
    EXPECT_TRUE(host.switches.empty());
    GetWorldSwitches().showSceneDetail = true;
    At(5.0f);
    EXPECT_EQ(host.switches, (std::vector<int32_t>{0}));
    host.flag = -1;
    // 25 would mean level 2; the list still holds just the earlier switch.
    At(25.0f);
    EXPECT_EQ(host.switches.size(), 1u) << "negative scene flags take no part";
}

}  // namespace
}  // namespace zubo::world
