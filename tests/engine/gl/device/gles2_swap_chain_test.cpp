/*
 * Tests how the swap chain owns, shares and hands over the GL context, and how presenting a frame
 * delivers captures. KeptFrames collects captured surfaces under a lock, since a capture may
 * arrive on the render thread while the test reads from its own. WorkerThread plays the loader
 * thread, running one piece of work at a time while the caller waits. The last test joins the
 * three threads: the loader creates a texture, the render thread reads it back and clears, the
 * main thread presents, and both helpers give up their contexts before they end.
 */
#include "engine/gl/device/gles2_swap_chain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/render/thread/render_thread.h"
#include "engine/gl/device/gles_texture.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/math3d/color.h"
#include "engine/utils/ref_ptr.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;

// Keeps every frame it is handed.
class KeptFrames : public ICaptureCallback {
public:
    void OnCapture(std::shared_ptr<image::Surface> surface) override {
        std::lock_guard<std::mutex> guard(lock);
        frames.push_back(std::move(surface));
    }
    std::vector<std::shared_ptr<image::Surface>> Frames() {
        std::lock_guard<std::mutex> guard(lock);
        // Returns a copy, so the caller can walk the list while later captures are still appended.
        return frames;
    }

private:
    std::mutex lock;
    std::vector<std::shared_ptr<image::Surface>> frames;
};

// A thread that stays alive between pieces of work, as the asynchronous loader's does.
class WorkerThread {
public:
    WorkerThread() : thread([this] { Loop(); }) {}
    ~WorkerThread() {
        // The flag is set as a piece of work, on the worker and under its lock, so Loop tests it
        // right afterwards and leaves; join then returns.
        Run([this] { stopping = true; });
        thread.join();
    }
    // Stores a pointer to the caller's function, which stays valid because Run returns only after
    // Loop has cleared pending. It serves one caller at a time.
    void Run(const std::function<void()>& work) {
        std::unique_lock<std::mutex> guard(lock);
        pending = &work;
        changed.notify_all();
        changed.wait(guard, [this] { return pending == nullptr; });
    }

private:
    // Runs the work with the lock held, so work must not call Run itself: it would block on the
    // same mutex.
    void Loop() {
        std::unique_lock<std::mutex> guard(lock);
        while (!stopping) {
            changed.wait(guard, [this] { return pending != nullptr; });
            (*pending)();
            pending = nullptr;
            changed.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    const std::function<void()>* pending = nullptr;
    bool stopping = false;
    // Declared last: members are initialised in order, and Loop uses the mutex, the condition
    // variable, pending and stopping as soon as the thread starts.
    std::thread thread;
};

// Red, green and blue of the capture's first pixel (bytes in B, G, R, A order), as 0xRRGGBB.
uint32_t FirstPixel(const image::Surface& surface) {
    const uint8_t* bytes = surface.GetData()->GetData();
    // Bytes 0x99, 0x66, 0x33 give 0x336699, the form in which ReadPixel's results are compared.
    return static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[0];
}

TEST_F(GLDeviceTest, SwapChainRecordsItsFormatsAndRefusesASecondCreation) {
    GLES2SwapChain& chain = *device->GetSwapChain();
    EXPECT_TRUE(chain.IsCreated());
    EXPECT_NE(chain.GetContextId(), 0u);
    EXPECT_EQ(chain.GetColorFormat()->name, "A8R8G8B8");
    EXPECT_TRUE(chain.IsOwnedByCallingThread());
    EXPECT_EQ(static_cast<GLES2SwapChain*>(chain.QueryType(GLES2SwapChain::kTypeId)), &chain);
    EXPECT_EQ(std::string(chain.GetTypeName()), "GLES2SwapChain");
    DeviceParams params = Params();
    EXPECT_FALSE(chain.Create(params));
    EXPECT_TRUE(chain.EnableFullScreen(true));
    EXPECT_TRUE(chain.Resize(300, 200));
    EXPECT_EQ(chain.GetWidth(), 300u);
}

// A chain that never made the context, or a second device sharing it, ends without taking the first
// device's context with it.
TEST_F(GLDeviceTest, OnlyTheChainThatMadeTheContextEndsTheContexts) {
    const uint32_t context = device->GetSwapChain()->GetContextId();
    { GLES2SwapChain unused(true); }
    {
        GLES2SwapChain secondary(false);
        DeviceParams params = Params();
        EXPECT_FALSE(secondary.Create(params));
    }
    {
        gl::testing::TestWindow otherWindow(64, 48);
        GLES2Device second;
        DeviceParams params = Params();
        params.window = reinterpret_cast<void*>(otherWindow.handle());
        // Either outcome is accepted; what counts is that the first context is still the main one
        // afterwards.
        if (second.Initialize(params)) {
            second.Destroy();
        }
    }
    ASSERT_EQ(gl::GLContextMgr::Instance().GetMainContextId(), context);
    ASSERT_TRUE(gl::GLContextMgr::Instance().MakeCurrent(context));
    device->BeginFrame();
    device->Clear(kClearColor, math3d::Color32(0xFF336699u), 1.0f, 0);
    EXPECT_EQ(gl::testing::ReadPixel(0, kHeight - 1), 0x336699u);
    device->EndFrame();
}

TEST_F(GLDeviceTest, PresentDeliversOneCaptureWithoutARenderThread) {
    auto frames = std::make_shared<KeptFrames>();
    device->BeginFrame();
    device->Clear(kClearColor, math3d::Color32(0xFF336699u), 1.0f, 0);
    const uint32_t expected = gl::testing::ReadPixel(0, kHeight - 1);
    device->SetCaptureCallback(frames);
    device->EndFrame();
    // The second frame finds the callback already used up, which keeps the count at one.
    device->BeginFrame();
    device->EndFrame();
    ASSERT_EQ(frames->Frames().size(), 1u);
    EXPECT_EQ(expected, 0x336699u);
    EXPECT_EQ(FirstPixel(*frames->Frames()[0]), expected);
    EXPECT_EQ(frames->Frames()[0]->GetWidth(), static_cast<uint32_t>(kWidth));
}

TEST_F(GLDeviceTest, RenderThreadTakesTheContextAndSeesLoaderUploads) {
    WorkerThread loader;
    GLES2Device::SetLoaderThreadRunner([&loader](const std::function<void()>& work) { loader.Run(work); });
    StartRenderThread(true);
    device->InitLoaderContext();
    // The runner captures the local loader by reference, so it is taken back once the loader's
    // context is set up.
    GLES2Device::SetLoaderThreadRunner(nullptr);
    EXPECT_TRUE(LogContains("SwitchToLoaderContextTask::Execute"));
    EXPECT_FALSE(device->GetSwapChain()->IsOwnedByCallingThread());

    // A texture made on the loader thread, read on the render thread.
    const image::PixelFormat format = image::PixelFormat::A8R8G8B8;
    auto level = std::make_shared<image::Surface>(8, 8, format, 0);
    for (uint32_t i = 0; i < level->GetData()->GetSize(); ++i) {
        // 7 is odd, so 256 consecutive bytes all differ: 0, 7, 14 and so on, wrapping from 252 to
        // 3. A shifted or swapped byte shows up in the comparison.
        level->GetData()->GetData()[i] = static_cast<uint8_t>(i * 7);
    }
    RefPtr<DeviceTexture> texture;
    loader.Run([&] {
        texture = RefPtr<DeviceTexture>(device->CreateTexture(0, 8, 8, 1, false, format, false));
        texture->Init(std::make_shared<image::Pyramid>(std::vector<std::shared_ptr<image::Mipmap>>{level}, 0));
    });
    std::vector<uint8_t> seen(8 * 8 * 4);
    std::atomic<uint32_t> cleared{0};
    auto frames = std::make_shared<KeptFrames>();
    // Captures the test's locals by reference, so their results are read only after
    // FlushRenderCommands.
    EnqueueRenderCommand("Test", [&] {
        texture->GetPixelsData(seen.data());
        device->Clear(kClearColor, math3d::Color32(0xFF00C040u), 1.0f, 0);
        cleared = gl::testing::ReadPixel(0, kHeight - 1);
    });
    device->SetCaptureCallback(frames);
    device->GetSwapChain()->Present();
    FlushRenderCommands();
    EXPECT_EQ(std::vector<uint8_t>(level->GetData()->GetData(), level->GetData()->GetData() + seen.size()), seen);
    ASSERT_EQ(frames->Frames().size(), 1u);
    EXPECT_EQ(cleared.load(), 0x00C040u);
    EXPECT_EQ(FirstPixel(*frames->Frames()[0]), cleared.load());

    // A GL context is current per thread, so the render thread drops the texture and lets go of
    // its context before it stops, and the loader makes the same call for itself below.
    EnqueueRenderCommand("Release", [&] {
        texture = nullptr;
        device->SwitchThreadContext(0, 0);
    });
    FlushRenderCommands();
    StopRenderThread();
    loader.Run([&] { device->SwitchThreadContext(0, 0); });
}

}  // namespace
}  // namespace zubo::device::testing
