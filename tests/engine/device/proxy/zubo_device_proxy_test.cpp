/*
 * Exercises the device proxy over a recording back end: what it queues, what it waits for, and
 * what it answers from its own state. RunFrame issues one frame that touches nearly the whole
 * device interface, and RecordFrame runs it with the render thread on or off so that the two logs
 * can be compared. The other tests set the back end's answers or inspect its record directly. A
 * queued call shows up only after a flush through run.Calls() or FlushRenderCommands(); where a
 * test reads the log without one, it relies on the proxy having waited.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <thread>

#include "engine/device/device_buffers.h"
#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/proxy/device_buffer_proxy.h"
#include "engine/device/proxy/device_render_surface_proxy.h"
#include "engine/device/proxy/device_render_target_proxy.h"
#include "engine/device/proxy/device_texture_proxy.h"
#include "engine/fx/states.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/zbimage/surface.h"
#include "tests/engine/device/proxy/proxy_fixture.h"
#include "tests/support/recording_log.h"

namespace zubo::device {
namespace {

using image::PixelFormat;

// Resources one frame uses.
struct FrameResources {
    RefPtr<DeviceVertexBuffer> vertices;
    RefPtr<DeviceIndexBuffer> indices;
    RefPtr<DeviceTexture> texture;
    RefPtr<DeviceRenderSurface> surface;
    RefPtr<DeviceRenderTarget> target;
};

// Takes the device interface, so the resources made are whatever kind the given device hands out;
// here they are proxies. The target is given the surface member as an array of one colour surface.
FrameResources MakeResources(ZuboDevice& device) {
    FrameResources made;
    made.vertices = device.CreateVertexBuffer(64, 1);
    made.indices = device.CreateIndexBuffer(32, 1);
    made.texture = device.CreateTexture(0, 16, 16, 1, false, PixelFormat::A8R8G8B8, true);
    made.surface = device.CreateRenderSurface(32, 32, PixelFormat::A8R8G8B8, 0);
    made.target = device.CreateRenderTarget(&made.surface, 1, nullptr, nullptr);
    return made;
}

// Every kind of queued, waited and forwarded call, in one frame.
void RunFrame(ZuboDevice& device, FrameResources& resources) {
    device.InitThreads();
    device.BeginFrame();
    device.SetRenderTarget(resources.target.Get());
    device.ApplyRenderState(3, 1);
    device.ApplySamplerState(2, 4, 1);
    // The block holds states 0, 2 and 5, but only state 2 is given a value. It reaches the back
    // end as (1, 0, 0), (1, 2, 3) and (1, 5, 0) for sampler 1.
    const unsigned held[] = {0, 2, 5};
    std::unique_ptr<fx::States> block = fx::States::Create(held, fx::StatesKind::Sampler, 0);
    block->Set(2, 3);
    device.ApplySamplerStateBlock(1, block.get());
    device.SetScissorRect({1, 2, 30, 40});
    device.SetViewPort({0, 0, 64, 48, 0.0f, 1.0f});
    device.Clear(kClearColor | kClearDepth, math3d::Color32(0xFF102030u), 1.0f, 0);
    device.SetTexture(0, resources.texture);
    device.SetTexture(3, nullptr);
    device.SetQueryFlag(true);
    device.BeginOcclusionQuery();
    StreamBoundState streams;
    streams.indexBuffer = resources.indices.Get();
    // Stream 1 is used and stream 0 left empty, so a buffer moved to the wrong slot would be
    // noticed.
    streams.streams[1].buffer = resources.vertices.Get();
    streams.primitiveType = PrimitiveType::TriangleList;
    streams.primitiveCount = 2;
    device.Draw(&streams);
    device.EndOcclusionQuery();
    device.PerfBeginEvent("shadow pass");
    device.PerfEndEvent();
    device.CopyTargetToTexture(0, {0, 0, 16, 16}, resources.texture.Get(), 0, 0, true);
    unsigned pixel = 0;
    // The two read-backs wait for the render thread, so everything queued earlier in the frame has
    // run by the time they return.
    device.ReadBackColorPixel(resources.target.Get(), 3, 4, &pixel);
    device.ReadBackColor(resources.target.Get(), std::make_shared<image::Surface>(8, 8, PixelFormat::A8R8G8B8, 0), 1, 2,
                         8, 8);
    device.FlushForDepthBuffer();
    device.SetForceFlush(true);
    device.ReCreateFrameBuffer();
    device.InvalidateFBO();
    device.SetBackBufferSize(64, 48);
    device.ResetStates();
    device.EndFrame();
    device.ResetDevice();
}

// Records one whole frame on a fresh proxy. If setupCalls is given, it receives the number of
// calls made by initialization and resource creation, which marks where the frame's own calls
// begin in the result.
std::vector<testing::DeviceCall> RecordFrame(bool renderThread, size_t* setupCalls = nullptr) {
    ProxyOverRecording run(renderThread);
    run.proxy.Initialize(WindowParams());
    // Declared after the fixture, so the resources are released while the proxy and its back end
    // still exist.
    FrameResources resources = MakeResources(run.proxy);
    if (setupCalls != nullptr) {
        *setupCalls = run.Calls().size();
    }
    RunFrame(run.proxy, resources);
    // The log is copied before the locals are destroyed, so the release of these resources is not
    // part of the result.
    return run.Calls();
}

TEST(ZuboDeviceProxy, TheRenderThreadRunsWhatTheCallerWouldHaveRun) {
    size_t setupCalls = 0;
    const std::vector<testing::DeviceCall> threaded = RecordFrame(true, &setupCalls);
    const std::vector<testing::DeviceCall> direct = RecordFrame(false);
    // The frame number is the process's, counted on by the first run.
    auto lines = [](const std::vector<testing::DeviceCall>& calls) {
        // Addresses differ from run to run; Normalized replaces them with numbers in order of
        // appearance, so the same object gets the same number in both logs.
        std::vector<std::string> normalized = Normalized(calls);
        for (std::string& line : normalized) {
            line = line.starts_with("DoEndFrame(") ? "DoEndFrame" : line;
        }
        return normalized;
    };
    const std::vector<std::string> threadedLines = lines(threaded);
    const std::vector<std::string> directLines = lines(direct);
    // Has to stop the test on a mismatch, since the loops below use one index for both logs.
    ASSERT_EQ(threadedLines.size(), directLines.size());
    for (size_t index = 0; index < threadedLines.size(); ++index) {
        EXPECT_EQ(threadedLines[index], directLines[index]) << index;
    }

    const std::thread::id self = std::this_thread::get_id();
    std::set<std::thread::id> renderThreads;
    for (size_t index = 0; index < threaded.size(); ++index) {
        const testing::DeviceCall& call = threaded[index];
        SCOPED_TRACE(call.name);
        // Initialization and creation run on the calling thread even when there is a render
        // thread. From the first call of the frame on, the back end must see only the render
        // thread.
        if (index < setupCalls) {
            EXPECT_EQ(call.thread, self);
        } else {
            EXPECT_NE(call.thread, self);
            renderThreads.insert(call.thread);
        }
        EXPECT_EQ(direct[index].thread, self);
    }
    // Being off the calling thread is not enough: the whole frame must have run on one and the
    // same thread.
    EXPECT_EQ(renderThreads.size(), 1u);
}

TEST(ZuboDeviceProxy, ResourceProxiesReachTheBackEndAsTheirBackEndResources) {
    ProxyOverRecording run;
    run.proxy.Initialize(WindowParams());
    FrameResources resources = MakeResources(run.proxy);
    RunFrame(run.proxy, resources);
    run.Calls();

    ASSERT_EQ(run.recording->draws.size(), 1u);
    const StreamBoundState& drawn = run.recording->draws[0].streams;
    EXPECT_EQ(drawn.indexBuffer, BackendOf(resources.indices.Get()));
    // Rules out that BackendOf merely returns the proxy, which would make the comparison above
    // pass without any translation.
    EXPECT_NE(drawn.indexBuffer, resources.indices.Get());
    EXPECT_EQ(drawn.streams[1].buffer, BackendOf(resources.vertices.Get()));
    EXPECT_EQ(drawn.streams[0].buffer, nullptr);
    EXPECT_EQ(drawn.primitiveCount, 2u);
    EXPECT_EQ(run.recording->textures[0].Get(), BackendOf(resources.texture.Get()));
    EXPECT_EQ(run.recording->textures[3].Get(), nullptr);

    DeviceRenderTarget* backendTarget = BackendOf(resources.target.Get());
    ASSERT_NE(backendTarget, resources.target.Get());
    // The translation goes all the way down: the back-end target holds the back-end surface, not
    // the proxy it was created from.
    EXPECT_EQ(backendTarget->GetColor(0).Get(), BackendOf(resources.surface.Get()));
    const std::string target = testing::FormatArgs(static_cast<const void*>(backendTarget));
    EXPECT_EQ(run.recording->log->CallsOf("DoSetRenderTarget")[0].args, target);
    EXPECT_EQ(run.recording->log->CallsOf("ReadBackColorPixel")[0].args, target + ", 3, 4");
    EXPECT_EQ(run.recording->log->CallsOf("ReadBackColor")[0].args, target + ", 1, 2, 8, 8");
    EXPECT_EQ(
        run.recording->log->CallsOf("DoCopyTargetToTexture")[0].args,
        testing::FormatArgs(0, 0, 0, 16, 16, static_cast<const void*>(BackendOf(resources.texture.Get())), 0, 0, true));
    // The block held three sampler states: three commands.
    const std::vector<testing::DeviceCall> samplerStates = run.recording->log->CallsOf("ApplySamplerState");
    // Index 0 is the single ApplySamplerState call made before the block, so the block's commands
    // start at index 1.
    ASSERT_GE(samplerStates.size(), 4u);
    EXPECT_EQ(samplerStates[1].args, "1, 0, 0");
    EXPECT_EQ(samplerStates[2].args, "1, 2, 3");
    EXPECT_EQ(samplerStates[3].args, "1, 5, 0");
}

TEST(ZuboDeviceProxy, ReportsTheBackEndsResults) {
    struct Case {
        DeviceState backendReset;
        bool initialized;
    };
    // Initialize succeeds or fails with the back end's reset: Ok gives true, Lost gives false.
    // After a failure the proxy still forwards ResetDevice and the swap chain.
    for (const Case& c : {Case{DeviceState::Ok, true}, Case{DeviceState::Lost, false}}) {
        ProxyOverRecording run;
        run.recording->answers.resetState = c.backendReset;
        EXPECT_EQ(run.proxy.Initialize(WindowParams()), c.initialized);
        EXPECT_EQ(run.proxy.IsInitialized(), c.initialized);
        EXPECT_EQ(run.proxy.ResetDevice(), c.backendReset);
        EXPECT_EQ(run.proxy.GetCurrentSwapChain(), run.recording->GetCurrentSwapChain());
    }
    ProxyOverRecording run;
    run.recording->answers.pixel = 0xFF00FF00u;
    run.recording->answers.samplerStateMask = 0xF3;
    // The proxy answers with a mask of its own; the 0xF3 set on the back end does not show.
    EXPECT_EQ(run.proxy.GetSamplerStateMask(), 0x1FFu);
    run.proxy.GetDefaultColorFormat(false);
    // The caller passed false, yet the back end is asked with true.
    EXPECT_EQ(run.recording->log->CallsOf("GetDefaultColorFormat")[0].args, "true");

    RefPtr<DeviceRenderSurface> surface(run.proxy.CreateRenderSurface(8, 8, PixelFormat::A8R8G8B8, 0));
    RefPtr<DeviceRenderTarget> target(run.proxy.CreateRenderTarget(&surface, 1, nullptr, nullptr));
    unsigned pixel = 0;
    run.proxy.ReadBackColorPixel(target.Get(), 7, 7, &pixel);
    EXPECT_EQ(pixel, 0xFF00FF00u);
}

TEST(ZuboDeviceProxy, TheGlobalParameterStampReachesTheBackEndWithEachDraw) {
    ProxyOverRecording run;
    StreamBoundState streams;
    for (int32_t stamp : {7, 8}) {
        // Draws are queued, so the stamp may already be 8 when the first one runs. Each draw must
        // therefore carry the stamp that was current when it was issued.
        run.proxy.globalParamStamp = stamp;
        run.proxy.Draw(&streams);
    }
    // A draw without streams is still forwarded, and it carries the last stamp, 8.
    run.proxy.Draw(nullptr);
    run.Calls();
    ASSERT_EQ(run.recording->draws.size(), 3u);
    EXPECT_EQ(run.recording->draws[0].globalParamStamp, 7);
    EXPECT_EQ(run.recording->draws[1].globalParamStamp, 8);
    EXPECT_EQ(run.recording->draws[2].globalParamStamp, 8);
}

TEST(ZuboDeviceProxy, StartsWithTheBackEndsViewport) {
    ProxyOverRecording run;
    const Viewport backBuffer{0, 0, 64, 48, 0.0f, 1.0f};
    // Set on the back end directly and before Initialize, which is where the proxy picks it up.
    run.recording->SetViewPort(backBuffer);
    ASSERT_TRUE(run.proxy.Initialize(WindowParams()));
    Viewport viewport;
    run.proxy.GetViewPort(viewport);
    EXPECT_EQ(viewport, backBuffer);
}

TEST(ZuboDeviceProxy, KeepsItsOwnViewportAndSamplerTextures) {
    ProxyOverRecording run;
    Viewport viewport;
    run.proxy.GetViewPort(viewport);
    // Before Initialize the proxy reports an empty rectangle with the full depth range of 0 to 1.
    EXPECT_EQ(viewport, (Viewport{0, 0, 0, 0, 0.0f, 1.0f}));
    const Viewport given{1, 2, 3, 4, 0.25f, 0.75f};
    EXPECT_TRUE(run.proxy.SetViewPort(given));
    // No flush is needed: the answer comes from the proxy's own copy, not from the back end.
    run.proxy.GetViewPort(viewport);
    EXPECT_EQ(viewport, given);

    RefPtr<DeviceTexture> texture(run.proxy.CreateTexture(0, 4, 4, 1, false, PixelFormat::A8R8G8B8, false));
    // A sampler past the sixteen is ignored, not written past them.
    for (unsigned sampler : {15u, 16u, 1000u}) {
        run.proxy.SetTexture(sampler, texture);
    }
    run.proxy.Draw(nullptr);
    run.Calls();
    // Only sampler 15 was given a texture, yet one draw produces a call for each of the sixteen,
    // so empty slots are sent as well.
    EXPECT_EQ(run.recording->log->Count("SetTexture"), kProxySamplerCount);
    EXPECT_EQ(run.recording->textures[15].Get(), BackendOf(texture.Get()));
    // A reset forgets them.
    run.proxy.ResetStates();
    run.proxy.Draw(nullptr);
    run.Calls();
    EXPECT_EQ(run.recording->textures[15].Get(), nullptr);
}

TEST(ZuboDeviceProxy, ASamplerLetsGoOfATextureTheFrameFreed) {
    ProxyOverRecording run;
    RefPtr<DeviceTexture> texture(run.proxy.CreateTexture(0, 4, 4, 1, false, PixelFormat::A8R8G8B8, false));
    run.proxy.SetTexture(2, texture);
    EXPECT_FALSE(run.proxy.IsInFrame());
    run.proxy.BeginFrame();
    EXPECT_TRUE(run.proxy.IsInFrame());
    // Gives up the test's only reference in the middle of the frame, while sampler 2 is still set
    // to the texture.
    texture.Reset();
    run.proxy.EndFrame();
    EXPECT_FALSE(run.proxy.IsInFrame());
    // The next draw must not hand the freed texture to the back end.
    run.proxy.Draw(nullptr);
    run.Calls();
    // The destroy shows that the sampler slot does not keep the texture alive past the end of the
    // frame.
    EXPECT_EQ(run.recording->log->Count("Texture::Destroy"), 1u);
    EXPECT_EQ(run.recording->textures[2].Get(), nullptr);
}

TEST(ZuboDeviceProxy, ReadBacksCheckTheirArguments) {
    ProxyOverRecording run;
    testing::EngineWideLog lines;
    RefPtr<DeviceRenderSurface> surface(run.proxy.CreateRenderSurface(16, 8, PixelFormat::A8R8G8B8, 0));
    RefPtr<DeviceRenderTarget> target(run.proxy.CreateRenderTarget(&surface, 1, nullptr, nullptr));
    // Has a depth surface but no colour surface, so there is nothing to read colours from.
    RefPtr<DeviceRenderTarget> depthOnly(run.proxy.CreateRenderTarget(nullptr, 0, surface, nullptr));
    auto surfaceOf = [](unsigned width, unsigned height, PixelFormat format) {
        return std::make_shared<image::Surface>(width, height, format, 0);
    };
    struct Case {
        const char* label;
        const DeviceRenderTarget* target;
        std::shared_ptr<image::Surface> destination;
        const char* error;
    };
    // The area read is 8x8, so a destination of exactly that size is accepted, while 7 in either
    // direction is rejected. The format must match the colour surface's as well.
    const Case cases[] = {
        {"no target", nullptr, surfaceOf(8, 8, PixelFormat::A8R8G8B8), "has not valid render target to read"},
        {"no colour surface", depthOnly.Get(), surfaceOf(8, 8, PixelFormat::A8R8G8B8),
         "has not valid render target to read"},
        {"no surface", target.Get(), nullptr, "has no valid output surface"},
        {"another format", target.Get(), surfaceOf(8, 8, PixelFormat::R16f), "has no valid output surface"},
        {"too narrow", target.Get(), surfaceOf(7, 8, PixelFormat::A8R8G8B8), "has no valid output surface"},
        {"too short", target.Get(), surfaceOf(8, 7, PixelFormat::A8R8G8B8), "has no valid output surface"},
        {"valid", target.Get(), surfaceOf(8, 8, PixelFormat::A8R8G8B8), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        run.recording->log->Clear();
        // Log lines pile up over the cases, so each case compares against the count it started
        // with: one more line for a rejected call, none for a valid one.
        const size_t errors = lines.Texts().size();
        run.proxy.ReadBackColor(c.target, c.destination, 0, 0, 8, 8);
        // Waited for: the call is recorded by the time the proxy returns.
        EXPECT_EQ(run.recording->log->Count("ReadBackColor"), c.error == nullptr ? 1u : 0u);
        ASSERT_EQ(lines.Texts().size(), errors + (c.error == nullptr ? 0 : 1));
        if (c.error != nullptr) {
            EXPECT_NE(lines.Texts().back().find(c.error), std::string::npos);
        }
    }

    struct PixelCase {
        unsigned x, y;
        bool read;
    };
    // The surface is 16x8, so (15, 7) is its last pixel, and x = 16 and y = 8 are the first values
    // outside.
    for (const PixelCase& c : {PixelCase{15, 7, true}, PixelCase{16, 0, false}, PixelCase{0, 8, false}}) {
        run.recording->log->Clear();
        // Starts at 1 because the back end answers 0 here: a read turns it into 0, and a rejected
        // call must leave it alone.
        unsigned pixel = 1;
        run.proxy.ReadBackColorPixel(target.Get(), c.x, c.y, &pixel);
        EXPECT_EQ(run.recording->log->Count("ReadBackColorPixel"), c.read ? 1u : 0u);
        EXPECT_EQ(pixel, c.read ? 0u : 1u);
    }
    // Two come from the read-backs without a target or a colour surface, two from the pixels
    // outside the surface.
    EXPECT_EQ(lines.Count("has not valid render target to read"), 4u);
}

TEST(ZuboDeviceProxy, DestroyWaitsForTheBackEnd) {
    ProxyOverRecording run;
    run.proxy.Initialize(WindowParams());
    run.proxy.Destroy();
    // No flush: the proxy waited.
    const std::vector<std::string> names = run.recording->log->Names();
    EXPECT_EQ(names.back(), "DoDestroy");
    EXPECT_FALSE(run.proxy.IsInitialized());
    // After Destroy the proxy no longer gives out the back end's swap chain.
    EXPECT_EQ(run.proxy.GetCurrentSwapChain(), nullptr);
}

// The swap chain the render thread presents is changed, and the back end asked, on that thread only.
TEST(ZuboDeviceProxy, SwapChainParamsAndTheDeviceStateGoThroughTheRenderThread) {
    ProxyOverRecording run;
    ASSERT_TRUE(run.proxy.Initialize(WindowParams()));
    EXPECT_EQ(run.proxy.GetDeviceState(), DeviceState::Ok);
    // Drops the calls made during initialization, which run on this thread and would fail the
    // thread check below.
    run.recording->log->Clear();
    DeviceParams params = WindowParams();
    // Differs from the 64 used at initialization, so the recorded "80, 48" can only come from
    // these parameters.
    params.backBufferWidth = 80;
    for (int frame = 0; frame < 20; ++frame) {
        run.proxy.BeginFrame();
        run.proxy.EndFrame();
        EXPECT_EQ(run.proxy.GetDeviceState(), DeviceState::Ok);
        // True for frames 0, 5, 10 and 15, so the swap chain changes four times with presents
        // queued in between.
        if (frame % 5 == 0) {
            EXPECT_EQ(run.proxy.SetSwapChainParams(params), DeviceState::Ok);
        }
    }
    const std::vector<testing::DeviceCall> calls = run.Calls();
    for (const char* name : {"SwapChain::SetParams", "ResetDevice", "GetDeviceState"}) {
        SCOPED_TRACE(name);
        size_t seen = 0;
        for (const testing::DeviceCall& call : calls) {
            if (call.name == name) {
                EXPECT_NE(call.thread, std::this_thread::get_id());
                ++seen;
            }
        }
        // Without this, a call that was never recorded would pass the thread check unnoticed.
        EXPECT_GT(seen, 0u);
    }
    EXPECT_EQ(run.recording->log->CallsOf("SwapChain::SetParams").back().args, "80, 48");

    // Written from this thread, which is fine while the render thread is idle after the flush in
    // run.Calls().
    run.recording->answers.resetState = DeviceState::Lost;
    EXPECT_EQ(run.proxy.SetSwapChainParams(params), DeviceState::Lost);
    run.recording->answers.deviceState = DeviceState::NotReset;
    // The result is ignored because it may still be the earlier state. The call gets the back end
    // asked on the render thread, the flush lets that finish, and the next call returns the new
    // state.
    run.proxy.GetDeviceState();
    FlushRenderCommands();
    EXPECT_EQ(run.proxy.GetDeviceState(), DeviceState::NotReset);
}

}  // namespace
}  // namespace zubo::device
