/*
 * Tests what the scripts see of a running frame: the order of the render calls, the interpreter
 * lock, the reports of logged errors and warnings, and the end of a screen capture. The tests
 * start the game, usually drop the start-up calls with TakeCalls, step frames and compare the
 * noted calls. Extra frames are stepped after an expected call to show that it does not come
 * twice.
 */
#include <Python.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/python/i_python.h"
#include "engine/python/python_options.h"
#include "tests/engine/python_game/py_game_fixture.h"

namespace zubo::pyclient::testing {
namespace {

using Calls = std::vector<std::string>;
using PyGameFrameTest = PyGameFixture;

const Calls kOneFrame = {"('render.logic',)", "('render.post_logic',)", "('render.render',)",
                         "('render.post_world_render',)", "('render.end_of_frame',)"};

// The calls whose function name starts with the prefix.
Calls Only(const Calls& calls, const std::string& prefix) {
    Calls kept;
    for (const std::string& call : calls) {
        // The two extra characters are the opening bracket and quote of the repr. For "on_" the
        // first five characters must be ('on_ and so ('render.logic',) is left out.
        if (call.compare(0, prefix.size() + 2, "('" + prefix) == 0)
            kept.push_back(call);
    }
    return kept;
}

TEST_F(PyGameFrameTest, EachFrameRunsLogicPostLogicRenderPostWorldRenderThenEndOfFrame) {
    ASSERT_TRUE(StartGame());
    TakeCalls();
    StepFrame();
    StepFrame();
    // Five calls for each frame, ten in all, so a call that slipped into the neighbouring frame
    // would show.
    Calls twice = kOneFrame;
    twice.insert(twice.end(), kOneFrame.begin(), kOneFrame.end());
    EXPECT_EQ(TakeCalls(), twice);
}

TEST_F(PyGameFrameTest, WithThreadSupportTheFrameRunsUnderTheLockAndGivesItBack) {
    // Needed only while the game starts; it is put back right after so that later tests start
    // without thread support.
    python::ThreadEnableOption().value = true;
    ASSERT_TRUE(StartGame());
    python::ThreadEnableOption().value = false;
    TakeCalls();
    // The host gave the lock up after start-up, and each frame takes it back for its length.
    EXPECT_EQ(_PyThreadState_Current, nullptr);
    StepFrame();
    EXPECT_EQ(TakeCalls(), kOneFrame);
    EXPECT_EQ(_PyThreadState_Current, nullptr);
}

TEST_F(PyGameFrameTest, LoggedErrorsAndWarningsReachTheScriptsOnceInOrder) {
    ASSERT_TRUE(StartGame());
    game->OnLogError("first");
    game->OnLogWarning("careful");
    game->OnLogError("second");
    // The second frame would show a report that was delivered twice.
    StepFrame();
    StepFrame();
    const Calls calls = TakeCalls();
    Calls reported = Only(calls, "on_error");
    Calls warned = Only(calls, "on_warning");
    EXPECT_EQ(reported, (Calls{"('on_error', 'first')", "('on_error', 'second')"}));
    EXPECT_EQ(warned, (Calls{"('on_warning', 'careful')"}));
    // Errors first, then warnings.
    auto lastError = std::find(calls.begin(), calls.end(), reported.back());
    auto warning = std::find(calls.begin(), calls.end(), warned.front());
    EXPECT_LT(lastError, warning);
    StepFrame();
    StepFrame();
    EXPECT_EQ(Only(TakeCalls(), "on_"), Calls{});
}

struct ErrorHandler {
    const char* name;
    const char* definition;
};

// Runs the same test for a handler that is deleted, set to None or replaced by a lambda. The
// lambda is callable, yet it is expected to receive nothing either.
class PyGameErrorHandlerTest : public PyGameFixture, public ::testing::WithParamInterface<ErrorHandler> {};

TEST_P(PyGameErrorHandlerTest, ReceivesNoErrorsAndTheListsAreEmptiedAllTheSame) {
    AppendToGameScript(GetParam().definition);
    // Defines a proper on_error at module level when called later, in place of whatever the case
    // left there.
    AppendToGameScript(
        "def install_error_handler():\n"
        "    global on_error\n"
        "    def on_error(text): rec.note('on_error', text)\n");
    ASSERT_TRUE(StartGame());
    game->OnLogError("lost");
    game->OnLogWarning("lost too");
    StepFrame();
    StepFrame();
    // Looks for "lambda" as well, since that handler notes its calls under its own name.
    const Calls calls = TakeCalls();
    EXPECT_EQ(Only(calls, "on_"), Calls{});
    EXPECT_EQ(Only(calls, "lambda"), Calls{});

    // With a working handler in place, the earlier texts must still not appear, which shows they
    // were dropped and not kept for later.
    ASSERT_EQ(game->GetScriptHost()->CallFunction("game", "install_error_handler", "", nullptr, "()"), 0);
    StepFrame();
    StepFrame();
    EXPECT_EQ(Only(TakeCalls(), "on_"), Calls{});
    // A new error does arrive, so the silence before was not due to a handler that failed to
    // install.
    game->OnLogError("late");
    StepFrame();
    StepFrame();
    EXPECT_EQ(Only(TakeCalls(), "on_"), (Calls{"('on_error', 'late')"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PyGameErrorHandlerTest,
    ::testing::Values(ErrorHandler{"Missing", "del on_error\n"}, ErrorHandler{"None", "on_error = None\n"},
                      ErrorHandler{"Lambda", "on_error = lambda text: rec.note('lambda', text)\n"}),
    [](const ::testing::TestParamInfo<ErrorHandler>& info) { return std::string(info.param.name); });

TEST_F(PyGameFrameTest, TheCaptureFinishedEventWaitsForTheRequestThenCallsTheScripts) {
    ASSERT_TRUE(StartGame());
    // Asks for a capture at the current frame count, so the next step makes the screenshot
    // request.
    game->SetCapture(game->GetFrameCount(), 1, 1);
    StepFrame();
    EXPECT_EQ(renderer.screenshots, 1);
    // The request is still in progress, so the event stays in the queue and the scripts hear
    // nothing.
    StepFrame();
    EXPECT_EQ(Only(TakeCalls(), "on_capture_finish"), Calls{});
    // Marks the request as finished; the waiting event runs in the next frame.
    renderer.screenshotRequest.progress = 0;
    StepFrame();
    EXPECT_EQ(Only(TakeCalls(), "on_capture_finish"), (Calls{"('on_capture_finish',)"}));
    // The event owned the request.
    EXPECT_EQ(renderer.screenshotRequest.releases, 1);
    StepFrame();
    EXPECT_EQ(Only(TakeCalls(), "on_capture_finish"), Calls{});
    EXPECT_EQ(renderer.screenshots, 1);
}

TEST_F(PyGameFrameTest, ACaptureEventStillWaitingAtShutDownReleasesItsRequest) {
    ASSERT_TRUE(StartGame());
    game->SetCapture(game->GetFrameCount(), 1, 1);
    StepFrame();
    StepFrame();
    // The event never became ready, so shutting down must release its request once without telling
    // the scripts.
    game->Shutdown();
    EXPECT_EQ(renderer.screenshotRequest.releases, 1);
    EXPECT_EQ(Only(TakeCalls(), "on_capture_finish"), Calls{});
}

}  // namespace
}  // namespace zubo::pyclient::testing
