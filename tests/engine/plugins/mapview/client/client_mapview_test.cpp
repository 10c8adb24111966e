// The running client on a copy of the sample game whose script (client/mapview_check.py) drives the
// script module mapview against the loopback stand-in of the web-map service
// (tests/fixtures/mapview/map_server.py): the window showing the view's texture against numpy's painting
// of the test map for the script's state (paint_test_map.py), a drag of the map and a wheel turn with
// xdotool read back as the view's centre and zoom, and the position request's result in the log.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/page_server.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::testing {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 600;

// The sample without its game, with the pipeline of the video check's stage, the check's script started
// by init.start and the map view's options naming the server.
bool PrepareSample(const std::filesystem::path& folder, const std::string& service) {
    if (!AddCheckScript(folder, ZUBO_VIDEO_PIPELINE, ZUBO_MAPVIEW_CHECK)) {
        return false;
    }
    const std::filesystem::path configPath = folder / "zubo.xml";
    std::string config = ReadTextFile(configPath.string());
    const size_t root = config.find("<lmq3d>");
    if (root == std::string::npos) {
        return false;
    }
    config.insert(root + 7, "\n\t<mapview ServiceAddress='" + service + "' RequestTimeout='10'/>");
    std::ofstream(configPath) << config;
    return true;
}

TEST(ClientMapViewTest, TheSampleGameShowsDragsAndLocatesThroughTheMapView) {
    ZUBO_REQUIRE_DISPLAY();
    const ScratchFolder scratch("zubo-client-mapview");
    ASSERT_FALSE(scratch.Path().empty());
    const PageServer server(ZUBO_MAPVIEW_FIXTURES "/map_server.py", scratch.Path());
    ASSERT_TRUE(server.Serves());
    const std::filesystem::path folder = CopySample(scratch);
    ASSERT_TRUE(PrepareSample(folder, server.Address("/ok")));
    const pid_t program = LaunchSample(folder, scratch);
    ASSERT_GT(program, 0);
    const ProgramGuard guard{program};
    const unsigned long window = FindWindowByTitle("Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(WaitForLine(log, "mapview check: saving True")) << ReadTextFile(log);
    const std::filesystem::path shot = folder / "mapview_frame.png";
    const std::string shotPixels = (scratch.Path() / "shot.bgra").string();
    EXPECT_TRUE(ReadSavedWindow(shot, shotPixels, kWidth, kHeight));
    // The sample's own screen text and UI draw a few small spots over the window (under a thousandth of
    // it); away from them the window is the test map's picture to the bit.
    const std::string compare =
        ZUBO_MAPVIEW_PYTHON3 " " ZUBO_MAPVIEW_FIXTURES "/paint_test_map.py 30.5 120.25 12 960 600 '" + shotPixels + "'";
    EXPECT_EQ(CommandOutput(compare + " 200 150 900 480"), "0\n");
    EXPECT_LT(std::stoi(CommandOutput(compare)), kWidth * kHeight / 1000);

    const double scale = 256.0 * 4096.0 / 360.0;
    const double dragged = 120.25 - 64.0 / scale;
    const auto lastCentre = [&] {
        const std::vector<std::string> centres = LinesAfter(ReadTextFile(log), "mapview check: centre ");
        return centres.empty() ? std::string() : centres.back();
    };
    DragInWindow(window, 480, 300, 8, 0, 8);
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::string centre = lastCentre();
            return centre.rfind("30.5 ", 0) == 0 && std::fabs(std::stod(centre.substr(5)) - dragged) < 1e-9;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }))
        << lastCentre();
    // A wheel notch away over the map zooms in by one: its screen point reaches the view as its own.
    RunShell("xdotool mousemove --window " + std::to_string(window) + " 480 300 click 4");
    EXPECT_TRUE(WaitForLine(log, "mapview check: zoom 13.0")) << ReadTextFile(log);
    SendCloseRequest(window);
    EXPECT_EQ(WaitForProgram(program), 0);
    const std::string text = ReadTextFile(log);
    ExpectInOrder(text, {"mapview check: request 0", "mapview check: view of 960x600",
                         "mapview check: moved to (30.5, 120.25) at zoom 12.0", "mapview check: texture of 960x600",
                         "mapview check: saving True"});
    EXPECT_NE(text.find("mapview check: coord True 23.1200491 113.30764968 3"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
    EXPECT_NE(server.Requests().find("GET /ok/api?v=3.0&ak=0123456789abcdefABCDEF0123456789"), std::string::npos);
}

}  // namespace
}  // namespace zubo::testing
