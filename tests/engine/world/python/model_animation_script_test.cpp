/*
 * Checks playing, grouping, layering and querying animations from Python against the model's C++
 * state. Most tests hand ExpectShown a list of script expressions with the text each must show,
 * errors included. The rows share one interpreter and one model, so a row often relies on what an
 * earlier one left playing, and their order matters. What the script cannot show is read
 * afterwards through the C++ pointer to the same model. Bone poses are compared with precomputed
 * numbers that the set-up loads into the script.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/python/py_model.h"
#include "model_bone_expectations.inc"
#include "tests/engine/world/python/skinned_model_fixture.h"

namespace zubo::world {
namespace {

// world.model's playing and query rows on skin_events.gim: Stand (400 ms), Walk (600 ms), Jump (300 ms,
// not looping) and Turn (keys at 0, 100, 200 ms), the group "Both", the sequence "Hop" and the segment
// "Half"; head.gim is the static model.
class ModelAnimationScriptTest : public testing::SkinnedModelFixture {
protected:
    // The first two snippets define the names the bone test uses, such as NODE, TURN_AT, close and
    // flat. The models come after them, and `skin` is then looked up so that the C++ checks and
    // the script work on the same object.
    void SetUp() override {
        SkinnedModelFixture::SetUp();
        ASSERT_TRUE(Run(kModelBoneExpectations));
        ASSERT_TRUE(Run(kMatrixHelpers));
        ASSERT_TRUE(Run("skin = world.model('skin_events.gim', scene)\nplain = world.model('head.gim', scene)\n"));
        skin = SkinnedNamed("skin");
        ASSERT_NE(skin, nullptr);
    }
    // Uses the pointer and its animation component unchecked, so it may be called only once SetUp
    // has found the model.
    Animator& Player() { return skin->GetAnimation()->GetAnimator(); }

    // Points at the model behind the script's `skin`; the fixture does not delete it.
    ModelSkeletal* skin = nullptr;
};

// Arguments parse before a name is looked up; an int's low 16 bits are the index; a missing name plays
// nothing; the defaults are the file's transition, time 0, its loop setting and rate 1.
TEST_F(ModelAnimationScriptTest, PlayingTakesIndicesAndNamesAfterTheWholeParse) {
    // A successful play returns True, so `and` shows what follows it; setattr returns None, so
    // `or` does. 2 + 65536 is 0x10002, whose low 16 bits are 2: Jump, the third clip counted from
    // 0. 'Run' with a bad time raises rather than returning False, which shows the parse comes
    // first. The same get_anim_ctrl(1) reads True while Walk plays and False once Jump does.
    ExpectShown({
        {"(skin.play_animation('Run'), skin.play_animation_add('Run'))", "(False, False)"},
        {"skin.play_animation(1.5)",
         "<error: exceptions.TypeError: Invalid parameter, int or string for animation name!>"},
        {"skin.play_animation_add(None)",
         "<error: exceptions.TypeError: Invalid parameter, int or string for animation name!>"},
        {"skin.play_animation('Run', 'soon')", "<error: exceptions.TypeError: a float is required>"},
        {"skin.play_animation(2 + 65536) and skin.cur_anim_name", "'Jump'"},
        {"skin.play_animation('Walk') and (skin.cur_anim_name, skin.anim_time, skin.anim_rate, skin.is_playing)",
         "('Walk', 0.0, 1.0, True)"},
        {"skin.get_anim_ctrl(1).anim_loop", "True"},
        {"skin.play_animation('Jump', 0.0, 0, 100.0, world.PLAY_FLAG_DEF_LOOP, 2.0) and (skin.anim_time, "
         "skin.anim_rate)",
         "(100.0, 2.0)"},
        {"skin.get_anim_ctrl(1).anim_loop", "False"},
        {"setattr(skin, 'anim_time', 250.0) or skin.anim_time", "250.0"},
        {"setattr(skin, 'anim_rate', 'x')", "<error: exceptions.TypeError: a float is required>"},
        {"(plain.play_animation(0), plain.cur_anim_name, plain.is_playing, plain.anim_time, plain.add_anim_time)",
         "(False, None, False, 0.0, -1.0)"},
        {"skin.stop_animation('Run')", "<error: exceptions.TypeError: anim name [Run] does not exists!>"},
        {"(skin.stop_animation(None), skin.is_playing)", "(None, False)"},
        {"skin.play_animation('Walk') and skin.stop_animation() or skin.is_playing", "False"},
        {"(skin.play_anim_seq('Hop'), skin.play_anim_seq('Nope'))", "(True, False)"},
    });
}

// An entry of four or eight items is refused, and so is a tuple in place of the outer list. A
// missing clip inside a list raises even after a valid entry, whereas a missing group name only
// returns False.
TEST_F(ModelAnimationScriptTest, GroupsTakeFiveToSevenItemsAndNamedGroupsTheirAddType) {
    ExpectShown({
        {"skin.play_anim_group([('Stand', 0, 1.0, 0.0, -1), ('Walk', 1, 0.5, 20.0, 0, 2, 1.5)])", "True"},
        {"skin.play_anim_group([('Stand', 0, 1.0, 0.0)])",
         "<error: exceptions.ValueError: a tuple with 5 or 6 or 7 items is required!>"},
        {"skin.play_anim_group([('Stand', 0, 1.0, 0.0, -1, 2, 1.0, 9)])",
         "<error: exceptions.ValueError: a tuple with 5 or 6 or 7 items is required!>"},
        {"skin.play_anim_group((('Stand', 0, 1.0, 0.0, -1),))",
         "<error: exceptions.TypeError: a string or list is required!>"},
        {"skin.play_anim_group([('Stand', 0, 1.0, 0.0, -1), 'Walk'])",
         "<error: exceptions.TypeError: a tuple is required!>"},
        {"skin.play_anim_group([('Stand', 0, 1.0, 0.0, -1), ('Run', 0, 1.0, 0.0, -1)])",
         "<error: exceptions.TypeError: anim name [Run] does not exists!>"},
        {"skin.play_anim_group([('Stand', 0, 'heavy', 0.0, -1)])",
         "<error: exceptions.TypeError: a float is required>"},
        {"skin.play_anim_group('Nope', -1.0, 16, 1.0, 1)", "False"},
        {"skin.play_anim_group('Both')", "True"},
        {"(skin.get_animgroup_names(), skin.get_animsegment_names())", "(('Both',), ('Half',))"},
    });
    // The rows above last played "Both" with its defaults, so it is played again with an explicit
    // add type of 1, the last argument, which must then be found on the model's own group record.
    ASSERT_TRUE(Run("skin.play_anim_group('Both', -1.0, 16, 1.0, 1)\n"));
    AnimGroup* both = skin->FindAnimGroup("Both");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->addAnimType, 1);
}

// The list's entries as the model receives them: the five-item one at the record's defaults, the
// seven-item one looping as Walk's file says (bit 1 of its loop item) at rate 1.5.
TEST_F(ModelAnimationScriptTest, GroupEntriesReachTheModelWithTheirLoopAndRate) {
    // Three lengths of entry in one call: Jump has five items, Stand six with a loop item of 1,
    // and Walk seven with a loop item of 2 and a rate of 1.5.
    ASSERT_TRUE(
        Run("skin.play_anim_group([('Jump', 1, 1.0, 0.0, -1), ('Walk', 1, 0.5, 20.0, -1, 2, 1.5), "
            "('Stand', 1, 0.5, 0.0, -1, 1)])\n"));
    std::vector<std::pair<uint16_t, AnimChannel*>> channels;
    Animator& player = Player();
    // Finds the channel a clip plays on. A group's clips are spread over the current channel and
    // the layers beside it, so both are searched; HasClip comes first so that the id of an empty
    // channel is not taken for a match. The result points into the player, or is null when the
    // clip is on neither.
    auto find = [&](const char* name) -> AnimChannel* {
        const uint16_t clip = skin->GetAnimation()->FindAnimation(name);
        if (player.current.HasClip() && player.current.clipId == clip)
            return &player.current;
        for (AnimChannel& layer : player.currentLayers)
            if (layer.clipId == clip)
                return &layer;
        return nullptr;
    };
    AnimChannel* walk = find("Walk");
    AnimChannel* jump = find("Jump");
    AnimChannel* stand = find("Stand");
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(jump, nullptr);
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(walk->clock.Looping());
    EXPECT_FLOAT_EQ(walk->clock.Speed(), 1.5f);
    EXPECT_FALSE(jump->clock.Looping()) << "the record's default loop is the file's: Jump does not loop";
    EXPECT_TRUE(stand->clock.Looping());
    // Stand's entry ends before the rate, so the default of 1 applies, not the 1.5 of the entry
    // before it.
    EXPECT_FLOAT_EQ(stand->clock.Speed(), 1.0f);
}

// A left-out argument and None are different questions: get_anim_length() gives the playing clip's
// 600 while None raises, and has_anim() is True while has_anim(None) is False. An int is not held
// against the clip count, so has_anim(9) is True with four clips. The static model answers most
// queries with None, False or an empty tuple, but raises for an animator or a root motion type.
TEST_F(ModelAnimationScriptTest, QueriesTellAbsentFromNone) {
    ExpectShown({
        {"skin.get_anim_names()", "('Stand', 'Walk', 'Jump', 'Turn')"},
        {"skin.play_animation('Walk') and skin.get_anim_length()", "600.0"},
        {"(skin.get_anim_length('Jump'), skin.get_anim_length(1))", "(300.0, 600.0)"},
        {"skin.get_anim_length(None)", "<error: exceptions.TypeError: an int or string is required!>"},
        {"(skin.has_anim(), skin.has_anim(None), skin.has_anim('Run'), skin.has_anim('Turn'), skin.has_anim(9))",
         "(True, False, False, True, True)"},
        {"plain.get_animator()", "<error: exceptions.TypeError: Non-skeletal model has no animator.>"},
        {"type(skin.get_animator()).__name__", "'Animator'"},
        {"setattr(plain, 'root_motion_type', 2)",
         "<error: exceptions.TypeError: root motion type can only be applied on skeletal model!>"},
        {"setattr(skin, 'root_motion_type', world.ROOT_MOTION_XZ)", "None"},
        {"skin.root_motion_type",
         "<error: exceptions.AttributeError: attribute 'root_motion_type' of 'world.model' objects is not readable>"},
        {"skin.get_accum_matrix('Run')", "<error: exceptions.TypeError: anim name [Run] does not exists!>"},
        {"plain.get_accum_matrix()", "None"},
        // Walk's root moves 6 keys of (1, 0.5, 0.25) over its cycle.
        {"skin.get_accum_matrix().translation", "<6.000000, 3.000000, 1.500000>"},
        {"(skin.get_bone_trans_info('Walk', 300, 0.0), skin.get_bone_trans_info(1.5, 0, 0.0))", "(None, None)"},
        {"(plain.enable_cache_quaternion(1), plain.disable_cache_quaternion(1))", "(False, False)"},
        {"(skin.enable_cache_quaternion(1), skin.disable_cache_quaternion(1))", "(True, True)"},
        {"(skin.cache_animation('Walk', world.CACHE_ANIM_ALWAYS), skin.clear_animation(), "
         "skin.set_vertices_update_interval(0.25))",
         "(None, None, None)"},
        {"(plain.get_anim_names(), plain.get_animgroup_names())", "((), ())"},
    });
    // The script's setter returns None, so its effect is read from the model: the 0.25 set in the
    // rows above.
    EXPECT_FLOAT_EQ(skin->GetAnimUpdateInterval(), 0.25f);
}

// Additive and attached layers: three attach layers, a fourth refused; a bone the model lacks plays
// nothing.
TEST_F(ModelAnimationScriptTest, AdditiveAndAttachedAnimationsPlayOnTheirLayers) {
    // Layers count from 0, so 2 is the last and 3 is refused. An unknown clip or bone returns
    // False here, while an argument of the wrong type raises. A bone may be given by name or by
    // index. With no additive clip playing, add_anim_time reads -1.0, which sets it apart from a
    // clip at time 0.
    ExpectShown({
        {"skin.play_animation('Walk') and skin.play_animation_add('Stand', 50.0)", "True"},
        {"skin.add_anim_time", "50.0"},
        {"skin.stop_animation_add('Run')", "<error: exceptions.TypeError: anim name [Run] does not exists!>"},
        {"skin.stop_animation_add() or skin.add_anim_time", "-1.0"},
        {"skin.play_animation_attach('Turn', 'knee', 'foot', 3)", "False"},
        {"skin.play_animation_attach('Turn', 'tail')", "False"},
        {"skin.play_animation_attach('Run', 'knee')", "False"},
        {"skin.play_animation_attach(1.5, 'knee')",
         "<error: exceptions.TypeError: Invalid parameter, int or string for animation name!>"},
        {"skin.play_animation_attach('Turn', 'knee', None, 'x')",
         "<error: exceptions.TypeError: an integer is required>"},
        {"skin.play_animation_attach('Turn', 'knee', 'foot', 2)", "True"},
        {"skin.play_animation_attach('Turn', 2)", "True"},
        {"(skin.stop_animation_attach(7), skin.stop_animation_attach())", "(True, False)"},
    });
    // The clip attached on layer 2 is still there after both stop calls of the last row.
    EXPECT_NE(Player().overlays[2], nullptr);
}

// A bone at a frame of Turn: numpy's interpolation of the root's keys and scipy's Slerp of the knee's
// (make_model_bone_expectations.py).
TEST_F(ModelAnimationScriptTest, BonesAtAFrameAreNumpysAndScipysEvaluationOfTheKeys) {
    // The node is moved to NODE first because the world-space expectations include its position.
    // The frame queries take the clip's index, so it is looked up by name instead of being written
    // as a number.
    ASSERT_TRUE(Run("skin.position = math3d.vector(*NODE)\nturn = skin.get_anim_names().index('Turn')\n"));
    // Each of the five bones is compared in three spaces: get_bone_trans_info gives the local
    // transform by default and the model-space one with a final False, and the frame queries give
    // world space. Items 12 to 14 of a flattened matrix are its translation, which the position
    // query must equal. An unknown bone name is a TypeError, an index out of range a ValueError.
    ExpectShown({
        {"[close(flat(skin.get_bone_trans_info('Turn', b, TURN_AT)), TURN_LOCAL[b]) for b in range(5)]",
         "[True, True, True, True, True]"},
        {"[close(flat(skin.get_bone_trans_info('Turn', b, TURN_AT, False)), TURN_MODEL[b]) for b in range(5)]",
         "[True, True, True, True, True]"},
        {"[close(flat(skin.get_bone_matrix_by_anim_frame(b, turn, TURN_AT)), TURN_WORLD[b]) for b in range(5)]",
         "[True, True, True, True, True]"},
        {"[close([p.x, p.y, p.z], TURN_WORLD[b][12:15]) for b, p in "
         "((b, skin.get_bone_pos_by_anim_frame(b, turn, TURN_AT)) for b in range(5))]",
         "[True, True, True, True, True]"},
        {"skin.get_bone_pos_by_anim_frame('tail', turn, 0.0)", "<error: exceptions.TypeError: Invalid bone !>"},
        {"skin.get_bone_matrix_by_anim_frame(9, turn, 0.0)",
         "<error: exceptions.ValueError: Bone index is out of range>"},
    });
}

// The current scene's models whose animator runs a tree, each as its own wrapper; a model of another scene,
// or one whose tree went, is not among them.
TEST_F(ModelAnimationScriptTest, AnimationTreesAreTheCurrentScenesModelsThatRunOne) {
    // Both models get a tree, each in its own scene, so the scene alone decides which is listed.
    // The active scene is set last, after the second scene and its model are made.
    ASSERT_TRUE(
        Run("other = world.scene()\n"
            "far = world.model('skin_events.gim', other)\n"
            "for m in (skin, far):\n"
            "    a = m.get_animator()\n"
            "    a.SetAnimationTree(a.CreateNode('Dummy'), True)\n"
            "world.set_active_scene(scene)\n"));
    // The rows change state as they go. `is` asks for the very wrapper the script already holds,
    // not an equal one. In the third row the tuple is evaluated from left to right, so the tree is
    // gone before the list is taken, and [1] shows that list. With no active scene the list is
    // empty although `far` still runs its tree.
    ExpectShown({
        {"world.get_animation_trees() == (skin,)", "True"},
        {"world.get_animation_trees()[0] is skin", "True"},
        {"(skin.get_animator().SetAnimationTree(None), world.get_animation_trees())[1]", "()"},
        {"world.set_active_scene(other)", "None"},
        {"world.get_animation_trees()[0] is far", "True"},
        {"world.set_active_scene(None)", "None"},
        {"world.get_animation_trees()", "()"},
    });
}

}  // namespace
}  // namespace zubo::world
