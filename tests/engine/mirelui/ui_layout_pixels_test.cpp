#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/extension/table_view.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/ui/boxes.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/scroll_view.h"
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

// Rows of a table, each a swatch the colour of its index.
class SwatchRows : public mirel2d::extension::TableViewDataSource {
public:
    static constexpr float kRow[2] = {100, 40};

    mirel2d::Size cellSizeForTable(mirel2d::extension::TableView*) override { return mirel2d::Size(kRow[0], kRow[1]); }
    mirel2d::extension::TableViewCell* tableCellAtIndex(mirel2d::extension::TableView* table,
                                                        ptrdiff_t index) override {
        mirel2d::extension::TableViewCell* cell = table->dequeueCell();
        if (cell == nullptr) {
            cell = mirel2d::extension::TableViewCell::create();
            cell->addChild(Swatch(kRow, 0), 0, 1);
        }
        static_cast<Layout*>(cell->getChildByTag(1))->setBackGroundColor(kColours[index % 4]);
        return cell;
    }
    ptrdiff_t numberOfCellsInTableView(mirel2d::extension::TableView*) override { return 10; }
};

// A scrolled widget scroll view and a scrolled table, each inside a clipping layout, show their
// content at its offset, and the layout's later child is still cut by the layout's clip once the
// view's own clip has ended. The widget view's clip nests in the layout's; the table's scissor
// replaces it while the table draws (the extension views do not intersect an enclosing scissor).
TEST_F(UiLayoutPixels, ScrolledViewsInsideClippingLayoutsShowTheirContentAtItsOffset) {
    mirel2d::Scene* scene = mirel2d::Scene::create();
    const float swatch[2] = {100, 100};
    // Wider than the layouts' clips.
    const float band[2] = {130, 30};

    // The layout's clip (20, 20)-(160, 140); the view (30, 30)-(130, 180) over four rows a swatch
    // high, half way down: the content's bottom at 30 - 125.
    Layout* viewClip = ScissorLayout(20, 20, 140, 120);
    mirel2d::ui::ScrollView* view = mirel2d::ui::ScrollView::create();
    view->setContentSize(mirel2d::Size(100, 150));
    view->setPosition(mirel2d::Vec2(10, 10));
    view->setInnerContainerSize(mirel2d::Size(100, 400));
    for (int i = 0; i < 4; ++i) {
        Layout* row = Swatch(swatch, i);
        row->setPosition(mirel2d::Vec2(0, 100.0f * static_cast<float>(i)));
        view->addChild(row);
    }
    viewClip->addChild(view);
    Layout* after = Swatch(band, 0);
    after->setPosition(mirel2d::Vec2(0, 100));
    viewClip->addChild(after);
    scene->addChild(viewClip);

    // The layout's clip (180, 20)-(300, 140); the table (190, 30)-(290, 180), ten rows from the
    // top, its container 200 below the view's bottom: row i from 190 - 40 i.
    SwatchRows rows;
    Layout* tableClip = ScissorLayout(180, 20, 120, 120);
    mirel2d::extension::TableView* table = mirel2d::extension::TableView::create(&rows, mirel2d::Size(100, 150));
    table->setVerticalFillOrder(mirel2d::extension::TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(mirel2d::Vec2(10, 10));
    tableClip->addChild(table);
    table->reloadData();
    Layout* below = Swatch(band, 1);
    below->setPosition(mirel2d::Vec2(0, 100));
    tableClip->addChild(below);
    scene->addChild(tableClip);

    director->runWithScene(scene);
    director->updateLogic();
    PresentFrame();
    // Entering the scene puts a widget view's content back at its top: scrolled once shown.
    view->jumpToPercentVertical(50.0f);
    table->setContentOffset(mirel2d::Vec2(0, -200));
    PresentFrame();
    const std::vector<uint8_t> frame = PresentFrame();

    std::vector<std::string> steps = {"mask,rect,20,20,160,140", "mask,rect,30,30,130,180"};
    // The fourth row lies above the view.
    for (int i = 0; i < 3; ++i) {
        steps.push_back(Rect(30, -95 + 100.0f * static_cast<float>(i), swatch, i));
    }
    steps.insert(steps.end(), {"mask,none", "mask,rect,20,20,160,140", Rect(20, 120, band, 0), "mask,none",
                               "mask,rect,190,30,290,180"});
    for (int i = 0; i < 6; ++i) {
        steps.push_back(Rect(190, 190 - 40.0f * static_cast<float>(i), SwatchRows::kRow, i % 4));
    }
    steps.insert(steps.end(), {"mask,none", "mask,rect,180,20,300,140", Rect(180, 120, band, 1)});
    EXPECT_EQ(Differences(frame, NumpyFrame(steps), 0), "");
}

}  // namespace
}  // namespace zubo::mirelui
