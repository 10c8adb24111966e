#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/device/i_swap_chain.h"
#include "engine/render/thread/render_thread.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/color.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/nodes/label_atlas.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/nodes/menu.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_batch_node.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_step.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/zbimage/surface.h"
#include "tests/support/temp_path.h"
#include "tests/support/surface_rgb.h"
#include "platform/win32/x11_window.h"
#include "engine/zbimage/surface_data.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/x_display.h"
#include "tests/engine/mirelui/ui_scene_device.h"

namespace zubo::mirelui {
namespace {

// A colour layer, a gradient layer, sprites (a turned sheet frame, a flipped one, two translucent
// ones, whose pictures carry no premultiplied alpha), a sprite batch,
// an atlas label and a menu of two vertically aligned image items whose second one's callback
// changes the label.
class UiSceneFrames : public UiSceneDevice {
protected:
    void BuildScene() {
        mirel2d::Scene* scene = mirel2d::Scene::create();
        auto* layer = mirel2d::LayerColor::create(mirel2d::Color4B(200, 60, 30, 255), 120, 80);
        layer->setPosition(8, 8);
        scene->addChild(layer);
        auto* gradient =
            mirel2d::LayerGradient::create(mirel2d::Color4B(255, 0, 0, 255), mirel2d::Color4B(0, 0, 255, 255));
        gradient->changeWidthAndHeight(64, 96);
        gradient->setPosition(140, 8);
        scene->addChild(gradient);
        scene->addChild(Placed("tile.png", 16, 120));
        mirel2d::Sprite* flipped = Placed("tile.png", 56, 120);
        flipped->setFlippedX(true);
        scene->addChild(flipped);
        mirel2d::Sprite* faint = Placed("tile.png", 90, 70);
        faint->setOpacity(128);
        scene->addChild(faint);
        // The white picture a sprite without a texture takes, at opacity 100 over the layer.
        mirel2d::Sprite* veil = mirel2d::Sprite::create();
        veil->setTextureRect(mirel2d::Rect(0, 0, 2, 2));
        veil->setAnchorPoint(mirel2d::Vec2(0, 0));
        veil->setScale(8);
        veil->setPosition(20, 20);
        veil->setOpacity(100);
        scene->addChild(veil);
        mirel2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPictures + "sheet.plist");
        mirel2d::Sprite* turned = mirel2d::Sprite::createWithSpriteFrameName("turned_tile");
        EXPECT_NE(turned, nullptr);
        turned->setAnchorPoint(mirel2d::Vec2(0, 0));
        turned->setPosition(100, 150);
        scene->addChild(turned);
        mirel2d::SpriteBatchNode* batch = mirel2d::SpriteBatchNode::create(kPictures + "tile.png");
        for (float x : {16.0f, 56.0f}) {
            mirel2d::Sprite* member = mirel2d::Sprite::createWithTexture(batch->getTexture());
            member->setAnchorPoint(mirel2d::Vec2(0, 0));
            member->setPosition(x, 160);
            member->setFlippedY(x > 20);
            batch->addChild(member);
        }
        scene->addChild(batch);
        label = mirel2d::LabelAtlas::create("01", kPictures + "digits.png", 8, 12, '0');
        label->setAnchorPoint(mirel2d::Vec2(0, 0));
        label->setPosition(110, 200);
        scene->addChild(label);
        auto* first = mirel2d::MenuItemImage::create(kPictures + "normal.png", kPictures + "selected.png", "",
                                                     [this](mirel2d::Ref*) { heard.push_back("first"); });
        auto* second = mirel2d::MenuItemImage::create(kPictures + "normal.png", kPictures + "selected.png", "",
                                                      [this](mirel2d::Ref*) {
                                                          heard.push_back("second");
                                                          label->setString("23");
                                                      });
        mirel2d::Menu* menu = mirel2d::Menu::create(first, second, nullptr);
        menu->alignItemsVerticallyWithPadding(6);
        menu->setPosition(260, 120);
        scene->addChild(menu);
        director->runWithScene(scene);
        director->updateLogic();
    }

    // numpy's steps for the scene with the second item's image and the label's digits.
    static std::vector<std::string> Steps(bool secondSelected, const std::string& digits) {
        const std::string tile = "image," + kPictures + "tile.png,";
        // The sheet holds its frame turned a quarter clockwise: three more quarters undo it.
        const std::string turned = "image," + kPictures + "sheet.png,100,150,255,0,0,3,4,2,24,32";
        std::vector<std::string> steps = {"rect,8,8,128,88,C83C1EFF",
                                          "vgradient,140,8,204,104,FF0000FF,0000FFFF",
                                          tile + "16,120,255,0,0,0",
                                          tile + "56,120,255,1,0,0",
                                          "straight," + kPictures + "tile.png,90,70,128,0,0,0",
                                          "rect,20,20,36,36,FFFFFF64",
                                          turned,
                                          tile + "16,160,255,0,0,0",
                                          tile + "56,160,255,0,1,0"};
        for (size_t i = 0; i < digits.size(); ++i) {
            steps.push_back("image," + kPictures + "digits.png," + std::to_string(110 + 8 * i) + ",200,255,0,0,0," +
                            std::to_string(8 * (digits[i] - '0')) + ",0,8,12");
        }
        steps.push_back("image," + kPictures + "normal.png,236,123,255,0,0,0");
        steps.push_back("image," + kPictures + (secondSelected ? "selected.png" : "normal.png") + ",236,97,255,0,0,0");
        return steps;
    }

    // One touch through the view's entry, at a point of the UI's space.
    bool Touch(bool (mirel2d::GLViewImpl::*entry)(int32_t, const mirel2d::TouchId[], const float[], const float[],
                                                  const double[], const double[]),
               float x, float y) {
        const mirel2d::TouchId ids[1] = {7};
        const float xs[1] = {x};
        const float ys[1] = {kHeight - y};
        const double pressures[1] = {0.0};
        return (view->*entry)(1, ids, xs, ys, pressures, pressures);
    }

    mirel2d::LabelAtlas* label = nullptr;
    std::vector<std::string> heard;
};

// The scene with the render thread off or on.
class UiSceneOnThreads : public UiSceneFrames, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        Start(GetParam());
    }
};

// The window's picture as ImageMagick's import grabs it, RGB top row first.
std::vector<uint8_t> GrabbedWindow(uintptr_t window) {
    winapi::X11WindowRef x11{};
    EXPECT_TRUE(winapi::GetX11Window(reinterpret_cast<winapi::HWND>(window), &x11));
    const std::string path = testing::TempPath("ui_scene_window.rgb");
    int status = -1;
    zubo::testing::ProgramOutput(
        {"/usr/bin/import", "-window", std::to_string(x11.window), "-depth", "8", "rgb:" + path}, &status);
    EXPECT_EQ(status, 0);
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Exact at these pixel-aligned placements, within one step where colours blend or interpolate; the
// window shows the same picture.
TEST_P(UiSceneOnThreads, TheSceneMatchesNumpy) {
    BuildScene();
    const std::vector<uint8_t> frame = PresentFrame();
    EXPECT_EQ(Differences(frame, NumpyFrame(Steps(false, "01")), 1), "");
    EXPECT_EQ(Differences(GrabbedWindow(window->handle()), frame, 0), "");
}

// In the default 3D projection the picture is numpy's within one pixel at the edges: each channel of
// every pixel lies within one step of the range numpy's picture spans in the pixels around it (an
// edge a fraction of a pixel away blends its two sides).
TEST_P(UiSceneOnThreads, TheDefault3DProjectionIsWithinAPixel) {
    director->setProjection(mirel2d::Director::Projection::_3D);
    BuildScene();
    const std::vector<uint8_t> frame = PresentFrame();
    EXPECT_EQ(WithinAPixel(frame, NumpyFrame(Steps(false, "01"))), "");
}

// A touch at the second item's centre shows its selected image while it is tracked; once it ends,
// the callback's new label text shows.
TEST_P(UiSceneOnThreads, ATouchOnTheSecondItem) {
    BuildScene();
    EXPECT_TRUE(Touch(&mirel2d::GLViewImpl::touchesBegan, 260, 107));
    director->updateLogic();
    EXPECT_EQ(Differences(PresentFrame(), NumpyFrame(Steps(true, "01")), 1), "");
    EXPECT_TRUE(Touch(&mirel2d::GLViewImpl::touchesEnded, 260, 107));
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    director->updateLogic();
    EXPECT_EQ(Differences(PresentFrame(), NumpyFrame(Steps(false, "23")), 1), "");
}

// The frames of the scene and of a touch on it are the same with the render thread off and on.
TEST_F(UiSceneFrames, TheRenderThreadChangesNoPixel) {
    ZUBO_REQUIRE_GL();
    std::vector<std::vector<uint8_t>> frames;
    for (bool renderThread : {false, true}) {
        Start(renderThread);
        BuildScene();
        frames.push_back(PresentFrame());
        Touch(&mirel2d::GLViewImpl::touchesBegan, 260, 107);
        director->updateLogic();
        frames.push_back(PresentFrame());
        Touch(&mirel2d::GLViewImpl::touchesEnded, 260, 107);
        Stop();
    }
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(Differences(frames[2], frames[0], 0), "");
    EXPECT_EQ(Differences(frames[3], frames[1], 0), "");
}

INSTANTIATE_TEST_SUITE_P(RenderThread, UiSceneOnThreads, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace zubo::mirelui
