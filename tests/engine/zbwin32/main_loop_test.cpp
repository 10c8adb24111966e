// The host loop over a real window.
#include "engine/zbwin32/main_loop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/utils/exception_handlers.h"
#include "engine/zbwin32/app_desc.h"
#include "engine/zbwin32/host_log.h"
#include "engine/zbwin32/plugin_manager.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_windows.h"
#include "tests/engine/zbwin32/recording_plugin.h"
#include "tests/support/x_display.h"
#include "tests/engine/zbwin32/recording_host_log_sink.h"

namespace zubo::win32 {
namespace {

using testing::RecordingPlugin;

// Runs RunMainLoop over two recording plug-ins that write to one journal, so a test can check the
// order of hooks across both. "app" is registered first, yet the tests expect "Zubo" to be called
// before it.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        SetHostLogSink(&sink);
        desc = MakeAppDesc(nullptr, nullptr, "", 5, 1280, 1024, false);
        zubo = std::make_shared<RecordingPlugin>("Zubo", journal);
        app = std::make_shared<RecordingPlugin>("app", journal);
        ASSERT_TRUE(manager.RegisterPlugin("app", app, false));
        ASSERT_TRUE(manager.RegisterPlugin("Zubo", zubo, false));
    }
    // The sink is a member of the fixture, so the log has to let go of it before the fixture is
    // destroyed.
    void TearDown() override { SetHostLogSink(nullptr); }

    // Closes the window at the given idle pass, as a user would.
    void CloseAtIdle(int pass) {
        // The comparison is for equality, so the close is posted once; a test that runs the loop
        // again must set idles back to 0 first. Posting queues the message, so the hook returns
        // before the window handles it.
        zubo->action = [this, pass](const std::string& hook, winapi::HWND window, winapi::UINT) {
            if (hook == "idle" && ++idles == pass) {
                winapi::PostMessageA(window, winapi::WM_CLOSE, 0, 0);
            }
        };
    }

    // Matches whole entries: plug-in, hook and, for window messages, the message number in
    // decimal, as in "Zubo:wndproc:1".
    size_t Count(const std::string& entry) const { return std::count(journal->begin(), journal->end(), entry); }

    PluginManager manager;
    AppDesc desc;
    RecordingHostLogSink sink;
    std::shared_ptr<RecordingPlugin::Journal> journal = std::make_shared<RecordingPlugin::Journal>();
    std::shared_ptr<RecordingPlugin> zubo;
    std::shared_ptr<RecordingPlugin> app;
    int idles = 0;
};

TEST_F(MainLoopTest, RunsUntilTheWindowIsClosed) {
    winapi::HWND created = nullptr;
    zubo->action = [&](const std::string& hook, winapi::HWND window, winapi::UINT message) {
        if (message == winapi::WM_CREATE) {
            created = window;
        }
        if (hook == "idle" && ++idles == 3) {
            winapi::PostMessageA(window, winapi::WM_CLOSE, 0, 0);
        }
    };
    EXPECT_EQ(RunMainLoop(desc, manager), 0);
    // The close posted in pass 3 is handled before another idle pass could run.
    EXPECT_EQ(idles, 3);
    EXPECT_EQ(Count("Zubo:quit"), 1u);
    EXPECT_EQ(Count("app:quit"), 1u);
    EXPECT_EQ(Count("Zubo:wndproc:1"), 1u) << "WM_CREATE reaches the plug-ins";
    EXPECT_EQ(Count("Zubo:wndproc:2"), 0u) << "WM_DESTROY does not";
    EXPECT_EQ(journal->front(), "Zubo:precreate");
    EXPECT_EQ(journal->back(), "app:quit");
    EXPECT_EQ(winapi::IsWindow(created), 0);
    // The class went with the window.
    winapi::WNDCLASSEXA windowClass = zubo->lastClass;
    EXPECT_NE(winapi::RegisterClassExA(&windowClass), 0);
    // Takes the trial registration away again: a class left under this name would make the next
    // RunMainLoop in this process fail.
    winapi::UnregisterClassA(kMainWindowClass, nullptr);
}

TEST_F(MainLoopTest, ThePreCreateHooksSeeTheClassStyleAndRectangle) {
    // The second round also shows that a finished run leaves nothing behind that stops a new one.
    for (const bool resizable : {false, true}) {
        journal->clear();
        idles = 0;
        desc.resizable = resizable;
        CloseAtIdle(1);
        ASSERT_EQ(RunMainLoop(desc, manager), 0);
        // The two styles differ by 0x00050000, the bits of the sizing frame and the maximize box.
        EXPECT_EQ(zubo->lastStyle, resizable ? 0x86CF0000u : 0x86CA0000u);
        EXPECT_EQ(app->lastStyle, zubo->lastStyle);
        EXPECT_EQ(zubo->lastClass.style, winapi::CS_HREDRAW | winapi::CS_VREDRAW);
        EXPECT_STREQ(zubo->lastClass.lpszClassName, "Win32Window");
        EXPECT_EQ(zubo->lastClass.lpfnWndProc, &MainWndProc);
        EXPECT_NE(zubo->lastClass.hCursor, nullptr);
        EXPECT_EQ(zubo->lastRect.left, 128);
        EXPECT_EQ(zubo->lastRect.bottom, 128 + 768);
    }
}

TEST_F(MainLoopTest, AHandledMessageSkipsTheDefaultProcessing) {
    // Default processing of WM_CLOSE destroys the window, so a plug-in that claims the message
    // keeps it open.
    zubo->handledMessages.insert(winapi::WM_CLOSE);
    bool stillThere = false;
    zubo->action = [&](const std::string& hook, winapi::HWND window, winapi::UINT) {
        if (hook != "idle") {
            return;
        }
        ++idles;
        if (idles == 1) {
            winapi::PostMessageA(window, winapi::WM_CLOSE, 0, 0);
        } else if (idles == 2) {
            // Pass 1 posted the close and it has been handled by now; the window must still exist.
            // Destroying it directly is then what ends the loop.
            stillThere = winapi::IsWindow(window) != 0;
            winapi::DestroyWindow(window);
        }
    };
    EXPECT_EQ(RunMainLoop(desc, manager), 0);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(Count("app:wndproc:16"), 1u) << "the others are still asked";
}

TEST_F(MainLoopTest, AStartUpFailureInTheHooksEndsTheLoopWithItsMessageThroughTheQuitHooks) {
    zubo->action = [](const std::string& hook, winapi::HWND, winapi::UINT) {
        if (hook == "precreate") {
            throw std::runtime_error("Failed to init Utils module!");
        }
    };
    // The throw comes before any window exists, so the exception's text is the only line logged.
    EXPECT_EQ(RunMainLoop(desc, manager), -1);
    EXPECT_EQ(sink.lines, std::vector<std::string>{"Failed to init Utils module!"});
    // What the hooks started goes as on any other way out.
    EXPECT_EQ(Count("Zubo:quit"), 1u);
    EXPECT_EQ(Count("app:quit"), 1u);

    // Emptied so that the counts and lines below belong to the second run alone.
    sink.lines.clear();
    journal->clear();
    zubo->action = [](const std::string&, winapi::HWND, winapi::UINT message) {
        if (message == winapi::WM_CREATE) {
            throw std::runtime_error("engine.cpp(12): Failed to init World module!");
        }
    };
    EXPECT_EQ(RunMainLoop(desc, manager), -1);
    // Here the exception leaves window creation itself, so its text is followed by the loop's own
    // line about the failed window.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"engine.cpp(12): Failed to init World module!",
                                                    "Failed to create win32 window."}));
    EXPECT_EQ(Count("Zubo:quit"), 1u);
    EXPECT_EQ(journal->back(), "app:quit");
    // Leaves the class name free for the next test, whatever the failed run did with it.
    winapi::UnregisterClassA(kMainWindowClass, nullptr);
}

// The program's handlers are installed in a child of its own: the loop ends on SIGTERM as on a
// closed window, and the child reports what it saw on the way out.
void EndOnSigterm(const AppDesc& desc) {
    common::InitExceptionHandling();
    PluginManager manager;
    auto journal = std::make_shared<RecordingPlugin::Journal>();
    auto zubo = std::make_shared<RecordingPlugin>("Zubo", journal);
    manager.RegisterPlugin("Zubo", zubo, false);
    int idles = 0;
    zubo->action = [&idles](const std::string& hook, winapi::HWND, winapi::UINT) {
        if (hook == "idle" && ++idles == 2) {
            // raise returns only after the handler has run on this thread, so the loop itself has
            // to notice the signal afterwards.
            raise(SIGTERM);
        }
    };
    const int result = RunMainLoop(desc, manager);
    const auto quits = std::count(journal->begin(), journal->end(), "Zubo:quit");
    // The exit code is 0 whatever happened, so this line is what the parent judges the run by.
    std::fprintf(stderr, "loop %d after %d idle passes, %d quit\n", result, idles, static_cast<int>(quits));
    std::fflush(stderr);
    // Leaves without running the exit handlers and static destructors the child inherited from the
    // test program, hence the explicit flush before it.
    _exit(0);
}

TEST(MainLoopSignalTest, ASigtermEndsTheLoopThroughTheQuitHooks) {
    ZUBO_REQUIRE_DISPLAY();
    // A forked child: a child started afresh would wait for the display this process holds.
    GTEST_FLAG_SET(death_test_style, "fast");
    const AppDesc desc = MakeAppDesc(nullptr, nullptr, "", 5, 1280, 1024, false);
    // The pattern is matched against the child's stderr: the handler's line first, then the
    // child's report. The signal is raised in pass 2, and one further pass is allowed before the
    // loop stops.
    EXPECT_EXIT(EndOnSigterm(desc), ::testing::ExitedWithCode(0),
                "Exception on thread\\([0-9]+\\), sigterm\nloop 0 after [23] idle passes, 1 quit");
}

TEST_F(MainLoopTest, ASecondClassRegistrationFails) {
    // Occupies the class name first, so the loop's own registration is refused as a duplicate.
    winapi::WNDCLASSEXA taken{};
    taken.cbSize = sizeof(taken);
    taken.lpfnWndProc = &winapi::DefWindowProcA;
    taken.lpszClassName = kMainWindowClass;
    ASSERT_NE(winapi::RegisterClassExA(&taken), 0);
    EXPECT_EQ(RunMainLoop(desc, manager), -1);
    // A single line: the loop gives up before it tries to create a window.
    EXPECT_EQ(sink.lines, std::vector<std::string>{"Failed to register window class"});
    // This registration is the test's own, so the test removes it.
    winapi::UnregisterClassA(kMainWindowClass, nullptr);
}

}  // namespace
}  // namespace zubo::win32
