/*
 * Tests the asynchronous tasks that load a weather model, fill instance data and then call a
 * script, along with the number conversion, scene wrapping and plugin entry around them. The
 * fixture installs recording units and one effect in the World singleton, and these write what
 * they are asked into a shared journal, so the tests check both which calls were made and their
 * order. Most task tests go through RunEvent: Load raises a completion flag, the flag makes the
 * event ready, and Execute calls back into the effect and the script. References are counted by
 * hand, so each test must balance its own Release and Py_DECREF calls.
 */
#include <Python.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/async_event.h"
#include "engine/python/plugins/python_api_table.h"
#include "engine/utils/log_front.h"
#include "engine/world/interface/i_weather_particle_effect.h"
#include "engine/python/binding/math3d_module.h"
#include "engine/world/effects/env_effect.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/service/script_numbers.h"
#include "engine/world/effects/sfx_async_event.h"
#include "engine/world/service/weather_model_tasks.h"
#include "engine/world/service/world.h"
#include "engine/world/python/world_plugin.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/game/recording_async_loader.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/engine/world/recording_units.h"
#include "tests/engine/world/set_aside_world_module.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::Journal;

// Writes Show as three digits for visible, immediately and recursive, so "model show 100" means
// visible, not immediate and not recursive.
class RecordingModel final : public IModel {
public:
    explicit RecordingModel(Journal& journal) : journal(journal) {}
    void Show(bool visible, bool immediately, bool recursive) override {
        journal.push_back("model show " + std::to_string(visible) + std::to_string(immediately) +
                          std::to_string(recursive));
    }
    bool GetBoneMatrix(uint16_t, Matrix&) override { return false; }
    bool GetSocketMatrix(uint16_t, Matrix&) override { return false; }
    Journal& journal;
};

// Journals the two forms of SetModel differently: the plain one as "effect model", the ranged one
// with its two numbers, as in "effect model 3 4".
class RecordingEffect final : public EnvironmentEffect<IEnvironmentRenderEffect>, public IWeatherParticleEffect {
public:
    explicit RecordingEffect(Journal& journal) : EnvironmentEffect("rain"), journal(journal) {}
    void Render(render::ISceneContext&) override {}
    void SetModel(IModel*) override { journal.push_back("effect model"); }
    void SetModel(IModel*, uint32_t first, uint32_t second) override {
        journal.push_back("effect model " + std::to_string(first) + " " + std::to_string(second));
    }
    void SetInstanceData(const float* data, size_t count) override {
        // Copies the floats, so a test can still compare them after the event and its task have
        // ended.
        values.assign(data, data + count);
        journal.push_back("effect instance data " + std::to_string(count));
    }
    void FinishInstanceData() override { journal.push_back("effect instance data done"); }
    uint64_t GetSerial() const override { return kSerial; }

    // Tasks have to carry this serial for the environment to find the effect.
    static constexpr uint64_t kSerial = 1;
    Journal& journal;
    std::vector<float> values;
};

// Holds the one effect under any name until it is removed.
class RecordingEnvironmentEffects final : public IEnvironmentEffects {
public:
    RecordingEnvironmentEffects(Journal& journal, RecordingEffect& effect) : journal(journal), effect(&effect) {}
    void RemoveWeatherParticle(const char* name, uint64_t serial) override {
        journal.push_back(std::string("environment remove ") + name + " " + std::to_string(serial));
    }
    // The name is ignored and the serial alone decides. Setting the effect pointer to null makes
    // the lookup answer as if the effect had been removed.
    IWeatherParticleEffect* FindWeatherParticle(const char*, uint64_t serial) override {
        return serial == RecordingEffect::kSerial ? effect : nullptr;
    }
    Journal& journal;
    RecordingEffect* effect;
};

// Counts its own end, so that a test sees when the last reference went.
class CountedTask final : public CreateUniqueModelAsyncData {
public:
    // The counter is held by pointer and written by the destructor, so it must outlive the task.
    CountedTask(int* ended, const char* modelPath)
        : CreateUniqueModelAsyncData(common::SharedString("rain"), RecordingEffect::kSerial, modelPath), ended(ended) {}

private:
    // Being private, the destructor keeps tests from deleting the task or putting it on the stack;
    // they have to go through Release.
    ~CountedTask() override { ++*ended; }
    int* ended;
};

class WeatherTasksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The interpreter is shared by the whole process, so it is started only if no other suite
        // has done so.
        if (!Py_IsInitialized())
            Py_Initialize();
    }

    void SetUp() override {
        common::SetEngineLog(&log);
        WorldUnits assembled = units.Units();
        assembled.environmentEffects = &environment;
        World::Instance().SetUnits(assembled);
        // Just "rain.gim" has a model. Any other path gives null, which is how the missing-model
        // case is produced.
        units.models.pathModel = [this](const std::string& path) { return path == "rain.gim" ? &model : nullptr; };
        calls = PyList_New(0);
        PyObject* globals = PyDict_New();
        // A new dictionary has no builtins, and without them the script could not find ValueError
        // when fail runs.
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        PyDict_SetItemString(globals, "calls", calls);
        PyRun_String(
            "def remember(effect):\n    calls.append(effect)\n"
            "def fail(effect):\n    raise ValueError('no')\n",
            Py_file_input, globals, globals);
        // PyDict_GetItemString lends its reference, so both functions get one of their own before
        // the dictionary is released.
        remember = PyDict_GetItemString(globals, "remember");
        failing = PyDict_GetItemString(globals, "fail");
        Py_XINCREF(remember);
        Py_XINCREF(failing);
        Py_DECREF(globals);
    }
    void TearDown() override {
        Py_XDECREF(remember);
        Py_XDECREF(failing);
        Py_XDECREF(calls);
        // The log is a member of the fixture, so the engine must let go of it before the fixture
        // is destroyed.
        common::SetEngineLog(nullptr);
    }

    // Runs the task's Load (a loader thread's work) and then its event, as the game would.
    template <typename Task, typename Callback>
    void RunEvent(Task* task, Callback callback) {
        // The flag lives on this stack frame, so the task must not load again after the helper
        // returns.
        std::atomic<uint8_t> done{0};
        task->SetCompletionFlag(&done);
        // The false leaves the task's reference with the caller, which is why the tests still call
        // Release after RunEvent.
        auto* event = new common::AsyncEventForRefTask<Callback, Task>(task, std::move(callback), false);
        EXPECT_FALSE(event->IsReady());
        // Load runs on the test's own thread, so the flag and the journal can be read straight
        // afterwards without waiting.
        task->Load();
        EXPECT_EQ(done.load(), 1);
        ASSERT_TRUE(event->IsReady());
        event->Execute();
        event->Destroy();
    }

    const testing::KeptWorldState kept;
    ::zubo::testing::RecordingLog log;
    // Members are built in this order and destroyed in reverse: the journal must stand before
    // everything that refers to it, and the effect before the environment that points at it.
    Journal journal;
    testing::RecordingUnits units{journal};
    RecordingModel model{journal};
    RecordingEffect effect{journal};
    RecordingEnvironmentEffects environment{journal, effect};
    // The script function remember appends to this list, so its size tells how often a script was
    // called and its items show what was handed over.
    PyObject* calls = nullptr;
    PyObject* remember = nullptr;
    PyObject* failing = nullptr;
};

// Runs the two ways to have no model. The empty path never reaches the factory, while "hail.gim"
// is asked for and not found. Both remove the effect and log the message, hence three journal
// entries and two log lines, and the script is not called.
TEST_F(WeatherTasksTest, AMissingModelIsReportedAndTheEffectDropped) {
    for (const char* path : {"", "hail.gim"}) {
        auto* task = new CreateUniqueModelAsyncData(common::SharedString("rain"), RecordingEffect::kSerial, path);
        RunEvent(task, CreateUniqueModelCallBack(task, remember));
        EXPECT_EQ(task->GetModel(), nullptr);
        task->Release();
    }
    EXPECT_EQ(journal, (Journal{"environment remove rain 1", "ModelFactory create model 'hail.gim'",
                                "environment remove rain 1"}))
        << "an empty path asks for no model";
    EXPECT_EQ(log.Count("Weather particle effect model not found."), 2u);
    EXPECT_EQ(PyList_Size(calls), 0);
}

TEST_F(WeatherTasksTest, TheModelGoesToTheEffectAndTheScriptHearsOfIt) {
    python::InitMath3dModule();
    // The script is handed the effect as a world.enveffect object, so the module that defines this
    // type has to exist before the callback runs.
    ASSERT_TRUE(InitWorldModule());
    // Only the effect type is wanted: the scenes keep their test's handles.
    const testing::KeptSceneScriptMaker noSceneHandles(nullptr);
    auto* task = new CreateUniqueModelAsyncData(common::SharedString("rain"), RecordingEffect::kSerial, "rain.gim");
    EXPECT_EQ(task->GetRecordDataType(), 8u);
    EXPECT_EQ(task->GetRecordId(), -1);
    RunEvent(task, CreateUniqueModelCallBack(task, remember));
    task->Release();
    // The effect gets the model before it is shown, and by the plain SetModel, since this task has
    // no instance range.
    EXPECT_EQ(journal, (Journal{"ModelFactory create model 'rain.gim'", "effect model", "model show 100"}));
    ASSERT_EQ(PyList_Size(calls), 1);
    // PyList_GetItem lends the reference, so it must not be released here.
    PyObject* handed = PyList_GetItem(calls, 0);
    EXPECT_STREQ(Py_TYPE(handed)->tp_name, "world.enveffect");
}

// A script removed the effect while its model loaded: nothing reaches it and the script hears nothing.
TEST_F(WeatherTasksTest, AnEffectRemovedDuringTheLoadTakesNoModel) {
    // The load itself still runs and creates the model. The lookup comes afterwards, finds
    // nothing, and neither SetModel nor Show follows.
    environment.effect = nullptr;
    auto* task = new CreateUniqueModelAsyncData(common::SharedString("rain"), RecordingEffect::kSerial, "rain.gim");
    RunEvent(task, CreateUniqueModelCallBack(task, remember));
    task->Release();
    EXPECT_EQ(journal, (Journal{"ModelFactory create model 'rain.gim'"}));
    EXPECT_EQ(PyList_Size(calls), 0);
}

TEST_F(WeatherTasksTest, InstanceDataFollowTheModelAndAFailingScriptIsCleared) {
    // The string cannot become a number, but it keeps its place as 0.0, so three items give three
    // floats: 1.5, 3.0 and 0.0.
    PyObject* numbers = Py_BuildValue("[d,i,s]", 1.5, 3, "x");
    auto* task =
        new FillInstanceDataAsynData(common::SharedString("snow"), RecordingEffect::kSerial, "rain.gim", 3, 4, numbers);
    // Released before the task loads, so the task may not rely on the test's reference to the
    // list.
    Py_DECREF(numbers);
    RunEvent(task, FillInstanceDataCallBack(task, failing));
    task->Release();
    // The order matters: model with its range 3 and 4, then the data, then the end of the data,
    // and the model is shown last, once it is complete.
    EXPECT_EQ(journal, (Journal{"ModelFactory create model 'rain.gim'", "effect model 3 4", "effect instance data 3",
                                "effect instance data done", "model show 100"}));
    EXPECT_EQ(effect.values, (std::vector<float>{1.5f, 3.0f, 0.0f}));
    // The script function raised ValueError. A pending error would otherwise surface in some
    // later, unrelated Python call.
    EXPECT_EQ(PyErr_Occurred(), nullptr);
}

TEST_F(WeatherTasksTest, ItemsBecomeTheFloatOfTheInterpretersOwnFloat) {
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    // The items cover the edges: -0.0 keeps its sign, 1e300 fits a double but not a float, 10**400
    // fits neither, and 16777217 is one more than 2**24, where a float can no longer hold every
    // integer. G and J define __float__, whose answer must win over the stored value.
    PyRun_String(
        "class F(float): pass\n"
        "class I(int): pass\n"
        "class L(long): pass\n"
        "class G(float):\n    def __float__(self): return 8.5\n"
        "class J(int):\n    def __float__(self): return -2.25\n"
        "numbers = [1.5, -0.0, 1e300, float('inf'), 7, -2147483648, True, False, 2**70, -(2**40), 10**400,"
        " F(2.25), I(9), L(2**65), G(1.0), J(3), 16777217, 1.0000001]\n"
        "others = ['3.5', u'4', None, [1], (2,), object(), 1j]\n",
        Py_file_input, globals, globals);
    ASSERT_EQ(PyErr_Occurred(), nullptr);
    PyObject* numbers = PyDict_GetItemString(globals, "numbers");
    PyObject* others = PyDict_GetItemString(globals, "others");
    const std::vector<float> values = ScriptNumbersToFloats(numbers);
    ASSERT_EQ(values.size(), static_cast<size_t>(PyList_Size(numbers)));
    for (Py_ssize_t i = 0; i < PyList_Size(numbers); ++i) {
        // The interpreter's own float(), narrowed; float() refusing the item gives 0.0.
        PyObject* expected = PyObject_CallFunctionObjArgs(reinterpret_cast<PyObject*>(&PyFloat_Type),
                                                          PyList_GetItem(numbers, i), nullptr);
        const float want = expected != nullptr ? static_cast<float>(PyFloat_AsDouble(expected)) : 0.0f;
        Py_XDECREF(expected);
        // float(10**400) raises OverflowError. It is cleared here so that it does not leak into
        // the next item or the final check.
        PyErr_Clear();
        // The sign is compared separately because -0.0 == 0.0 holds, so the equality below would
        // miss a lost sign.
        EXPECT_EQ(std::signbit(values[i]), std::signbit(want)) << i;
        EXPECT_EQ(values[i], want) << i;
    }
    EXPECT_EQ(values[8], static_cast<float>(std::ldexp(1.0, 70)));
    EXPECT_EQ(values[10], 0.0f);
    // Item 14 is G(1.0): the 8.5 comes from its __float__, not from the 1.0 it stores.
    EXPECT_EQ(values[14], 8.5f);
    // Strings are not parsed: '3.5' gives 0.0 here, although the interpreter's float() would read
    // it as 3.5. That is why these items are not compared with float().
    EXPECT_EQ(ScriptNumbersToFloats(others), std::vector<float>(static_cast<size_t>(PyList_Size(others)), 0.0f));
    // Something that is not a list gives no values at all, and no error either.
    EXPECT_TRUE(ScriptNumbersToFloats(Py_None).empty());
    EXPECT_EQ(PyErr_Occurred(), nullptr);
    Py_DECREF(globals);
}

TEST_F(WeatherTasksTest, OwnedEventsReleaseTheirTaskAndUnownedOnesLeaveIt) {
    game::testing::RecordingAsyncLoader loader(&journal);
    int ended = 0;
    auto* kept = new CountedTask(&ended, "");
    (new common::AsyncEventForRefTask<CreateUniqueModelCallBack, CreateUniqueModelAsyncData>(kept, {kept, nullptr},
                                                                                             false))
        ->Destroy();
    // Destroying an event that does not own its task neither ends the task nor cancels anything at
    // the loader.
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(journal.empty());
    kept->Release();
    EXPECT_EQ(ended, 1);

    auto* handedOver = new CountedTask(&ended, "");
    (new common::AsyncEventForRefTask<CreateUniqueModelCallBack, CreateUniqueModelAsyncData>(
         handedOver, {handedOver, nullptr}, true))
        ->Destroy();
    // With ownership, Destroy cancels at the loader and drops the last reference, so the count
    // goes from 1 to 2 and handedOver must not be used afterwards.
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(journal, (Journal{"loader cancels"}));
}

TEST_F(WeatherTasksTest, AStartedTaskGoesToTheLoaderWithAReferenceOfItsOwn) {
    int ended = 0;
    auto* task = new CountedTask(&ended, "");
    // Without a loader nothing is queued.
    task->Start();
    game::testing::RecordingAsyncLoader loader(&journal);
    // The loader releases what it was handed once the task ran.
    task->Start();
    // The loader has given back its own reference and the test's is still there. Had the first
    // Start kept one too, the Release below would not end the task.
    EXPECT_EQ(ended, 0);
    task->Release();
    EXPECT_EQ(ended, 1);
}

TEST_F(WeatherTasksTest, CallbacksCountTheirCallable) {
    const Py_ssize_t before = Py_REFCNT(remember);
    {
        CreateUniqueModelCallBack first(nullptr, remember);
        CreateUniqueModelCallBack copy(first);
        // Each callback holds one reference of its own, so two copies add two.
        EXPECT_EQ(Py_REFCNT(remember), before + 2);
        CreateUniqueModelCallBack moved(std::move(copy));
        // A move hands its reference on: copy no longer holds one, and the sum stays the same.
        EXPECT_EQ(Py_REFCNT(remember), before + 2);
        // Assignment drops one reference and takes one on the same callable, so again the sum does
        // not change.
        first = moved;
        EXPECT_EQ(Py_REFCNT(remember), before + 2);
        // Without a task nothing happens.
        moved();
    }
    EXPECT_EQ(Py_REFCNT(remember), before);
    EXPECT_EQ(PyList_Size(calls), 0);
}

// The shape SfxAsyncEvent needs of its parameters: ApplyTo with the task. The destructor counts
// through a pointer, because the object itself cannot be asked once it is gone.
struct TintParams {
    explicit TintParams(int* freed) : freed(freed) {}
    ~TintParams() { ++*freed; }
    void ApplyTo(CreateUniqueModelAsyncData&) { applied = true; }
    int* freed;
    bool applied = false;
};

TEST_F(WeatherTasksTest, AnEffectEventAppliesItsParametersBeforeTheCallbackAndFreesThem) {
    int freed = 0;
    auto* task = new CreateUniqueModelAsyncData(common::SharedString("rain"), RecordingEffect::kSerial, "rain.gim");
    task->Load();
    auto params = std::make_unique<TintParams>(&freed);
    // Ownership moves into the event below, so this pointer is good only until Destroy.
    TintParams* seen = params.get();
    bool appliedFirst = false;
    // Captures by reference and copies the flag when called, which shows whether ApplyTo had
    // already run at that moment.
    auto callback = [&] { appliedFirst = seen->applied; };
    auto* event = new SfxAsyncEvent<decltype(callback), CreateUniqueModelAsyncData, TintParams>(task, callback, false,
                                                                                                std::move(params));
    event->Execute();
    EXPECT_TRUE(appliedFirst);
    event->Destroy();
    EXPECT_EQ(freed, 1);
    task->Release();
}

// Makes two references: the scene takes over the first, and the second goes to the caller.
PyObject* MakeSceneObject(IWorldScene& scene) {
    PyObject* object = PyString_FromString("scene");
    scene.SetScriptObject(object);
    Py_INCREF(object);
    return object;
}

TEST_F(WeatherTasksTest, ScenesBecomeTheirScriptObjects) {
    const testing::KeptSceneScriptMaker noMakerYet(nullptr);
    testing::RecordingScene scene(journal);
    // Null gives a new reference to None, which the caller releases like any other result.
    PyObject* none = SceneToScript(nullptr);
    EXPECT_EQ(none, Py_None);
    Py_DECREF(none);
    PyObject* noMaker = SceneToScript(&scene);
    EXPECT_EQ(noMaker, Py_None);
    Py_DECREF(noMaker);

    SetSceneScriptMaker(&MakeSceneObject);
    PyObject* made = SceneToScript(&scene);
    ASSERT_NE(made, Py_None);
    EXPECT_EQ(scene.GetScriptObject(), made);
    PyObject* again = SceneToScript(&scene);
    EXPECT_EQ(again, made);
    // The three are the scene's, made and again. A second call returns the kept object and adds a
    // reference instead of making another object.
    EXPECT_EQ(Py_REFCNT(made), 3);
    SetSceneScriptMaker(nullptr);
    Py_DECREF(again);
    Py_DECREF(made);
    // This last one is the scene's own reference, so the scene's script object must not be used
    // from here on.
    Py_DECREF(made);
}

// Goes through the refusals one at a time: not started, started without a script host, and a
// lookup that finds no Python API. Only when all three are in place does the entry return
// something.
TEST_F(WeatherTasksTest, ThePluginEntryMakesTheWorldModuleOnlyOnceStartedWithAScriptHost) {
    const testing::KeptWorldState kept;
    const testing::SetAsideWorldModule setAside;
    // Lends a non-null address for the host pointer and nothing more: it is no IPython, so nothing
    // may call through it.
    int host = 0;
    GetWorldServices() = {};
    EXPECT_EQ(InitWorldPlugin(&python::GetPythonApi), nullptr);
    GetWorldServices().started = true;
    EXPECT_EQ(InitWorldPlugin(&python::GetPythonApi), nullptr);
    GetWorldServices().python = reinterpret_cast<python::IPython*>(&host);
    EXPECT_EQ(InitWorldPlugin([](const char*) -> void* { return nullptr; }), nullptr);
    // The refused attempts must not have left a module behind. The failed import sets ImportError,
    // which is cleared next.
    EXPECT_EQ(PyImport_ImportModule("world"), nullptr);
    PyErr_Clear();

    EXPECT_NE(InitWorldPlugin(&python::GetPythonApi), nullptr);
    PyObject* module = PyImport_ImportModule("world");
    ASSERT_NE(module, nullptr);
    PyObject* names = PyObject_Dir(module);
    PyObject* scene = PyString_FromString("scene");
    EXPECT_EQ(PySequence_Contains(names, scene), 1);
    Py_DECREF(scene);
    Py_DECREF(names);
    Py_DECREF(module);
}

}  // namespace
}  // namespace zubo::world
