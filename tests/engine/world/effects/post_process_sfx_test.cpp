/*
 * Plays post-process effects built from short XML texts against a renderer that records what it is
 * asked. A test builds a stage, sets the group's time and updates one effect; the effect then
 * switches its post-process by name and writes its variables into the materials of that
 * post-process's commands. Effects that name the same post-process share a holder count kept per
 * name outside any one effect, so each test has to bring it back to zero. The recorded switches
 * show the order of requests, while the active list shows the resulting state.
 */
#include "engine/world/effects/post_process_sfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/null_renderer.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::SfxStage;

// The engine's renderer while it lives: post-processes by name with the materials of their commands (a
// null one is a command without a material), the active ones, and every switch asked for.
class PostProcessRenderer final : public zubo::testing::NullRenderer {
public:
    // The renderer registers itself for as long as it lives, and its destructor empties the slot
    // so that nothing later finds a dead object there.
    PostProcessRenderer() { SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this)); }
    ~PostProcessRenderer() override { SetEngineInterface(EngineInterface::kRenderer, nullptr); }

    // Every request is logged, even one that changes nothing, so a repeated switch shows up in
    // switches although active takes the name only once. Names without commands are accepted too.
    void SetPostProcessActive(const char* name, bool on) override {
        switches.push_back(std::string(on ? "on " : "off ") + name);
        if (on && std::find(active.begin(), active.end(), name) == active.end())
            active.emplace_back(name);
        else if (!on)
            active.erase(std::remove(active.begin(), active.end(), name), active.end());
    }
    void GetActivePostProcesses(std::vector<std::string>& names) override {
        // Adds to what the caller's list already holds instead of replacing it.
        names.insert(names.end(), active.begin(), active.end());
    }
    int32_t GetPostProcessCmdCount(const char* name) override {
        // find is used because operator[] would create an entry for an unknown name; such a name
        // has 0 commands.
        const auto found = commands.find(name);
        return found != commands.end() ? static_cast<int32_t>(found->second.size()) : 0;
    }
    render::IMaterial* GetPostProcessMaterial(const char* name, int32_t command) override {
        const auto found = commands.find(name);
        // The sign is checked before the cast to size_t. An unknown name or an index outside the
        // list gives null, the same answer as a command without a material.
        return found != commands.end() && command >= 0 && command < static_cast<int32_t>(found->second.size())
                   ? found->second[static_cast<size_t>(command)]
                   : nullptr;
    }

    std::map<std::string, std::vector<render::IMaterial*>> commands;
    std::vector<std::string> active;
    std::vector<std::string> switches;
};

// A post-process member of 4 s whose "Strength" runs from 0 to 1 over its life.
std::string Member(const std::string& name, const std::string& postProcess) {
    // Value names the sibling element that holds the keys. Key times are fractions of the life, so
    // 1 s of 4 gives 0.25 and 3 s gives 0.75.
    return "<PostProcess Name=\"" + name + "\" FxLifeSpan=\"4\" PostProcessName=\"" + postProcess +
           "\"><ShaderComponent><Uniforms><Variables><Var Type=\"FloatKeyFrame\" Name=\"Strength\" "
           "Value=\"Ramp\"/></Variables><Ramp><Key Time=\"0\" Value=\"0\"/><Key Time=\"1\" Value=\"1\"/></Ramp>"
           "</Uniforms></ShaderComponent></PostProcess>";
}

class PostProcessSfxTest : public ::testing::Test {
protected:
    PostProcessSfxTest() {
        // The null in the middle shows that a command without a material is passed over and does
        // not end the walk.
        renderer.commands["invert"] = {&first, nullptr, &second};
        renderer.commands["grade"] = {&first};
    }
    void Build(SfxStage& stage, const std::string& members) {
        // Without the creators the PostProcess element could not become an effect. This runs on
        // every Build, so registering has to tolerate repeats.
        RegisterSfxCreators();
        ASSERT_TRUE(stage.Build(("<Effect FxLifeSpan=\"4\">" + members + "</Effect>").c_str()));
    }
    static PostProcessSfx& Effect(SfxStage& stage, const char* name) {
        // The cast to a reference throws on a member of another kind, so a wrongly built effect
        // fails the test at once.
        return dynamic_cast<PostProcessSfx&>(*stage.group->FindSubFx(name));
    }
    // The effect takes its time from the group, so the group's clock is set first. Only the given
    // effect is updated, which lets a test step two effects of one stage one after the other.
    static void StepAt(SfxStage& stage, PostProcessSfx& effect, float time) {
        stage.group->SetCurTimeDirectly(time);
        effect.Update();
    }

    zubo::testing::EngineWideLog log;
    // Stages are local to the test bodies and die before the fixture's members, so an effect torn
    // down with its stage still finds the renderer and the materials.
    PostProcessRenderer renderer;
    render::stand_in::StandInMaterial first;
    render::stand_in::StandInMaterial second;
};

TEST_F(PostProcessSfxTest, ItSwitchesItsPostProcessWhileActiveAndDrivesTheCommandsMaterials) {
    SfxStage stage;
    Build(stage, Member("blur", "invert"));
    PostProcessSfx& effect = Effect(stage, "blur");
    EXPECT_EQ(effect.GetSfxType(), 20);
    StepAt(stage, effect, 1.0f);
    EXPECT_EQ(renderer.switches, (std::vector<std::string>{"on invert"}));
    EXPECT_FLOAT_EQ(first.floats["Strength"], 0.25f);
    EXPECT_FLOAT_EQ(second.floats["Strength"], 0.25f) << "every command with a material";
    StepAt(stage, effect, 3.0f);
    EXPECT_FLOAT_EQ(second.floats["Strength"], 0.75f);
    EXPECT_EQ(renderer.switches.size(), 1u) << "switched on once";

    // Off and on again with the activation.
    effect.SetActive(false);
    EXPECT_EQ(renderer.switches.back(), "off invert");
    effect.SetActive(true);
    StepAt(stage, effect, 3.5f);
    EXPECT_EQ(renderer.switches.back(), "on invert");
    // A shutdown while active also gives up the hold, so the count for the name returns to 0.
    effect.Shutdown(false);
    EXPECT_EQ(renderer.switches.back(), "off invert");
    EXPECT_EQ(effect.GetState(), ISfxBase::kShutdown);
    EXPECT_EQ(PostProcessSfx::GetHolderCount("invert"), 0);
}

TEST_F(PostProcessSfxTest, NamesThatSwitchNothing) {
    // One character more than the 63 that fit. The full name is given a material, so if it were
    // accepted both a switch and a value would show.
    const std::string tooLong(64, 'x');
    renderer.commands[tooLong] = {&first};
    struct Case {
        const char* name;
        std::string postProcess;
        std::vector<std::string> switches;
    };
    const Case cases[] = {
        {"an empty name", "", {}},
        {"a name longer than the field is refused, not cut", tooLong, {}},
        {"a name of no post-process has no commands", "nothing", {"on nothing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The renderer and the material outlive each case, so what the last case left behind is
        // cleared first.
        renderer.switches.clear();
        first.floats.clear();
        SfxStage stage;
        Build(stage, Member("fx", c.postProcess));
        PostProcessSfx& effect = Effect(stage, "fx");
        StepAt(stage, effect, 1.0f);
        EXPECT_EQ(renderer.switches, c.switches);
        EXPECT_TRUE(first.floats.empty()) << "no variables applied";
    }
    EXPECT_TRUE(log.Contains("is longer than 63 characters"));
}

TEST_F(PostProcessSfxTest, AnEffectNeverSeenWhileActiveNeverSwitches) {
    SfxStage stage;
    Build(stage, Member("blur", "invert"));
    PostProcessSfx& effect = Effect(stage, "blur");
    stage.group->SetVisible(false, true, false);
    effect.SetVisible(false, true, false);
    // All three times lie inside the 4 s life, so being hidden is the only thing that keeps the
    // switch from being made.
    for (float time : {0.5f, 1.0f, 2.0f})
        StepAt(stage, effect, time);
    EXPECT_TRUE(renderer.switches.empty());
    EXPECT_FALSE(effect.HasSwitchedOn());
}

// Two effects on one post-process: the last to stop switches it off; one that was on before stays on.
TEST_F(PostProcessSfxTest, EffectsSharingAPostProcessLeaveItToTheLastAndKeepWhatWasOn) {
    for (bool onBefore : {false, true}) {
        SCOPED_TRACE(onBefore ? "on before" : "off before");
        renderer.switches.clear();
        renderer.active.clear();
        // Put into the list directly, so that the later comparison of switches sees only what the
        // effects asked for.
        if (onBefore)
            renderer.active.emplace_back("grade");
        SfxStage stage;
        Build(stage, Member("a", "grade") + Member("b", "grade"));
        PostProcessSfx& a = Effect(stage, "a");
        PostProcessSfx& b = Effect(stage, "b");
        StepAt(stage, a, 1.0f);
        StepAt(stage, b, 1.0f);
        // Both effects count as holders even when the post-process was already on and neither had
        // to switch it.
        EXPECT_EQ(PostProcessSfx::GetHolderCount("grade"), 2);
        a.Shutdown(false);
        EXPECT_EQ(renderer.active, (std::vector<std::string>{"grade"})) << "b still holds it";
        // The second effect stops through ReleaseResources instead of Shutdown, so both ways of
        // stopping are shown to give up the hold.
        b.ReleaseResources();
        EXPECT_EQ(renderer.active.empty(), !onBefore);
        // Two effects make one pair of switches: the first to start turns it on and the last to
        // stop turns it off. If it was on before, neither asks for anything.
        const std::vector<std::string> switched =
            onBefore ? std::vector<std::string>{} : std::vector<std::string>{"on grade", "off grade"};
        EXPECT_EQ(renderer.switches, switched);
        EXPECT_EQ(PostProcessSfx::GetHolderCount("grade"), 0);
    }
}

}  // namespace
}  // namespace zubo::world
