// Screen captures through the render module: file captures with and without callbacks, the region
// flip, captures into script arrays and into textures.
#include <Python.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using Journal = std::vector<std::string>;

// Runs capture calls as Python text against a recording renderer and compares both the script's
// result and the renderer's journal. The set-up hands the renderer a capture task and defines a
// Python callback, done, that notes its arguments and thread in heard. A test starts a capture,
// sets the task's progress to end it, and calls Step so that the waiting event can run the
// callback. The array tests share a helper that also fills the capture buffer with known bytes.
class ScreenCaptureTest : public RenderModuleFixture {
protected:
    void SetUp() override {
        RenderModuleFixture::SetUp();
        // The renderer keeps only this address, so a test that needs a separate task points
        // nextCaptureTask at its own object before it captures.
        renderer.nextCaptureTask = &task;
        // done looks heard up by name when it runs, so a test can rebind heard to an empty list
        // and still collect later calls.
        ASSERT_TRUE(
            Exec("import array, threading\nheard = []\n"
                 "def done(*args): heard.append((args, threading.current_thread().name))\n"));
    }
    // Counts as still running until a test sets progress: 0 ends it in success, a negative value
    // in failure.
    RecordingCaptureTask task;
};

// The first call leaves the last flag out and is refused like the one that passes False, so a
// script has to ask for the asynchronous capture explicitly.
TEST_F(ScreenCaptureTest, SynchronousCapturesAreRefused) {
    for (const char* call : {"render.save_screen_to_file('a.tga')", "render.save_screen_to_file('a.tga', 4, False)",
                             "render.save_screen_to_file_ex('a.tga', 8, 8, 0.0, 0.0, 1.0, 1.0)"}) {
        EXPECT_EQ(Eval(call), "<error: exceptions.SystemError: Synchronize Capturing Screen is not allowed!>") << call;
    }
    // The refusal comes before the renderer is called; a capture that had started would have left
    // an entry here.
    EXPECT_TRUE(renderer.journal.empty());
}

TEST_F(ScreenCaptureTest, WithoutCallbackTheTaskDisposesOfItself) {
    EXPECT_EQ(Eval("render.save_screen_to_file('shot.png', render.IFF_PNG, True)"), "True");
    EXPECT_EQ(renderer.journal, Journal{"renderer SaveScreenToFile shot.png 3 1"});
    // word is 1 here but stays 0 when a callback is given, because then the event releases the
    // task.
    EXPECT_EQ(task.word, 1);
    EXPECT_EQ(Events(), 0u);
}

TEST_F(ScreenCaptureTest, TheCallbackRunsOnTheMainThreadOnceTheTaskEnded) {
    // An end state of 0 reaches the callback as True, and the negative state -2 as False.
    const struct {
        int32_t endState;
        const char* heard;
    } cases[] = {{0, "[((True,), 'MainThread')]"}, {-2, "[((False,), 'MainThread')]"}};
    for (const auto& c : cases) {
        // A fresh task per case starts with no releases and not yet ended. It dies with the loop
        // body, so no event may still refer to it by then, which the last check of the case
        // confirms.
        RecordingCaptureTask ending;
        renderer.nextCaptureTask = &ending;
        ASSERT_TRUE(Exec("heard = []"));
        EXPECT_EQ(Eval("render.save_screen_to_file('shot.tga', 4, True, done)"), "True");
        EXPECT_EQ(ending.word, 0);
        Step();
        EXPECT_EQ(Eval("heard"), "[]") << "the task still runs";
        ending.progress = c.endState;
        Step();
        EXPECT_EQ(Eval("heard"), c.heard);
        EXPECT_EQ(ending.releases, 1) << "the event gave the task back";
        EXPECT_EQ(Events(), 0u);
    }
}

// A capture that the renderer declines is reported as False rather than raised, and with no event
// queued done is never called.
TEST_F(ScreenCaptureTest, AFailedStartPostsNothing) {
    renderer.answer = false;
    EXPECT_EQ(Eval("render.save_screen_to_file('shot.tga', 4, True, done)"), "False");
    EXPECT_EQ(Events(), 0u);
}

TEST_F(ScreenCaptureTest, TheRegionIsMeasuredFromTheBottomForTheRenderer) {
    const struct {
        const char* call;
        const char* recorded;
    } cases[] = {
        {"render.save_screen_to_file_ex('r.tga', 64, 32, 0.0, 0.0, 1.0, 1.0, 4, True)",
         "renderer SaveScreenToFileEx r.tga 64 32 0 0 1 1 4 1"},
        {"render.save_screen_to_file_ex('r.tga', 64, 32, 0.1, 0.25, 0.5, 0.5, 1, True)",
         "renderer SaveScreenToFileEx r.tga 64 32 0.1 0.25 0.5 0.5 1 1"},
    };
    for (const auto& c : cases) {
        // The journal is compared as a whole, so an entry left from the previous case would fail
        // this one.
        renderer.journal.clear();
        EXPECT_EQ(Eval(c.call), "True") << c.call;
        EXPECT_EQ(renderer.journal, Journal{c.recorded});
    }
}

// In Python 2 every read of shooter.on_shot builds a new bound method object. The queue must
// therefore match callables by equality, since comparing addresses would miss the key fetched
// below.
TEST_F(ScreenCaptureTest, FileCaptureEventsAreFoundByTheirCallable) {
    ASSERT_TRUE(Exec("class Shooter(object):\n    def on_shot(self, ok): pass\nshooter = Shooter()\n"));
    EXPECT_EQ(Eval("render.save_screen_to_file('s.tga', 4, True, shooter.on_shot)"), "True");
    // The C API calls below need the interpreter lock, and the key's reference has to be dropped
    // before the lock is given back.
    PyGILState_STATE lock = PyGILState_Ensure();
    PyObject* main = PyImport_AddModule("__main__");
    // Only this call returns a new reference; the module, its dictionary and the looked-up
    // instance are borrowed and must not be released.
    PyObject* key = PyObject_GetAttrString(PyDict_GetItemString(PyModule_GetDict(main), "shooter"), "on_shot");
    EXPECT_NE(harness.game.queue.FindEvent(key), nullptr) << "another bound method of the same instance";
    EXPECT_EQ(harness.game.queue.FindEvent(main), nullptr);
    Py_XDECREF(key);
    PyGILState_Release(lock);
}

TEST_F(ScreenCaptureTest, ArrayCapturesAreRefusedWhenTheArrayIsShort) {
    // A 4 x 4 capture needs 64 bytes: 63 'B' items are one short, and 15 'I' items of four bytes
    // make 60. The product of -4 and -4 is a fitting 16, so the signs need their own check.
    // 0x10000 * 0x10000 is 2^32, which would wrap to 0 in 32 bits and let the small array through.
    // The last case shows that the callback is required.
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"render.save_screen_to_array([0] * 64, 4, 4, done)", "TypeError: an array is required!"},
        {"render.save_screen_to_array(array.array('B', [0] * 63), 4, 4, done)",
         "ValueError: the array is smaller than width * height * 4 bytes!"},
        {"render.save_screen_to_array(array.array('I', [0] * 15), 4, 4, done)",
         "ValueError: the array is smaller than width * height * 4 bytes!"},
        {"render.save_screen_to_array(array.array('I', [0] * 16), -4, -4, done)",
         "ValueError: width and height must be positive!"},
        {"render.save_screen_to_array(array.array('I', [0] * 16), 0x10000, 0x10000, done)",
         "ValueError: the array is smaller than width * height * 4 bytes!"},
        {"render.save_screen_to_array(array.array('I'), 4, 4)",
         "TypeError: function takes exactly 4 arguments (3 given)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.call), std::string("<error: exceptions.") + c.error + ">") << c.call;
    }
    EXPECT_TRUE(renderer.journal.empty());
    EXPECT_EQ(Events(), 0u);
}

// The renderer writes into the task's buffer, here at once; the array sees the pixels only when the
// callback runs.
class ArrayCaptureTest : public ScreenCaptureTest {
protected:
    // Captures 2 x 2 pixels, 16 bytes, into the Python global a, then writes 1 to 16 into the
    // buffer as the renderer would. The journal must be empty beforehand. A failed assertion
    // leaves only this helper, not the test that called it.
    void Capture(const char* arrayExpression) {
        ASSERT_TRUE(Exec(std::string("a = ") + arrayExpression));
        ASSERT_EQ(Eval("render.save_screen_to_array(a, 2, 2, done)"), "True");
        ASSERT_EQ(renderer.journal, Journal{"renderer SaveScreenToArray 16 2 2 0"});
        std::vector<uint8_t>& pixels = *renderer.capturedInto;
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(i + 1);
        }
    }
};

TEST_F(ArrayCaptureTest, TheArrayIsFilledWhenItsCallbackRuns) {
    Capture("array.array('B', [0] * 20)");
    // The buffer already holds the pixels, but the task has not ended, so neither the array nor
    // heard may change in this step.
    Step();
    EXPECT_EQ(Eval("a.tolist()"), "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]");
    EXPECT_EQ(Eval("heard"), "[]");
    task.progress = 0;
    Step();
    // The array is four bytes longer than the capture, and the surplus keeps its zeros.
    EXPECT_EQ(Eval("a.tolist()"), "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0]");
    // An array callback gets no arguments, unlike a file callback, which gets the success flag.
    EXPECT_EQ(Eval("heard"), "[((), 'MainThread')]");
    EXPECT_EQ(task.releases, 1);
}

TEST_F(ArrayCaptureTest, AFailedCaptureLeavesTheArrayAlone) {
    // The nines differ from the buffer's 1 to 16, so a copy made in spite of the failure would
    // show.
    Capture("array.array('B', [9] * 16)");
    task.progress = -1;
    Step();
    EXPECT_EQ(Eval("a.tolist() == [9] * 16"), "True");
    EXPECT_EQ(Eval("heard"), "[((), 'MainThread')]");
}

TEST_F(ArrayCaptureTest, TheArrayMayBeDroppedOrShrunkMeanwhile) {
    Capture("array.array('B', [0] * 16)");
    // This removes the script's only name for the array, so the pending capture has to hold a
    // reference of its own.
    ASSERT_TRUE(Exec("del a"));
    task.progress = 0;
    Step();
    EXPECT_EQ(Eval("heard"), "[((), 'MainThread')]") << "the dropped array was kept alive for the copy";

    ASSERT_TRUE(Exec("heard = []"));

    RecordingCaptureTask second;
    renderer.nextCaptureTask = &second;
    renderer.journal.clear();
    // The new done records the array's content at the moment it is called, which shows that the
    // copy comes before the callback. It must be defined before Capture, because the call picks up
    // the function object there.
    ASSERT_TRUE(Exec("def done(): heard.append(a.tolist())\n"));
    Capture("array.array('B', [0] * 16)");
    // The array shrinks from 16 bytes to 3 after its size was checked, so the length has to be
    // taken again at copy time; writing all 16 would run past its end.
    ASSERT_TRUE(Exec("del a[3:]\n"));
    second.progress = 0;
    Step();
    EXPECT_EQ(Eval("heard"), "[[1, 2, 3]]") << "only what the array still holds is written";
}

TEST_F(ScreenCaptureTest, ScreenToTextureNeedsATexture) {
    ASSERT_TRUE(Exec("t = render.texture('copy.png')"));
    renderer.journal.clear();
    EXPECT_EQ(Eval("render.save_screen_to_texture(t)"), "True");
    EXPECT_EQ(renderer.journal, Journal{"renderer SaveScreenToTexture copy.png"});
    // The texture's file name does not stand in for the object.
    EXPECT_EQ(Eval("render.save_screen_to_texture('copy.png')"),
              "<error: exceptions.TypeError: a render.texture is required!>");
}

}  // namespace
}  // namespace zubo::python::testing
