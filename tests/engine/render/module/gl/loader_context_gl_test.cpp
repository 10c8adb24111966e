// The loader-context runner the render module installs, on the OpenGL device of a real window: the
// asynchronous loader's worker gets a context that shares objects with the main one.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/thread/render_thread.h"
#include "engine/game/async_loader.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/render/module/loader_context_runner.h"
#include "engine/utils/ref_ptr.h"
#include "engine/utils/thread_kind.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::render {
namespace {

// Gives each test a loader that is not yet started. A worker with a context takes two things, a
// started loader and an installed runner, and the tests leave out one or the other.
class LoaderContextTest : public device::testing::GLDeviceTest {
protected:
    void TearDown() override {
        // The runner is installed through a free function and refers to the fixture's loader, so
        // it is withdrawn before that loader stops and is later destroyed. The device's own
        // tear-down comes last.
        InstallLoaderContextRunner(nullptr);
        loader.Stop();
        device::StartRenderThread(false);
        GLDeviceTest::TearDown();
    }

    game::AsyncLoader loader;
};

TEST_F(LoaderContextTest, TheLoaderWorkerGetsASharedContextAndUploadsThere) {
    loader.Start(nullptr);
    // Both the started worker and the runner have to be there before InitLoaderContext, which
    // hands the worker its context through them.
    InstallLoaderContextRunner(&loader);
    const uint32_t mainContext = gl::GetCurrentGLContextId();
    device->InitLoaderContext();
    EXPECT_TRUE(LogContains("SwitchToLoaderContextTask::Execute"));
    EXPECT_EQ(gl::GetCurrentGLContextId(), mainContext) << "the render thread is off: the main thread keeps its own";

    int32_t kind = 0;
    uint32_t loaderContext = 0;
    const image::PixelFormat format = image::PixelFormat::A8R8G8B8;
    auto level = std::make_shared<image::Surface>(4, 4, format, 0);
    for (uint32_t i = 0; i < level->GetData()->GetSize(); ++i) {
        // Bytes that differ from each other, so that a swapped channel or row would show: 3, 14,
        // 25 and so on, wrapping to 0 at i = 23 (253 + 3 = 256). As 11 is odd, no value repeats
        // among the 64 bytes.
        level->GetData()->GetData()[i] = static_cast<uint8_t>(i * 11 + 3);
    }
    RefPtr<device::DeviceTexture> texture;
    // The work fills locals captured by reference that are read right after the call, so the call
    // must not return before the work is done.
    RunOnLoaderThread(loader, [&] {
        kind = common::GetThreadKind();
        loaderContext = gl::GetCurrentGLContextId();
        texture = RefPtr<device::DeviceTexture>(device->CreateTexture(0, 4, 4, 1, false, format, false));
        texture->Init(std::make_shared<image::Pyramid>(std::vector<std::shared_ptr<image::Mipmap>>{level}, 0));
    });
    EXPECT_EQ(kind, common::kThreadKindLoader);
    EXPECT_NE(loaderContext, 0u) << "work on the loader runs with a context";
    EXPECT_NE(loaderContext, mainContext);
    // Made on the loader's context, read on the main one.
    std::vector<uint8_t> seen(4 * 4 * 4);
    texture->GetPixelsData(seen.data());
    EXPECT_EQ(std::vector<uint8_t>(level->GetData()->GetData(), level->GetData()->GetData() + seen.size()), seen);
}

TEST_F(LoaderContextTest, WithoutARunnerTheLoaderWorkerHasNoContext) {
    loader.Start(nullptr);
    device->InitLoaderContext();
    EXPECT_FALSE(LogContains("SwitchToLoaderContextTask::Execute"));
    // Starts at 1 so that the 0 expected below can only come from the work having run on the
    // loader.
    uint32_t loaderContext = 1;
    RunOnLoaderThread(loader, [&] { loaderContext = gl::GetCurrentGLContextId(); });
    EXPECT_EQ(loaderContext, 0u);
}

TEST_F(LoaderContextTest, WithoutTheLoaderWorkerTheWorkIsRefusedAtOnce) {
    // The runner is in place but the loader was never started, so the missing worker alone decides
    // the outcome.
    InstallLoaderContextRunner(&loader);
    bool ran = false;
    EXPECT_FALSE(RunOnLoaderThread(loader, [&] { ran = true; }));
    EXPECT_FALSE(ran);
    // Must cope with a runner that has no worker behind it: the switch task is not executed.
    device->InitLoaderContext();
    EXPECT_FALSE(LogContains("SwitchToLoaderContextTask::Execute"));
}

}  // namespace
}  // namespace zubo::render
