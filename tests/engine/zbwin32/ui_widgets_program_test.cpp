// Widgets in the running client: the test copy of the client (zubo_probe) shows a touch-enabled
// widget inside a scissor-clipping layout through mirelui_probe, and the window's mouse presses
// it as a touch.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/engine/zbwin32/probe_client.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

// The window is 600 pixels high, the UI's points equal to its pixels with y up. The layout covers
// (100, 100)-(300, 250), the widget (150, 150)-(450, 210) of which the layout clips the right part.
const char* const kScene = "layout 100 100 200 150 scissor 40 120 200;widget pad 50 50 300 60";

// One xdotool run of the steps, so their order and spacing hold.
void Mouse(const std::vector<std::string>& steps) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), steps.begin(), steps.end());
    ProgramOutput(command);
}

std::vector<std::string> MoveTo(unsigned long window, int x, int uiY) {
    return {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(600 - uiY)};
}

size_t Count(const std::string& text, const std::string& line) {
    size_t seen = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++seen;
    }
    return seen;
}

// Pressed inside the clip, dragged off the widget and released: BEGAN, MOVED, CANCELED and no
// click. A press on the widget's part outside the clip is not taken; a press released inside
// clicks.
TEST(UiWidgetsProgramTest, AWidgetInsideAClippingLayoutTakesTheWindowsMouse) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ui-widgets-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    zubo::testing::ProbeClient client(scratch, "ui", {}, kScene);
    ASSERT_TRUE(client.Start());
    const unsigned long window = client.window;
    const std::string& log = client.log;
    zubo::testing::PressKey(window, "F5");
    ASSERT_TRUE(WaitForLine(log, "probe: settled")) << ReadTextFile(log);
    ASSERT_NE(ReadTextFile(log).find("probe: scene shown True"), std::string::npos) << ReadTextFile(log);

    std::vector<std::string> drag = MoveTo(window, 200, 180);
    for (const std::vector<std::string>& step : {std::vector<std::string>{"mousedown", "1"}, MoveTo(window, 200, 300),
                                                 MoveTo(window, 200, 400), std::vector<std::string>{"mouseup", "1"}}) {
        drag.insert(drag.end(), step.begin(), step.end());
        drag.insert(drag.end(), {"sleep", "0.2"});
    }
    Mouse(drag);
    ASSERT_TRUE(WaitForLine(log, "probe: widget pad CANCELED")) << ReadTextFile(log);

    std::vector<std::string> outside = MoveTo(window, 350, 180);
    for (const char* step : {"mousedown", "mouseup"}) {
        outside.insert(outside.end(), {"sleep", "0.2", step, "1"});
    }
    Mouse(outside);
    std::vector<std::string> inside = MoveTo(window, 250, 160);
    for (const char* step : {"mousedown", "mouseup"}) {
        inside.insert(inside.end(), {"sleep", "0.2", step, "1"});
    }
    Mouse(inside);
    ASSERT_TRUE(WaitForLine(log, "probe: widget pad click")) << ReadTextFile(log);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(client.program);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = ReadTextFile(log);
    size_t at = 0;
    for (const char* line : {"probe: widget pad BEGAN", "probe: widget pad MOVED", "probe: widget pad CANCELED",
                             "probe: widget pad BEGAN", "probe: widget pad ENDED", "probe: widget pad click"}) {
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        ++at;
    }
    EXPECT_EQ(Count(text, "probe: widget pad BEGAN"), 2u) << "the press outside the clip is not taken\n" << text;
    EXPECT_EQ(Count(text, "probe: widget pad click"), 1u) << text;
    EXPECT_EQ(text.find("[ERROR]"), std::string::npos) << text;
}

}  // namespace
