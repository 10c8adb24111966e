// The basic widgets drawn on the device: buttons in their states, check boxes, a stretched image
// view and loading bars cut three ways, each equal to numpy's composition of the ImageMagick
// pictures they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/ui/button.h"
#include "engine/mirel2d/mirel/ui/check_box.h"
#include "engine/mirel2d/mirel/ui/image_view.h"
#include "engine/mirel2d/mirel/ui/loading_bar.h"
#include "engine/mirel2d/mirel/ui/text_atlas.h"
#include "tests/engine/mirelui/ui_scene_device.h"

namespace zubo::mirelui {
namespace {

using mirel2d::ui::Button;
using mirel2d::ui::CheckBox;
using mirel2d::ui::ImageView;
using mirel2d::ui::LoadingBar;
using mirel2d::ui::TextAtlas;
using mirel2d::ui::Widget;

// The widget's bottom left at (x, y), its renderers fitted.
template <typename T>
T* PlacedWidget(mirel2d::Scene* scene, T* widget, float x, float y) {
    widget->setAnchorPoint(mirel2d::Vec2(0, 0));
    widget->setPosition(mirel2d::Vec2(x, y));
    scene->addChild(widget);
    widget->forceAdaptRenderers();
    return widget;
}

std::string WidgetImage(const std::string& picture, int x, int y, bool flipX = false) {
    return "image," + kPictures + picture + "," + std::to_string(x) + "," + std::to_string(y) + ",255," +
           (flipX ? "1" : "0") + ",0,0";
}

std::string WidgetImagePart(const std::string& picture, int x, int y, bool flipX, int left, int top, int width,
                            int height) {
    return WidgetImage(picture, x, y, flipX) + "," + std::to_string(left) + "," + std::to_string(top) + "," +
           std::to_string(width) + "," + std::to_string(height);
}

std::string WidgetStretch(const std::string& picture, int x0, int y0, int x1, int y1, int width, int height,
                          int left = 0) {
    return "stretch," + kPictures + picture + "," + std::to_string(x0) + "," + std::to_string(y0) + "," +
           std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(left) + ",0," + std::to_string(width) +
           "," + std::to_string(height);
}

class UiWidgetPixels : public UiSceneDevice {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        Start(false);
    }
};

TEST_F(UiWidgetPixels, WidgetsInTheirStatesShowNumpysComposition) {
    mirel2d::Scene* scene = mirel2d::Scene::create();
    std::vector<std::string> steps;
    const std::string normal = kPictures + "normal.png";      // 48 x 20
    const std::string selected = kPictures + "selected.png";  // 48 x 20

    PlacedWidget(scene, Button::create(normal), 10, 200);
    steps.push_back(WidgetImage("normal.png", 10, 200));
    // Pressed without a pressed image: the image shrinks about its centre by the zoom.
    Button* shrunk = PlacedWidget(scene, Button::create(normal), 10, 160);
    shrunk->setZoomScale(-0.5f);
    steps.push_back(WidgetStretch("normal.png", 22, 165, 46, 175, 48, 20));
    Button* pressed = PlacedWidget(scene, Button::create(normal, selected), 70, 200);
    steps.push_back(WidgetImage("selected.png", 70, 200));
    // Disabled: its own image (32 x 24) centred on the button.
    Button* disabled = PlacedWidget(scene, Button::create(normal, selected, kPictures + "tile.png"), 70, 160);
    steps.push_back(WidgetImage("tile.png", 78, 158));

    // Disabled without a disabled image: the normal one drawn grey.
    Button* grey = PlacedWidget(scene, Button::create(normal), 10, 120);
    steps.push_back(WidgetImage("normal_gray.png", 10, 120));

    CheckBox* ticked = PlacedWidget(scene, CheckBox::create(normal, kPictures + "ball.png"), 130, 200);
    ticked->setSelected(true);
    steps.push_back(WidgetImage("normal.png", 130, 200));
    steps.push_back(WidgetImage("ball.png", 144, 200));
    // Pressed without a pressed background: box and (hidden) cross grow by the zoom.
    CheckBox* zoomed = PlacedWidget(scene, CheckBox::create(normal, kPictures + "ball.png"), 130, 160);
    zoomed->setZoomScale(0.5f);
    steps.push_back(WidgetStretch("normal.png", 118, 155, 190, 185, 48, 20));

    ImageView* view = ImageView::create(kPictures + "tile.png");
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(mirel2d::Size(64, 48));
    PlacedWidget(scene, view, 220, 170);
    steps.push_back(WidgetStretch("tile.png", 220, 170, 284, 218, 32, 24));

    // 40 x 40 bars at a quarter: the left quarter, the same quarter flipped at the right end, and
    // the lowest quarter upward.
    const struct {
        LoadingBar::Direction direction;
        int x;
        std::string expected;
    } bars[] = {
        {LoadingBar::Direction::LEFT, 10, WidgetImagePart("meter.png", 10, 60, false, 0, 0, 10, 40)},
        {LoadingBar::Direction::RIGHT, 70, WidgetImagePart("meter.png", 100, 60, true, 0, 0, 10, 40)},
        {LoadingBar::Direction::UPWARD, 130, WidgetImagePart("meter.png", 130, 60, false, 0, 30, 40, 10)},
    };
    for (const auto& bar : bars) {
        LoadingBar* shown = LoadingBar::create();
        shown->setDirection(bar.direction);
        shown->loadTexture(kPictures + "meter.png");
        shown->setPercent(25);
        PlacedWidget(scene, shown, static_cast<float>(bar.x), 60);
        steps.push_back(bar.expected);
    }

    // "3102" from the digits' char map (8 x 12 cells of '0' to '3'), at its size and twice it.
    PlacedWidget(scene, TextAtlas::create("3102", kPictures + "digits.png", 8, 12, "0"), 200, 130);
    TextAtlas* doubled = TextAtlas::create("3102", kPictures + "digits.png", 8, 12, "0");
    doubled->ignoreContentAdaptWithSize(false);
    doubled->setContentSize(mirel2d::Size(64, 24));
    PlacedWidget(scene, doubled, 240, 130);
    const int digits[] = {3, 1, 0, 2};
    for (int i = 0; i < 4; ++i) {
        steps.push_back(WidgetImagePart("digits.png", 200 + 8 * i, 130, false, 8 * digits[i], 0, 8, 12));
        steps.push_back(WidgetStretch("digits.png", 240 + 16 * i, 130, 256 + 16 * i, 154, 8, 12, 8 * digits[i]));
    }

    // The states change once the scene has been laid out and drawn, as a touch would change them.
    director->runWithScene(scene);
    director->updateLogic();
    PresentFrame();
    shrunk->setHighlighted(true);
    pressed->setHighlighted(true);
    disabled->setBright(false);
    grey->setBright(false);
    zoomed->setHighlighted(true);
    EXPECT_EQ(Differences(PresentFrame(), NumpyFrame(steps), 1), "");
}

}  // namespace
}  // namespace zubo::mirelui
