/*
 * Drives a skinned model's trigger, sound and effect calls from script, then checks what they left
 * in the C++ object behind the script name. The script rows compare a result's printed form, or
 * the raised error, with the expected text; the C++ checks then read the same model through `skin`
 * and its event dispatch. Rows act on live state, so later counts and values depend on the calls
 * before them. A static model stands beside the skinned one to show which calls refuse a model
 * without a skeleton and which accept it.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include "engine/world/model_objects/anim_event_dispatch.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/model_objects/trigger_ex.h"
#include "engine/world/python/py_model.h"
#include "tests/engine/world/python/skinned_model_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::world {
namespace {

// world.model's script triggers, sounds and effect settings over skin_trig.gim (sockets "fx", "voice" and
// "gear"; Walk is animation 1) and the static head.gim.
class ModelTriggersScriptTest : public testing::SkinnedModelFixture {
protected:
    // The base set-up has to come first, since the script here uses the `scene` it provides. A
    // fatal failure in SetUp makes gtest skip the test body, so the tests can dereference `skin`
    // without checking it again.
    void SetUp() override {
        SkinnedModelFixture::SetUp();
        ASSERT_TRUE(Run("skin = world.model('skin_trig.gim', scene)\nplain = world.model('head.gim', scene)\n"));
        skin = SkinnedNamed("skin");
        ASSERT_NE(skin, nullptr);
    }
    AnimEventDispatch& Events() { return skin->GetAnimEvents(); }
    ModelSkeletal* skin = nullptr;
};

TEST_F(ModelTriggersScriptTest, TriggersTakeTheirKindBitAndOneIdentityKeepsOneTrigger) {
    ExpectShown({
        // Flag 2 (the sound bit) on an effect trigger becomes the effect bit; 1 on a sound trigger the sound bit.
        {"skin.play_sfx_on_trigger('fx/a.sfx', 'Walk', 'hit', 'fx', 2 | world.TRIGGER_PLAY_ONCE)", "True"},
        {"skin.play_sound_on_trigger('sound/a.fev:step', 1, 'step', 1)", "True"},
        {"skin.play_sfx_on_trigger('fx/a.sfx', 'Run', 'hit')", "False"},
        {"skin.play_sfx_on_trigger('', 'Walk', 'hit')", "False"},
        {"skin.play_sfx_on_trigger('fx/a.sfx', 'Walk', '')", "False"},
        {"skin.play_sound_on_trigger('', 'Walk', 'hit')", "False"},
        {"skin.play_sfx_on_trigger('fx/a.sfx', 'Walk')",
         "<error: exceptions.TypeError: function takes at least 3 arguments (2 given)>"},
        {"plain.play_sfx_on_trigger('fx/a.sfx', 'Walk', 'hit')",
         "<error: exceptions.RuntimeError: Model head.gim does not have skeletal animation!>"},
        // The skinned check comes before the arguments are read.
        {"plain.pause_sound()", "<error: exceptions.RuntimeError: Model head.gim does not have skeletal animation!>"},
        {"skin.pause_sound()", "<error: exceptions.TypeError: function takes exactly 1 argument (0 given)>"},
        {"skin.pause_sound(True)", "None"},
    });
    // Only the first two calls left a trigger: an unknown animation, an empty path or key and a
    // short argument list add nothing.
    ASSERT_EQ(Events().GetEventEffectCount(), 2u);
    // 'Walk' was registered by name and is found as index 1, its socket 'fx' as index 0. The sound
    // trigger named no socket, so its identity ends in kNoBone.
    TriggerEx* effect = Events().FindEventEffect(1, "hit", 0);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetFlags(), TriggerEx::kSpawn | TriggerEx::kPlayOnce);
    TriggerEx* sound = Events().FindEventEffect(1, "step", AnimEventDispatch::kNoBone);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetFlags(), TriggerEx::kSound);

    // The same animation, key and socket: the second call's settings on the one trigger.
    ASSERT_TRUE(
        Run("replaced = skin.play_sfx_on_trigger('fx/b.sfx', 1, 'hit', 0, world.TRIGGER_FADE_OUT_STOP, "
            "world.INHERIT_TRANSLATION)\n"));
    ExpectShown({{"replaced", "True"}});
    EXPECT_EQ(Events().GetEventEffectCount(), 2u);
    // Looked up afresh, so the checks hold whether the replacement reuses the trigger object or
    // makes a new one.
    effect = Events().FindEventEffect(1, "hit", 0);
    ASSERT_NE(effect, nullptr);
    // The script passed a forward slash; the name is kept with a backslash.
    EXPECT_EQ(effect->GetName(), "fx\\b.sfx");
    // Flags are replaced, not merged: kPlayOnce from the first call is gone.
    EXPECT_EQ(effect->GetFlags(), TriggerEx::kSpawn | TriggerEx::kFadeOutStop);
    EXPECT_EQ(effect->GetBindFlags() & 0x107u, 1u) << "only the translation of the script's mask";
    // A socket the model lacks is no socket (its warning logged); None is no socket too.
    ASSERT_TRUE(Run("skin.play_sfx_on_trigger('fx/c.sfx', 1, 'hit', 'nowhere')\n"));
    EXPECT_NE(Events().FindEventEffect(1, "hit", AnimEventDispatch::kNoBone), nullptr);
    EXPECT_EQ(Events().GetEventEffectCount(), 3u);
}

TEST_F(ModelTriggersScriptTest, ClearingByKeySocketAndAll) {
    // Two keys times two sockets make four triggers on Walk, and the one on Stand makes five.
    // Stand's trigger shows later that clearing Walk leaves other animations alone.
    ASSERT_TRUE(
        Run("for key in ('hit', 'step'):\n"
            "    for socket in ('fx', 'gear'):\n"
            "        skin.play_sfx_on_trigger('fx/a.sfx', 'Walk', key, socket)\n"
            "skin.play_sfx_on_trigger('fx/a.sfx', 'Stand', 'hit')\n"));
    ASSERT_EQ(Events().GetEventEffectCount(), 5u);
    ExpectShown({
        {"skin.clear_trigger('Walk', 5)", "<error: exceptions.RuntimeError: Invalid parameter for trigger>"},
        {"plain.clear_trigger('Walk', None)",
         "<error: exceptions.RuntimeError: Model head.gim does not have skeletal animation!>"},
        {"skin.clear_trigger('Run', None)", "False"},
        {"skin.clear_trigger('Walk', 'hit', 'gear')", "True"},
    });
    EXPECT_EQ(Events().GetEventEffectCount(), 4u);
    EXPECT_EQ(Events().FindEventEffect(1, "hit", 2), nullptr);
    // A socket the model lacks clears nothing, not the key's triggers that have no socket.
    ASSERT_TRUE(Run("skin.play_sfx_on_trigger('fx/a.sfx', 'Walk', 'hit')\n"));
    ExpectShown({{"skin.clear_trigger('Walk', 'hit', 'nowhere')", "False"},
                 {"skin.clear_trigger('Walk', 'hit', 99)", "False"}});
    // Four were left and the socketless one made five. Had the unknown socket been read as an
    // omitted one, both remaining 'hit' triggers of Walk would have gone, leaving three.
    EXPECT_EQ(Events().GetEventEffectCount(), 5u);
    EXPECT_NE(Events().FindEventEffect(1, "hit", AnimEventDispatch::kNoBone), nullptr);
    // Removes the 'step' triggers on both 'fx' and 'gear', so five become three. The None call
    // after it takes Walk's two 'hit' triggers and leaves Stand's.
    ExpectShown({{"skin.clear_trigger(1, 'step')", "True"}});
    EXPECT_EQ(Events().GetEventEffectCount(), 3u) << "no socket: every socket of the key";
    ExpectShown({{"skin.clear_trigger('Walk', None)", "True"}});
    EXPECT_EQ(Events().GetEventEffectCount(), 1u) << "None: every key of the animation";
    // Unlike clear_trigger, clearing everything succeeds on the static model too.
    ExpectShown({{"skin.clear_all_triggers()", "True"}, {"plain.clear_all_triggers()", "True"}});
    EXPECT_EQ(Events().GetEventEffectCount(), 0u);
}

TEST_F(ModelTriggersScriptTest, IgnoredTriggerKindsComeAsATupleOfIntegers) {
    // 0x103 is stored as 3, its bit 8 dropped. The list is refused although its item is valid, and
    // the static model accepts the call.
    ExpectShown({
        {"skin.set_ignored_trigger_types((2, 4, 0x103))", "None"},
        {"skin.set_ignored_trigger_types([1])",
         "<error: exceptions.TypeError: SetIgnoredTriggerTypes: a tuple is required!>"},
        {"skin.set_ignored_trigger_types((1, 'x'))",
         "<error: exceptions.TypeError: SetIgnoredTriggerTypes: an ANIM_TRIGGER_TYPE is required!>"},
        {"plain.set_ignored_trigger_types((1,))", "None"},
    });
    EXPECT_EQ(skin->GetIgnoredTriggerKinds(), (std::set<uint16_t>{2, 3, 4})) << "a refused tuple stores nothing";
    // An empty tuple is valid input and is how a script empties the set.
    ASSERT_TRUE(Run("skin.set_ignored_trigger_types(())\n"));
    EXPECT_TRUE(skin->GetIgnoredTriggerKinds().empty());
}

TEST_F(ModelTriggersScriptTest, SoundAndEffectSettingsReachTheModel) {
    ExpectShown({
        {"skin.set_diff_audio_tag(True, False)", "True"},
    });
    // The first argument alone gives 2 and the other two together give 5. The second call
    // overwrites the tag; merging would have given 7.
    EXPECT_EQ(skin->GetDiffAudioTag(), 2);
    ExpectShown({{"skin.set_diff_audio_tag(False, True, True)", "True"}});
    EXPECT_EQ(skin->GetDiffAudioTag(), 5);
    ExpectShown({
        {"skin.set_audio_dis(25.5), skin.set_audio_use_bone_pos(True), skin.set_wwise_obj_id(-7)",
         "(True, True, True)"},
        {"skin.get_wwise_obj_id()", "-7L"},
        {"skin.set_first_person(True), skin.set_sfx_level(2), skin.set_static_sfx_shake(1)", "(None, None, None)"},
        {"skin.set_audio_replace_by_idx(3, True)", "None"},
        {"skin.set_audio_dis('far')", "<error: exceptions.TypeError: a float is required>"},
        {"type(skin.get_unique_id()).__name__", "'long'"},
        {"skin.get_unique_id() == plain.get_unique_id()", "False"},
        {"skin.volume", "1.0"},
        {"setattr(skin, 'volume', 'loud')", "<error: exceptions.TypeError: a float is required>"},
        {"skin.volume", "1.0"},
        {"setattr(skin, 'volume', 0.25), skin.volume", "(None, 0.25)"},
        {"skin.play_model_sound('sound/a.fev:loop'), skin.stop_model_sound()", "(None, None)"},
    });
    // A reference to the model's live settings, so the replaceIndex checks at the end see the
    // script calls made after this line.
    const ModelSoundSettings& settings = skin->GetSoundSettings();
    EXPECT_EQ(settings.audioDistance, 25.5f);
    EXPECT_TRUE(settings.useBonePosition);
    EXPECT_TRUE(skin->IsFirstPerson());
    EXPECT_EQ(settings.sfxLevel, 2);
    EXPECT_TRUE(settings.staticSfxShake);
    EXPECT_EQ(settings.replaceIndex, 3);
    EXPECT_EQ(skin->GetVolume(), 0.25f);
    // The script shows the identifier as a signed 32-bit value, hence the cast. It prints as a
    // Python 2 long, and stol stops at the trailing 'L'.
    EXPECT_EQ(static_cast<int32_t>(skin->GetUniqueId()), std::stol(python::testing::Eval("skin.get_unique_id()")));
    ASSERT_TRUE(Run("skin.set_audio_replace_by_idx(4, False)\n"));
    EXPECT_EQ(settings.replaceIndex, 3) << "turning off another index keeps this one";
    ASSERT_TRUE(Run("skin.set_audio_replace_by_idx(3, False)\n"));
    EXPECT_EQ(settings.replaceIndex, -1);
}

}  // namespace
}  // namespace zubo::world
