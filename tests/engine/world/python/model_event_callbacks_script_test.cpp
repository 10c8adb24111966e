#include <Python.h>
#include <gtest/gtest.h>
#include <murmurhash.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/game/i_event_query.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/python/model_events.h"
#include "engine/world/python/py_model.h"
#include "tests/engine/world/python/skinned_model_fixture.h"

namespace zubo::world {
namespace {

// Animation event callbacks on skin_events.gim at 10 ms a frame: Walk (600 ms, looping) carries "kick"
// at 150 ms and "step" (group "feet") at 300 ms and passes its transit time at 450 ms; Stand (400 ms)
// carries "step" at 300 ms; Jump (300 ms, not looping) carries "land" (group "feet") at 150 ms; the
// sequence "Hop" plays Jump.
class ModelEventCallbacksScriptTest : public testing::SkinnedModelFixture {
protected:
    void SetUp() override {
        SkinnedModelFixture::SetUp();
        ASSERT_TRUE(
            Run("skin = world.model('skin_events.gim', scene)\nplain = world.model('head.gim', scene)\n"
                "heard = []\n"
                "def hear(*args):\n"
                "    heard.append((frame[0],) + tuple(a if type(a) is not world.model else 'skin' for a in args))\n"
                "def other(*args):\n"
                "    heard.append(('other',) + args[1:])\n"
                "frame = [0]\n"));
        skin = SkinnedNamed("skin");
        ASSERT_NE(skin, nullptr);
    }
    // Frames of the game: the model's update, then the queue's events; the script's frame counts them.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(Run("frame[0] += 1\n"));
            ++game.frames;
            skin->Update();
            game.queue.ProcessEvents();
        }
    }
    // The model's queued script events.
    std::vector<ModelEvent*> Queued() {
        struct Collect final : game::IEventQuery {
            bool Visit(common::IEvent* event) override {
                if (auto* own = dynamic_cast<ModelEvent*>(event))
                    found.push_back(own);
                return true;
            }
            std::vector<ModelEvent*> found;
        } collect;
        game.queue.QueryEvents(static_cast<Model*>(skin), &collect);
        return collect.found;
    }

    ModelSkeletal* skin = nullptr;
};

// A clip starts at its first frame's update and moves 10 ms each update after: a key at t ms fires on the
// frame t / 10 + 1 after the play. Keys of any animation for action keys (the clip's name as item 1), of one animation
// for animation keys; a grouped registration matches the group and hands over the fired event's own name.
TEST_F(ModelEventCallbacksScriptTest, KeysFireOnTheFramesTheirTimesGive) {
    ASSERT_TRUE(
        Run("skin.register_action_key_event('step', hear)\n"
            "skin.register_action_key_event('feet', hear, 'data', 1)\n"
            "skin.register_anim_key_event('Walk', 'kick', hear, user_data=7)\n"
            "skin.get_anim_ctrl(1).play_animation('Walk', 0.0, world.TRANSIT_TYPE_NONE)\n"));
    Frames(31);
    ExpectShown({{"heard",
                  "[(16, 'skin', 'Walk', 'kick', 7), (31, 'skin', 'Walk', 'step'), "
                  "(31, 'skin', 'Walk', 'step', 'data')]"}});
    ASSERT_TRUE(Run("del heard[:]\nskin.play_animation('Stand', 0.0, world.TRANSIT_TYPE_NONE)\n"));
    Frames(31);
    ExpectShown({{"heard", "[(62, 'skin', 'Stand', 'step')]"}});
    ASSERT_TRUE(Run("del heard[:]\nskin.play_animation('Jump', 0.0, world.TRANSIT_TYPE_NONE)\n"));
    Frames(20);
    ExpectShown({{"heard", "[(78, 'skin', 'Jump', 'land', 'data')]"}});
    // The hashes the events compare are MurmurHash3 x86 32 of the names with the seed 0x9747b28c.
    std::vector<uint32_t> keys;
    for (ModelEvent* event : Queued())
        keys.push_back(event->GetKey());
    auto murmur = [](const char* text) {
        uint32_t out = 0;
        lmmh_x86_32(text, static_cast<unsigned>(std::strlen(text)), 0x9747b28c, &out);
        return out;
    };
    EXPECT_EQ(keys, (std::vector<uint32_t>{murmur("step"), murmur("feet"), murmur("kick")}));
}

// Once a pass: past the transit time it fires once, again on the next cycle and again after a restart.
TEST_F(ModelEventCallbacksScriptTest, ATransitFiresOnceAPass) {
    ASSERT_TRUE(
        Run("skin.register_on_transit_event(hear, 'd')\n"
            "skin.play_animation('Walk', 0.0, world.TRANSIT_TYPE_NONE)\n"));
    Frames(70);
    ExpectShown({{"heard", "[(45, 'skin', 'Walk', 'd')]"}});
    Frames(40);
    ExpectShown({{"[h[0] for h in heard]", "[45, 105]"}});
    ASSERT_TRUE(Run("skin.play_animation('Walk', 0.0, world.TRANSIT_TYPE_NONE)\n"));
    Frames(50);
    ExpectShown({{"[h[0] for h in heard]", "[45, 105, 155]"}});
}

// A single end runs once and leaves the queue; a multiple one hears every end of a looping clip; the
// sequence's end is heard once it finishes.
TEST_F(ModelEventCallbacksScriptTest, EndsRunOnceOrEveryTimeAndSequencesEnd) {
    ASSERT_TRUE(
        Run("skin.register_on_end_event(hear, False, 'once')\nskin.register_action_key_event('land', hear)\n"
            "skin.play_animation('Jump', 0.0, world.TRANSIT_TYPE_NONE)\n"));
    Frames(40);
    // Jump's one key, passed halfway, does not fire again as the clip finishes.
    ExpectShown({{"heard", "[(16, 'skin', 'Jump', 'land'), (30, 'skin', 'once')]"}});
    ASSERT_TRUE(Run("skin.unregister_event(hear, 'land')\n"));
    EXPECT_TRUE(Queued().empty());
    ASSERT_TRUE(
        Run("del heard[:]\nskin.register_on_end_event(hear)\n"
            "skin.play_animation('Walk', 0.0, world.TRANSIT_TYPE_NONE, 0.0, world.PLAY_FLAG_LOOP)\n"));
    Frames(125);
    ExpectShown({{"[h[0] for h in heard]", "[100, 160]"}});
    ASSERT_TRUE(
        Run("skin.clear_events()\ndel heard[:]\nskin.register_seq_end_event(hear, True, 'seq')\n"
            "skin.play_anim_seq('Hop')\n"));
    Frames(40);
    ExpectShown({{"[h[2:] for h in heard]", "[('seq',)]"}});
}

TEST_F(ModelEventCallbacksScriptTest, RegistrationRefusesDuplicatesAndStaticModels) {
    ExpectShown({
        {"plain.register_action_key_event('step', hear)",
         "<error: exceptions.TypeError: Only a skeletal model can register action key event!>"},
        {"plain.register_anim_key_event('Walk', 'kick', hear)",
         "<error: exceptions.TypeError: Only a skeletal model can register anim key event!>"},
        {"plain.register_on_end_event(hear)",
         "<error: exceptions.TypeError: Only a skeletal model can register on-end event!>"},
        {"plain.register_seq_end_event(hear)",
         "<error: exceptions.TypeError: Only a skeletal model can register on-end event!>"},
        {"plain.register_on_transit_event(hear)",
         "<error: exceptions.TypeError: Only a skeletal model can register on transit event!>"},
        {"plain.clear_anim_key_event('Walk')", "False"},
        {"skin.register_action_key_event('step', 3)", "<error: exceptions.TypeError: Invalid callback>"},
        {"skin.register_action_key_event('step', hear)", "None"},
        {"skin.register_action_key_event('step', hear)",
         "<error: exceptions.TypeError: Do not register same callback for same condition!>"},
        {"skin.register_action_key_event('step', other)", "None"},
        {"skin.register_anim_key_event('Walk', 'step', hear)", "None"},
        {"skin.register_anim_key_event('Walk', 'step', hear)",
         "<error: exceptions.TypeError: Do not register same callback for same condition!>"},
        {"skin.register_anim_key_event('Walk', 'step', hear, find_same_event=False)", "None"},
        {"skin.register_anim_key_event('Walk', 'nothing', hear)", "None"},
        {"skin.register_anim_key_event(1.5, 'step', hear)", "<error: exceptions.TypeError: Invalid anim type!>"},
        {"skin.register_anim_key_event('Run', 'step', hear)",
         "<error: exceptions.ValueError: Invalid anim id or name!>"},
        {"skin.register_anim_key_event('Walk', 'step', None)", "<error: exceptions.TypeError: Invalid callback>"},
        {"skin.register_on_transit_event(hear)", "None"},
        {"skin.register_on_transit_event(hear)",
         "<error: exceptions.TypeError: Do not register same callback for transit event!>"},
        {"(skin.register_on_end_event(hear), skin.register_seq_end_event(hear))", "(None, None)"},
        {"skin.register_on_end_event(hear)",
         "<error: exceptions.TypeError: Do not register same callback for same condition!>"},
    });
    EXPECT_EQ(Queued().size(), 7u);
    ExpectShown({
        {"skin.unregister_event(None, 'step')", "None"},
        {"skin.unregister_event(hear, 'step', None)", "<error: exceptions.TypeError: Invalid anim type!>"},
        {"skin.unregister_event(3, 'step')", "<error: exceptions.TypeError: Invalid callback>"},
    });
    EXPECT_EQ(Queued().size(), 7u) << "None removes nothing";
    ASSERT_TRUE(Run("skin.unregister_event(hear, 'step', 'Walk')\n"));
    EXPECT_EQ(Queued().size(), 5u) << "both animation-key events of Walk's step";
    ASSERT_TRUE(Run("skin.unregister_event(hear, 'step')\n"));
    EXPECT_EQ(Queued().size(), 4u) << "the action key of hear; other's stays";
    ExpectShown({
        {"skin.clear_anim_key_event('Run')",
         "<error: exceptions.ValueError: Invalid anim id or name! model:skin_events.gim, animcount: 4>"},
        {"skin.clear_anim_key_event(1.5)", "<error: exceptions.TypeError: Invalid anim type!>"},
        {"(skin.register_anim_key_event('Walk', 'kick', hear), skin.register_anim_key_event('Walk', 'kick', other))",
         "(None, None)"},
        {"(skin.clear_anim_key_event('Walk'), skin.clear_anim_key_event('Stand'))", "(2, 0)"},
        {"skin.clear_events()", "None"},
    });
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ModelEventCallbacksScriptTest, TheAnimationsEventsAreCountedNamedAndTimed) {
    ASSERT_TRUE(Run("skin.play_animation('Walk')\n"));
    ExpectShown({
        {"(skin.get_anim_event_count('Walk'), skin.get_anim_event_count(None), skin.get_anim_event_count('Turn'))",
         "(2, 2, 0)"},
        {"skin.get_anim_event_count('Run')", "<error: exceptions.TypeError: anim name [Run] does not exists!>"},
        {"(skin.get_anim_event_name('Walk', 1), skin.get_anim_event_name('Walk', 2))", "('step', None)"},
        {"(skin.get_anim_event_time('Walk', 'step'), skin.get_anim_event_time('Walk', 0))", "(300.0, 150.0)"},
        {"(skin.get_anim_event_time('Walk', 'nope'), skin.get_anim_event_time('Stand', 2.5))", "(-1.0, 300.0)"},
        {"(skin.has_anim_event(None, 'kick'), skin.has_anim_event('Stand', 'kick'), skin.has_anim_event('Run', "
         "'kick'))",
         "(True, False, False)"},
        {"(plain.get_anim_event_count(0), plain.has_anim_event(None, 'kick'))", "(0, False)"},
    });
}

// The model's destruction drops its queued callbacks with it: nothing reads the model afterwards.
TEST_F(ModelEventCallbacksScriptTest, ADestroyedModelTakesItsEventsAlong) {
    ASSERT_TRUE(
        Run("skin.register_action_key_event('step', hear)\nskin.register_on_end_event(hear)\n"
            "skin.register_on_transit_event(hear)\nskin.play_animation('Walk')\n"));
    const size_t before = game.queue.GetEventCount();
    ASSERT_EQ(Queued().size(), 3u);
    ASSERT_TRUE(Run("skin.destroy()\n"));
    skin = nullptr;
    EXPECT_EQ(game.queue.GetEventCount(), before - 3);
    game.queue.ProcessEvents();
    ExpectShown({{"heard", "[]"},
                 {"skin.get_bone_count()", "<error: exceptions.RuntimeError: Invalid model which has beed destroy!>"}});
}

}  // namespace
}  // namespace zubo::world
