// Merged sprite frames in the running client: the test copy of the client (zubo_probe) runs a copy of
// the sample whose configuration packs the probe's pictures into one page of a "MergeSprite" group. The
// probe's sprites of those pictures show what they show unpacked: numpy's composition of the pictures
// over the frame before.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/zbwin32/probe_client.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace ui_merged_sprites {
namespace {

using zubo::testing::ReadTextFile;

constexpr int kWidth = 960;
constexpr int kHeight = 600;
const std::string kPictures = ZUBO_UI_SCENE_PICTURES;

TEST(UiMergedSpritesProgramTest, PackedSpritesDrawAsTheirPictures) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ui-merged-test");
    ASSERT_FALSE(scratch.Path().empty());
    zubo::testing::ProbeClient client(scratch, "packed", {"tile.png", "normal.png"},
                                      "sprite packed/tile.png 100 120;sprite packed/normal.png 300 140");
    zubo::testing::AddConfigElement(
        client.folder / "zubo.xml",
        "<mirelui LogLevel='0'><MergeSprite Enabled='True' RegexDebug='True'><Group Name='probe' "
        "Regex='.*packed/.*' Algorithm='Lines_ForIcon' TextureSize='512'/></MergeSprite></mirelui>");
    ASSERT_TRUE(client.Start());
    const unsigned long window = client.window;
    const std::string& log = client.log;

    const std::string before = (scratch.Path() / "before.rgb").string();
    ASSERT_EQ(zubo::testing::GrabWindow(window, before).size(), static_cast<size_t>(kWidth * kHeight * 3));
    zubo::testing::PressKey(window, "F5");
    zubo::testing::PressKey(window, "F7");
    ASSERT_TRUE(zubo::testing::WaitForLines(log, "probe: settled", 1)) << ReadTextFile(log);
    const std::string text = ReadTextFile(log);
    EXPECT_NE(text.find("probe: scene shown True"), std::string::npos) << text;
    EXPECT_NE(text.find("packed/tile.png match regex group probe"), std::string::npos) << text;
    EXPECT_NE(text.find("packed/normal.png match regex group probe"), std::string::npos) << text;
    EXPECT_EQ(text.find("addSpriteFrame failed"), std::string::npos) << text;

    client.ExpectComposedWindow(
        kWidth, kHeight, before,
        {"image," + kPictures + "tile.png,100,120,255,0,0,0", "image," + kPictures + "normal.png,300,140,255,0,0,0"});
    client.ExpectCleanClose();
}

}  // namespace
}  // namespace ui_merged_sprites
