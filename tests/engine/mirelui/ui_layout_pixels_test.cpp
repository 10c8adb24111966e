#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/ui/boxes.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "layout_expectations.inc"
#include "tests/engine/mirelui/ui_scene_device.h"

namespace zubo::mirelui {
namespace {

using mirel2d::ui::Layout;

const mirel2d::Color3B kColours[] = {{230, 40, 40}, {40, 200, 60}, {250, 220, 30}, {200, 60, 220}};

// A solid-coloured layout of the size: something a manager places that draws its own rectangle.
Layout* Swatch(const float size[2], int colour) {
    Layout* swatch = Layout::create();
    swatch->setContentSize(mirel2d::Size(size[0], size[1]));
    swatch->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    swatch->setBackGroundColor(kColours[colour]);
    return swatch;
}

Layout* ScissorLayout(float x, float y, float width, float height) {
    Layout* layout = Layout::create();
    layout->setClippingType(Layout::ClippingType::SCISSOR);
    layout->setClippingEnabled(true);
    layout->setContentSize(mirel2d::Size(width, height));
    layout->setPosition(mirel2d::Vec2(x, y));
    return layout;
}

// The composer's rectangle of an item, cut to the window (the clips' masks cut it further).
std::string Rect(float x, float y, const float size[2], int colour) {
    char text[96];
    const mirel2d::Color3B& c = kColours[colour];
    std::snprintf(text, sizeof(text), "rect,%d,%d,%d,%d,%02X%02X%02XFF", std::max(0, static_cast<int>(x)),
                  std::max(0, static_cast<int>(y)), static_cast<int>(x + size[0]), static_cast<int>(y + size[1]), c.r,
                  c.g, c.b);
    return text;
}

class UiLayoutPixels : public UiSceneDevice {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        Start(false);
    }
};

// A row box and a list view, each inside a clipping layout that cuts their last items, draw every
// item where numpy's placement puts it, exactly.
TEST_F(UiLayoutPixels, ABoxAndAListViewDrawTheirItemsWhereNumpyPlacesThem) {
    mirel2d::Scene* scene = mirel2d::Scene::create();
    // The row's clip: (10, 100)-(150, 200); its third item reaches past it.
    Layout* rowClip = ScissorLayout(10, 100, 140, 100);
    mirel2d::ui::HBox* row = mirel2d::ui::HBox::create(mirel2d::Size(kPixelRow.area[0], kPixelRow.area[1]));
    for (size_t i = 0; i < kPixelRow.children.size(); ++i) {
        const LinearChild& child = kPixelRow.children[i];
        Layout* swatch = Swatch(child.size, static_cast<int>(i));
        row->addChild(swatch);
        auto* parameter = dynamic_cast<mirel2d::ui::LinearLayoutParameter*>(swatch->getLayoutParameter());
        parameter->setGravity(static_cast<mirel2d::ui::LinearLayoutParameter::LinearGravity>(child.gravity));
        parameter->setMargin(mirel2d::ui::Margin(child.margin[0], child.margin[1], child.margin[2], child.margin[3]));
    }
    rowClip->addChild(row);
    scene->addChild(rowClip);

    // The list at (180, 20)-(280, 140) inside a clip of (170, 10)-(290, 110): its first item is cut.
    Layout* listClip = ScissorLayout(170, 10, 120, 100);
    mirel2d::ui::ListView* list = mirel2d::ui::ListView::create();
    list->setContentSize(mirel2d::Size(kPixelListView[0], kPixelListView[1]));
    list->setPosition(mirel2d::Vec2(10, 10));
    list->setItemsMargin(kPixelListMargin);
    list->setGravity(mirel2d::ui::ListView::Gravity::CENTER_HORIZONTAL);
    for (size_t i = 0; i < kPixelList.size(); ++i) {
        list->pushBackCustomItem(Swatch(kPixelList[i].size, static_cast<int>(i)));
    }
    listClip->addChild(list);
    scene->addChild(listClip);

    director->runWithScene(scene);
    director->updateLogic();
    // The first frame lays the list out, which changes the scene graph and ends that frame early;
    // the second and later ones show everything.
    PresentFrame();
    PresentFrame();
    const std::vector<uint8_t> frame = PresentFrame();

    std::vector<std::string> steps = {"mask,rect,10,100,150,200"};
    for (size_t i = 0; i < kPixelRow.children.size(); ++i) {
        const LinearChild& child = kPixelRow.children[i];
        steps.push_back(Rect(10 + child.expected[0], 100 + child.expected[1], child.size, static_cast<int>(i)));
    }
    steps.insert(steps.end(), {"mask,none", "mask,rect,170,10,290,110", "mask,rect,180,20,280,140"});
    for (size_t i = 0; i < kPixelList.size(); ++i) {
        const PixelListItem& item = kPixelList[i];
        steps.push_back(Rect(180 + item.expected[0], 20 + item.expected[1], item.size, static_cast<int>(i)));
    }
    EXPECT_EQ(Differences(frame, NumpyFrame(steps), 0), "");
}

}  // namespace
}  // namespace zubo::mirelui
