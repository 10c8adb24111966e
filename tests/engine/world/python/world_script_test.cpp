/*
 * Drives the `world` module from script text run in `__main__`, then checks the engine objects
 * behind the script's handles: scenes, placed objects, moves, tracks and the world controller's
 * settings. SetUp lends the engine the fixture's clock, game and track factory, and TearDown takes
 * them back after the script variables and the scenes are gone. Moves advance only when a test
 * steps the fake clock and the scene, and arrival callbacks wait in the game's queue until
 * ProcessEvents runs. The interpreter is shared by the tests, so whatever a test leaves in the
 * script globals is seen by the next.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/python/binding/math3d_module.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/pose_track.h"
#include "tests/engine/world/queue_game.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/support/recording_log.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/engine/world/set_aside_world_module.h"

namespace zubo::world {
namespace {

using testing::Journal;
using testing::KindObject;
using testing::PoseTrackFactory;
using testing::QueueGame;

// Milliseconds, read by the movers through ReadScriptClock. It is not set back between tests, so a
// test can count on the time that passes but not on a starting value.
double g_scriptClockMs = 1000.0;
double ReadScriptClock() { return g_scriptClockMs; }

constexpr float kFrameMs = 100.0f;

// Defines `arrived`, which notes the (object, user data) of each arrival in `calls`.
constexpr const char* kArrivalRecorder =
    "calls = []\n"
    "def arrived(who, data):\n"
    "    calls.append((who, data))\n";

// A statement and the exception it raises, as the interpreter's "<error: type: message>".
struct RaisedCase {
    const char* code;
    // Only the type and the message, such as "exceptions.TypeError: a world.scene is required!";
    // ExpectRaised adds the "<error: " and ">" around them.
    const char* raised;
};

// The world module in the embedded interpreter, with math3d beside it.
class WorldScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpaceNode::SetMoverClock(ReadScriptClock);
        GetWorldServices().game = &game;
        WorldUnits units = World::DefaultUnits();
        units.trackFactory = &tracks;
        World::Instance().SetUnits(units);
        // The interpreter is started once and stays up across tests. It must run before the two
        // module inits, which work through the Python C API.
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        ASSERT_TRUE(Run("import world, math3d"));
    }
    void TearDown() override {
        // Every script variable that the tests leave behind has to be listed here, or it keeps its
        // object alive into the next test. The None default of pop lets a test skip a name without
        // a KeyError.
        ASSERT_TRUE(
            Run("for name in ('scene', 'obj', 'calls', 'held', 'arrived'):\n"
                "    globals().pop(name, None)\n"));
        // Scenes can still hold tracks made by `tracks`, so they go while that member is alive and
        // before the units stop pointing at it.
        SceneRegistry::Instance().Clear();
        World::Instance().SetUnits(World::DefaultUnits());
        // The game and the clock were lent by pointer; `game` dies with the fixture, so the
        // services must not keep its address.
        GetWorldServices().game = nullptr;
        SpaceNode::SetMoverClock(nullptr);
    }

    static bool Run(const std::string& code) { return python::testing::Exec(code); }
    static void ExpectRaised(const std::vector<RaisedCase>& cases) {
        for (const RaisedCase& item : cases)
            EXPECT_EQ(python::testing::Eval(item.code), std::string("<error: ") + item.raised + ">") << item.code;
    }
    // Both calls return borrowed references, so callers must not release the result.
    static PyObject* Globals() { return PyModule_GetDict(PyImport_AddModule("__main__")); }
    // Looks the variable up afresh on each call, so it follows whatever the script has last bound
    // to that name.
    Scene* SceneNamed(const char* name) { return SceneOfScript(PyDict_GetItemString(Globals(), name)); }
    // An object of the scene `scene` as the script variable `obj`.
    KindObject* PlaceObject(bool inScene = true) {
        // With `inScene` false nothing in the engine takes the object, and the wrapper made below
        // is its only owner: dropping `obj` then releases it. With a scene, the object stays until
        // it or the scene is destroyed.
        auto* object = new KindObject(journal, kDecalObject, "mover");
        if (inScene)
            SceneNamed("scene")->AddObject(object);
        PyObject* wrapper = WrapSpaceObject(*object, SpaceObjectScriptType());
        PyDict_SetItemString(Globals(), "obj", wrapper);
        // The dictionary took a reference of its own. Dropping this one leaves `obj` as the only
        // reference held on the script's side, which the ownership tests depend on.
        Py_DECREF(wrapper);
        return object;
    }
    // Frames a clock step apart until the node arrives, 20 at the most.
    template <typename Step>
    static void FramesUntilArrival(SpaceNode& node, Step step) {
        // The limit keeps a node that never arrives from hanging the test; the caller's position
        // check then reports it. At a speed of 0.01 per millisecond a frame of 100 ms covers 1
        // unit, so the limit allows moves of up to about 20 units.
        for (int frame = 0; frame < 20 && node.IsAutoMoving(); ++frame) {
            // The clock moves before the step, so that the step sees the same 100 ms on the clock
            // as it is given as its frame time.
            g_scriptClockMs += kFrameMs;
            step();
        }
    }
    // The entry carries the name that PlaceObject gives its object, so the two must change
    // together. The journal is not emptied during a test: once this is true it stays true.
    bool Released() const { return std::find(journal.begin(), journal.end(), "mover released") != journal.end(); }

    // Members are destroyed in reverse order, so this first one is the last to go, after
    // everything the tests lent to the engine.
    const testing::KeptWorldState kept;
    zubo::testing::EngineWideLog log;
    QueueGame game;
    // Must stand before `tracks`, whose initializer takes it.
    Journal journal;
    PoseTrackFactory tracks{journal};
};

TEST_F(WorldScriptTest, TheModuleHasItsConstantsAndAnAbstractSpaceObject) {
    // -257 is ~256, every bit set except 0x100, so the second check holds only if
    // INHERIT_ANIMATION has no bit other than 0x100. It needs no parentheses because in Python,
    // unlike C++, & binds tighter than ==.
    EXPECT_TRUE(
        Run("assert world.INHERIT_ALL_FLAG == -257\n"
            "assert world.INHERIT_ALL_FLAG & world.INHERIT_ANIMATION == 0\n"
            "assert world.RES_TYPE_TRACK == 36 and world.FILL_INSTANCE_FORMAT_FOUR_VEC == 4\n"
            "assert world.SCENE_FLAG_DISABLE_CAMERA_SHAKE == 0x100000\n"
            "assert str(world.space_object) == \"<type 'world.space_object'>\"\n"));
    ExpectRaised({{"world.space_object()", "exceptions.RuntimeError: you can not use world.space_object directly!"}});
}

// A world module made again in the process (as when the interpreter starts afresh) carries the
// scenes' constants as the first one did.
TEST_F(WorldScriptTest, AModuleMadeAgainHasTheScenesConstants) {
    // Declared before InitWorldModule so that the second module is made with the first one out of
    // the way, and held until the test ends.
    const testing::SetAsideWorldModule first;
    ASSERT_TRUE(InitWorldModule());
    // Read from the interpreter's module table, because the script variable `world` still names
    // the module that SetUp imported. The reference is borrowed.
    PyObject* again = PyDict_GetItemString(PyImport_GetModuleDict(), "world");
    ASSERT_NE(again, nullptr);
    for (const char* name :
         {"scene", "LIGHT_TYPE_POINT", "LIGHT_TYPE_SPOT", "LIGHT_TYPE_DIRECTION", "SCENE_FLAG_DISABLE_CAMERA_SHAKE"})
        EXPECT_TRUE(PyObject_HasAttrString(again, name)) << name;
}

TEST_F(WorldScriptTest, TheWorldControllersSettingsAreScriptable) {
    // The controller is one object for the whole process, so it is reset both here, to give the
    // first reads their defaults, and at the end, to keep these settings from later tests.
    WorldController::Instance().Reset();
    // Out-of-range numbers are held to the nearest limit without an exception: a render level of 9
    // reads back as 4 and -2 as 0, and a hiding time of -5 as 0. The share 0.25 has an exact float
    // form, so it survives the trip through a float and compares equal to the script's double.
    EXPECT_TRUE(
        Run("assert world.get_sprites_percent() == 1.0\n"
            "world.set_sprites_percent(1.5)\n"
            "assert world.get_sprites_percent() == 1.0\n"
            "world.set_sprites_percent(0.25)\n"
            "assert world.get_sprites_percent() == 0.25\n"
            "world.set_sfx_render_level(9)\n"
            "assert world.get_sfx_render_level() == 4\n"
            "world.set_sfx_render_level(-2, False)\n"
            "assert world.get_sfx_render_level() == 0\n"
            "world.set_progress_hiding_time(-5)\n"
            "assert world.get_progress_hiding_time() == 0\n"
            "world.set_progress_hiding_time(300)\n"
            "assert world.get_progress_hiding_time() == 300\n"
            "assert world.get_is_sfx_merge_render()\n"
            "world.set_is_sfx_merge_render(0)\n"
            "assert not world.get_is_sfx_merge_render()\n"
            "world.set_sfx_shake_recv_pos(math3d.vector(1, 2, 3))\n"
            "assert world.get_sfx_shake_recv_pos() == math3d.vector(1, 2, 3)\n"
            "world.set_sfx_shake_work_dist(0.0)\n"));
    EXPECT_EQ(WorldController::Instance().GetSfxShakeWorkDist(), 0.0f);
    // Here the setters raise instead of clamping. Zero is the smallest distance taken, as the
    // script above has just set it. NaN needs a refusal of its own, since every ordered comparison
    // with it is false and a plain range check can let it through.
    ExpectRaised({{"world.set_sfx_shake_work_dist(-1.0)", "exceptions.ValueError: Invalid shake work distance"},
                  {"world.set_sfx_shake_work_dist(float('nan'))", "exceptions.ValueError: Invalid shake work distance"},
                  {"world.set_sprites_percent(float('nan'))", "exceptions.ValueError: Invalid sprites percent"},
                  {"world.set_sfx_shake_recv_pos((1, 2, 3))", "exceptions.TypeError: a math3d.vector is required!"}});
    EXPECT_EQ(WorldController::Instance().GetSfxShakeWorkDist(), 0.0f) << "a refused distance changes nothing";
    EXPECT_EQ(WorldController::Instance().GetSpritesPercent(), 0.25f) << "a refused share changes nothing";
    WorldController::Instance().Reset();
}

TEST_F(WorldScriptTest, OnlyTrueTurnsPixelDecalsOn) {
    DecalObjFactory& decals = DecalObjFactory::Instance();
    // Turned off first, so that the result after passing 1 does not depend on what the
    // process-wide factory held before.
    ASSERT_TRUE(Run("world.enable_pixel_decal(False)\n"));
    EXPECT_FALSE(decals.IsPixelDecalEnabled());
    EXPECT_TRUE(log.Contains("pixel decal enable: false"));
    ASSERT_TRUE(Run("world.enable_pixel_decal(1)\n"));
    EXPECT_FALSE(decals.IsPixelDecalEnabled()) << "a true value that is not True";
    ASSERT_TRUE(Run("world.enable_pixel_decal(True)\n"));
    EXPECT_TRUE(decals.IsPixelDecalEnabled());
}

TEST_F(WorldScriptTest, ScenesAreMadeMadeCurrentAndDestroyed) {
    SceneRegistry& registry = SceneRegistry::Instance();
    // Making a scene does not make it current; that takes set_active_scene. The `is` check asks
    // for the very same handle back, not merely for one that refers to the same scene.
    ASSERT_TRUE(
        Run("scene = world.scene(half_size=math3d.vector(100, 50, 100))\n"
            "assert world.get_active_scene() is None\n"
            "world.set_active_scene(scene)\n"
            "assert world.get_active_scene() is scene\n"
            "assert str(scene).startswith('scene ')\n"
            "assert scene.get_progress() == 1.0\n"
            "scene.update()\n"));
    Scene* scene = SceneNamed("scene");
    EXPECT_EQ(registry.GetCurrent(), scene);
    // 0x42480000 is the bit pattern of the float 50.0, the y half size given above: the identity
    // holds the raw bits of the number, not a rounded integer.
    EXPECT_EQ(scene->GetIdentity()[1], 0x42480000u);
    ASSERT_TRUE(Run("world.set_active_scene(None)\nassert world.get_active_scene() is None"));
    EXPECT_EQ(registry.GetSceneCount(), 1) << "the script still holds the scene";

    // The handle outlives its scene. `destroyed` can still be read from it, while the calls below
    // raise.
    ASSERT_TRUE(Run("scene.destroy()\nassert scene.destroyed"));
    EXPECT_EQ(registry.GetSceneCount(), 0);
    // The two refusals differ in type: a method of the dead scene raises RuntimeError, but passing
    // that scene as an argument to the world raises TypeError.
    ExpectRaised(
        {{"scene.update()",
          "exceptions.RuntimeError: Scene has been destroy already! Did you call scene.destroy() before?"},
         {"world.set_active_scene(scene)", "exceptions.TypeError: Try to activate a loading or an error scene!"}});
}

TEST_F(WorldScriptTest, TheScenesExtentGroupsAndPresetCamerasAreReadable) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    Scene* scene = SceneNamed("scene");
    math3d::BoundingBox box;
    box.max = {4.0f, 5.0f, 6.0f};
    box.min = {-1.0f, -2.0f, -3.0f};
    scene->SetBounding(box);
    scene->GetObjectGroup("doors", true);
    scene->GetObjectGroup("lamps", true);
    // Empties slot 0, which "doors" held. "walls" then takes the free slot instead of going to the
    // end, which is why the script reads ['walls', 'lamps'] and not ['lamps', 'walls'].
    scene->RemoveObjectGroup(0);
    scene->GetObjectGroup("walls", true);
    // Axis rows of lengths 2, 3 and 4 and a position.
    scene->SetPresetCamera("gate", {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 7, 8, 9, 1});
    // get_size gives the maximum corner first and the minimum second. The camera's axes, stored
    // with lengths 2, 3 and 4, come back with length 1, while the translation (7, 8, 9) is not
    // scaled. An unknown name yields an identity matrix and a warning, not an exception. `gate`
    // and `tower` are deleted here because TearDown does not list them.
    EXPECT_TRUE(
        Run("assert scene.get_size() == (math3d.vector(4, 5, 6), math3d.vector(-1, -2, -3))\n"
            "assert scene.get_object_groups() == ['walls', 'lamps'], scene.get_object_groups()\n"
            "gate = scene.get_preset_camera('gate')\n"
            "assert gate.right == math3d.vector(1, 0, 0) and gate.up == math3d.vector(0, 1, 0)\n"
            "assert gate.forward == math3d.vector(0, 0, 1)\n"
            "assert gate.translation == math3d.vector(7, 8, 9)\n"
            "tower = scene.get_preset_camera('tower')\n"
            "assert tower.translation == math3d.vector(0, 0, 0) and tower.up == math3d.vector(0, 1, 0)\n"
            "del gate, tower\n"));
    EXPECT_TRUE(
        log.Has(common::kLogLevelWarning, "[WARNING] no preset camera named tower found! return indentity matrix"));
    ExpectRaised({{"scene.get_preset_camera(5)", "exceptions.TypeError: get_preset_camera: invalid parameters"}});
}

TEST_F(WorldScriptTest, SwitchingAwayFromASceneOnlyTheWorldHeldDestroysIt) {
    SceneRegistry& registry = SceneRegistry::Instance();
    // The handle is never bound to a script name, so once the statement ends only the world refers
    // to it.
    ASSERT_TRUE(Run("world.set_active_scene(world.scene())"));
    EXPECT_EQ(registry.GetSceneCount(), 1) << "the current scene's handle is held";
    ASSERT_TRUE(Run("world.set_active_scene(world.scene())"));
    EXPECT_EQ(registry.GetSceneCount(), 1) << "the first went when the second became current";

    // A scene made without a handle gets one when a script asks for it, which the world holds too.
    Scene* made = registry.Create(1.0f, 1.0f, 1.0f);
    // Create brought the count to two. Making this scene current drops the handle of the one
    // before it, which nothing else holds, so one scene is left.
    ASSERT_TRUE(World::Instance().SetCurrentScene(made));
    EXPECT_EQ(registry.GetSceneCount(), 1);
    // Both references taken by this statement are gone when it ends. That the scene still has its
    // script object afterwards shows that the world kept one.
    ASSERT_TRUE(Run("assert world.get_active_scene() is world.get_active_scene()"));
    EXPECT_NE(made->GetScriptObject(), nullptr);
    // Clearing the current scene drops that last reference, and the scene goes with it.
    ASSERT_TRUE(World::Instance().SetCurrentScene(nullptr));
    EXPECT_EQ(registry.GetSceneCount(), 0);
}

TEST_F(WorldScriptTest, WrongScenesAndSourcesAreRefused) {
    ExpectRaised({
        {"world.scene(half_size=5)", "exceptions.TypeError: math3d.vector3 is needed for scene half size!"},
        {"world.scene('town.scn')", "exceptions.TypeError: Invalid scene source!"},
        {"world.set_active_scene(5)", "exceptions.TypeError: a world.scene is required!"},
    });
    EXPECT_EQ(SceneRegistry::Instance().GetSceneCount(), 0) << "a refused source leaves no scene behind";
}

TEST_F(WorldScriptTest, MoveToCallsTheScriptBackOnceAfterArrival) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    KindObject* object = PlaceObject();
    // Ten units at 0.01 per millisecond take 1000 ms, or ten frames, well inside the limit of
    // FramesUntilArrival.
    ASSERT_TRUE(Run(std::string(kArrivalRecorder) + "obj.move_to(math3d.vector(0, 0, 10), 0.01, arrived, 'here')\n"
                                                    "assert obj.is_auto_moving\n"));
    auto* node = static_cast<SpaceNode*>(object->GetSpaceNode());
    // Steps this scene's movers directly, since the scene was never made current and the world's
    // own frame would pass it by.
    FramesUntilArrival(*node, [this] { World::StepAutoMovingNodes(*SceneNamed("scene"), kFrameMs); });
    EXPECT_EQ(node->GetWorldPosition(), Vector3(0.0f, 0.0f, 10.0f));
    // Arrival only queues the callback, so `calls` is still empty. Stopping a move that has
    // already arrived must not take the queued call back, and the check after ProcessEvents proves
    // that it does not.
    ASSERT_TRUE(Run("assert not obj.is_auto_moving\nassert calls == []\nobj.stop_move_to()"));
    game.queue.ProcessEvents();
    // A second pass over the queue would add a second entry to `calls` if the event were delivered
    // again.
    game.queue.ProcessEvents();
    EXPECT_TRUE(Run("assert calls == [(obj, 'here')], calls"));
}

TEST_F(WorldScriptTest, TheWorldsFrameCarriesTheCurrentScenesMovers) {
    ASSERT_TRUE(Run("scene = world.scene()\nworld.set_active_scene(scene)"));
    KindObject* object = PlaceObject();
    ASSERT_TRUE(Run(std::string(kArrivalRecorder) + "obj.move_to(math3d.vector(5, 0, 0), 0.01, arrived)\n"));
    auto* node = static_cast<SpaceNode*>(object->GetSpaceNode());
    // Nothing steps the scene by name here: the node moves only because its scene is the current
    // one when the world's two update calls run. Five units take five frames.
    FramesUntilArrival(*node, [] {
        World::Instance().Update(kFrameMs);
        World::Instance().LateUpdate(kFrameMs);
    });
    EXPECT_EQ(node->GetWorldPosition(), Vector3(5.0f, 0.0f, 0.0f));
    game.queue.ProcessEvents();
    // No user data was given to move_to, so the callback receives None in its place.
    EXPECT_TRUE(Run("assert calls == [(obj, None)], calls"));
}

TEST_F(WorldScriptTest, AStoppedMoveNeverCallsBack) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    PlaceObject();
    // No frame is stepped between the start and the stop, so the move is broken off while under
    // way and has no arrival to report.
    ASSERT_TRUE(
        Run("calls = []\n"
            "obj.move_to_advanced(math3d.vector(0, 0, 100), 0.01, 0.2, 0.1, 0, 0, 0.0, calls.append)\n"
            "assert obj.is_auto_moving\n"
            "obj.stop_move_to()\n"
            "assert not obj.is_auto_moving\n"));
    // Without this pass a callback wrongly left in the queue would go unnoticed, because queued
    // calls run only here.
    game.queue.ProcessEvents();
    EXPECT_TRUE(Run("assert calls == []"));
}

TEST_F(WorldScriptTest, MoveArgumentsAreChecked) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    PlaceObject();
    // The starting point is the fifth argument of move_to and the tenth of move_to_advanced, so
    // earlier ones have to be filled with None or 0 to reach it. A string target names a place on
    // a model, and then the bone or socket index (-1 fails) and the aim type (3 fails) are checked
    // as well.
    ExpectRaised({
        {"obj.move_to(1, 1.0)", "exceptions.TypeError: Invalid dest which is not a math3d.vector!"},
        {"obj.move_to(math3d.vector(1, 0, 0), 1.0, None, None, 5)",
         "exceptions.TypeError: Invalid starting_point which is not a math3d.vector!"},
        {"obj.move_to_advanced('hero', 1.0, 0, 0, -1, 1)", "exceptions.TypeError: Invalid bone or socket !"},
        {"obj.move_to_advanced('hero', 1.0, 0, 0, 0, 3)",
         "exceptions.TypeError: Invalid aim_type, must be BIND_TYPE_BONE or BIND_TYPE_SOCKET !"},
        {"obj.move_to_advanced(5, 1.0, 0, 0, 0, 1)",
         "exceptions.TypeError: Invalid target which is not a world.model or string !"},
        {"obj.move_to_advanced(math3d.vector(1, 0, 0), 1.0, 0, 0, 0, 1, 0.0, None, None, 'x')",
         "exceptions.TypeError: Invalid starting_point which is not a math3d.vector!"},
    });
    // None of the refused calls may have started a move before it raised.
    EXPECT_TRUE(Run("assert not obj.is_auto_moving"));
    // A speed of 0 is refused by the node, without an exception.
    EXPECT_TRUE(Run("obj.move_to(math3d.vector(1, 0, 0), 0.0)\nassert not obj.is_auto_moving"));
    // Bad argument types raise from the binding, but a bad speed shows only in the log and in the
    // node not moving.
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Invalid moveto speed!"));
    // NaN is tried apart from 0 because a check such as speed <= 0 is false for it.
    EXPECT_TRUE(
        Run("obj.move_to(math3d.vector(1, 0, 0), float('nan'))\n"
            "assert not obj.is_auto_moving\n"
            "obj.move_to_advanced(math3d.vector(1, 0, 0), float('nan'), 0, 0, 0, 1)\n"
            "assert not obj.is_auto_moving\n"));
    // Looks at the scene's own tally too, so a refused node must not have been entered among the
    // movers either.
    EXPECT_EQ(SceneNamed("scene")->GetAutoMovingNodeCount(), 0u) << "a NaN speed starts no move";
}

TEST_F(WorldScriptTest, AnObjectWithoutANodeAnswersWithTheNodeErrors) {
    PlaceObject(false);
    // The method and the property word the missing node differently, and the comparison is on the
    // exact text.
    ExpectRaised(
        {{"obj.move_to(math3d.vector(1, 0, 0), 1.0)", "exceptions.RuntimeError: Object doesn't has space node!"},
         {"obj.is_auto_moving", "exceptions.RuntimeError: Object doesn't have space node!"}});
    EXPECT_TRUE(Run("assert obj.name == 'mover' and obj.valid"));
    // Shows that the failed calls have not released the object, so that its release below can come
    // only from dropping `obj`.
    EXPECT_FALSE(Released());
    ASSERT_TRUE(Run("del obj"));
    EXPECT_TRUE(Released()) << "a wrapper the engine does not hold owns its object";
}

TEST_F(WorldScriptTest, TheEngineKeepsAPlacedObjectAndItsWrapper) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    KindObject* object = PlaceObject();
    // Moves the only script reference into a list, so that deleting `obj` alone does not drop the
    // wrapper.
    ASSERT_TRUE(Run("held = [obj]\ndel obj"));
    EXPECT_FALSE(Released());
    ASSERT_TRUE(Run("held = None"));
    EXPECT_FALSE(Released()) << "the scene holds the wrapper while the object is placed";
    // Gives a new reference, released two lines below, so the count is back where it was before
    // the scene is destroyed.
    PyObject* again = WrapSpaceObject(*object, SpaceObjectScriptType());
    EXPECT_EQ(SpaceObjectOf(again), object) << "the same wrapper";
    Py_DECREF(again);
    // Ends both the object and the scene's hold on its wrapper; `object` dangles from here on.
    ASSERT_TRUE(Run("scene.destroy()"));
    EXPECT_TRUE(Released());
}

TEST_F(WorldScriptTest, AWrapperOutlivingItsObjectIsInvalid) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    PlaceObject();
    // Unlike in the test above, the script still holds `obj`, so the wrapper survives while its
    // object is released.
    ASSERT_TRUE(Run("scene.destroy()"));
    EXPECT_TRUE(Released());
    // `valid` answers on a dead wrapper instead of raising, so a script can test it before making
    // any other call.
    EXPECT_TRUE(Run("assert not obj.valid"));
    ExpectRaised({{"obj.move_to(math3d.vector(1, 0, 0), 1.0)",
                   "exceptions.RuntimeError: invalid space object which has been deleted!"},
                  {"obj.track_pos", "exceptions.RuntimeError: Invalid space object!"}});
    // Dropping the wrapper must not release the object a second time.
    EXPECT_TRUE(Run("del obj"));
}

TEST_F(WorldScriptTest, DestroyEndsAPlacedObjectAtOnce) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    PlaceObject();
    ASSERT_TRUE(Run("assert obj.destroy() is True\nassert not obj.valid"));
    EXPECT_TRUE(Released());
    // The object's node has left the scene's root as well, so no empty node stays behind in the
    // tree.
    EXPECT_EQ(SceneNamed("scene")->GetDefaultNode()->GetChildCount(), 0);
    ExpectRaised({{"obj.destroy()", "exceptions.RuntimeError: invalid space object which has been deleted!"}});
    // The scene has to work on without the object: an update, the end of the wrapper and the
    // scene's own end each come after the release and must not reach for it.
    EXPECT_TRUE(Run("scene.update()\ndel obj\nscene.destroy()"));
}

TEST_F(WorldScriptTest, ObjectsFollowTheScenesTracks) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    PlaceObject();
    // A second create_track on the same path returns false and keeps the first track. With a
    // transit time of 0 the object takes the track's pose at once, so the position can be read
    // without stepping a frame, and detaching returns it to zero.
    EXPECT_TRUE(
        Run("assert scene.create_track('walk.trk')\n"
            "assert not scene.create_track('walk.trk')\n"
            "assert not scene.attach_to_track(obj, 'fly.trk')\n"
            "assert obj.track_pos == math3d.vector(0, 0, 0)\n"
            "assert scene.attach_to_track(obj, 'walk.trk', 0.0)\n"
            "assert obj.track_pos == math3d.vector(1, 2, 3), obj.track_pos\n"
            "assert obj.track_scale == math3d.vector(2, 2, 2)\n"
            "obj.detach_from_track()\n"
            "assert obj.track_pos == math3d.vector(0, 0, 0)\n"));
    EXPECT_TRUE(log.Has(common::kLogLevelWarning, "[WARNING] track with path walk.trk already exists!"));
    EXPECT_TRUE(log.Has(common::kLogLevelWarning, "[WARNING] no specified track named fly.trk was found!"));
    // One track for two create_track calls; the test stops here on any other count, as the next
    // lines index the first.
    ASSERT_EQ(tracks.made.size(), 1u);
    EXPECT_TRUE(tracks.made[0].playing);
    // Attaching took a reference and detaching gave it back, so the count returns to one.
    EXPECT_EQ(tracks.made[0].references, 1) << "the scene's own reference is left";

    // A transit time must be finite: NaN and infinity are both refused, though each is a valid
    // Python float.
    ExpectRaised({
        {"scene.attach_to_track(obj)", "exceptions.TypeError: attach_to_track: invalid parameters"},
        {"scene.attach_to_track(5, 'walk.trk')", "exceptions.TypeError: a space object is required!"},
        {"scene.attach_to_track(obj, 'walk.trk', float('nan'))",
         "exceptions.ValueError: attach_to_track: invalid transit_time"},
        {"scene.attach_to_track(obj, 'walk.trk', float('inf'))",
         "exceptions.ValueError: attach_to_track: invalid transit_time"},
        {"scene.create_track(5)", "exceptions.TypeError: create_track: invalid parameters"},
    });
}

}  // namespace
}  // namespace zubo::world
