/*
 * Checks the factory through which engine code builds and reads script objects without including
 * Python's headers: plain values, sequences, errors, events and callable holders. The fixture
 * locates a script function that logs its arguments, hands it to the factory's events and steps
 * the game to see when they fire. Much of what is asserted is reference ownership, so the places
 * where a test drops or keeps a reference are part of the expectation.
 */
#include <Python.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/game/i_event.h"
#include "engine/python/host_extensions.h"
#include "engine/python/i_script_factory.h"
#include "engine/python/python.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

// The two casts only switch between the engine's opaque type and Python's; neither touches the
// reference count.
PyObject* Py(script::ScriptObject* object) { return reinterpret_cast<PyObject*>(object); }
script::ScriptObject* Script(PyObject* object) { return reinterpret_cast<script::ScriptObject*>(object); }

// Takes over the caller's reference, so a fresh factory result can be passed straight in and must
// not be used afterwards. The text is copied into the string before its Python object is dropped,
// because the buffer belongs to that object.
std::string Repr(script::ScriptObject* object) {
    PyObject* text = PyObject_Repr(Py(object));
    std::string shown = text != nullptr ? PyString_AsString(text) : "<error>";
    Py_XDECREF(text);
    Py_XDECREF(Py(object));
    return shown;
}

class PythonFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.files.Add("fx.py",
                          "calls = []\n"
                          "def note(*args):\n"
                          "    calls.append(args)\n");
        ASSERT_TRUE(harness.Start());
        factory = script::GetScriptFactory();
        ASSERT_NE(factory, nullptr);
        note = Script(Python::Instance().LocateObject("fx", "note"));
    }
    void TearDown() override {
        Py_XDECREF(Py(note));
        harness.Shutdown();
        // The extensions are global; without this reset the sound operations set by one test would
        // still be there for the next.
        GetHostExtensions() = HostExtensions();
    }

    HostHarness harness;
    script::IScriptFactory* factory = nullptr;
    script::ScriptObject* note = nullptr;
};

TEST_F(PythonFactoryTest, ValuesAndSequences) {
    EXPECT_EQ(Repr(factory->NewInt(-5)), "-5");
    // 1 << 40 is 1099511627776, and the trailing L is how Python 2 shows a long as opposed to an
    // int.
    EXPECT_EQ(Repr(factory->NewLong(int64_t{1} << 40)), "1099511627776L");
    EXPECT_EQ(Repr(factory->NewBool(2)), "True");
    EXPECT_EQ(Repr(factory->NewFloat(0.5f)), "0.5");
    EXPECT_EQ(Repr(factory->NewString("text")), "'text'");
    // The second argument chooses the type: 0 gives a tuple, 1 a list.
    script::ScriptObject* tuple = factory->NewSequence(2, 0);
    EXPECT_EQ(factory->SetSequenceItem(tuple, 0, factory->NewInt(1)), 0);
    EXPECT_EQ(factory->SetSequenceItem(tuple, 1, factory->NewString("b")), 0);
    EXPECT_EQ(Repr(tuple), "(1, 'b')");
    script::ScriptObject* list = factory->NewSequence(1, 1);
    EXPECT_EQ(factory->SetSequenceItem(list, 0, factory->NewInt(7)), 0);
    // SetSequenceItem takes over the item's reference, so the items above are not dropped.
    // AppendToList takes a reference of its own, so this one has to be dropped by the test.
    script::ScriptObject* item = factory->NewInt(8);
    EXPECT_EQ(factory->AppendToList(list, item), 0);
    Py_DECREF(Py(item));
    EXPECT_EQ(Repr(list), "[7, 8]");
}

TEST_F(PythonFactoryTest, NumbersReadBackAndOutOfRangeIsAnError) {
    script::ScriptObject* seven = factory->NewInt(7);
    EXPECT_EQ(factory->GetIntValue(seven), 7);
    Py_DECREF(Py(seven));
    PyObject* big = PyFloat_FromDouble(1e10);
    // 1e10 does not fit 32 bits. Since -1 is also a valid value, a caller can tell the failure
    // only by the pending OverflowError.
    EXPECT_EQ(factory->GetIntValue(Script(big)), -1);
    ASSERT_NE(PyErr_Occurred(), nullptr);
    EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_OverflowError));
    PyErr_Clear();
    PyObject* huge = PyFloat_FromDouble(1e300);
    // 1e300 is far beyond the largest float, about 3.4e38, and turns into infinity, while 1e10
    // still fits.
    EXPECT_TRUE(std::isinf(factory->GetFloatValue(Script(huge))));
    EXPECT_EQ(factory->GetFloatValue(Script(big)), 1e10f);
    Py_DECREF(big);
    Py_DECREF(huge);
}

TEST_F(PythonFactoryTest, RaiseErrorSetsValueError) {
    factory->RaiseError("bad value");
    ASSERT_TRUE(PyErr_ExceptionMatches(PyExc_ValueError));
    PyErr_Clear();
}

TEST_F(PythonFactoryTest, DelayTimerAndGestureEventsCarryTheCallable) {
    script::ScriptObject* arguments = factory->NewSequence(1, 0);
    factory->SetSequenceItem(arguments, 0, factory->NewString("late"));
    harness.game.queue.PostEvent(factory->NewDelayEvent(20.0f, 0, note, arguments));
    // The event holds its own reference to the arguments, so the test can drop its one before the
    // event fires.
    Py_DECREF(Py(arguments));
    common::IEvent* timer = factory->NewTimerEvent(10.0f, note);
    harness.game.queue.PostEvent(timer);
    harness.game.queue.PostEvent(factory->NewGestureEvent(1, note));
    // After 16 the delay of 20 is still running. The timer's 10 have passed, but it is not active
    // yet, and gesture 1 has not been made, so nothing is called.
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("__import__('fx').calls"), "[]");
    factory->SetTimerActive(timer, 1);
    harness.game.gestures.insert(1);
    // The total is now 32, past the delay, and the timer and gesture have been enabled. The log
    // follows posting order: the delayed call with its argument, then two calls without any.
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("__import__('fx').calls"), "[('late',), (), ()]");
    EXPECT_STREQ(timer->GetName(), "TimerEvent");
}

TEST_F(PythonFactoryTest, CallableHoldersKeepTheirObjectAlive) {
    const Py_ssize_t before = Py_REFCNT(Py(note));
    script::ICallableScriptObject* holder = factory->NewCallable(note);
    EXPECT_EQ(Py_REFCNT(Py(note)), before + 1);
    holder->Call(nullptr);
    holder->Release();
    EXPECT_EQ(Py_REFCNT(Py(note)), before);
    EXPECT_EQ(Eval("__import__('fx').calls"), "[()]");
}

TEST_F(PythonFactoryTest, LoadPluginWithoutPluginSupportRaisesValueError) {
    EXPECT_FALSE(factory->LoadPlugin("missing_plugin"));
    ASSERT_TRUE(PyErr_ExceptionMatches(PyExc_ValueError));
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    // Fetch clears the pending error and hands over three references, any of which may be null,
    // hence the X forms below.
    PyErr_Fetch(&type, &value, &traceback);
    PyObject* text = PyObject_Str(value);
    EXPECT_STREQ(PyString_AsString(text), "Load plugin failed: missing_plugin");
    Py_XDECREF(text);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
}

// Stands for the sound behind the opaque handle. It is global so that the captureless lambdas can
// reach it.
struct SoundState {
    bool playing = true;
    int releases = 0;
};
SoundState g_sound;

TEST_F(PythonFactoryTest, SoundEndEventsNeedTheAudioModulesOperations) {
    auto* sound = reinterpret_cast<audio::ISound*>(&g_sound);
    // Without the audio operations there is no way to ask whether the sound has ended, so the
    // factory returns null and no event.
    EXPECT_EQ(factory->NewSoundEndEvent(sound), nullptr);
    GetHostExtensions().isSoundPlaying = [](audio::ISound*) { return g_sound.playing; };
    GetHostExtensions().releaseSound = [](audio::ISound*) { ++g_sound.releases; };
    g_sound = SoundState();
    common::IEvent* event = factory->NewSoundEndEvent(sound);
    ASSERT_NE(event, nullptr);
    harness.game.queue.PostEvent(event);
    // While the sound plays the event stays queued. Once playing is false, the next step releases
    // the sound exactly once and removes the event.
    harness.game.Step(16.0f);
    EXPECT_EQ(harness.game.queue.GetEventCount(), 1u);
    g_sound.playing = false;
    harness.game.Step(16.0f);
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
    EXPECT_EQ(g_sound.releases, 1);
}

}  // namespace
}  // namespace zubo::python::testing
