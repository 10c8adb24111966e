#pragma once

// The engine renderer on the OpenGL device of a test window with the UI's device layer installed
// over its device, the shader files of the sample's resources, and frames whose custom step draws
// through the device layer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/device/i_swap_chain.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/color.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"
#include "engine/mirelui/zubo_mirel_renderer.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_step.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"
#include "engine/zbimage/surface.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/surface_rgb.h"

namespace zubo::mirelui {

// The frames presented while it is installed.
class CapturedFrames : public device::ICaptureCallback {
public:
    void OnCapture(std::shared_ptr<image::Surface> surface) override {
        std::lock_guard<std::mutex> guard(lock);
        frames.push_back(std::move(surface));
    }
    std::vector<std::shared_ptr<image::Surface>> Frames() {
        std::lock_guard<std::mutex> guard(lock);
        return frames;
    }

private:
    std::mutex lock;
    std::vector<std::shared_ptr<image::Surface>> frames;
};

// A step that runs what the test gives it.
class DrawingStep : public render::ICustomStep {
public:
    void Render() override {
        if (draw) {
            draw();
        }
    }
    std::function<void()> draw;
};

class DeviceLayerFrames : public ::testing::Test {
protected:
    static constexpr uint32_t kBackground = 0x336699;

    void Start(bool renderThread, int frameWidth, int frameHeight) {
        width = frameWidth;
        height = frameHeight;
        files = std::make_unique<testing::ResFolderFiles>(ZUBO_SAMPLE_RESOURCES);
        window = std::make_unique<gl::testing::TestWindow>(width, height, "ui-device-layer");
        render::DeviceOwnerSettings settings;
        settings.enableRenderThread = renderThread;
        settings.coreCount = 8;
        owner = std::make_unique<render::D3DDevice>(settings, std::make_unique<render::DeviceBackEnds>());
        targets = std::make_unique<render::RenderTargetMgr>(*owner);
        renderer = std::make_unique<render::Renderer>(*owner, *targets, tracker);
        render::RenderMode mode;
        mode.width = width;
        mode.height = height;
        mode.colorDepth = 32;
        ASSERT_TRUE(renderer->Init(reinterpret_cast<void*>(window->handle()), mode));
        targets->GetTarget(render::kBackBufferTargetId)->SetClearColor(math3d::Color32(0xFF000000u | kBackground));
        ASSERT_EQ(renderer->SetRenderMode(mode), 0);
        hal = std::make_unique<ZuboMirelRenderer>(*owner->GetDevice(), nullptr);
        mirel2d::hal::setRenderer(hal.get());
        // The toolkit's space: pixels from the bottom left.
        mirel2d::Mat4::createOrthographicOffCenter(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1,
                                                   &projection);
        mirel2d::setDirectorFactsSource([this] {
            mirel2d::DirectorFacts facts;
            facts.projection = projection;
            facts.viewportWidth = static_cast<float>(width);
            facts.viewportHeight = static_cast<float>(height);
            return facts;
        });
    }

    void TearDown() override { StopDevice(); }

    // Everything Start made, in the order it can go; Start may run again after it.
    void StopDevice() {
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        // The shared glyph pages hold textures of this device: a later start must not write them.
        mirel2d::SharedFontTexture::destroyAll();
        mirel2d::GLProgramStateCache::destroyInstance();
        mirel2d::GLProgramCache::destroyInstance();
        mirel2d::setDirectorFactsSource(nullptr);
        if (hal != nullptr && mirel2d::hal::getRenderer() == hal.get()) {
            mirel2d::hal::setRenderer(nullptr);
        }
        kept.clear();
        hal.reset();
        if (renderer) {
            renderer->Shutdown();
        }
        renderer.reset();
        targets.reset();
        owner.reset();
        window.reset();
        files.reset();
    }

    // One presented frame whose UI step runs draw; RGB bytes, top row first.
    std::vector<uint8_t> Frame(std::function<void()> draw) {
        device::FlushRenderCommands();
        auto frames = std::make_shared<CapturedFrames>();
        owner->GetDevice()->SetCaptureCallback(frames);
        EXPECT_TRUE(renderer->CheckDevice());
        auto step = std::make_shared<DrawingStep>();
        // As the director's passes begin: the toolkit's four state groups and the whole frame.
        step->draw = [this, draw = std::move(draw)] {
            mirel2d::renderstate::invalidateStateCache();
            hal->setViewport(0, 0, width, height);
            draw();
        };
        renderer->AddCustomStep(step);
        renderer->SetStage(render::kBackBufferTargetId);
        renderer->PostProcess();
        renderer->FlipFrameParity();
        EXPECT_EQ(renderer->FinishFrame(), 1);
        renderer->EndFrame();
        renderer->Present();
        device::FlushRenderCommands();
        const auto captured = frames->Frames();
        EXPECT_EQ(captured.size(), 1u);
        return captured.empty() ? std::vector<uint8_t>() : testing::Rgb(*captured.front());
    }

    int width = 0;
    int height = 0;
    std::unique_ptr<testing::ResFolderFiles> files;
    std::unique_ptr<gl::testing::TestWindow> window;
    device::FrameScratchRing scratch{1 << 16};
    render::FrameTracker tracker{scratch};
    std::unique_ptr<render::D3DDevice> owner;
    std::unique_ptr<render::RenderTargetMgr> targets;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<ZuboMirelRenderer> hal;
    mirel2d::Mat4 projection;
    // Device-layer objects a test keeps past its frames, dropped before the device.
    std::vector<std::shared_ptr<void>> kept;
};

}  // namespace zubo::mirelui
