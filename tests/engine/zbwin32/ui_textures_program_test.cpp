// UI textures in the running client: the test copy of the client (zubo_probe) runs a copy of the sample
// with "LoadSeparateAlphaFile" on, whose probe scripts show through mirelui_probe a sprite of a DXT1 texture
// beside its ".alpha" file and a sprite of a picture the texture cache loads on its thread. The window
// shows numpy's composition of both over the frame before it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/mirelui/frame_differences.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/engine/zbwin32/probe_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace ui_textures {
namespace {

using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

constexpr int kWidth = 960;
constexpr int kHeight = 600;
const std::string kPictures = ZUBO_UI_SCENE_PICTURES;

// The sample's configuration with the separate-alpha switch of the UI on.
void TurnOnSeparateAlphaFiles(const std::filesystem::path& config) {
    std::ifstream in(config);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t end = text.rfind("</lmq3d>");
    ASSERT_NE(end, std::string::npos);
    text.insert(end, "\t<mirelui LoadSeparateAlphaFile='True'/>\n");
    std::ofstream(config) << text;
}

TEST(UiTexturesProgramTest, AlphaFilesAndAsynchronousLoadsShowInTheWindow) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ui-textures-test");
    ASSERT_FALSE(scratch.Path().empty());
    zubo::testing::ProbeClient client(scratch, "tex", {"split.dds", "split.alpha.dds", "async.png"},
                                      "sprite tex/split.dds 100 120;async tex/async.png 300 140");
    TurnOnSeparateAlphaFiles(client.folder / "zubo.xml");
    ASSERT_TRUE(client.Start());
    const unsigned long window = client.window;
    const std::string& log = client.log;

    const std::string before = (scratch.Path() / "before.rgb").string();
    ASSERT_EQ(zubo::testing::GrabWindow(window, before).size(), static_cast<size_t>(kWidth * kHeight * 3));
    zubo::testing::PressKey(window, "F5");
    ASSERT_TRUE(WaitForLine(log, "probe: async tex/async.png loaded")) << ReadTextFile(log);
    // A wait asked for before the first one ended would replace it: one settled line, not two.
    ASSERT_TRUE(WaitForLine(log, "probe: settled")) << ReadTextFile(log);
    zubo::testing::PressKey(window, "F7");
    ASSERT_TRUE(zubo::testing::WaitForLines(log, "probe: settled", 2)) << ReadTextFile(log);
    EXPECT_NE(ReadTextFile(log).find("probe: scene shown True"), std::string::npos);

    // The DXT1 colours with the alpha file's red as their alpha (ImageMagick's composition of the
    // two), and the loaded picture, over the frame before.
    const std::string composed = (scratch.Path() / "numpy.rgb").string();
    int status = -1;
    const std::string output = zubo::testing::ProgramOutput(
        {ZUBO_NUMPY_PYTHON, ZUBO_UI_SCENE_COMPOSER, composed, std::to_string(kWidth), std::to_string(kHeight),
         "@" + before, "image," + kPictures + "split_composed.png,100,120,255,0,0,0",
         "image," + kPictures + "async.png,300,140,255,0,0,0"},
        &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(zubo::mirelui::Differences(zubo::testing::GrabWindow(window, (scratch.Path() / "shown.rgb").string()),
                                         zubo::testing::ReadBytes(composed), 1, kWidth),
              "");

    zubo::testing::SendCloseRequest(window);
    const int exit = zubo::testing::WaitForProgram(client.program);
    EXPECT_TRUE(WIFEXITED(exit)) << exit;
    EXPECT_EQ(WEXITSTATUS(exit), 0);
    EXPECT_EQ(ReadTextFile(log).find("[ERROR]"), std::string::npos) << ReadTextFile(log);
}

}  // namespace
}  // namespace ui_textures
