// A web page and the edit box's dialog in the running client, under openbox: a game script
// (tests/fixtures/client/web_page_game, copied over the UI script of a copy of the sample) opens a page of a
// loopback server (tests/fixtures/client/page_server.py) over the game window. The page window is titled with
// its address and lies over the window's client area (xwininfo), its picture is numpy's red fill, and the
// server saw one GET. Once the script removed it, a click on the script's edit box opens the input dialog,
// xdotool types into it and presses OK, and the script logs the box's text on a later frame. With the page
// open again the client is closed, and it exits 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/page_server.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::LinesAfter;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

const std::string kWebPage = "sample: web page ";

bool SameArea(const zubo::testing::WindowGeometry& a, const zubo::testing::WindowGeometry& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(WebPageProgramTest, APageShowsOverTheGameAndTheEditBoxEditsThroughItsDialog) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::WindowManager manager;
    ASSERT_TRUE(manager.Runs());
    const zubo::testing::ScratchFolder scratch("zubo-web-page-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const zubo::testing::PageServer server(ZUBO_CLIENT_FIXTURES "/page_server.py", scratch.Path());
    ASSERT_TRUE(server.Serves());
    const std::filesystem::path folder = zubo::testing::CopySampleWithScripts(
        scratch, std::filesystem::path(ZUBO_CLIENT_FIXTURES) / "web_page_game", {"ui.py"});
    ASSERT_FALSE(folder.empty());
    const std::string address = server.Address("/red");
    std::ofstream(folder / "page.txt") << address << "\n";
    const pid_t program = zubo::testing::LaunchSample(
        folder, scratch,
        {"XDG_DATA_HOME=" + scratch.Path().string(), "XDG_CACHE_HOME=" + (scratch.Path() / "cache").string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const std::string log = (folder / "log" / "log.txt").string();
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, kWebPage + "opened " + address)) << ReadTextFile(log);

    const unsigned long page = zubo::testing::FindWindowOfProcess(program, address);
    ASSERT_NE(page, 0u) << ReadTextFile(log);
    zubo::testing::WindowGeometry area;
    zubo::testing::WindowGeometry shown;
    EXPECT_TRUE(zubo::testing::WaitFor(
        [&] {
            return zubo::testing::ReadWindowGeometry(window, &area) &&
                   zubo::testing::ReadWindowGeometry(page, &shown) && SameArea(area, shown);
        },
        [] { usleep(50000); }))
        << "page at " << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height << ", client area at "
        << area.x << "," << area.y << " " << area.width << "x" << area.height;
    std::string fill;
    EXPECT_TRUE(zubo::testing::WaitFor(
        [&] {
            int width = 0;
            int height = 0;
            const std::vector<uint8_t> pixels = zubo::testing::WindowPixels(page, &width, &height);
            const std::filesystem::path picture = scratch.Path() / "page.rgb";
            std::ofstream(picture, std::ios::binary)
                .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
            fill = ProgramOutput({"/usr/bin/python3", ZUBO_CLIENT_FIXTURES "/same_fill.py", picture.string(),
                                  std::to_string(width), std::to_string(height), "ff0000"});
            return !pixels.empty() && fill == "equal\n";
        },
        [] { usleep(100000); }))
        << fill;
    EXPECT_EQ(server.Requests(), "GET /red\n");
    EXPECT_NE(ReadTextFile(log).find("OpenUrl: refused \"-x\""), std::string::npos) << ReadTextFile(log);

    std::ofstream(folder / "remove_page").close();
    ASSERT_TRUE(WaitForLine(log, kWebPage + "removed")) << ReadTextFile(log);
    EXPECT_TRUE(zubo::testing::WaitFor([&] { return !zubo::testing::WindowShows(address); }, [] { usleep(50000); }));

    const std::vector<std::string> boxes = LinesAfter(ReadTextFile(log), kWebPage + "box ");
    ASSERT_EQ(boxes.size(), 1u) << ReadTextFile(log);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(boxes[0].c_str(), "%d %d %d %d", &x, &y, &width, &height), 4) << boxes[0];
    zubo::testing::PointerAt(window, "click", x + width / 2, zubo::testing::kSampleWindowHeight - (y + height / 2));
    const unsigned long dialog = zubo::testing::FindWindowOfProcess(program, "Input");
    ASSERT_NE(dialog, 0u) << ReadTextFile(log);
    ASSERT_TRUE(zubo::testing::WaitForFocus(dialog));
    ProgramOutput({"xdotool", "type", "--delay", "20", "hello Zubo"});
    usleep(300000);
    ProgramOutput({"xdotool", "key", "Return"});
    ASSERT_TRUE(WaitForLine(log, kWebPage + "edit 'hello Zubo'")) << ReadTextFile(log);

    // A page open at the end neither holds the client nor outlives it.
    std::ofstream(folder / "reopen_page").close();
    ASSERT_TRUE(WaitForLine(log, kWebPage + "reopened")) << ReadTextFile(log);
    ASSERT_NE(zubo::testing::FindWindowOfProcess(program, address), 0u);
    EXPECT_TRUE(
        zubo::testing::WaitFor([&] { return server.Requests() == "GET /red\nGET /red\n"; }, [] { usleep(50000); }))
        << server.Requests();
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << ReadTextFile(log);
    EXPECT_FALSE(zubo::testing::WindowShows(address));
    const std::string text = ReadTextFile(log);
    EXPECT_EQ(LinesAfter(text, kWebPage + "edit "), std::vector<std::string>{"'hello Zubo'"}) << text;
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
}

}  // namespace
