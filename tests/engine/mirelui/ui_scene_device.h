#pragma once

// The engine renderer on the OpenGL device of a test window with the UI toolkit drawn through the
// device-layer stand-in, and numpy's pictures to hold its frames to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/device/i_swap_chain.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/color.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/buffer_pools.h"
#include "engine/mirel2d/mirel/renderer/renderer.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_step.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/zbimage/surface.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/mirelui/device_layer_frame.h"
#include "tests/engine/mirelui/frame_differences.h"
#include "tests/support/temp_path.h"
#include "tests/support/surface_rgb.h"

namespace zubo::mirelui {

using zubo::testing::Rgb;

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;
inline constexpr uint32_t kBackground = 0x336699;
// The pictures ImageMagick makes for the scenes (tests/fixtures/mirel2d/make_ui_scene_pictures.sh).
inline const std::string kPictures = ZUBO_UI_SCENE_PICTURES;

// A sprite of one of those pictures with its bottom left corner at (x, y).
inline mirel2d::Sprite* Placed(const std::string& picture, float x, float y) {
    mirel2d::Sprite* sprite = mirel2d::Sprite::create(kPictures + picture);
    EXPECT_NE(sprite, nullptr) << picture;
    sprite->setAnchorPoint(mirel2d::Vec2(0, 0));
    sprite->setPosition(x, y);
    return sprite;
}

// numpy's picture of the steps (tests/fixtures/mirel2d/compose_ui_scene.py).
inline std::vector<uint8_t> NumpyFrame(const std::vector<std::string>& steps, int width = kWidth,
                                       int height = kHeight) {
    const std::string out = testing::TempPath("ui_scene_reference.rgb");
    char background[16];
    std::snprintf(background, sizeof(background), "%06X", kBackground);
    std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_UI_SCENE_COMPOSER " " + out + " " +
                          std::to_string(width) + " " + std::to_string(height) + " " + background;
    for (const std::string& step : steps) {
        command += " " + step;
    }
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The scene's frames are kWidth pixels wide.
inline std::string Differences(const std::vector<uint8_t>& found, const std::vector<uint8_t>& expected, int tolerance) {
    return Differences(found, expected, tolerance, kWidth);
}

// Within a pixel of numpy's picture at edges, in the scene's frame size.
inline std::string WithinAPixel(const std::vector<uint8_t>& found, const std::vector<uint8_t>& expected) {
    return WithinAPixel(found, expected, kWidth, kHeight);
}

// The engine renderer on the OpenGL device of a window, render thread off or on, with the UI
// toolkit drawn by its renderer through its device layer in a custom step, as the UI module's
// render step draws it.
class UiSceneDevice : public DeviceLayerFrames {
protected:
    UiSceneDevice() {
        width = kWidth;
        height = kHeight;
    }

    // The window is width x height (the scene's size unless a test sets another first).
    void Start(bool renderThread) {
        DeviceLayerFrames::Start(renderThread, width, height);
        uiRenderer = std::make_unique<mirel2d::Renderer>();
        director = mirel2d::Director::getInstance();
        director->setRenderer(uiRenderer.get());
        view = mirel2d::GLViewImpl::createWithRect("MirelUI", mirel2d::Rect(0, 0, width, height), 1.0f);
        view->setFrameSize(width, height);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(width, height, mirel2d::ResolutionPolicy::EXACT_FIT);
        director->setProjection(mirel2d::Director::Projection::_2D);
    }

    void TearDown() override { Stop(); }

    void Stop() {
        if (director != nullptr) {
            mirel2d::SpriteFrameCache::destroyInstance();
            mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
            mirel2d::Director::destroyInstance();
            mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
            mirel2d::GLProgramStateCache::destroyInstance();
            mirel2d::GLProgramCache::destroyInstance();
            mirel2d::FileUtils::destroyInstance();
            mirel2d::setDirectorFactsSource(nullptr);
            mirel2d::setCameraDepthSource(nullptr);
            director = nullptr;
        }
        uiRenderer.reset();
        mirel2d::destroyBufferPools();
        StopDevice();
    }

    // One displayed frame with the director's two passes in it.
    std::vector<uint8_t> PresentFrame() {
        return Frame([this] {
            director->renderVisit();
            director->renderDraw();
        });
    }

    std::unique_ptr<mirel2d::Renderer> uiRenderer;
    mirel2d::Director* director = nullptr;
    mirel2d::GLViewImpl* view = nullptr;
};

}  // namespace zubo::mirelui
