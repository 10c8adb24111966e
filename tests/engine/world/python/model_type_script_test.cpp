/*
 * Checks how model wrappers are built, listed, identified and invalidated, and how their animation
 * controllers answer scripts. Tests create models as Python globals, evaluate rows of expressions
 * against expected text, and reach for the C++ object where the script can't show enough. Wrapper
 * lifetime matters throughout: destroy() ends the model but leaves its wrapper, while dropping the
 * last Python reference ends both. Controllers can outlive their model either way and must then
 * raise an error.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/python/shared_object_type.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/python/py_model.h"
#include "tests/engine/world/python/skinned_model_fixture.h"

namespace zubo::world {
namespace {

// world.model's construction, the list of live wrappers, the rows of no family and the four animation
// controllers, over the model fixtures (head.gim, labelled.gim, and the skinned leg of
// skin_body.gim and skin_anims.gis, whose clips are Stand (400 ms) and Walk (600 ms)).
class ModelTypeScriptTest : public testing::SkinnedModelFixture {
protected:
};

TEST_F(ModelTypeScriptTest, ConstructionTakesAPathAModelOrASharedMeshAndRefusesTheRest) {
    // The third kind of source, mesh data loaded in C++ and wrapped for the script.
    // PyDict_SetItemString takes a reference of its own, so the one from NewSharedObject is
    // released here and the globals become the owner.
    PyObject* shared = python::NewSharedObject(ModelFactory::LoadMeshData("labelled.gim"));
    ASSERT_NE(shared, nullptr);
    PyDict_SetItemString(Globals(), "shared", shared);
    Py_DECREF(shared);
    // `copy` is built from a model that is in a scene but is given None, so the rows can show that
    // the scene isn't inherited. `gone` keeps its wrapper after destroy(), which lets the rows
    // test a dead model as a source, for str() and for attribute writes.
    ASSERT_TRUE(
        Run("m = world.model('head.gim', scene)\ncopy = world.model(m, None)\nfrom_shared = world.model(shared, "
            "None)\ngone = world.model('head.gim', scene)\ngone.destroy()\n"));
    // setattr returns None, so `setattr(...) or m.x` assigns and then shows the new value in one
    // expression. With script_created this shows that 1 doesn't count as True: the flag reads
    // False after it.
    ExpectShown({
        {"(copy.get_file_path(), from_shared.get_file_path())", "('head.gim', 'labelled.gim')"},
        {"(m.script_created, copy.script_created, copy.get_scene() is None)", "(True, True, True)"},
        {"world.model(gone, None)", "<error: exceptions.TypeError: a path, resource object or a model is required!>"},
        {"world.model(3, None)", "<error: exceptions.TypeError: a path, resource object or a model is required!>"},
        {"world.model('head.gim', 3)", "<error: exceptions.TypeError: Invalid scene!>"},
        {"world.model('missing.gim', None)", "<error: exceptions.RuntimeError: failed to create model!>"},
        {"world.model('head.gim')", "<error: exceptions.TypeError: Required argument 'scene' (pos 2) not found>"},
        {"gone.get_bone_count()", "<error: exceptions.RuntimeError: Invalid model which has beed destroy!>"},
        {"str(gone)", "<error: exceptions.RuntimeError: Invalid model which has beed destroy!>"},
        {"setattr(gone, 'uuid', '')", "<error: exceptions.RuntimeError: Invalid model which has beed destroy!>"},
        {"setattr(m, 'script_created', 1) or m.script_created", "False"},
        {"setattr(m, 'script_created', True) or m.script_created", "True"},
        {"(m.get_is_sfx_model(), m.update(), m.set_rotate_speed(0.5), m.set_final_rotate())",
         "(False, None, None, None)"},
    });
}

TEST_F(ModelTypeScriptTest, TheLiveListIsNewestFirstAndKeepsItsOrderWhenOneGoes) {
    // Counts are taken relative to `base`, because wrappers that already exist are in the list as
    // well.
    ASSERT_TRUE(
        Run("base = len(world.get_all_model())\na = world.model('head.gim', None)\nb = world.model('head.gim', None)\n"
            "c = world.model('head.gim', None)\n"));
    // zip stops at the shorter sequence, so only the newest three entries are compared, and `is`
    // demands the very same wrapper objects. The generator matters: a Python 2 list comprehension
    // would leave x and y bound in the globals and could keep a model alive past the `del` below.
    ExpectShown({{"list(x is y for x, y in zip(world.get_all_model(), (c, b, a)))", "[True, True, True]"},
                 {"len(world.get_all_model()) - base", "3"}});
    // The list doesn't keep its wrappers alive: with the name `b` gone the entry disappears, and
    // its neighbours stay in order.
    ASSERT_TRUE(Run("del b\ngc.collect()\n"));
    ExpectShown({{"list(x is y for x, y in zip(world.get_all_model(), (c, a)))", "[True, True]"},
                 {"len(world.get_all_model()) - base", "2"}});
    // A wrapper whose construction failed never joined the list.
    ASSERT_TRUE(Run("try:\n    world.model('missing.gim', None)\nexcept RuntimeError:\n    pass\n"));
    ExpectShown({{"len(world.get_all_model()) - base", "2"}});
    ASSERT_TRUE(Run("del a, c\ngc.collect()\n"));
    ExpectShown({{"len(world.get_all_model()) - base", "0"}});
}

// The identifier: four words printed as %08X; a shorter text gives 0 for the words it lacks.
TEST_F(ModelTypeScriptTest, TheUuidIsTheNodesIdentifierAndAttributesComeFromTheNodeThenTheMesh) {
    ASSERT_TRUE(Run("m = world.model('labelled.gim', None)\n"));
    // An empty uuid text changes nothing, whereas 'zz', which has no readable word, sets all four
    // words to 0. 'keep' hides the mesh's 'tower' because the node is asked first. Detour type 1
    // keeps its second value, 9, while type 2 stores 0 in its place.
    ExpectShown({
        {"m.uuid", "'00000000-00000000-00000000-00000000'"},
        {"setattr(m, 'uuid', '0A0B0C0D-00000001-FFFFFFFF-12345678') or m.uuid",
         "'0A0B0C0D-00000001-FFFFFFFF-12345678'"},
        {"setattr(m, 'uuid', '') or m.uuid", "'0A0B0C0D-00000001-FFFFFFFF-12345678'"},
        {"setattr(m, 'uuid', 'DEADBEEF-2') or m.uuid", "'DEADBEEF-00000002-00000000-00000000'"},
        {"setattr(m, 'uuid', 'zz') or m.uuid", "'00000000-00000000-00000000-00000000'"},
        {"setattr(m, 'uuid', 5)", "<error: exceptions.TypeError: uuid need string>"},
        {"(m.get_attr('label'), m.get_attr('count'), m.get_attr('flag'), m.get_attr('nope'))",
         "('tower', None, None, None)"},
        {"m.set_attr('label', 'keep') or m.get_attr('label')", "'keep'"},
        {"m.get_detour_attr()", "(2, 0)"},
        {"m.set_detour_attr(3, 1)",
         "<error: exceptions.TypeError: invalid detour type, use world.DETOUR_MODEL_GEOM / world.DETOUR_MODEL_AREA / "
         "world.DETOUR_MODEL_NONE please!>"},
        {"(m.set_detour_attr(1, 9), m.get_detour_attr())", "(True, (1, 9))"},
        {"(m.set_detour_attr(2, 9), m.get_detour_attr())", "(True, (2, 0))"},
    });
}

// load_gis False leaves every skinning matrix at the identity, even once a clip has played.
TEST_F(ModelTypeScriptTest, WithoutLoadGisTheBoneMatricesStartAtTheIdentity) {
    // The third argument is load_gis. The matrices must exist even without it, so the pointer is
    // checked before the loop reads one matrix per bone.
    ASSERT_TRUE(Run("plain = world.model('skin_bend.gim', None, False)\n"));
    auto* skin = SkinnedNamed("plain");
    ASSERT_NE(skin, nullptr);
    IAnimSkinnedMesh* mesh = skin->GetMesh(0);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->GetSkinMatrices(), nullptr);
    for (uint16_t b = 0; b < mesh->GetBoneCount(); ++b) {
        const Matrix& m = mesh->GetSkinMatrices()[b];
        // Item i is row i / 4, column i % 4, and the diagonal is where they are equal: item 5 is
        // row 1, column 1 and must be 1, item 6 is row 1, column 2 and must be 0.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m.m[i / 4][i % 4], i / 4 == i % 4 ? 1.0f : 0.0f) << b << " " << i;
    }
}

TEST_F(ModelTypeScriptTest, EveryModelHasFourControllersThatForgetTheModelWhenItGoes) {
    ASSERT_TRUE(
        Run("skin = world.model('skin_body.gim', scene)\nplain = world.model('head.gim', None)\n"
            "ctrls = [skin.get_anim_ctrl(k) for k in (1, 2, 3, 4)]\nc1 = ctrls[0]\n"));
    // Asking again for kind 1 returns the same object, and `ctrls` holds all four alive so that
    // their ids can't be reused. 65535 is the "not found" index: the lookup by name returns it,
    // even for a float, and get_anim_time refuses it. A controller built directly by script has no
    // model and fails like one whose model is gone.
    ExpectShown({
        {"[type(c).__name__ for c in ctrls]", "['anim_ctrl', 'anim_ctrl', 'anim_ctrl', 'anim_ctrl']"},
        {"(skin.get_anim_ctrl(1) is c1, len(set(map(id, ctrls))), str(c1))", "(True, 4, 'anim_ctrl')"},
        {"skin.get_anim_ctrl(0)", "<error: exceptions.AttributeError: AnimType error>"},
        {"skin.get_anim_ctrl(8)", "<error: exceptions.AttributeError: AnimType error>"},
        {"(c1.anim_count, c1.get_anim_name(1), c1.get_anim_name(9), ctrls[1].anim_count)", "(2, 'Walk', None, 0)"},
        {"(c1.get_anim_index_by_name('Walk'), c1.get_anim_index_by_name('Run'), c1.get_anim_index_by_name(2.5))",
         "(1, 65535, 65535)"},
        {"c1.get_anim_time('Run')", "<error: exceptions.TypeError: anim [Run] does not exists! model:[skin_body.gim]>"},
        {"c1.get_anim_time(2.5)", "<error: exceptions.TypeError: an int or string is required!>"},
        {"c1.get_anim_time(65535)",
         "<error: exceptions.TypeError: anim [65535] does not exists! model:[skin_body.gim]>"},
        {"c1.get_anim_length('Walk')", "600.0"},
        {"c1.get_anim_name('x')", "<error: exceptions.TypeError: an integer is required>"},
        {"world.anim_ctrl(1, 2).cur_anim", "<error: exceptions.RuntimeError: model has been destroy! >"},
        {"(world.LOOP_FLAG_DEFAULT, world.PLAY_FLAG_DEF_LOOP, world.TRANSIT_TYPE_DEFAULT)", "(2, 2, 16)"},
    });
    // The two ways a model goes: `skin` is destroyed explicitly, `plain` is collected with its
    // last reference. `plain_ctrl` is fetched beforehand and doesn't keep its model alive.
    ASSERT_TRUE(Run("skin.destroy()\nplain_ctrl = plain.get_anim_ctrl(4)\ndel plain\ngc.collect()\n"));
    ExpectShown({
        {"c1.cur_anim", "<error: exceptions.RuntimeError: model has been destroy! >"},
        {"ctrls[3].play_animation(0)", "<error: exceptions.RuntimeError: model has been destroy! >"},
        {"setattr(ctrls[2], 'anim_loop', True)", "<error: exceptions.RuntimeError: model has been destroy! >"},
        {"plain_ctrl.is_playing", "<error: exceptions.RuntimeError: model has been destroy! >"},
    });
}

// Controller 1 plays skeletal clips with their transition and rate; controller 2 has no player and
// takes none of them; looping goes off only for False; groups take five-item tuples.
TEST_F(ModelTypeScriptTest, ControllersPlayQueryAndLoopTheirKind) {
    ASSERT_TRUE(
        Run("skin = world.model('skin_body.gim', scene)\nc1, c2 = skin.get_anim_ctrl(1), skin.get_anim_ctrl(2)\n"));
    Model* skin = ModelNamed("skin");
    ASSERT_NE(skin, nullptr);
    // Walk starts at 100 ms with rate 2.0, and its time still reads 100.0 because no update runs
    // in between. On controller 2 an unknown name raises an error but an index just returns False,
    // and its refused rate of 9.0 leaves controller 1 at 2.0. play_anim_group takes a list of
    // tuples or the name of a group.
    ExpectShown({
        {"c1.play_animation('Walk', 0.0, world.TRANSIT_TYPE_NONE, 100.0, world.PLAY_FLAG_LOOP, 2.0)", "True"},
        {"(c1.cur_anim, c1.is_playing, c1.get_playing('Walk'), round(c1.anim_time, 3), c1.anim_rate)",
         "(1, True, True, 100.0, 2.0)"},
        {"c1.anim_length", "600.0"},
        {"c2.play_animation('Walk')",
         "<error: exceptions.TypeError: anim [Walk] does not exists! model:[skin_body.gim]>"},
        {"c2.play_animation(1, 50.0, 3, 0.0, 1, 9.0)", "False"},
        {"(c2.cur_anim, c2.is_playing, c2.anim_rate)", "(65535, False, 0.0)"},
        {"(c1.cur_anim, c1.anim_rate)", "(1, 2.0)"},
        {"setattr(c1, 'anim_loop', 0) or c1.anim_loop", "True"},
        {"setattr(c1, 'anim_loop', None) or c1.anim_loop", "True"},
        {"setattr(c1, 'anim_loop', False) or c1.anim_loop", "False"},
        {"setattr(c1, 'anim_time', 'x')", "<error: exceptions.TypeError: a float is required>"},
        {"setattr(c1, 'anim_rate', 1.0) or c1.get_anim_rate('Walk')", "1.0"},
        {"c1.play_anim_group([('Stand', 0, 1.0, 0.0, -1), ('Walk', 1, 1.0, 0.0, -1)])", "True"},
        {"c1.play_anim_group([('Stand', 0, 1.0, 0.0)])",
         "<error: exceptions.ValueError: a tuple with 5 items is required!>"},
        {"c1.play_anim_group(['Stand'])", "<error: exceptions.TypeError: a tuple is required!>"},
        {"c1.play_anim_group([('Run', 0, 1.0, 0.0, -1)])",
         "<error: exceptions.TypeError: anim [Run] does not exists! model:[skin_body.gim]>"},
        {"c1.play_anim_group([('Stand', 'x', 1.0, 0.0, -1)])", "<error: exceptions.TypeError: an integer is required>"},
        {"c1.play_anim_group(3)", "<error: exceptions.TypeError: a string or list is required!>"},
        {"c1.play_anim_group('nogroup')", "False"},
        {"(c1.play_anim_seq('noseq'), c1.play_anim_segment('noseg'))", "(False, False)"},
        {"c1.stop_animation() or c1.is_playing", "False"},
    });
    // An unknown group name raises no error in the script; besides the False result, this log line
    // is the only sign checked.
    EXPECT_TRUE(files.log.Contains("No animation group named nogroup!"));
}

}  // namespace
}  // namespace zubo::world
