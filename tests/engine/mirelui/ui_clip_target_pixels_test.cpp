#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/clipping_node.h"
#include "engine/mirel2d/mirel/nodes/clipping_rectangle_node.h"
#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "engine/mirel2d/mirel/nodes/render_texture.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "tests/engine/mirelui/ui_scene_device.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::mirelui {
namespace {

using Points = std::vector<mirel2d::Vec2>;
using zubo::testing::CommandOutput;
using zubo::testing::ScratchFolder;

// Convex polygons on whole points whose edges each step an odd and an even number of points, so
// that no pixel centre lies on an edge and the device's edge rule never decides.
const Points kOuter = {{20, 130}, {141, 128}, {152, 200}, {81, 232}, {30, 222}, {9, 190}};
const Points kInner = {{60, 141}, {158, 180}, {100, 225}, {30, 226}};
const Points kHole = {{190, 141}, {300, 150}, {280, 221}, {200, 210}};

mirel2d::DrawNode* Shape(const Points& points) {
    mirel2d::DrawNode* shape = mirel2d::DrawNode::create();
    shape->drawSolidPoly(points.data(), static_cast<uint32_t>(points.size()), mirel2d::Color4F(1, 1, 1, 1));
    return shape;
}

std::string Mask(const char* side, const Points& points) {
    std::string step = std::string("mask,") + side;
    for (const mirel2d::Vec2& point : points) {
        step += "," + std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
    }
    return step;
}

std::string Backdrop(int x, int y) {
    return "image," + kPictures + "backdrop.png," + std::to_string(x) + "," + std::to_string(y) + ",255,0,0,0";
}

// The lower left quarter's polygon and the upper right's, on the same rule.
const Points kLowerPolygon = {{20, 10}, {141, 8}, {152, 80}, {81, 112}, {30, 102}, {9, 70}};
const Points kUpperPolygon = {{190, 141}, {300, 150}, {280, 221}, {200, 210}};

std::string Rectangle(int x0, int y0, int x1, int y1) {
    return "mask,rect," + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) + "," +
           std::to_string(y1);
}

// A clipping layout at (x, y) in its parent, of the given size.
mirel2d::ui::Layout* ClipLayout(mirel2d::ui::Layout::ClippingType type, float x, float y, float width, float height) {
    mirel2d::ui::Layout* layout = mirel2d::ui::Layout::create();
    layout->setClippingType(type);
    layout->setClippingEnabled(true);
    layout->setContentSize(mirel2d::Size(width, height));
    layout->setPosition(mirel2d::Vec2(x, y));
    return layout;
}

class UiClipTargetPixels : public UiSceneDevice {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        Start(false);
    }
};

// Nested polygon stencils show the backdrop where both polygons are, an inverted one everywhere
// but inside its polygon, and a scissor rectangle inside its region: numpy's masks of the same
// shapes at the pixel centres, exactly.
TEST_F(UiClipTargetPixels, StencilsAndScissorsClipAsNumpysMasks) {
    mirel2d::Scene* scene = mirel2d::Scene::create();
    mirel2d::ClippingNode* outer = mirel2d::ClippingNode::create(Shape(kOuter));
    mirel2d::ClippingNode* inner = mirel2d::ClippingNode::create(Shape(kInner));
    inner->addChild(Placed("backdrop.png", 0, 120));
    outer->addChild(inner);
    scene->addChild(outer);
    mirel2d::ClippingNode* inverted = mirel2d::ClippingNode::create(Shape(kHole));
    inverted->setInverted(true);
    inverted->addChild(Placed("backdrop.png", 160, 120));
    scene->addChild(inverted);
    mirel2d::ClippingRectangleNode* rectangle = mirel2d::ClippingRectangleNode::create(mirel2d::Rect(20, 15, 100, 70));
    rectangle->addChild(Placed("backdrop.png", 0, 0));
    scene->addChild(rectangle);
    director->runWithScene(scene);
    director->updateLogic();

    const std::vector<uint8_t> frame = PresentFrame();
    EXPECT_EQ(mirel2d::ClippingNode::getCurrentLayer(), -1);
    const std::vector<std::string> steps = {Mask("in", kOuter), Mask("in", kInner),       Backdrop(0, 120),
                                            "mask,none",        Mask("out", kHole),       Backdrop(160, 120),
                                            "mask,none",        "mask,rect,20,15,120,85", Backdrop(0, 0)};
    EXPECT_EQ(Differences(frame, NumpyFrame(steps), 0), "");
}

// Nested stencil layouts, nested scissor layouts (the inner reaching past the outer), a clipping
// node inside a stencil layout and a stencil layout inside a clipping node each show their
// backdrop only where numpy's masks of the same rectangles and polygons all allow, exactly.
TEST_F(UiClipTargetPixels, NestedLayoutsAndClippingNodesClipAsNumpysMasks) {
    using mirel2d::ui::Layout;
    mirel2d::Scene* scene = mirel2d::Scene::create();

    // Upper left: two stencil layouts, (10, 125)-(130, 225) and (50, 115)-(150, 175).
    Layout* outerStencil = ClipLayout(Layout::ClippingType::STENCIL, 10, 125, 120, 100);
    Layout* innerStencil = ClipLayout(Layout::ClippingType::STENCIL, 40, -10, 100, 60);
    innerStencil->addChild(Placed("backdrop.png", -50, 5));
    outerStencil->addChild(innerStencil);
    scene->addChild(outerStencil);

    // Lower right: two scissor layouts, (170, 10)-(290, 110) and (230, 50)-(330, 150).
    Layout* outerScissor = ClipLayout(Layout::ClippingType::SCISSOR, 170, 10, 120, 100);
    Layout* innerScissor = ClipLayout(Layout::ClippingType::SCISSOR, 60, 40, 100, 100);
    innerScissor->addChild(Placed("backdrop.png", -70, -50));
    outerScissor->addChild(innerScissor);
    scene->addChild(outerScissor);

    // Upper right: a polygon clipping node inside a stencil layout (180, 135)-(290, 215).
    Layout* aroundNode = ClipLayout(Layout::ClippingType::STENCIL, 180, 135, 110, 80);
    mirel2d::ClippingNode* innerNode = mirel2d::ClippingNode::create(Shape(kUpperPolygon));
    innerNode->setPosition(-180, -135);
    innerNode->addChild(Placed("backdrop.png", 160, 120));
    aroundNode->addChild(innerNode);
    scene->addChild(aroundNode);

    // Lower left: a stencil layout (40, 30)-(130, 80) inside a polygon clipping node.
    mirel2d::ClippingNode* outerNode = mirel2d::ClippingNode::create(Shape(kLowerPolygon));
    Layout* insideNode = ClipLayout(Layout::ClippingType::STENCIL, 40, 30, 90, 50);
    insideNode->addChild(Placed("backdrop.png", -40, -30));
    outerNode->addChild(insideNode);
    scene->addChild(outerNode);

    director->runWithScene(scene);
    director->updateLogic();
    const std::vector<uint8_t> frame = PresentFrame();
    EXPECT_EQ(mirel2d::ClippingNode::getCurrentLayer(), -1);
    EXPECT_TRUE(Layout::scissorStack().empty());
    const std::vector<std::string> steps = {
        Rectangle(10, 125, 130, 225),  Rectangle(50, 115, 150, 175), Backdrop(0, 120),   "mask,none",
        Rectangle(170, 10, 290, 110),  Rectangle(230, 50, 330, 150), Backdrop(160, 0),   "mask,none",
        Rectangle(180, 135, 290, 215), Mask("in", kUpperPolygon),    Backdrop(160, 120), "mask,none",
        Mask("in", kLowerPolygon),     Rectangle(40, 30, 130, 80),   Backdrop(0, 0)};
    EXPECT_EQ(Differences(frame, NumpyFrame(steps), 0), "");
}

// A subtree drawn into a render texture and shown through its sprite is numpy's picture of the
// subtree in place; the texture saved as PNG is that picture too, as ImageMagick compares them.
TEST_F(UiClipTargetPixels, ASubtreeThroughARenderTextureMatchesNumpy) {
    ScratchFolder folder("ui-render-texture");
    mirel2d::FileUtils::getInstance()->setWritablePath(folder.Path().string() + "/");
    mirel2d::Scene* scene = mirel2d::Scene::create();
    mirel2d::RenderTexture* target = mirel2d::RenderTexture::create(128, 96);
    ASSERT_NE(target, nullptr);
    target->setAutoDraw(true);
    target->addChild(Placed("backdrop.png", -10, -8));
    target->addChild(Placed("tile.png", 20, 30));
    target->getSprite()->setPosition(224, 60);
    scene->addChild(target);
    director->runWithScene(scene);
    director->updateLogic();

    // The part of the backdrop inside the texture, then the tile over it.
    const std::vector<std::string> steps = {"image," + kPictures + "backdrop.png,160,12,255,0,0,0,10,16,128,96",
                                            "image," + kPictures + "tile.png,180,42,255,0,0,0"};
    // The sprite is drawn before the auto draw refills the texture: the second frame shows the first's.
    PresentFrame();
    EXPECT_EQ(Differences(PresentFrame(), NumpyFrame(steps), 0), "");

    std::string saved;
    target->saveToFile("target.png", false, [&](mirel2d::RenderTexture*, const std::string& path) { saved = path; });
    PresentFrame();
    ASSERT_EQ(saved, (folder.Path() / "target.png").string());
    const std::vector<uint8_t> inTexture = NumpyFrame({"image," + kPictures + "backdrop.png,0,0,255,0,0,0,10,16,128,96",
                                                       "image," + kPictures + "tile.png,20,30,255,0,0,0"},
                                                      128, 96);
    const std::string expected = (folder.Path() / "expected.rgb").string();
    std::ofstream(expected, std::ios::binary)
        .write(reinterpret_cast<const char*>(inTexture.data()), static_cast<std::streamsize>(inTexture.size()));
    EXPECT_EQ(CommandOutput("compare -metric AE -size 128x96 -depth 8 rgb:" + expected + " " + saved + " null: 2>&1"),
              "0");
    mirel2d::FileUtils::getInstance()->setWritablePath("");
}

}  // namespace
}  // namespace zubo::mirelui
