// A layout file of the six single-texture and control widgets, loaded by the layout loader and drawn
// on the device, equal to numpy's composition of the ImageMagick pictures it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "tests/engine/mirelui/nine_slice_steps.h"
#include "tests/engine/mirelui/ui_scene_device.h"

namespace zubo::mirelui {
namespace {

namespace csb = mirelstudio::csb;

// Entries of one layout, each widget placed by its bottom left corner at its size.
class LayoutWriter {
public:
    // Finishes one widget's shared options in the builder and returns their offset. FlatBuffers
    // cannot start a table while another is open, so this and file() must run before the table
    // that refers to them is created. The structs can be locals, since their bytes are written
    // into the buffer during the call.
    flatbuffers::Offset<csb::WidgetOptions> common(const std::string& name, float x, float y, float width,
                                                   float height) {
        const csb::Position position(x, y);
        const csb::Scale scale(1, 1);
        const csb::AnchorPoint anchor(0, 0);
        const csb::Color white(255, 255, 255, 255);
        const csb::FlatSize size(width, height);
        return csb::CreateWidgetOptions(builder, builder.CreateString(name), 0, nullptr, 0, true, 255, 0, &position,
                                        &scale, &anchor, &white, &size);
    }
    flatbuffers::Offset<csb::ResourceData> file(const std::string& picture) {
        return csb::CreateResourceData(builder, builder.CreateString(kPictures + picture), builder.CreateString(""), 0);
    }
    // Retypes the widget's own table as the generic OptionsData: only the offset's number
    // survives, so the class name is what tells the entry's real type and must match the table
    // passed in. The entries keep the order of the calls.
    template <typename T>
    void add(const char* classname, flatbuffers::Offset<T> options) {
        const auto wrapped = csb::CreateOptions(builder, flatbuffers::Offset<csb::OptionsData>(options.o));
        entries.push_back(csb::CreateNodeTree(builder, builder.CreateString(classname), 0, wrapped));
    }
    // Call once, after the last add(): it gathers the entries under a root node and finishes the
    // buffer, which then takes no more tables. The root's options are a bare common table of zero
    // size.
    std::string write(const std::string& path) {
        // The root's colour cascades to every widget.
        const auto rootOptions =
            csb::CreateOptions(builder, flatbuffers::Offset<csb::OptionsData>(common("root", 0, 0, 0, 0).o));
        const auto tree =
            csb::CreateNodeTree(builder, builder.CreateString("Node"), builder.CreateVector(entries), rootOptions);
        builder.Finish(csb::CreateLayoutRoot(builder, builder.CreateString("2.1.0.0"), 0, 0, tree));
        // Closed as the function returns, so the caller can read the whole file straight away.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(builder.GetBufferPointer()), builder.GetSize());
        return path;
    }

    flatbuffers::FlatBufferBuilder builder{1024};
    // Offsets into this builder's buffer, meaningless with any other builder.
    std::vector<flatbuffers::Offset<csb::NodeTree>> entries;
};

std::string LayoutImage(const std::string& picture, int x, int y) {
    return "image," + kPictures + picture + "," + std::to_string(x) + "," + std::to_string(y) + ",255,0,0,0";
}

// Appends a source rectangle, in pixels from the picture's top left; x and y then place that part,
// not the whole picture.
std::string LayoutImagePart(const std::string& picture, int x, int y, int left, int top, int width, int height) {
    return LayoutImage(picture, x, y) + "," + std::to_string(left) + "," + std::to_string(top) + "," +
           std::to_string(width) + "," + std::to_string(height);
}

class UiLayoutWidgetsPixels : public UiSceneDevice {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        Start(false);
    }
    void TearDown() override {
        // The loader is shared between tests, so it is dropped here, before the base tears down.
        mirel2d::CSLoader::destroyInstance();
        UiSceneDevice::TearDown();
    }
};

// Each block adds one widget and the steps that paint it. The six do not overlap, so the order of
// steps matters only within a widget, as with the cross over its box or the ball over its bar.
TEST_F(UiLayoutWidgetsPixels, ALayoutOfTheWidgetsShowsNumpysComposition) {
    LayoutWriter layout;
    auto& b = layout.builder;
    std::vector<std::string> steps;

    // A button nine-sliced over 90 x 48 from the frame cut at 8, 6, 14 x 12.
    {
        // The 10 x 10 given here is not what shows: the pieces expected below cover the slicing
        // size, 90 x 48.
        const auto common = layout.common("button", 10, 180, 10, 10);
        const auto normal = layout.file("frame9.png");
        const csb::Color white(255, 255, 255, 255);
        const csb::CapInsets caps(8, 6, 14, 12);
        const csb::FlatSize slicing(90, 48);
        layout.add("Button",
                   csb::CreateButtonOptions(b, common, normal, 0, 0, 0, 0, 0, 14, &white, &caps, &slicing, true));
        for (const std::string& piece : NineSlicePieces(kPictures + "frame9.png", 10, 180, 90, 48)) {
            steps.push_back(piece);
        }
    }
    // A check box, checked as the table's default says: its box and its cross, each fitted to the
    // widget's size.
    {
        const auto common = layout.common("box", 130, 200, 48, 20);
        const auto back = layout.file("normal.png");
        const auto selected = layout.file("selected.png");
        const auto cross = layout.file("ball.png");
        const auto backDisabled = layout.file("normal.png");
        const auto crossDisabled = layout.file("ball.png");
        layout.add("CheckBox",
                   csb::CreateCheckBoxOptions(b, common, back, selected, cross, backDisabled, crossDisabled));
        steps.push_back(LayoutImage("normal.png", 130, 200));
        // The 20 x 20 cross is stretched to the widget's 48 x 20, from 130 to 178 across and 200
        // to 220 up.
        steps.push_back("stretch," + kPictures + "ball.png,130,200,178,220,0,0,20,20");
    }
    // A slider at the table's 50 percent: the ball centred half-way along the bar.
    {
        const auto common = layout.common("slider", 10, 100, 200, 16);
        const auto bar = layout.file("bar.png");
        const auto ball = layout.file("ball.png");
        const auto ballPressed = layout.file("ball.png");
        const auto ballDisabled = layout.file("ball.png");
        // The same picture as the bar, so the filled half looks no different and gets no step of
        // its own.
        const auto progress = layout.file("bar.png");
        layout.add("Slider", csb::CreateSliderOptions(b, common, bar, ball, ballPressed, ballDisabled, progress));
        steps.push_back(LayoutImage("bar.png", 10, 100));
        // The bar's middle is (10 + 200 / 2, 100 + 16 / 2) = (110, 108); less half of the 20 x 20
        // ball, that is (100, 98).
        steps.push_back(LayoutImage("ball.png", 100, 98));
    }
    // An image view stretched to 64 x 48.
    {
        const auto common = layout.common("image", 220, 170, 64, 48);
        const auto tile = layout.file("tile.png");
        layout.add("ImageView", csb::CreateImageViewOptions(b, common, tile));
        // Target corners first, 220 + 64 = 284 and 170 + 48 = 218, then the whole 32 x 24 source,
        // so the picture doubles both ways.
        steps.push_back("stretch," + kPictures + "tile.png,220,170,284,218,0,0,32,24");
    }
    // A loading bar at a quarter: the left quarter of its picture.
    {
        const auto common = layout.common("bar", 130, 40, 40, 40);
        const auto meter = layout.file("meter.png");
        layout.add("LoadingBar", csb::CreateLoadingBarOptions(b, common, meter, 25));
        // 25 percent of 40 is 10 columns, at full height.
        steps.push_back(LayoutImagePart("meter.png", 130, 40, 0, 0, 10, 40));
    }
    // "3102" from the digits' char map, 8 x 12 cells from '0'.
    {
        // The size is zero, yet four cells of 8 x 12 are expected: the extent comes from the text.
        const auto common = layout.common("atlas", 200, 130, 0, 0);
        const auto digits = layout.file("digits.png");
        layout.add("TextAtlas",
                   csb::CreateTextAtlasOptions(b, common, digits, b.CreateString("3102"), b.CreateString("0"), 8, 12));
        // A digit's column in the map is its distance from '0': the leading '3' is cut from x = 24
        // and drawn at 200, the closing '2' from 16 and drawn at 224.
        const int cells[] = {3, 1, 0, 2};
        for (int i = 0; i < 4; ++i) {
            steps.push_back(LayoutImagePart("digits.png", 200 + 8 * i, 130, 8 * cells[i], 0, 8, 12));
        }
    }
    // The process id keeps test processes running side by side from writing over each other's
    // file.
    const std::string file = layout.write(
        (std::filesystem::temp_directory_path() / ("zubo-widgets-" + std::to_string(::getpid()) + ".csb")).string());

    mirel2d::Node* loaded = mirel2d::CSLoader::createNode(file);
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(file);
    ASSERT_NE(loaded, nullptr);
    // One child for each add() above, so a widget that failed to load shows up here and not as a
    // puzzling pixel difference.
    ASSERT_EQ(loaded->getChildrenCount(), 6u);
    mirel2d::Scene* scene = mirel2d::Scene::create();
    scene->addChild(loaded);
    director->runWithScene(scene);
    director->updateLogic();
    PresentFrame();  // the scene starts showing with the next frame
    EXPECT_EQ(Differences(PresentFrame(), NumpyFrame(steps), 1), "");
}

}  // namespace
}  // namespace zubo::mirelui
