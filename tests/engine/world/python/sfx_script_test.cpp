#include <Python.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/i_event_query.h"
#include "engine/world/python/py_sfx.h"
#include "engine/world/python/py_world.h"
#include "engine/world/python/sfx_end_event.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/leading_fx_base.h"
#include "engine/world/effects/mtl_ctrl_sfx.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/python/skinned_model_fixture.h"
#include "tests/support/temp_path.h"

#include "model_bone_expectations.inc"

namespace zubo::world {
namespace {

using python::testing::Eval;

// world.sfx over the effect suite's "fx/script.sfx" (the dummies "first" of 2.5 s, "tracked" on a line
// from (1, 2, 3), "scaled" at twice the size and the leading effect "lead") and the skinned fixtures, in
// one scratch resource folder that a test may change.
class SfxScriptTest : public testing::SkinnedModelFixture {
protected:
    void SetUp() override {
        SkinnedModelFixture::SetUp();
        SfxFactory::Instance().GetTimeControl().SetFixedFrameTime(100.0f);
        std::filesystem::copy(ZUBO_MODEL_FIXTURES, folder.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::copy(
            ZUBO_SFX_FILES, folder.Path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        own = std::make_unique<zubo::testing::ResFolderFiles>(folder.Path().c_str());
        ASSERT_TRUE(Run(kMatrixHelpers));
        ASSERT_TRUE(Run(kModelBoneExpectations));
        ASSERT_TRUE(
            Run("heard = []\n"
                "def hear(*args):\n"
                "    heard.append(args[1:])\n"
                "def other(*args):\n"
                "    heard.append(('other',) + args[1:])\n"));
    }
    void TearDown() override {
        SkinnedModelFixture::TearDown();
        SfxFactory::Instance().GetTimeControl().SetFixedFrameTime(0.0f);
        SfxFactory::Instance().DestroyAll();
        SfxDataMgr::Instance().DeleteAll();
        own.reset();
    }
    static SfxBase* EffectNamed(const char* global) { return SfxOfScript(PyDict_GetItemString(Globals(), global)); }
    static SfxBase* Member(const char* global, const char* name) {
        auto* group = dynamic_cast<FxGroup*>(EffectNamed(global));
        return group != nullptr ? group->FindSubFx(name) : nullptr;
    }
    // The game's end events of the effect.
    size_t QueuedFor(const void* effect) {
        struct Count final : game::IEventQuery {
            bool Visit(common::IEvent* event) override {
                found += dynamic_cast<SfxEndEvent*>(event) != nullptr ? 1 : 0;
                return true;
            }
            size_t found = 0;
        } count;
        game.queue.QueryEvents(effect, &count);
        return count.found;
    }
    bool Logged(const char* text) { return own->log.Contains(text); }

    zubo::testing::ScratchFolder folder{"sfx_script"};
    std::unique_ptr<zubo::testing::ResFolderFiles> own;
};

// The keywords' flags, the sources and their errors, the scene, the first visibility and the module's
// constants.
TEST_F(SfxScriptTest, CreationFollowsItsKeywordsAndRefusesWhatItCannotMake) {
    ASSERT_TRUE(
        Run("made = [world.sfx('fx/script.sfx', loop=i) for i in (0, 1, 2)]\n"
            "held = world.sfx('fx/script.sfx', loop=1, def_shutdown=True, scene=scene)\n"
            "kept = world.sfx('fx/script.sfx', shutdown_visible=True)\n"
            "placed = world.sfx('fx/script.sfx', scene=scene, init_visible=False)\n"));
    ExpectShown({
        // 2 plays as the description says: the file does not loop.
        {"[e.loop for e in made]", "[False, True, False]"},
        {"(held.get_state() == world.FX_STATE_SHUTDOWN, held.loop)", "(True, True)"},
        {"world.sfx(5)", "<error: exceptions.TypeError: a path or a shared_object is required!>"},
        {"world.sfx(None)", "<error: exceptions.TypeError: a path or a shared_object is required!>"},
        {"world.sfx('fx/none.sfx')", "<error: exceptions.RuntimeError: sfx create error!>"},
        {"world.sfx('fx/script.sfx', scene=5)", "<error: exceptions.TypeError: Invalid scene!>"},
        {"world.sfx()", "<error: exceptions.TypeError: Required argument 'source' (pos 1) not found>"},
        {"(type(made[0].get_res_object()).__name__, world.sfx(made[0].get_res_object()).get_subfx_count())",
         "('shared_object', 4)"},
        {"(placed.visible, made[0].visible, placed.script_created)", "(False, True, True)"},
        {"scene.get_sfx(str(placed)) is placed", "True"},
        {"scene.get_sfx(str(made[0]))", "None"},
        {"(held in world.get_all_sfx(), placed in world.get_all_sfx())", "(True, True)"},
        // The factory's live effects: the six made here and each one's own wrapper.
        {"all(e in world.get_sfx_set() for e in made + [held, kept, placed])", "True"},
        {"len(world.get_sfx_set())", "6"},
    });
    // Started shut down, it plays only once restarted.
    SfxBase* held = EffectNamed("held");
    ASSERT_NE(held, nullptr);
    held->Update();
    EXPECT_EQ(held->GetState(), ISfxBase::kShutdown);
    ASSERT_TRUE(Run("held.restart()\n"));
    held->Update();
    EXPECT_EQ(held->GetState(), ISfxBase::kActive);
    // Kept visible after it stopped: its members take the flag.
    EXPECT_TRUE(Member("kept", "first")->KeepsVisibleAfterShutdown());
    EXPECT_FALSE(Member("held", "first")->KeepsVisibleAfterShutdown());
    // The scene holds the handle of an effect it shows.
    ASSERT_TRUE(Run("r = weakref.ref(placed)\ndel placed\n"));
    EXPECT_EQ(Eval("r() is scene.get_sfx(str(r()))"), "True");
    ExpectShown({{"[(n, getattr(world, n)) for n in ('FX_STATE_INACTIVE', 'FX_STATE_ACTIVE', 'FX_STATE_SHUTTINGDOWN', "
                  "'FX_STATE_SHUTDOWN')]",
                  "[('FX_STATE_INACTIVE', 0), ('FX_STATE_ACTIVE', 1), ('FX_STATE_SHUTTINGDOWN', 2), "
                  "('FX_STATE_SHUTDOWN', 3)]"},
                 {"[getattr(world, 'FX_TYPE_' + n) for n in ('PARTICLEPOLY', 'PARTICLEMODEL', 'PARTILCERES', "
                  "'PARTILCEPOLYTUBE', 'MODEL', 'VEGCOLLISION', 'SPRITE', 'LEADING', 'LEADINGEX', 'LIGHT', "
                  "'SOUND_COMMON', 'SOUND_FMOD', 'POLYTUBE', 'POLYTUBEEX', 'DUMMY', 'GROUP', 'SPEEDRATE', 'MTLCTRL', "
                  "'SHADERCTRL', 'CAMERASHAKE', 'POSTPROCESS', 'GPUPARTILCE', 'PFORCE_MAGNET', 'PFORCE_VORTEX')] == "
                  "range(24)",
                  "True"},
                 {"len([n for n in dir(world) if n.startswith('FX_STATE_') or n.startswith('FX_TYPE_')])", "28"}});
}

// The members by index and name and their errors, the group-only description, states, the clock's
// refused writes, the removed method, sound masks, level and bias, and the members' track placement.
TEST_F(SfxScriptTest, RowsReachTheGroupAndItsMembers) {
    ASSERT_TRUE(Run("e = world.sfx('fx/script.sfx')\n"));
    ExpectShown({
        {"(e.get_type(), e.get_subfx_count(), [e.get_sub_type(i) for i in range(4)], e.get_sub_type('lead'))",
         "(15, 4, [14, 14, 14, 7], 7)"},
        {"(e.get_sub_state('first'), e.get_sub_state(0), e.get_sub_sfx('first') is e.get_sub_sfx(0))", "(0, 0, True)"},
        {"e.get_sub_state()", "<error: exceptions.TypeError: a child sfx index or name is needed!>"},
        {"e.get_sub_type(1.5)", "<error: exceptions.TypeError: an int or string is required!>"},
        {"e.get_sub_sfx('none')", "<error: exceptions.TypeError: cannot find the child sfx>"},
        {"e.get_sub_model(9)", "<error: exceptions.TypeError: cannot find the child sfx>"},
        {"e.get_sub_model('first')", "None"},
        {"e.get_sub_sfx(-1)", "<error: exceptions.TypeError: cannot find the child sfx>"},
        {"e.get_sub_sfx('first').get_sub_state(0)", "<error: exceptions.TypeError: cannot find the child sfx>"},
        {"(e.get_sub_life_span('first'), e.get_sub_life_span('none'), e.get_sub_life_span(7))", "(2.5, -1.0, -1.0)"},
        {"e.get_sub_life_span()", "<error: exceptions.TypeError: a child sfx index or name is needed!>"},
        {"e.set_sub_bias_offset('first')", "<error: exceptions.TypeError: a child sfx index or name is needed!>"},
        {"(e.set_sub_bias_offset('first', 0.5), e.set_sub_bias_offset('none', 0.5))", "(None, None)"},
        {"e.get_sub_sfx('first').get_res_object()",
         "<error: exceptions.TypeError: Only FxGroup objects support this method.>"},
        {"e.render()", "<error: exceptions.SystemError: method removed...>"},
        {"(e.get_particle_count(), e.get_particle_max(), e.is_facing_caster(), e.is_mode_2d)", "(0, 0, False, False)"},
        {"e.get_particle_res(0)", "<error: exceptions.TypeError: cannot find the res sfx>"},
        {"e.get_particle_res()", "<error: exceptions.TypeError: a res sfx index is needed!>"},
        {"e.emitter_speed",
         "<error: exceptions.AttributeError: attribute 'emitter_speed' of 'world.sfx' objects is "
         "not readable>"},
        {"setattr(e, 'emitter_speed', 1)", "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"setattr(e, 'end_pos', (1, 2, 3))", "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"setattr(e, 'frame_rate', 'fast')", "<error: exceptions.TypeError: a float is required>"},
        {"(e.clear_frame(), e.add_frame(1, 2))", "(None, None)"},
    });
    EXPECT_EQ(Member("e", "first")->GetWorldBias(), 0.5f);
    EXPECT_TRUE(Logged("sfx clear_frame is invalid"));
    EXPECT_TRUE(Logged("sfx add_frame is invalid"));

    // The life span is kept; the clock is set all the same, with its warning.
    ASSERT_TRUE(
        Run("e.life_span = 9.0\ne.cur_time = 0.75\ne.frame_rate = 2.0\ne.alpha_percent = 0.5\n"
            "e.render_level = 2\ne.render_bias = -3\ne.loop = 1\n"));
    ExpectShown({{"(e.life_span, e.cur_time, e.frame_rate, e.alpha_percent)", "(2.5, 0.75, 2.0, 0.5)"},
                 {"(e.render_level, e.render_bias, e.loop)", "(2, -3, False)"}});
    EXPECT_TRUE(Logged("sfx set life_span is invalid"));
    EXPECT_TRUE(Logged("sfx set cur_time is invalid"));
    ASSERT_TRUE(Run("e.loop = True\ne.set_curtime_directly(1.25)\n"));
    ExpectShown({{"(e.loop, e.cur_time)", "(True, 1.25)"}});

    // One mask of three switches.
    struct MaskCase {
        const char* call;
        uint16_t mask;
    };
    const MaskCase masks[] = {
        {"(False, False)", 0}, {"(True, False)", 2},      {"(False, True)", 1},
        {"(True, True)", 3},   {"(True, True, True)", 7}, {"(False, False, True)", 4},
    };
    for (const MaskCase& item : masks) {
        EXPECT_EQ(Eval((std::string("e.set_diff_audio_tag") + item.call).c_str()), "True");
        EXPECT_EQ(EffectNamed("e")->GetDiffAudioTag(), item.mask) << item.call;
    }

    // The members' tracks after a step: on the line from (1, 2, 3) to (4, 6, 3), the scale copied to y and z.
    EffectNamed("e")->Update();
    ASSERT_TRUE(Run("p = vec(e.get_sub_sfx('tracked').track_pos)\n"));
    ExpectShown({{"(abs((p[0] - 1) / 3 - (p[1] - 2) / 4) < 1e-5, p[2], 1 < p[0] < 4)", "(True, 3.0, True)"},
                 {"vec(e.get_sub_sfx('scaled').track_scale)", "[2.0, 2.0, 2.0]"},
                 {"(vec(e.track_pos), vec(e.track_scale))", "([0.0, 0.0, 0.0], [1.0, 1.0, 1.0])"}});

    // States: shutting down is honoured; a shut-down group ends its members.
    ASSERT_TRUE(Run("e.set_state(world.FX_STATE_SHUTTINGDOWN)\n"));
    EXPECT_EQ(Eval("e.get_state()"), "2");
    ASSERT_TRUE(Run("e.set_state(world.FX_STATE_SHUTDOWN)\n"));
    ExpectShown({{"(e.get_state(), e.get_sub_state('first'))", "(3, 3)"}});

    // A member's handle outlives its group only as a dead handle.
    ASSERT_TRUE(Run("m = e.get_sub_sfx('lead')\ndel e\n"));
    ExpectShown(
        {{"m.get_state()", "<error: exceptions.RuntimeError: Invalid sfx which has been destroyed!>"},
         {"str(m)", "<error: exceptions.RuntimeError: Invalid sfx which has been destroyed!>"},
         {"m.cur_time", "<error: exceptions.RuntimeError: Invalid sfx which has been destroyed!>"},
         {"m.register_event(hear)", "<error: exceptions.RuntimeError: Invalid sfx which has been destroyed!>"},
         {"m.unregister_event(hear)", "<error: exceptions.RuntimeError: Invalid sfx which has been destroyed!>"}});
}

// enable_glow reaches the material control members: only True turns their glow on.
TEST_F(SfxScriptTest, EnableGlowSwitchesTheMaterialControlsGlow) {
    std::ofstream(folder.Path() / "fx" / "glow.sfx")
        << "<Effect FxLifeSpan=\"2\"><MtlCtrl Name=\"tint\" FxLifeSpan=\"2\" EnableGlowCtrl=\"true\"/></Effect>";
    ASSERT_TRUE(Run("g = world.sfx('fx/glow.sfx')\n"));
    ASSERT_EQ(Eval("g.get_sub_type('tint')"), "17");
    auto* tint = dynamic_cast<MtlCtrlSfx*>(Member("g", "tint"));
    ASSERT_NE(tint, nullptr);
    EXPECT_TRUE(tint->IsGlowOn());
    for (const auto& [value, on] : {std::pair{"False", false}, std::pair{"True", true}, std::pair{"1", false}}) {
        ASSERT_TRUE(Run((std::string("g.enable_glow = ") + value + "\n").c_str()));
        EXPECT_EQ(tint->IsGlowOn(), on) << value;
    }
}

// An effect is allowed while its display priority is at most the threshold the world script module reports.
TEST_F(SfxScriptTest, TheDisplayPriorityIsAllowedUpToTheScriptModulesThreshold) {
    ASSERT_TRUE(Run("p = world.sfx('fx/script.sfx')\n"));
    SfxBase* effect = EffectNamed("p");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetDisplayPriority(), 0);
    EXPECT_TRUE(effect->IsDisplayPriorityAllowed()) << "without the module every effect is allowed";
    IPyWorld* before = GetWorldServices().pyWorld;
    GetWorldServices().pyWorld = &PyWorld::Instance();
    EXPECT_EQ(PyWorld::Instance().GetSfxPriorityThreshold(), 255);
    for (uint8_t threshold : {0, 3, 255}) {
        PyWorld::Instance().SetSfxPriorityThreshold(threshold);
        for (uint8_t priority : {0, 3, 4}) {
            effect->SetDisplayPriority(priority);
            EXPECT_EQ(effect->IsDisplayPriorityAllowed(), priority <= threshold)
                << int{threshold} << " " << int{priority};
        }
    }
    PyWorld::Instance().SetSfxPriorityThreshold(255);
    GetWorldServices().pyWorld = before;
}

// A run-once callback runs on the first pass after the shutdown; a multiple one on every pass while the
// effect stays shut down, and again after a later shutdown.
TEST_F(SfxScriptTest, EndCallbacksRunOnThePassesAfterTheShutdown) {
    ASSERT_TRUE(
        Run("e = world.sfx('fx/script.sfx', scene=scene)\nf = world.sfx('fx/script.sfx', scene=scene)\n"
            "e.register_event(hear, 'once', multiple=False)\n"
            "e.register_event(other, 'again')\n"
            "f.register_event(hear)\n"));
    ExpectShown(
        {{"e.register_event(hear)", "<error: exceptions.TypeError: do not register same callback for the sfx twice!>"},
         {"e.register_event(other, multiple=False)",
          "<error: exceptions.TypeError: do not register same callback for the sfx twice!>"},
         {"e.register_event(5)", "<error: exceptions.TypeError: Invalid callback>"},
         {"e.register_event()", "<error: exceptions.TypeError: Invalid callback>"}});
    game.queue.ProcessEvents();
    EXPECT_EQ(Eval("heard"), "[]") << "nothing has ended";
    ASSERT_TRUE(Run("e.shutdown(True)\n"));
    game.queue.ProcessEvents();
    game.queue.ProcessEvents();
    EXPECT_EQ(Eval("sorted(heard)"), "[('once',), ('other', 'again'), ('other', 'again')]");
    ASSERT_TRUE(Run("del heard[:]\ne.restart()\n"));
    game.queue.ProcessEvents();
    EXPECT_EQ(Eval("heard"), "[]");
    ASSERT_TRUE(Run("e.shutdown(True)\nf.shutdown(True)\n"));
    game.queue.ProcessEvents();
    EXPECT_EQ(Eval("sorted(heard)"), "[(), ('other', 'again')]");
    EXPECT_EQ(QueuedFor(EffectNamed("e")), 1u);
    EXPECT_EQ(QueuedFor(EffectNamed("f")), 1u) << "f's callback is multiple by default";

    // Unregistering answers False whether or not it took a callback away.
    ExpectShown({{"(e.unregister_event(other), e.unregister_event(other), e.unregister_event(hear))",
                  "(False, False, False)"}});
    EXPECT_EQ(QueuedFor(EffectNamed("e")), 0u);
    EXPECT_TRUE(Logged("callback is not registered to this sfx :fx\\script.sfx"));
}

// An effect's release takes its end events with it: the scene's destruction and a reload release effects
// whose callbacks are still queued (AddressSanitizer sees a queued event reading one).
TEST_F(SfxScriptTest, AReleasedEffectLeavesNoEndEventBehind) {
    ASSERT_TRUE(
        Run("s = world.scene()\ne = world.sfx('fx/script.sfx', scene=s)\ne.register_event(hear)\n"
            "r = world.sfx('fx/script.sfx')\nr.register_event(hear, 'r')\n"));
    SfxBase* before = EffectNamed("r");
    EXPECT_EQ(QueuedFor(before), 1u);
    ASSERT_TRUE(Run("r.reload(False)\ns.destroy()\n"));
    EXPECT_EQ(QueuedFor(before), 0u);
    EXPECT_EQ(Eval("e.get_state()"), "<error: exceptions.RuntimeError: Invalid sfx which has been destroyed!>");
    ASSERT_TRUE(Run("r.shutdown(True)\n"));
    game.queue.ProcessEvents();
    EXPECT_EQ(Eval("heard"), "[]");
    EXPECT_EQ(game.queue.GetEventCount(), 0u);
}

// The handle plays the file's new effect on the old one's socket, at its place, rate, alpha and
// visibility; a file that went leaves the old effect bound and playing.
TEST_F(SfxScriptTest, ReloadKeepsTheHandleItsPlaceAndItsSettings) {
    ASSERT_TRUE(
        Run("skin = world.model('skin_body.gim', scene)\ne = world.sfx('fx/script.sfx')\n"
            "skin.bind('toe', e)\ne.position = math3d.vector(0.5, 1.0, -2.0)\n"
            "e.frame_rate = 3.0\ne.alpha_percent = 0.25\ne.visible = False\nname = str(e)\n"
            "r = weakref.ref(e)\n"));
    SfxBase* old = EffectNamed("e");
    const int32_t references = static_cast<int32_t>(Py_REFCNT(PyDict_GetItemString(Globals(), "e")));
    ASSERT_TRUE(Run("e.reload(False)\n"));
    SfxBase* made = EffectNamed("e");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old);
    EXPECT_EQ(static_cast<int32_t>(Py_REFCNT(PyDict_GetItemString(Globals(), "e"))), references)
        << "the engine holds the handle once, for its new placement";
    ExpectShown({
        {"r() is e and str(e) != name", "True"},
        {"skin.get_socket_objects('toe') == [e]", "True"},
        {"vec(e.position)", "[0.5, 1.0, -2.0]"},
        {"(e.frame_rate, e.alpha_percent, e.visible, e.get_subfx_count())", "(3.0, 0.25, False, 4)"},
    });
    // The file is gone: the old effect stays bound where it was.
    std::filesystem::remove(folder.Path() / "fx" / "script.sfx");
    made = EffectNamed("e");
    ExpectShown(
        {{"e.reload()", "<error: exceptions.RuntimeError: sfx create error!>"},
         {"(skin.get_socket_objects('toe') == [e], vec(e.position), e.frame_rate)", "(True, [0.5, 1.0, -2.0], 3.0)"}});
    EXPECT_EQ(EffectNamed("e"), made);
    ASSERT_TRUE(Run("e.visible = True\n"));
    made->Update();
    EXPECT_EQ(made->GetState(), ISfxBase::kActive);
    // Out of the model, the effect is the handle's own again.
    ASSERT_TRUE(Run("skin.unbind(e)\n"));
    EXPECT_EQ(static_cast<int32_t>(Py_REFCNT(PyDict_GetItemString(Globals(), "e"))), references - 1);
}

// The leading member's end point follows the socket and the bone as numpy's matrices of the skinned
// fixtures place them, frame after frame as the model moves.
TEST_F(SfxScriptTest, TheLeadingEndFollowsASocketAndABone) {
    ASSERT_TRUE(
        Run("skin = world.model('skin_body.gim', scene)\nskin.position = math3d.vector(*NODE)\nskin.update()\n"
            "e = world.sfx('fx/script.sfx', scene=scene)\n"
            "e.end_pos = math3d.vector(0.0, 0.5, 0.0)\n"));
    ExpectShown({{"vec(e.end_pos)", "[0.0, 0.5, 0.0]"},
                 {"e.endpos_attach(5, 'toe')", "<error: exceptions.TypeError: not a model object!>"},
                 {"e.endpos_attach(skin, 'wing')", "None"},
                 {"e.endposbone_attach(skin, 99)", "None"}});
    EXPECT_TRUE(Logged("doesn't have socket[wing]!"));
    auto* lead = dynamic_cast<LeadingFxBase*>(Member("e", "lead"));
    ASSERT_NE(lead, nullptr);
    // Kept offset: the socket's world translation plus the offset.
    ASSERT_TRUE(Run("e.endpos_attach(skin, 'toe', False)\n"));
    const struct Step {
        const char* move;
        const char* expected;
    } steps[] = {
        {"", "[TOE_WORLD[12], TOE_WORLD[13] + 0.5, TOE_WORLD[14]]"},
        {"skin.position = math3d.vector(NODE[0] + 1.0, NODE[1], NODE[2] - 2.0)\nskin.update()\n",
         "[TOE_MODEL[12] + NODE[0] + 1.0, TOE_MODEL[13] + NODE[1] + 0.5, TOE_MODEL[14] + NODE[2] - 2.0]"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(Run(step.move));
        SceneNamed("scene")->Update();
        const Vector3 end = lead->GetWorldEndPos();
        EXPECT_EQ(Eval((std::string("close([") + std::to_string(end.x) + ", " + std::to_string(end.y) + ", " +
                        std::to_string(end.z) + "], " + step.expected + ")")
                           .c_str()),
                  "True")
            << step.expected << " " << end.x << " " << end.y << " " << end.z;
    }
    // The bent fixture's foot, the offset reset.
    ASSERT_TRUE(
        Run("bent = world.model('skin_bend.gim', scene)\nbent.position = math3d.vector(*NODE)\n"
            "bent.get_anim_ctrl(1).play_animation('Bend', 0.0, world.TRANSIT_TYPE_NONE)\n"
            "for i in range(3):\n    bent.update()\n"
            "e.endposbone_attach(bent, 'foot')\n"));
    SceneNamed("scene")->Update();
    const Vector3 foot = lead->GetWorldEndPos();
    EXPECT_EQ(Eval((std::string("close([") + std::to_string(foot.x) + ", " + std::to_string(foot.y) + ", " +
                    std::to_string(foot.z) + "], BEND_WORLD[3][12:15])")
                       .c_str()),
              "True")
        << foot.x << " " << foot.y << " " << foot.z;
    ASSERT_TRUE(Run("e.endpos_detach()\n"));
    SceneNamed("scene")->Update();
    EXPECT_EQ(Eval("vec(e.end_pos)"), "[0.0, 0.0, 0.0]") << "the bone attach reset the offset";
}

}  // namespace
}  // namespace zubo::world
