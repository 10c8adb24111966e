/*
 * Checks the controller that owns a material's texture transform stages, from switching it on to
 * per-stage settings, updating, reading from a document and copying. Enabling creates the stages,
 * setters mark the controller changed, and Update rebuilds the list of active stages and advances
 * their clocks by the frame time of the shared test world. A hook hears when the controller is
 * switched on or off, so that an outer list of animated materials can be refreshed. Clock values
 * in the tests follow from ten units per update at a speed of 1.
 */
#include "engine/material/material_tex_trans_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/material/tex_trans_test_support.h"

namespace zubo::render {
namespace {

using material_test::OpenMaterial;
using material_test::TexTransWorld;

// Counts the notices instead of acting on them, so a test can tell one notice from two or none.
class RecordingHook final : public IAnimatedListHook {
public:
    void MarkAnimatedListStale() override { ++calls; }
    int calls = 0;
};

// Stages are created on demand, so an empty slot answers null; counting the others shows how many
// a switch, a read or a copy has made.
uint32_t StageCount(MaterialTexTransController& controller) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < MaterialTexTransController::kStageCount; ++i) {
        count += controller.GetStage(i) != nullptr ? 1 : 0;
    }
    return count;
}

TEST(MaterialTexTransControllerTest, SwitchingTellsTheHookAndEnablingMakesSixteenStages) {
    TexTransWorld world;
    RecordingHook hook;
    MaterialTexTransController controller(&hook, &world.frameTime);
    EXPECT_EQ(StageCount(controller), 0u);
    // Before the first enabling there are no stages, so setters and getters report failure rather
    // than creating one.
    EXPECT_FALSE(controller.SetOffset(0, 1.0f, 1.0f));
    float u = 0, v = 0;
    EXPECT_FALSE(controller.GetOffset(0, u, v));
    // The hook hears about changes of state: disabling a controller that is already off must not
    // count as one, and neither must enabling it twice further down.
    controller.SetEnabled(false);
    EXPECT_EQ(hook.calls, 0);
    controller.SetEnabled(true);
    EXPECT_EQ(hook.calls, 1);
    EXPECT_EQ(StageCount(controller), 16u);
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(controller.GetStage(i)->GetStageIndex(), i);
    }
    // Sixteen stages have the indices 0 to 15, so 16 is the first index out of range and must be
    // refused by getter and setter alike.
    EXPECT_EQ(controller.GetStage(16), nullptr);
    EXPECT_FALSE(controller.SetScale(16, 2.0f, 2.0f));
    controller.SetEnabled(true);
    EXPECT_EQ(hook.calls, 1);
    controller.SetEnabled(false);
    EXPECT_EQ(hook.calls, 2);
    // Disabling keeps the stages, so their settings can survive until the controller is enabled
    // again.
    EXPECT_EQ(StageCount(controller), 16u);
}

TEST(MaterialTexTransControllerTest, PerStageSettersAndGetters) {
    TexTransWorld world;
    // A null hook is allowed; enabling then simply has no one to tell.
    MaterialTexTransController controller(nullptr, &world.frameTime);
    controller.SetEnabled(true);
    const float center[2] = {0.25f, 0.5f};
    EXPECT_TRUE(controller.SetUSpeed(3, 1.0f));
    EXPECT_TRUE(controller.SetVSpeed(3, -2.0f));
    EXPECT_TRUE(controller.SetRotateSpeed(3, 0.5f));
    EXPECT_TRUE(controller.SetRotation(3, 1.0f, center));
    EXPECT_TRUE(controller.SetOffset(3, 0.1f, 0.2f));
    EXPECT_TRUE(controller.SetMirrorRepeat(3, 1));
    EXPECT_TRUE(controller.SetScale(3, 2.0f, 3.0f));
    // The same variables take several results in turn, so each check has to follow its getter
    // directly. The values differ from call to call, which would expose a getter that leaves its
    // output untouched.
    float a = 0, b = 0, c[2] = {};
    uint8_t bits = 0;
    EXPECT_TRUE(controller.GetUSpeed(3, a));
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(controller.GetVSpeed(3, a));
    EXPECT_EQ(a, -2.0f);
    EXPECT_TRUE(controller.GetRotateSpeed(3, a));
    EXPECT_EQ(a, 0.5f);
    EXPECT_TRUE(controller.GetRotation(3, a, c));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c[1], 0.5f);
    EXPECT_TRUE(controller.GetOffset(3, a, b));
    EXPECT_EQ(b, 0.2f);
    EXPECT_TRUE(controller.GetMirrorRepeat(3, bits));
    EXPECT_EQ(bits, 1);
    EXPECT_TRUE(controller.GetScale(3, a, b));
    EXPECT_EQ(b, 3.0f);
    EXPECT_FALSE(controller.GetScale(20, a, b));
}

TEST(MaterialTexTransControllerTest, UpdateRebuildsTheActiveListAndAdvancesOnlyClocksWithASpeed) {
    TexTransWorld world;
    MaterialTexTransController controller(nullptr, &world.frameTime);
    controller.SetEnabled(true);
    // Stage 5 is set up before stage 2, yet the first rebuild lists stage 2 first: a fresh list
    // follows the stage index, not the order of the calls.
    controller.SetScale(5, 2.0f, 1.0f);
    controller.SetUSpeed(2, 1.0f);
    controller.GetStage(2)->PlayUFromStart();
    controller.GetStage(2)->PlayVFromStart();
    controller.GetStage(5)->PlayUFromStart();
    // The setters raise the changed mark, and Update clears it once the list is rebuilt.
    EXPECT_TRUE(controller.IsChanged());
    controller.Update();
    EXPECT_FALSE(controller.IsChanged());
    ASSERT_EQ(controller.GetActiveStages().size(), 2u);
    EXPECT_EQ(controller.GetActiveStages()[0], controller.GetStage(2));
    EXPECT_EQ(controller.GetActiveStages()[1], controller.GetStage(5));
    // U of stage 2 has a speed; its V and stage 5's U play without one and stand still.
    EXPECT_EQ(controller.GetStage(2)->GetUClock(), 10.0);
    EXPECT_EQ(controller.GetStage(2)->GetVClock(), 0.0);
    EXPECT_EQ(controller.GetStage(5)->GetUClock(), 0.0);
    controller.Update();
    EXPECT_EQ(controller.GetStage(2)->GetUClock(), 20.0);

    // A stage that stops transforming leaves; a new one joins at the end.
    controller.SetScale(5, 1.0f, 1.0f);
    controller.SetOffset(0, 0.5f, 0.0f);
    controller.Update();
    ASSERT_EQ(controller.GetActiveStages().size(), 2u);
    EXPECT_EQ(controller.GetActiveStages()[0], controller.GetStage(2));
    EXPECT_EQ(controller.GetActiveStages()[1], controller.GetStage(0));
    // A change through the stage itself reaches the list too.
    controller.GetStage(0)->SetOffset(0.0f, 0.0f);
    controller.Update();
    EXPECT_EQ(controller.GetActiveStages().size(), 1u);

    // Disabled, nothing moves.
    controller.SetEnabled(false);
    controller.Update();
    // The clock stood at 20 and two more enabled updates took it to 40. The update after disabling
    // adds nothing, so it is still 40 and not 50.
    EXPECT_EQ(controller.GetStage(2)->GetUClock(), 40.0);
}

TEST(MaterialTexTransControllerTest, RestartRestartsTheActiveStages) {
    TexTransWorld world;
    MaterialTexTransController controller(nullptr, &world.frameTime);
    controller.SetEnabled(true);
    // A speed alone is enough to make a stage active; no scale or offset is set here, and the
    // clock still reaches 20 after two updates.
    controller.SetUSpeed(4, 1.0f);
    controller.GetStage(4)->PlayUFromStart();
    controller.Update();
    controller.Update();
    ASSERT_EQ(controller.GetStage(4)->GetUClock(), 20.0);
    controller.Restart();
    EXPECT_EQ(controller.GetStage(4)->GetUClock(), 0.0);
    EXPECT_TRUE(controller.GetStage(4)->IsUPlaying());
    // V was never started by hand. It plays now because Restart starts both directions by their
    // autoplay setting, which is on by default.
    EXPECT_TRUE(controller.GetStage(4)->IsVPlaying());
}

TEST(MaterialTexTransControllerTest, DocumentsGiveOneOrEightStages) {
    TexTransWorld world;
    struct Case {
        std::string element;
        bool enabled;
        uint32_t stages;
    };
    // TextureTransSlots='True' asks for a single stage, while another value or no attribute gives
    // eight, so '16' does not mean sixteen. Without TextureTrans the controller stays off and
    // makes no stage.
    const Case cases[] = {
        {"", false, 0},
        {"<TextureStageState/>", false, 0},
        {"<TextureStageState TextureTrans='True' TextureTransSlots='True'/>", true, 1},
        {"<TextureStageState TextureTrans='True' TextureTransSlots='16'/>", true, 8},
        {"<TextureStageState TextureTrans='True'/>", true, 8},
    };
    // Hook and controller are new for each case, because stages are kept once made and would
    // otherwise spoil the next count.
    for (const Case& c : cases) {
        RecordingHook hook;
        MaterialTexTransController controller(&hook, &world.frameTime);
        auto serializer = OpenMaterial("<Material>" + c.element + "</Material>");
        ASSERT_NE(serializer, nullptr);
        controller.Read(*serializer);
        EXPECT_EQ(controller.IsEnabled(), c.enabled) << c.element;
        EXPECT_EQ(StageCount(controller), c.stages) << c.element;
        // The material reader tells the manager, not the controller.
        EXPECT_EQ(hook.calls, 0);
    }
}

TEST(MaterialTexTransControllerTest, DocumentStagesReadTheirChildrenAndTakeTheirIndices) {
    TexTransWorld world;
    MaterialTexTransController controller(nullptr, &world.frameTime);
    controller.SetEnabled(true);
    // Gives stage 1 a transform beforehand, so that the check after reading proves a reset and not
    // merely an untouched default.
    controller.SetOffset(1, 0.5f, 0.5f);
    auto serializer = OpenMaterial(
        "<Material><TextureStageState TextureTrans='True'>"
        "<Stage0 TextureTrans='True' UScale='2' VScale='1'/>"
        "<Stage2 TextureTrans='True' UScale='1' VScale='1' UOffset='0.25' TextureAnim='True' VSpeed='1' VTime='400'/>"
        "</TextureStageState></Material>");
    ASSERT_NE(serializer, nullptr);
    // Stage 2 spells out both scales as 1 because an absent scale reads as 0. Its VTime keeps
    // VSpeed at 1, so one update moves the V clock by 10.
    controller.Read(*serializer);
    EXPECT_TRUE(controller.GetStage(0)->HasTransform());
    // Stage 1 has no child: reset to its defaults.
    EXPECT_FALSE(controller.GetStage(1)->HasTransform());
    EXPECT_TRUE(controller.GetStage(2)->IsAnimated());
    EXPECT_EQ(controller.GetStage(2)->GetVTime(), 400.0f);
    EXPECT_EQ(controller.GetStage(2)->GetStageIndex(), 2u);
    controller.Update();
    ASSERT_EQ(controller.GetActiveStages().size(), 2u);
    EXPECT_EQ(controller.GetStage(2)->GetVClock(), 10.0);
}

TEST(MaterialTexTransControllerTest, CopiesTakeEveryStageAndResetTheOnesTheSourceLacks) {
    TexTransWorld world;
    MaterialTexTransController source(nullptr, &world.frameTime);
    // The source gets one stage only, so the copy below has fifteen stages with no counterpart.
    auto serializer = OpenMaterial(
        "<Material><TextureStageState TextureTrans='True' TextureTransSlots='True'>"
        "<Stage0 TextureTrans='True' UScale='1' VScale='1' TextureAnim='True' UVOffsetCurvePath='anim/uv.xml' "
        "USpeed='1' UTime='4000' UAutoPlay='True' VAutoPlay='False'/>"
        "</TextureStageState></Material>");
    ASSERT_NE(serializer, nullptr);
    source.Read(*serializer);
    source.Update();
    source.Update();
    ASSERT_EQ(source.GetStage(0)->GetUClock(), 20.0);

    RecordingHook hook;
    MaterialTexTransController copy(&hook, &world.frameTime);
    copy.SetEnabled(true);
    // Stage 5 exists in the copy but not in the source; this scale has to be gone after copying,
    // with the stage itself and its index kept.
    copy.SetScale(5, 3.0f, 3.0f);
    copy.CopyFrom(source);
    // The single notice comes from SetEnabled. Copying from an enabled source does not change the
    // state, so it adds none.
    EXPECT_EQ(hook.calls, 1);
    EXPECT_TRUE(copy.IsEnabled());
    EXPECT_TRUE(copy.IsChanged());
    EXPECT_EQ(StageCount(copy), 16u);
    // The curve is shared: both stages point to the same object instead of loading it twice.
    EXPECT_EQ(copy.GetStage(0)->GetUVOffsetCurve(), source.GetStage(0)->GetUVOffsetCurve());
    EXPECT_NE(copy.GetStage(0)->GetUVOffsetCurve(), nullptr);
    // The U clock comes along at 20 because U has a speed, so the copy goes on from where the
    // source stands. V stays stopped, as its autoplay is off.
    EXPECT_EQ(copy.GetStage(0)->GetUClock(), 20.0);
    EXPECT_TRUE(copy.GetStage(0)->IsUPlaying());
    EXPECT_FALSE(copy.GetStage(0)->IsVPlaying());
    EXPECT_FALSE(copy.GetStage(5)->HasTransform());
    EXPECT_EQ(copy.GetStage(5)->GetStageIndex(), 5u);
    copy.Update();
    // Only stage 0 still transforms; stage 5 was reset and must not enter the rebuilt list.
    EXPECT_EQ(copy.GetActiveStages().size(), 1u);

    MaterialTexTransController disabled(nullptr, &world.frameTime);
    // Copying from a controller that was never enabled must not create stages. The temporary
    // source lives until the end of this statement, which is long enough for the copy.
    disabled.CopyFrom(MaterialTexTransController(nullptr, &world.frameTime));
    EXPECT_FALSE(disabled.IsEnabled());
    EXPECT_EQ(StageCount(disabled), 0u);
}

}  // namespace
}  // namespace zubo::render
