// world.scene's objects, groups, tracks, old rows, render and loading callback, and world.track, in the embedded
// interpreter over the scene they reach.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/world/scene/scene.h"
#include "engine/world/service/world.h"
#include "engine/world/space/object_group.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/python/world_module_fixture.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world {
namespace {

#include "track_script_expectations.inc"

using python::testing::Eval;

// The tests work on objects through Python handles and use the native scene where a row cannot
// show the effect, such as the loading listener and the render switch.
class SceneObjectsScriptTest : public testing::WorldModuleFixture {
protected:
    void SetUp() override {
        WorldModuleFixture::SetUp();
        // World is a single object shared by the process, so its units are set to the defaults
        // before each test and do not depend on what ran earlier.
        World::Instance().SetUnits(World::DefaultUnits());
    }
    // Returns the scene the interpreter currently binds to this name, looked up afresh on each
    // call.
    Scene* TheScene() { return SceneNamed("scene"); }
};

TEST_F(SceneObjectsScriptTest, ObjectsJoinAndLeaveAndAreFoundByNameAndIndex) {
    // Both models are made with None as their scene, so they belong to no scene until add_object
    // is called.
    ASSERT_TRUE(Run("a = world.model('head.gim', None)\nb = world.model('trio.gim', None)\n"));
    // The rows build on each other: two models are added, looked up, and one is removed. The "is"
    // comparisons show that a lookup returns the same Python object and not a second wrapper.
    // Index 0 may be either model because the order is not promised, and an index past the end
    // gives None.
    ExpectShown({
        {"scene.add_object(3)",
         "<error: exceptions.TypeError: scene.add_object(object) failed! int is not a space_object>"},
        {"scene.remove_object('x')",
         "<error: exceptions.TypeError: scene.remove_object(object) failed! str is not a space_object>"},
        {"scene.add_object(a), scene.add_object(b)", "(True, True)"},
        {"scene.get_model_count()", "2"},
        {"scene.get_model(a.name) is a", "True"},
        {"scene.get_model('nobody')", "None"},
        {"scene.get_model(0) in (a, b)", "True"},
        {"scene.get_model(5)", "None"},
        {"sorted(m.name for m in scene.get_models()) == sorted([a.name, b.name])", "True"},
        {"scene.get_sfx_count(), scene.get_sfxes(), scene.get_sfx('x')", "(0, [], None)"},
        {"scene.remove_object(b)", "True"},
        {"[m is a for m in scene.get_models()]", "[True]"},
    });
    // Logged by the lookups that passed a number; they still work, but callers are pointed to the
    // lookup by name.
    EXPECT_TRUE(files.log.Contains("scene.get_model(idx) is very slow! scene.get_model(name) is better!"));
}

TEST_F(SceneObjectsScriptTest, LayerListsLeaveOutModelsAttachedToOthers) {
    // Only a is created in the scene. b starts without one and joins it by being attached to a.
    ASSERT_TRUE(
        Run("a = world.model('head.gim', scene)\nb = world.model('trio.gim', None)\n"
            "b.set_parent(a)\n"));
    // The two rows count differently on purpose: get_model_count includes the attached model and
    // gives 2, while get_models lists only the one that has no parent.
    ExpectShown({
        {"scene.get_model_count()", "2"},
        {"[m is a for m in scene.get_models()]", "[True]"},
    });
}

TEST_F(SceneObjectsScriptTest, GroupsAreMadeOnFirstUseAndShowAndHideTheirMembers) {
    ASSERT_TRUE(Run("a = world.model('head.gim', scene)\nb = world.model('trio.gim', scene)\n"));
    // Reading or removing from an unknown group is harmless and gives an empty list or None.
    // Adding returns False when the object is already a member, as the third add shows.
    // set_group_visible returns None, so "or" lets the same row read the models' visibility
    // afterwards.
    ExpectShown({
        {"scene.add_to_group(3, 'g')", "<error: exceptions.TypeError: space object is needed!>"},
        {"scene.remove_from_group(a, 'nothing')", "None"},
        {"scene.get_models_in_group('nothing'), scene.get_objs_in_group('nothing')", "([], [])"},
        {"scene.add_to_group(a, 'pair'), scene.add_to_group(b, 'pair'), scene.add_to_group(a, 'pair')",
         "(True, True, False)"},
        {"'pair' in scene.get_object_groups()", "True"},
        {"sorted(m.name for m in scene.get_models_in_group('pair')) == sorted([a.name, b.name])", "True"},
        {"len(scene.get_objs_in_group('pair')), scene.get_sfxes_in_group('pair')", "(2, [])"},
        {"scene.set_group_visible('pair', False)", "None"},
        {"a.visible, b.visible", "(False, False)"},
        {"scene.set_group_visible('pair', True) or (a.visible, b.visible)", "(True, True)"},
        {"scene.remove_from_group(b, 'pair') or len(scene.get_models_in_group('pair'))", "1"},
    });
    // Index 0 holds "pair"; the other 127 slots take new names, and a 129th has no slot.
    ASSERT_TRUE(Run("made = [scene.add_to_group(a, 'g%d' % i) for i in range(127)]\n"));
    // One group plus 127 new ones fills the 128 slots, so the next name is refused with False and
    // no exception. The earlier reads of the group 'nothing' cannot have taken a slot, or the last
    // of the 127 would have failed.
    ExpectShown({
        {"all(made)", "True"},
        {"scene.add_to_group(a, 'one_too_many')", "False"},
        {"len(scene.get_object_groups())", "128"},
    });
}

TEST_F(SceneObjectsScriptTest, TrackRowsWarnForMissingTracksAndRaiseTheirOwnParseErrors) {
    // Two kinds of failure are kept apart: a name that is not found returns False and logs, while
    // an argument of the wrong type raises with the row's own message.
    ExpectShown({
        {"scene.play_track('none.trk')", "False"},
        {"scene.pause_track('none.trk')", "False"},
        {"scene.play_track(1)", "<error: exceptions.TypeError: play_track: invalid parameters>"},
        {"scene.pause_track()", "<error: exceptions.TypeError: pause_track: invalid parameters>"},
        {"scene.create_track(None)", "<error: exceptions.TypeError: create_track: invalid parameters>"},
        {"scene.attach_to_track(3, 'x')", "<error: exceptions.TypeError: a space object is required!>"},
    });
    // Both messages are needed. Neither contains the other, so each check proves a separate log
    // line.
    EXPECT_TRUE(files.log.Contains("no track named none.trk was found!"));
    EXPECT_TRUE(files.log.Contains("no specified track named none.trk was found!"));
}

TEST_F(SceneObjectsScriptTest, OldRowsOnlyWarn) {
    struct OldRow {
        const char* call;
        const char* warning;
    };
    // The calls pass varying numbers and types of arguments, some of which would not suit a
    // working method, because these rows accept anything. The texts are matched as they are
    // spelled, so rewording a warning means changing this table.
    const OldRow rows[] = {
        {"scene.append_object(1)", "call scene.add_object(object) instead!"},
        {"scene.add_model_to_group(1, 2)", "scene.add_model_to_group() is abandoned"},
        {"scene.remove_model_from_group()", "scene.remove_model_from_group() is abondoned"},
        {"scene.clear()", "scene.clear() has been removed!"},
        {"scene.move_object(1, 2, 3)", "scene.move_object() is removed"},
        {"scene.get_near_vertex()", "scene.move_character() has been removed"},
        {"scene.hit_wall_by_ray(1)", "scene.hit_wall_by_ray() has been removed! use collision module instead!"},
        {"scene.get_lod_group('x')", "scene.get_lod_group() was deprecated"},
    };
    for (const OldRow& row : rows) {
        // Old scripts must keep running, so the result is None and not an exception.
        EXPECT_EQ(Eval(row.call), "None") << row.call;
        // The log is not cleared between rows; each row is told apart by its own text.
        EXPECT_TRUE(files.log.Contains(row.warning)) << row.call;
    }
}

TEST_F(SceneObjectsScriptTest, TheGuardComesFirstAndRenderChecksItsViewport) {
    // The viewport must be a tuple of exactly six values: five are refused, and so is a list of
    // six. Leaving it out is allowed.
    ExpectShown({
        {"scene.render(0, (0, 0, 10, 10, 0.0))",
         "<error: exceptions.TypeError: a (x, y, width, height, min_z, max_z) tuple is required!>"},
        {"scene.render(0, [0, 0, 10, 10, 0.0, 1.0])",
         "<error: exceptions.TypeError: a (x, y, width, height, min_z, max_z) tuple is required!>"},
        {"scene.render(), scene.render(0, (0, 0, 10, 10, 0.0, 1.0), True)", "(None, None)"},
        {"scene.explode(1, 2.0, 3.0)", "<error: exceptions.TypeError: Invalid parameter!>"},
        {"scene.explode(math3d.vector(0, 0, 0), 2.0, 3.0)", "None"},
        {"scene.apply_impulse(math3d.vector(0, 0, 0), 1, math3d.vector(0, 0, 0))",
         "<error: exceptions.TypeError: Invalid parameter!>"},
        {"scene.enable_render()", "<error: exceptions.TypeError: enable_render: invalid parameters>"},
        {"scene.enable_render(0)", "True"},
    });
    // enable_render(0) returned True although it switched rendering off, so its result is not the
    // new state and the scene has to be asked.
    EXPECT_FALSE(TheScene()->IsRenderEnabled());
    ASSERT_TRUE(Run("scene.destroy()\n"));
    // Only "destroyed" can still be read. add_to_group(None) would fail on its arguments in a live
    // scene; here it raises the destroyed error, so the check comes before the arguments are
    // parsed. Even str() goes through it.
    ExpectShown({
        {"scene.destroyed", "True"},
        {"scene.destroy()",
         "<error: exceptions.RuntimeError: Scene has been destroy already! Did you call "
         "scene.destroy() before?>"},
        {"scene.add_to_group(None)",
         "<error: exceptions.RuntimeError: Scene has been destroy already! Did you call "
         "scene.destroy() before?>"},
        {"scene.loading_callback",
         "<error: exceptions.RuntimeError: Scene has been destroy already! Did you call "
         "scene.destroy() before?>"},
        {"str(scene)",
         "<error: exceptions.RuntimeError: Scene has been destroy already! Did you call "
         "scene.destroy() before?>"},
    });
}

TEST_F(SceneObjectsScriptTest, TheLoadingCallbackFiresOnceAPassAfterStreamingChanges) {
    // The same function is assigned twice to show that this does not register it twice; the single
    // call counted below depends on it.
    ASSERT_TRUE(
        Run("calls = []\n"
            "def loaded(s):\n"
            "    calls.append(s is scene)\n"
            "scene.loading_callback = loaded\n"
            "scene.loading_callback = loaded\n"));
    EXPECT_EQ(Eval("scene.loading_callback is loaded"), "True");
    // A value that cannot be called is refused, and the function set before stays in place, as the
    // later calls show.
    EXPECT_EQ(Eval("setattr(scene, 'loading_callback', 3)"),
              "<error: exceptions.TypeError: use callable function please!>");
    Scene* scene = TheScene();
    // Assigning a callback is what puts a listener on the native scene; it is gone again after
    // None is assigned.
    ASSERT_NE(scene->GetLoadingListener(), nullptr);
    game.queue.ProcessEvents();
    EXPECT_EQ(Eval("calls"), "[]") << "nothing streamed yet";
    // A notification does not call Python at once. It only marks the change, and the call comes
    // when the event queue is next processed.
    scene->NotifyStreamedContent(true);
    scene->NotifyStreamedContent(false);
    game.queue.ProcessEvents();
    // A second pass with no new change must add no call, so the mark is cleared when the callback
    // runs.
    game.queue.ProcessEvents();
    // The one entry is True because the callback receives the same handle object that the script
    // holds.
    EXPECT_EQ(Eval("calls"), "[True]") << "two changes before a pass call it once";

    // An error is reported and the callback stays.
    ASSERT_TRUE(Run("def broken(s):\n    raise ValueError('boom')\nscene.loading_callback = broken\n"));
    scene->NotifyStreamedContent(true);
    // The exception raised in the callback does not come out of the event pass, so a faulty script
    // cannot stop the queue.
    game.queue.ProcessEvents();
    EXPECT_EQ(Eval("scene.loading_callback is broken"), "True");

    // Clearing twice shows that None is accepted when there is no callback left to remove.
    ASSERT_TRUE(Run("scene.loading_callback = None\nscene.loading_callback = None\n"));
    EXPECT_EQ(scene->GetLoadingListener(), nullptr);
    EXPECT_EQ(Eval("scene.loading_callback"), "None");
    // A change after the callback was cleared must reach nobody, so the list keeps its single
    // entry.
    scene->NotifyStreamedContent(true);
    game.queue.ProcessEvents();
    EXPECT_EQ(Eval("calls"), "[True]");
}

TEST_F(SceneObjectsScriptTest, TheLoadingCallbackGoesWithItsScene) {
    ASSERT_TRUE(Run("other = world.scene()\nother.loading_callback = lambda s: None\n"));
    Scene* other = SceneNamed("other");
    ASSERT_NE(other->GetLoadingListener(), nullptr);
    // The first way to lose a scene is an explicit destroy while the handle is still held.
    ASSERT_TRUE(Run("other.destroy()\n"));
    // There is no value to compare here. The pass has to get through without reaching the scene or
    // the callback that has just gone.
    game.queue.ProcessEvents();
    // The second way is dropping the last reference to the handle, with no call to destroy.
    ASSERT_TRUE(Run("third = world.scene()\nthird.loading_callback = lambda s: None\ndel third\n"));
    game.queue.ProcessEvents();
}

TEST_F(SceneObjectsScriptTest, TracksAreMadeByKindOrFileAndRefuseTheRest) {
    // An integer chooses a kind and a string names a file; anything else, an unknown number or a
    // missing file ends in the same ValueError. A circle track has no keys, so its key rows answer
    // -1 or 0 and do not raise. The last row builds a subclass whose __init__ skips the base,
    // leaving an object without a track, which must raise when it is used.
    ExpectShown({
        {"world.track(None)", "<error: exceptions.ValueError: Track not found!>"},
        {"world.track(1.5)", "<error: exceptions.ValueError: Track not found!>"},
        {"world.track(77)", "<error: exceptions.ValueError: Track not found!>"},
        {"world.track('missing.trk')", "<error: exceptions.ValueError: Track not found!>"},
        {"str(world.track(world.TRACK_TYPE_TRANSLATE))", "'world.track'"},
        {"world.track(world.TRACK_TYPE_CIRCLE).spline_type", "-1"},
        {"world.track(world.TRACK_TYPE_CIRCLE).add_key(5.0)", "-1"},
        {"world.track(world.TRACK_TYPE_CIRCLE).get_key_index(5.0)", "-1"},
        {"world.track(world.TRACK_TYPE_CIRCLE).get_key_count()", "0"},
        {"world.track(world.TRACK_TYPE_CIRCLE).set_name(3)",
         "<error: exceptions.TypeError: argument 1 must be string, not int>"},
        {"type('T', (world.track,), {'__init__': lambda self: None})().get_key_count()",
         "<error: exceptions.ValueError: Track not found!>"},
    });
}

// The effect suite's linear path file: the positions numpy interpolates between its keys.
TEST_F(SceneObjectsScriptTest, ALoadedPathIsSampledWhereNumpyInterpolatesIt) {
    // Makes the track files available by their relative paths, and stays in scope for the whole
    // test.
    const zubo::testing::ResFolderFiles tracks{ZUBO_SFX_FILES};
    ASSERT_TRUE(Run("path = world.track('tracks/path_line.trk')\n"));
    // The factory hands an XML path back baked into a sampled track, which is no spline.
    EXPECT_EQ(Eval("path.spline_type"), "-1");
    // Only a lower bound is checked: the sampled track has to cover at least the duration of the
    // path it was made from.
    EXPECT_GE(std::stof(Eval("path.duration")), kPathLineDuration);
    for (const PathLineSample& sample : kPathLineSamples) {
        ASSERT_TRUE(Run("p = path.get_position(" + std::to_string(sample.time) + ")\n"));
        for (int axis = 0; axis < 3; ++axis) {
            // Indexing the literal picks one letter, so axis 1 makes "p.y".
            const std::string component = std::string("p.") + "xyz"[axis];
            // The tolerance allows for the sampling and for the trip through printed text.
            EXPECT_NEAR(std::stof(Eval(component.c_str())), sample.position[axis], 1e-4f)
                << sample.time << " " << component;
        }
    }
    // At time 700 the path is at z = -7. The scale and rotation rows show that those matrices
    // carry only their own part: scale 1 and no translation.
    ExpectShown({
        {"round(path.get_transform(700.0).translation.z, 4)", "-7.0"},
        {"path.get_scale(700.0).x", "1.0"},
        {"path.get_rotation(700.0).translation.x", "0.0"},
        {"path.set_name('walk')", "True"},
    });
    // Assigned after the samples were checked, so a changed duration cannot affect them.
    ASSERT_TRUE(Run("path.duration = 2800.0\n"));
    EXPECT_EQ(Eval("path.duration"), "2800.0");
    EXPECT_EQ(Eval("setattr(path, 'duration', 'long')"), "<error: exceptions.TypeError: a float is required>");
    // Releases the Python objects while the track files are still in scope.
    ASSERT_TRUE(Run("del path, p\n"));
}

TEST_F(SceneObjectsScriptTest, SplineKeysAreEditedOneByOne) {
    // add_key returns the index of the new key, and the later calls use it. A value that is not a
    // matrix is ignored without raising, since Run must succeed. build_spline comes after the last
    // edit, so the positions read below include it.
    ASSERT_TRUE(
        Run("t = world.track(world.TRACK_TYPE_SPLINE)\n"
            "first = t.add_key(0.0)\n"
            "second = t.add_key(1000.0)\n"
            "m = math3d.matrix()\n"
            "m.translation = math3d.vector(10, 0, 0)\n"
            "t.set_key_transform(second, m)\n"
            "before = t.get_key_transform(first).translation.x\n"
            "t.set_key_transform(first, 'not a matrix')\n"
            "t.build_spline()\n"));
    // The first key still has the translation stored in "before", so the ignored value changed
    // nothing. Sampling at 1000, the time of the second key, gives that key's own x of 10.
    ExpectShown({
        {"first, second, t.get_key_count()", "(0, 1, 2)"},
        {"t.get_key_time(second), t.get_key_index(1000.0)", "(1000.0, 1)"},
        {"t.get_key_transform(second).translation.x", "10.0"},
        {"t.get_key_transform(first).translation.x == before", "True"},
        {"t.spline_type != -1", "True"},
        {"round(t.get_position(1000.0).x, 4)", "10.0"},
    });
    // Keys are removed by index, and only the one named goes, leaving one of the two.
    ASSERT_TRUE(Run("t.remove_key(first)\n"));
    EXPECT_EQ(Eval("t.get_key_count()"), "1");
}

}  // namespace
}  // namespace zubo::world
