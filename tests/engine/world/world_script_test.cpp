/*
 * Runs the `world` module's script API inside an embedded Python 2 interpreter and checks it from
 * both sides: `assert` lines in the script text, and expectations on the C++ scenes, nodes, tracks
 * and log behind them. The fixture puts its own clock, game and track factory into process-wide
 * singletons before a script runs, and takes them out again afterwards, while the interpreter
 * itself stays up between tests. Script names live in one dictionary per test, so a scene or
 * object made by one `Run` is still there for the next and for the C++ helpers. Python.h stands
 * first because it may set macros that the standard headers read.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/game/event_queue.h"
#include "engine/python/binding/math3d_module.h"
#include "engine/utils/log_front.h"
#include "engine/world/i_track.h"
#include "engine/world/py_scene.h"
#include "engine/world/py_space_object.h"
#include "engine/world/py_world_module.h"
#include "engine/world/scene.h"
#include "engine/world/scene_registry.h"
#include "engine/world/space_node.h"
#include "engine/world/world.h"
#include "engine/world/world_services.h"
#include "tests/engine/world/recording_units.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/support/null_game.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::Journal;
using testing::KindObject;

// Carries over from test to test without a reset, so tests may rely only on how far it moves, not
// on its value.
double g_scriptClockMs = 1000.0;
double ReadScriptClock() { return g_scriptClockMs; }

// Hands events to a real queue that moves only when the test calls `ProcessEvents`, which lets a
// test look at the state between the posting of a callback and its delivery.
class ScriptQueueGame final : public zubo::testing::NullGame {
public:
    void PostEvent(common::IEvent* event) override { queue.PostEvent(event); }
    void RemoveEvent(common::IEvent* event) override { queue.RemoveEvent(event); }
    void QueryEvents(const void* object, IQuery* query) override { queue.QueryEvents(object, query); }
    float GetFrameTime() override { return 10.0f; }

    game::EventQueue queue;
};

// A track that always samples one pose.
class PoseTrack final : public ITrack {
public:
    void AddRef() override { ++references; }
    // Only counts and never deletes: the factory's deque owns the track, so the count can still be
    // read after others have let go.
    void Release() override { --references; }
    void SetBaseTransform(const math3d::Transform& value) override { base = value; }
    const math3d::Transform& GetBaseTransform() const override { return base; }
    void Play() override { playing = true; }
    void Stop() override { playing = false; }
    void Update(float) override {}
    float GetRate() const override { return 1.0f; }
    // Each output may be null, and the rotation is left unwritten. The position and scale differ
    // from those of an object on no track, so a script reading (1, 2, 3) must have got it from
    // here.
    void GetPRS(Vector3* position, math3d::Matrix3*, Vector3* scale) const override {
        if (position != nullptr)
            *position = {1.0f, 2.0f, 3.0f};
        if (scale != nullptr)
            *scale = {2.0f, 2.0f, 2.0f};
    }
    math3d::Transform GetCurrentTransform() const override { return base; }
    int32_t GetRefCount() const override { return references; }
    bool Advance(float) override { return true; }

    // Starts at 1 for the reference that goes to whoever called `CreateTrack`.
    int32_t references = 1;
    bool playing = false;
    math3d::Transform base;
};

class PoseTrackFactory final : public testing::Recorded<ITrackFactory> {
public:
    explicit PoseTrackFactory(Journal& journal) : Recorded(journal, "TrackFactory") {}
    TrackData* LoadTrack(uint32_t) override { return nullptr; }
    TrackData* LoadTrack(const char*) override { return nullptr; }
    // The path is ignored, so telling tracks apart by name is wholly up to the caller.
    ITrack* CreateTrack(const char*) override { return &made.emplace_back(); }

    // A deque, because adding at its end leaves earlier elements where they are and the pointers
    // already handed out stay good; a growing vector would move them.
    std::deque<PoseTrack> made;
};

// The world module in the embedded interpreter, with math3d beside it.
class WorldScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpaceNode::SetMoverClock(ReadScriptClock);
        GetWorldServices().game = &game;
        // Starts from the default units so that only the track factory is replaced.
        WorldUnits units = World::DefaultUnits();
        units.trackFactory = &tracks;
        World::Instance().SetUnits(units);
        // The interpreter is started by the first test that needs it and never finalized, so later
        // tests find it running.
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        globals = PyDict_New();
        // Code run in a bare dictionary would lack the builtins, and even the `import` below would
        // fail. `PyEval_GetBuiltins` lends its reference and the dictionary takes its own, so
        // nothing is released here.
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        ASSERT_TRUE(Run("import world, math3d"));
    }
    void TearDown() override {
        // Clearing comes before the release because a function defined by a script refers back to
        // this dictionary; that cycle would keep the dictionary and its scenes alive after the
        // `Py_DECREF`. It also drops the script's handles while the game and track factory are
        // still in place.
        PyDict_Clear(globals);
        Py_DECREF(globals);
        SceneRegistry::Instance().Clear();
        // The world outlives the fixture, so it must not keep the pointer to `tracks`.
        World::Instance().SetUnits(World::DefaultUnits());
        GetWorldServices().game = nullptr;
        SpaceNode::SetMoverClock(nullptr);
    }

    // Runs statements with one dictionary as both globals and locals, so assignments outlast the
    // call. A failed script `assert` arrives as an exception, is printed with its traceback and
    // turns into false; printing also clears the error, so the next call starts without one.
    bool Run(const std::string& code) {
        PyObject* result = PyRun_String(code.c_str(), Py_file_input, globals, globals);
        if (result == nullptr) {
            PyErr_Print();
            return false;
        }
        Py_DECREF(result);
        return true;
    }
    // "TypeName: message" of the exception the code raises; empty when it raises none.
    std::string Raised(const std::string& code) {
        PyObject* result = PyRun_String(code.c_str(), Py_file_input, globals, globals);
        if (result != nullptr) {
            Py_DECREF(result);
            return std::string();
        }
        PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
        // Takes the pending error out of the interpreter and makes this function owner of the
        // three references, of which the value and traceback may be null.
        PyErr_Fetch(&type, &value, &traceback);
        // Until it is normalized the value may be a bare string or tuple rather than an exception
        // object.
        PyErr_NormalizeException(&type, &value, &traceback);
        PyObject* text = PyObject_Str(value);
        // For built-in exceptions Python 2 has the module in the type name, hence the
        // `exceptions.` prefix in the expected texts.
        std::string raised = std::string(reinterpret_cast<PyTypeObject*>(type)->tp_name) + ": " +
                             (text != nullptr ? PyString_AsString(text) : "");
        Py_XDECREF(text);
        Py_XDECREF(type);
        Py_XDECREF(value);
        Py_XDECREF(traceback);
        return raised;
    }
    // The dictionary only lends the reference, so there is nothing to release. The script must
    // have bound `name` first.
    Scene* SceneNamed(const char* name) { return SceneOfScript(PyDict_GetItemString(globals, name)); }
    // An object of the scene `scene` as the script variable `obj`.
    KindObject* PlaceObject(bool inScene = true) {
        // Who owns the object depends on `inScene`: a placed one is kept by the scene, an unplaced
        // one by its wrapper alone. The returned pointer is good only as long as that owner is.
        auto* object = new KindObject(journal, kDecalObject, "mover");
        // Needs a script variable `scene`, so tests make one before calling this with the default
        // argument.
        if (inScene)
            SceneNamed("scene")->AddObject(object);
        PyObject* wrapper = WrapSpaceObject(*object, SpaceObjectScriptType());
        PyDict_SetItemString(globals, "obj", wrapper);
        // The dictionary has taken its own reference, which leaves the variable `obj` as the
        // script's only hold; `del obj` then really lets go.
        Py_DECREF(wrapper);
        return object;
    }
    bool Released() const { return std::find(journal.begin(), journal.end(), "mover released") != journal.end(); }

    zubo::testing::EngineWideLog log;
    ScriptQueueGame game;
    Journal journal;
    // Built from `journal`, so it has to be declared after it.
    PoseTrackFactory tracks{journal};
    PyObject* globals = nullptr;
};

// -257 is every bit set except 0x100, so a zero result from the `&` shows that INHERIT_ANIMATION
// has no bit outside that one. In Python `&` binds tighter than `==`, so the expression needs no
// parentheses.
TEST_F(WorldScriptTest, TheModuleHasItsConstantsAndAnAbstractSpaceObject) {
    EXPECT_TRUE(
        Run("assert world.INHERIT_ALL_FLAG == -257\n"
            "assert world.INHERIT_ALL_FLAG & world.INHERIT_ANIMATION == 0\n"
            "assert world.RES_TYPE_TRACK == 36 and world.FILL_INSTANCE_FORMAT_FOUR_VEC == 4\n"
            "assert world.SCENE_FLAG_DISABLE_CAMERA_SHAKE == 0x100000\n"
            "assert str(world.space_object) == \"<type 'world.space_object'>\"\n"));
    EXPECT_EQ(Raised("world.space_object()"), "exceptions.RuntimeError: you can not use world.space_object directly!");
}

TEST_F(WorldScriptTest, ScenesAreMadeMadeCurrentAndDestroyed) {
    SceneRegistry& registry = SceneRegistry::Instance();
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
    // 0x42480000 is the bit pattern of 50.0f, the middle component of the half size given above.
    EXPECT_EQ(scene->GetIdentity()[1], 0x42480000u);
    ASSERT_TRUE(Run("world.set_active_scene(None)\nassert world.get_active_scene() is None"));
    EXPECT_EQ(registry.GetSceneCount(), 1) << "the script still holds the scene";

    // An explicit destroy takes the scene out of the registry even though the script still holds
    // its handle; the handle stays usable just far enough to report `destroyed` and raise.
    ASSERT_TRUE(Run("scene.destroy()\nassert scene.destroyed"));
    EXPECT_EQ(registry.GetSceneCount(), 0);
    EXPECT_EQ(Raised("scene.update()"),
              "exceptions.RuntimeError: Scene has been destroy already! Did you call scene.destroy() before?");
    EXPECT_EQ(Raised("world.set_active_scene(scene)"),
              "exceptions.TypeError: Try to activate a loading or an error scene!");
}

TEST_F(WorldScriptTest, SwitchingAwayFromASceneOnlyTheWorldHeldDestroysIt) {
    SceneRegistry& registry = SceneRegistry::Instance();
    // The handle is a temporary of the script line, so once `Run` returns only the world holds it.
    ASSERT_TRUE(Run("world.set_active_scene(world.scene())"));
    EXPECT_EQ(registry.GetSceneCount(), 1) << "the current scene's handle is held";
    ASSERT_TRUE(Run("world.set_active_scene(world.scene())"));
    EXPECT_EQ(registry.GetSceneCount(), 1) << "the first went when the second became current";

    // A scene made without a handle gets one when a script asks for it, which the world holds too.
    Scene* made = registry.Create(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(World::Instance().SetCurrentScene(made));
    // Still one: making `made` current let go of the previous scene, and `made` itself is the one
    // counted.
    EXPECT_EQ(registry.GetSceneCount(), 1);
    // `is` compares identity, so both calls must give the same handle and not two wrappers of one
    // scene.
    ASSERT_TRUE(Run("assert world.get_active_scene() is world.get_active_scene()"));
    EXPECT_NE(made->GetScriptObject(), nullptr);
    // The scripts kept no handle, so the world's was the last and the scene goes with it.
    ASSERT_TRUE(World::Instance().SetCurrentScene(nullptr));
    EXPECT_EQ(registry.GetSceneCount(), 0);
}

TEST_F(WorldScriptTest, WrongScenesAndSourcesAreRefused) {
    struct Case {
        const char* code;
        const char* raised;
    } cases[] = {
        {"world.scene(half_size=5)", "exceptions.TypeError: math3d.vector3 is needed for scene half size!"},
        {"world.scene('town.scn')", "exceptions.TypeError: Invalid scene source!"},
        {"world.set_active_scene(5)", "exceptions.TypeError: a world.scene is required!"},
    };
    for (const Case& item : cases)
        EXPECT_EQ(Raised(item.code), item.raised) << item.code;
    EXPECT_EQ(SceneRegistry::Instance().GetSceneCount(), 0) << "a refused source leaves no scene behind";
}

TEST_F(WorldScriptTest, MoveToCallsTheScriptBackOnceAfterArrival) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    KindObject* object = PlaceObject();
    ASSERT_TRUE(
        Run("calls = []\n"
            "def arrived(who, data):\n"
            "    calls.append((who, data))\n"
            "obj.move_to(math3d.vector(0, 0, 10), 0.01, arrived, 'here')\n"
            "assert obj.is_auto_moving\n"));
    auto* node = static_cast<SpaceNode*>(object->GetSpaceNode());
    // 10 units at 0.01 per millisecond take 1000 ms, ten turns of 100 ms. The limit of 20 keeps a
    // move that never arrives from hanging the test.
    for (int frame = 0; frame < 20 && node->IsAutoMoving(); ++frame) {
        // The mover clock and the step length go forward by the same 100 ms, so the two sources of
        // time agree.
        g_scriptClockMs += 100.0;
        World::StepAutoMovingNodes(*SceneNamed("scene"), 100.0f);
    }
    EXPECT_EQ(node->GetWorldPosition(), Vector3(0.0f, 0.0f, 10.0f));
    // The node has arrived but the callback is still waiting in the queue. Stopping now, after
    // arrival, must not cancel it, as the final check shows.
    ASSERT_TRUE(Run("assert not obj.is_auto_moving\nassert calls == []\nobj.stop_move_to()"));
    game.queue.ProcessEvents();
    // A second pass would deliver the callback again if the first had left it queued.
    game.queue.ProcessEvents();
    EXPECT_TRUE(Run("assert calls == [(obj, 'here')], calls"));
}

TEST_F(WorldScriptTest, AStoppedMoveNeverCallsBack) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    PlaceObject();
    ASSERT_TRUE(
        Run("calls = []\n"
            "obj.move_to_advanced(math3d.vector(0, 0, 100), 0.01, 0.2, 0.1, 0, 0, 0.0, calls.append)\n"
            "assert obj.is_auto_moving\n"
            "obj.stop_move_to()\n"
            "assert not obj.is_auto_moving\n"));
    // The queue is run before the check because a callback that had been posted would not show in
    // `calls` until then.
    game.queue.ProcessEvents();
    EXPECT_TRUE(Run("assert calls == []"));
}

TEST_F(WorldScriptTest, MoveArgumentsAreChecked) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    PlaceObject();
    struct Case {
        const char* code;
        const char* raised;
    } cases[] = {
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
    };
    for (const Case& item : cases)
        EXPECT_EQ(Raised(item.code), item.raised) << item.code;
    // Checked after all the refusals, so none of them may have started a move before raising.
    EXPECT_TRUE(Run("assert not obj.is_auto_moving"));
    // A speed of 0 is refused by the node, without an exception.
    EXPECT_TRUE(Run("obj.move_to(math3d.vector(1, 0, 0), 0.0)\nassert not obj.is_auto_moving"));
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Invalid moveto speed!"));
}

TEST_F(WorldScriptTest, AnObjectWithoutANodeAnswersWithTheNodeErrors) {
    // Left out of any scene, the object has no node, and no `scene` variable is needed.
    KindObject* object = PlaceObject(false);
    EXPECT_EQ(Raised("obj.move_to(math3d.vector(1, 0, 0), 1.0)"),
              "exceptions.RuntimeError: Object doesn't has space node!");
    EXPECT_EQ(Raised("obj.is_auto_moving"), "exceptions.RuntimeError: Object doesn't have space node!");
    // The name and validity don't depend on a node, so they answer as usual.
    EXPECT_TRUE(Run("assert obj.name == 'mover' and obj.valid"));
    EXPECT_FALSE(Released());
    // Frees the object through its wrapper; `object` must not be dereferenced from here on.
    ASSERT_TRUE(Run("del obj"));
    EXPECT_TRUE(Released()) << "a wrapper the engine does not hold owns its object";
    (void)object;
}

TEST_F(WorldScriptTest, TheEngineKeepsAPlacedObjectAndItsWrapper) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    KindObject* object = PlaceObject();
    // Moves the script's hold from `obj` to the list without a moment in which the script holds
    // nothing.
    ASSERT_TRUE(Run("held = [obj]\ndel obj"));
    EXPECT_FALSE(Released());
    ASSERT_TRUE(Run("held = None"));
    EXPECT_FALSE(Released()) << "the scene holds the wrapper while the object is placed";
    // Returns a reference the caller owns, released below, whether or not the wrapper already
    // existed.
    PyObject* again = WrapSpaceObject(*object, SpaceObjectScriptType());
    EXPECT_EQ(reinterpret_cast<PySpaceObject*>(again)->spaceObject, object) << "the same wrapper";
    Py_DECREF(again);
    ASSERT_TRUE(Run("scene.destroy()"));
    EXPECT_TRUE(Released());
}

TEST_F(WorldScriptTest, AWrapperOutlivingItsObjectIsInvalid) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    PlaceObject();
    // `obj` stays bound, so the wrapper outlives the object that the scene let go.
    ASSERT_TRUE(Run("scene.destroy()"));
    EXPECT_TRUE(Released());
    EXPECT_TRUE(Run("assert not obj.valid"));
    EXPECT_EQ(Raised("obj.move_to(math3d.vector(1, 0, 0), 1.0)"),
              "exceptions.RuntimeError: invalid space object which has been deleted!");
    EXPECT_EQ(Raised("obj.track_pos"), "exceptions.RuntimeError: Invalid space object!");
    // Dropping the wrapper now must not release the object a second time.
    EXPECT_TRUE(Run("del obj"));
}

TEST_F(WorldScriptTest, ObjectsFollowTheScenesTracks) {
    ASSERT_TRUE(Run("scene = world.scene()"));
    PlaceObject();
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
    // The second `create_track` with the same path was turned down before it reached the factory.
    ASSERT_EQ(tracks.made.size(), 1u);
    // Detaching the object leaves the track running, since the scene still has it.
    EXPECT_TRUE(tracks.made[0].playing);
    // Anything the attachment added to the count was given back by `detach_from_track`.
    EXPECT_EQ(tracks.made[0].references, 1) << "the scene's own reference is left";

    struct Case {
        const char* code;
        const char* raised;
    } cases[] = {
        {"scene.attach_to_track(obj)", "exceptions.TypeError: attach_to_track: invalid parameters"},
        {"scene.attach_to_track(5, 'walk.trk')", "exceptions.TypeError: a space object is required!"},
        {"scene.create_track(5)", "exceptions.TypeError: create_track: invalid parameters"},
    };
    for (const Case& item : cases)
        EXPECT_EQ(Raised(item.code), item.raised) << item.code;
}

}  // namespace
}  // namespace zubo::world
