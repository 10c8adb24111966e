// The log's run-time debug window drawn with GTK: shown while it is an output, fed the log's lines, its
// command line typed into by xdotool as a player types (a filter, then a command that ends it and
// reaches the console-command entry and the history), and hidden by its close box.
#include "engine/client/log_window_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log/console_command.h"
#include "engine/log/log_window.h"
#include "engine/utils/shared_string.h"
#include "platform/gtk/gtk_thread.h"
#include "platform/gtk/log_text_window.h"
#include "tests/support/x_display.h"

namespace zubo::client {
namespace {

std::vector<std::string> g_commands;

void RecordCommand(const common::SharedString& command) { g_commands.emplace_back(command.c_str()); }

bool WaitForText(const std::string& wanted) {
    return zubo::testing::WaitFor([&] { return gtkhost::LogTextWindowText().find(wanted) != std::string::npos; },
                                  [] { usleep(20000); });
}

void Type(const std::string& text) {
    zubo::testing::ProgramOutput({"xdotool", "type", "--delay", "20", text});
    usleep(200000);
    zubo::testing::ProgramOutput({"xdotool", "key", "Return"});
}

TEST(LogWindowViewTest, TheWindowShowsTheLogFiltersItAndTakesCommands) {
    ZUBO_REQUIRE_DISPLAY();
    common::SetConsoleCommandHandler(&RecordCommand);
    InstallLogWindowView();
    common::LogWindow& log = common::LogWindow::Instance();
    ASSERT_EQ(log.Open(), 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Run-time Debug");
    ASSERT_NE(window, 0u);
    const std::string info = zubo::testing::ProgramOutput({"xwininfo", "-id", std::to_string(window)});
    EXPECT_NE(info.find("Width: 640\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 512\n"), std::string::npos) << info;
    ASSERT_TRUE(WaitForText("Zubo Run-time Debug Window")) << gtkhost::LogTextWindowText();
    log.Write(0, "[A] ", "apple one");
    ASSERT_TRUE(WaitForText("[A] apple one\r\n")) << gtkhost::LogTextWindowText();

    // The window has the keyboard (no window manager gives it), and its command line the window's focus.
    const std::string id = std::to_string(window);
    ASSERT_TRUE(zubo::testing::WaitFor(
        [&] {
            return std::strtoul(zubo::testing::ProgramOutput({"xdotool", "getwindowfocus"}).c_str(), nullptr, 10) ==
                   window;
        },
        [&] {
            zubo::testing::ProgramOutput({"xdotool", "windowfocus", id});
            usleep(50000);
        }));
    zubo::testing::PointerAt(window, "click", 320, 512 - 40);
    Type("@@pear");
    ASSERT_TRUE(WaitForText("###Filter <pear> Result Next")) << gtkhost::LogTextWindowText();
    log.Write(0, "", "apple two");
    log.Write(0, "", "pear three");
    ASSERT_TRUE(WaitForText("pear three")) << gtkhost::LogTextWindowText();
    EXPECT_EQ(gtkhost::LogTextWindowText().find("apple two"), std::string::npos) << "the filter hides it";
    EXPECT_TRUE(g_commands.empty()) << "a filter is no command";

    // The line was left selected: typing replaces it.
    Type("print 7");
    ASSERT_TRUE(WaitForText("###########Finish Filter")) << gtkhost::LogTextWindowText();
    ASSERT_TRUE(zubo::testing::WaitFor([] { return !g_commands.empty(); }, [] { usleep(20000); }));
    EXPECT_EQ(g_commands, std::vector<std::string>{"print 7"});
    size_t history = 0;
    ASSERT_TRUE(gtkhost::Call([&] { history = log.HistorySize(); }));
    EXPECT_EQ(history, 1u);
    log.Write(0, "", "apple four");
    ASSERT_TRUE(WaitForText("apple four")) << "the filter is over";

    // The close box hides the window, which stops taking lines.
    zubo::testing::SendCloseRequest(window);
    ASSERT_TRUE(zubo::testing::WaitFor([&] { return !log.IsVisible() && !gtkhost::LogTextWindowShown(); },
                                       [] { usleep(20000); }));
    log.Write(0, "", "unseen");
    usleep(100000);
    EXPECT_EQ(gtkhost::LogTextWindowText().find("unseen"), std::string::npos);
    common::SetConsoleCommandHandler(nullptr);
}

}  // namespace
}  // namespace zubo::client
