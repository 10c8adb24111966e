/*
 * Checks the fog manager's schedule without drawing anything: which passes run, in what order,
 * from which textures and into which target. The passes handed to the manager are recorders that
 * turn each draw into a line of text and append it to one log shared by the fixture, so the order
 * across passes is kept. The tests set the manager's switches, call Update, compare the log and
 * ask which texture now counts as the fog.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/fog/fog_of_war_mgr.h"
#include "tests/support/null_texture.h"

namespace zubo::render {
namespace {

// The textures are told apart by their place in one array: "in", "t1", "t2", "fogA", "fogB".
struct Textures {
    std::array<testing::NullTexture, 5> all;
    // Compares addresses, so only a pointer into this array gets a name; null gives "none" and a
    // foreign pointer "?".
    std::string Name(const ITexture* texture) const {
        static const char* const kNames[] = {"in", "t1", "t2", "fogA", "fogB"};
        for (size_t i = 0; i < all.size(); ++i) {
            if (texture == &all[i]) {
                return kNames[i];
            }
        }
        return texture == nullptr ? "none" : "?";
    }
};

class RecordingPass final : public IFogOfWarPass {
public:
    RecordingPass(const char* name, const Textures& textures, std::vector<std::string>& log)
        : name(name), textures(textures), log(log) {}
    void SetTexture(uint32_t sampler, ITexture* texture) override { bound[sampler] = texture; }
    void SetBlendFactor(float factor) override { blend = factor; }
    void Draw(const FogOfWarTarget& target) override {
        // Sampling the texture drawn into has no defined result.
        EXPECT_NE(bound[0], target.texture) << name;
        EXPECT_NE(bound[1], target.texture) << name;
        std::string line = std::string(name) + " " + textures.Name(bound[0]);
        if (std::string(name) == "blend") {
            // The factor is cut to three characters, not rounded: 0.25 prints as "0.250000" and is
            // logged as "0.2", 0.75 as "0.7".
            line += "+" + textures.Name(bound[1]) + " @" + std::to_string(blend).substr(0, 3);
        }
        log.push_back(line + " -> " + std::to_string(target.id));
    }

private:
    const char* name;
    const Textures& textures;
    std::vector<std::string>& log;
    std::array<ITexture*, 2> bound{};
    // Stays negative until a factor is set, so a blend drawn without one would log "@-1." and fail
    // the comparison.
    float blend = -1.0f;
};

class FogOfWarMgrTest : public ::testing::Test {
protected:
    FogOfWarMgrTest() {
        for (size_t slot = 0; slot < FogOfWarMgr::kTargetCount; ++slot) {
            // Index 0 is the input, so slot n takes texture n + 1 and the same number as its id:
            // slot 2 is fogA, logged as "-> 3".
            manager.SetTarget(slot, {&textures.all[slot + 1], static_cast<uint8_t>(slot + 1), nullptr});
        }
        manager.SetInputTexture(&textures.all[0]);
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    Textures textures;
    std::vector<std::string> log;
    // The recorders keep references to textures and log, so those two must stay declared above
    // them.
    RecordingPass copy{"copy", textures, log};
    RecordingPass blur{"blur", textures, log};
    RecordingPass blend{"blend", textures, log};
    FogOfWarPasses passes{&copy, &blur, &blend};
    FogOfWarMgr manager;
};

TEST_F(FogOfWarMgrTest, DisabledDrawsNothingAndHasNoFog) {
    manager.Update(passes);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.GetFogTexture(), nullptr);
}

TEST_F(FogOfWarMgrTest, FirstUpdateFiltersAndBlendsTheNewFogWithItself) {
    manager.SetEnabled(true);
    manager.Update(passes);
    // There is no earlier fog to blend from, so t1, which holds the second blur's result, stands
    // in both samplers.
    const std::vector<std::string> expected = {"copy in -> 1", "blur t1 -> 2", "blur t2 -> 1", "blend t1+t1 @0.0 -> 3"};
    EXPECT_EQ(TakeLog(), expected);
    EXPECT_EQ(textures.Name(manager.GetFogTexture()), "fogA");
}

// Each blend reads the fog drawn last and draws into the other fog target.
TEST_F(FogOfWarMgrTest, BlendAlternatesBetweenTheTwoFogTargets) {
    manager.SetEnabled(true);
    manager.Update(passes);
    TakeLog();
    // With refresh left on, each update would filter again and put the factor back to 0; with it
    // off, an update logs the blend alone.
    manager.SetRefresh(false);
    const char* const expected[][2] = {
        {"blend fogA+t1 @0.2 -> 4", "fogB"}, {"blend fogB+t1 @0.5 -> 3", "fogA"}, {"blend fogA+t1 @0.7 -> 4", "fogB"}};
    const float factors[] = {0.25f, 0.5f, 0.75f};
    for (size_t i = 0; i < std::size(expected); ++i) {
        manager.SetBlendFactor(factors[i]);
        manager.Update(passes);
        EXPECT_EQ(TakeLog(), std::vector<std::string>{expected[i][0]});
        EXPECT_EQ(textures.Name(manager.GetFogTexture()), expected[i][1]);
    }
}

TEST_F(FogOfWarMgrTest, RefreshFiltersAgainAndRestartsTheBlend) {
    manager.SetEnabled(true);
    manager.Update(passes);
    manager.SetBlendFactor(0.5f);
    // Refresh is still on, so the 0.5 just set is dropped: the second blend is logged at 0.0.
    manager.Update(passes);
    const std::vector<std::string> expected = {"copy in -> 1",          "blur t1 -> 2",           "blur t2 -> 1",
                                               "blend t1+t1 @0.0 -> 3", "copy in -> 1",           "blur t1 -> 2",
                                               "blur t2 -> 1",          "blend fogA+t1 @0.0 -> 4"};
    EXPECT_EQ(TakeLog(), expected);
    EXPECT_EQ(manager.GetBlendFactor(), 0.0f);
    manager.SetEnabled(false);
    EXPECT_EQ(manager.GetFogTexture(), nullptr);
}

}  // namespace
}  // namespace zubo::render
