// The UI bindings' wrap of a toolkit object (a first one, made with its wrapper, and a repeated one
// that finds it), node rows (`getTag`, both forms of `setPosition`) and a script callable called
// through the toolkit's function object, against the interpreter's own `list.append` and
// `math.hypot` called the same way; and the running scene's fast visit of 10,000 nodes against the
// tree's own visit; Vec2.getDistance and Mat4.multiply (numpy's per-call cost of the same is timed
// beside them by tests/fixtures/pymirel/time_numpy_calls.py), and a touch dispatched to a Python
// handler against a plain Python call of the same handler; a skeleton track entry handed to a
// script listener through the listener adapter against the same listener called from C with a
// prebuilt one-dictionary tuple; a one-argument `ccs` method and the fourth form of a four-form
// overloaded one (three candidates declined first) against a plain METH_VARARGS function making the
// same toolkit calls.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <functional>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/spine/animation.h"
#include "engine/mirel2d/spine/animation_state.h"
#include "engine/pymirel/pymirel_callback.h"
#include "engine/pymirel/sp/sp_track_entry.h"

extern "C" void init_pymirel_test();

namespace {

PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        PyEval_InitThreads();
        init_pymirel_test();
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyRun_String(
            "import _pymirel_test as probe\n"
            "probe.keep(probe.new_scene())\n"
            "held = probe.kept()\n"
            "kept = probe.kept\n"
            "items = []\n"
            "append = items.append\n"
            "def handler():\n"
            "    pass\n"
            "import cc, math\n"
            "node = cc.Node.create()\n"
            "node.retain()\n"
            "get_tag = node.getTag\n"
            "set_position = node.setPosition\n"
            "point = cc.Vec2(3, 4)\n"
            "hypot = math.hypot\n"
            "a, b = cc.Vec2(3, 4), cc.Vec2(-1.5, 2.25)\n"
            "distance = a.getDistance\n"
            "m = cc.Mat4(*range(16))\n"
            "n = cc.Mat4(*range(16, 32))\n"
            "multiply = m.multiply\n"
            "heard = []\n"
            "def began(touch, event):\n"
            "    return True\n"
            "def plain(touch, event):\n"
            "    return True\n"
            "def started(entry):\n"
            "    pass\n"
            "listener = cc.EventListenerTouchOneByOne.create()\n"
            "listener.setOnTouchBeganCallback(began)\n"
            "dispatcher = cc.Director.getInstance().getEventDispatcher()\n"
            "dispatcher.setEnabled(True)\n"
            "dispatcher.addEventListenerWithFixedPriority(listener, 1)\n"
            "dispatch_touch = probe.dispatch_touch\n"
            "import ccs\n"
            "action = ccs.ActionTimeline.create()\n"
            "action.retain()\n"
            "set_duration = action.setDuration\n"
            "goto_and_play = action.gotoFrameAndPlay\n",
            Py_file_input, dict, dict);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        return dict;
    }();
    return globals;
}

PyObject* Global(const char* name) { return PyDict_GetItemString(Globals(), name); }

// Nothing holds the wrapper between calls: each call makes it anew and frees it.
void BM_FirstWrap(benchmark::State& state) {
    PyObject* kept = Global("kept");
    PyDict_DelItemString(Globals(), "held");
    for (auto _ : state) {
        PyObject* wrapper = PyObject_CallObject(kept, nullptr);
        benchmark::DoNotOptimize(wrapper);
        Py_DECREF(wrapper);
    }
}

void BM_RepeatedWrap(benchmark::State& state) {
    PyObject* kept = Global("kept");
    PyObject* held = PyObject_CallObject(kept, nullptr);
    for (auto _ : state) {
        PyObject* wrapper = PyObject_CallObject(kept, nullptr);
        benchmark::DoNotOptimize(wrapper);
        Py_DECREF(wrapper);
    }
    Py_DECREF(held);
}

void BM_ListAppendCall(benchmark::State& state) {
    PyObject* append = Global("append");
    PyObject* items = Global("items");
    PyObject* arguments = PyTuple_Pack(1, Py_None);
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(append, arguments);
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
        PyList_SetSlice(items, 0, PyList_GET_SIZE(items), nullptr);
    }
    Py_DECREF(arguments);
}

// The toolkit calls the function on the main thread: the lock taken again, the call and its result's release.
void BM_CallbackRoundTrip(benchmark::State& state) {
    std::function<void()> callback = zubo::pymirel::Callback<void()>::Make(Global("handler"));
    for (auto _ : state) {
        callback();
    }
}

void CallWith(benchmark::State& state, const char* name, PyObject* arguments) {
    PyObject* callable = Global(name);
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(callable, arguments);
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
    }
    Py_XDECREF(arguments);
}

void BM_GetTag(benchmark::State& state) { CallWith(state, "get_tag", nullptr); }

mirelstudio::timeline::ActionTimeline* PlainTarget() {
    static auto* action = [] {
        auto* made = mirelstudio::timeline::ActionTimeline::create();
        made->retain();
        return made;
    }();
    return action;
}

PyObject* PlainSetDuration(PyObject*, PyObject* args) {
    int duration = 0;
    if (PyArg_ParseTuple(args, "i", &duration) == 0) {
        return nullptr;
    }
    PlainTarget()->setDuration(duration);
    Py_RETURN_NONE;
}

PyObject* PlainGotoFrameAndPlay(PyObject*, PyObject* args) {
    int start = 0;
    int end = 0;
    int current = 0;
    PyObject* loop = nullptr;
    if (PyArg_ParseTuple(args, "iiiO", &start, &end, &current, &loop) == 0) {
        return nullptr;
    }
    PlainTarget()->gotoFrameAndPlay(start, end, current, loop == Py_True);
    Py_RETURN_NONE;
}

void CallPlain(benchmark::State& state, PyCFunction function, PyObject* arguments) {
    static PyMethodDef definition{"plain", nullptr, METH_VARARGS, nullptr};
    definition.ml_meth = function;
    PyObject* callable = PyCFunction_New(&definition, nullptr);
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(callable, arguments);
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
    }
    Py_DECREF(callable);
    Py_DECREF(arguments);
}

void BM_CcsOneArgument(benchmark::State& state) { CallWith(state, "set_duration", Py_BuildValue("(i)", 5)); }
void BM_PlainOneArgument(benchmark::State& state) { CallPlain(state, &PlainSetDuration, Py_BuildValue("(i)", 5)); }
void BM_CcsFourthOfFourForms(benchmark::State& state) {
    CallWith(state, "goto_and_play", Py_BuildValue("(iiiO)", 1, 20, 7, Py_False));
}
void BM_PlainFourArguments(benchmark::State& state) {
    CallPlain(state, &PlainGotoFrameAndPlay, Py_BuildValue("(iiiO)", 1, 20, 7, Py_False));
}
void BM_SetPositionTwoFloats(benchmark::State& state) {
    CallWith(state, "set_position", Py_BuildValue("(ff)", 3.0, 4.0));
}
void BM_SetPositionVec2(benchmark::State& state) { CallWith(state, "set_position", PyTuple_Pack(1, Global("point"))); }
void BM_MathHypot(benchmark::State& state) { CallWith(state, "hypot", Py_BuildValue("(ff)", 3.0, 4.0)); }

// A running scene of 10,000 nodes, ten under each of 1,000.
mirel2d::Scene* RunningScene() {
    static mirel2d::Scene* scene = [] {
        mirel2d::Scene* made = mirel2d::Scene::create();
        for (int i = 0; i < 1000; ++i) {
            mirel2d::Node* parent = mirel2d::Node::create();
            for (int j = 0; j < 9; ++j) {
                parent->addChild(mirel2d::Node::create());
            }
            made->addChild(parent);
        }
        mirel2d::Director::getInstance()->runWithScene(made);
        mirel2d::Director::getInstance()->updateLogic();
        return made;
    }();
    return scene;
}

void BM_FastVisit10000(benchmark::State& state) {
    RunningScene();
    for (auto _ : state) {
        mirel2d::Node::fast_visit_running_scene(nullptr, mirel2d::Mat4::IDENTITY, 0);
    }
}

void BM_Visit10000(benchmark::State& state) {
    mirel2d::Scene* scene = RunningScene();
    for (auto _ : state) {
        scene->visit(nullptr, mirel2d::Mat4::IDENTITY, 0);
    }
}

void BM_Vec2GetDistance(benchmark::State& state) { CallWith(state, "distance", PyTuple_Pack(1, Global("b"))); }
void BM_Mat4Multiply(benchmark::State& state) { CallWith(state, "multiply", PyTuple_Pack(1, Global("n"))); }
// A touch began dispatched to the Python handler, against the same handler called from C++.
void BM_TouchToPythonHandler(benchmark::State& state) {
    CallWith(state, "dispatch_touch", Py_BuildValue("(iff)", 0, 1.0, 2.0));
}
void BM_PlainPythonCall(benchmark::State& state) { CallWith(state, "plain", PyTuple_Pack(2, Py_None, Py_None)); }

// The adapter takes the lock, builds the entry's dictionary and its tuple, calls and lets them go.
void BM_TrackEntryListener(benchmark::State& state) {
    std::function<void(spine::TrackEntry*)> listener =
        zubo::pymirel::Callback<void(spine::TrackEntry*)>::Make(Global("started"));
    spine::Animation animation("wave", 1.0f);
    spine::TrackEntry entry;
    entry.animation = &animation;
    entry.loop = true;
    for (auto _ : state) {
        listener(&entry);
    }
}
void BM_TrackEntryPrebuiltCall(benchmark::State& state) {
    PyObject* record = Py_BuildValue("{s:s,s:i,s:i}", "animation", "wave", "trackIndex", 0, "loop", 1);
    CallWith(state, "started", PyTuple_Pack(1, record));
    Py_DECREF(record);
}

BENCHMARK(BM_Vec2GetDistance);
BENCHMARK(BM_Mat4Multiply);
BENCHMARK(BM_TouchToPythonHandler);
BENCHMARK(BM_PlainPythonCall);
BENCHMARK(BM_GetTag);
BENCHMARK(BM_CcsOneArgument);
BENCHMARK(BM_PlainOneArgument);
BENCHMARK(BM_CcsFourthOfFourForms);
BENCHMARK(BM_PlainFourArguments);
BENCHMARK(BM_SetPositionTwoFloats);
BENCHMARK(BM_SetPositionVec2);
BENCHMARK(BM_MathHypot);
BENCHMARK(BM_FastVisit10000);
BENCHMARK(BM_Visit10000);
BENCHMARK(BM_FirstWrap);
BENCHMARK(BM_RepeatedWrap);
BENCHMARK(BM_ListAppendCall);
BENCHMARK(BM_CallbackRoundTrip);
BENCHMARK(BM_TrackEntryListener);
BENCHMARK(BM_TrackEntryPrebuiltCall);

}  // namespace

BENCHMARK_MAIN();
