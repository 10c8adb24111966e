/*
 * Checks the device's common layer through a recording back end, whose answers a test can set in
 * advance and whose log shows which calls got through. The tests follow a device from construction
 * through initialization, frames and swap chain changes to Destroy, and then cover caches,
 * captures, clears, state blocks, capabilities and adapters. The frame number and the instance
 * pointer belong to the process and not to a device, so frame numbers are compared with a value
 * read at the start of the test. Many tests clear the log after Initialize so that setup calls do
 * not count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
#include <thread>

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/device_vertex_format.h"
#include "engine/device/i_swap_chain.h"
#include "engine/device/render_states.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/states.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/zbimage/surface.h"
#include "tests/support/recording_log.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::device {
namespace {

using testing::RecordingDevice;

DeviceParams WindowParams() {
    DeviceParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 48;
    return params;
}

// Begin and end come from two separate calls, which works only while GetValues refers to the same
// storage both times.
std::vector<uint32_t> Values(const fx::States& block) { return {block.GetValues().begin(), block.GetValues().end()}; }

TEST(ZuboDevice, AFreshDevice) {
    RecordingDevice device;
    EXPECT_FALSE(device.IsInitialized());
    EXPECT_FALSE(device.IsInFrame());
    EXPECT_EQ(device.GetCurrentSwapChain(), nullptr);
    EXPECT_EQ(device.GetPrimarySwapChain(), nullptr);
    EXPECT_EQ(device.GetDefaultRenderStates(), nullptr);
    EXPECT_EQ(device.GetDefaultSamplerStates(), nullptr);
    EXPECT_FALSE(device.GetStatusFlag());
    EXPECT_EQ(device.globalParamStamp, -1);
    EXPECT_EQ(ZuboDevice::GetInstance(), &device);
    EXPECT_EQ(device.GetSamplerStateMask(), 0x1FFu);
    // Without a swap chain there is nothing to resize, so a call before Initialize has to fail
    // quietly.
    EXPECT_FALSE(device.SetBackBufferSize(8, 8));
    EXPECT_EQ(device.SetupGlobalParamUniformBuffer(64), nullptr);
    EXPECT_EQ(device.GetBufferByteCount(1), 0u);

    const DeviceOptions& options = device.GetOptions();
    EXPECT_EQ(options.value, 256u);
    EXPECT_FALSE(options.flushForDepthBuffer);
    EXPECT_TRUE(options.floatRenderTargets);
}

TEST(ZuboDevice, InitializeBuildsTheDefaultBlocks) {
    struct Case {
        uint64_t samplerMask;
        std::vector<uint32_t> samplerValues;
    };
    // The values are stored densely, one for each set bit in rising order. Mask 0x0F3 leaves out
    // bits 2, 3 and 8, so six of the nine values remain: those of bits 0, 1, 4, 5, 6 and 7.
    const Case cases[] = {
        {0x1FF, {1, 1, 0, 0, 1, 1, 1, 0, 0}},
        {0x0F3, {1, 1, 1, 1, 1, 0}},  // a back end without mipmap filter, bias and border colour
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        // Has to be set before Initialize, which reads the mask while it builds the blocks.
        device.answers.samplerStateMask = c.samplerMask;
        ASSERT_TRUE(device.Initialize(WindowParams()));
        EXPECT_TRUE(device.IsInitialized());
        const fx::States* render = device.GetDefaultRenderStates();
        ASSERT_NE(render, nullptr);
        // 35 set bits, one for each value in the list below.
        EXPECT_EQ(render->GetMask(), 0x7FFFFFFFFu);
        EXPECT_EQ(Values(*render), (std::vector<uint32_t>{1, 0, 1, 0, 0, 0, 255, 255, 0, 0, 0, 0, 6, 0,  255, 255, 0, 0,
                                                          0, 0, 6, 0, 0, 6, 7,   0,   0, 6, 7, 0, 0, 15, 2,   0,   0}));
        const fx::States* sampler = device.GetDefaultSamplerStates();
        ASSERT_NE(sampler, nullptr);
        EXPECT_EQ(sampler->GetKind(), fx::StatesKind::Sampler);
        EXPECT_EQ(sampler->GetMask(), c.samplerMask);
        EXPECT_EQ(Values(*sampler), c.samplerValues);

        EXPECT_EQ(device.GetPrimarySwapChain(), device.GetCurrentSwapChain());
        ASSERT_NE(device.GetPrimarySwapChain(), nullptr);
        EXPECT_TRUE(device.GetPrimarySwapChain()->IsPrimary());
    }
}

TEST(DeviceParams, TheWindowHandleHoldsAPointer) {
    int window = 0;
    DeviceParams params;
    params.window = &window;
    const DeviceParams copy = params;
    EXPECT_EQ(copy.window, &window);
    // The window field must be as wide as a pointer, or a handle would be cut short in a 64-bit
    // build.
    static_assert(sizeof(DeviceParams::window) == sizeof(void*));
}

TEST(ZuboDevice, InitializeFailsWhenTheFirstResetDoesNot) {
    RecordingDevice device;
    // Initialize includes a first device reset. If that does not succeed, the device must not
    // count as initialized.
    device.answers.resetState = DeviceState::NotReset;
    EXPECT_FALSE(device.Initialize(WindowParams()));
    EXPECT_FALSE(device.IsInitialized());
}

TEST(ZuboDevice, FrameSequence) {
    RecordingDevice device;
    device.Initialize(WindowParams());
    device.log->Clear();
    // The number runs on through the whole process, so the test works with differences and not
    // with absolute values.
    const uint32_t first = ZuboDevice::GetFrameNumber();

    // A stray EndFrame does the full sequence all the same: it unsets the target, ends the frame,
    // presents and counts.
    device.EndFrame();  // without BeginFrame
    EXPECT_EQ(ZuboDevice::GetFrameNumber(), first + 1);
    device.BeginFrame();
    EXPECT_TRUE(device.IsInFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInFrame());
    EXPECT_EQ(ZuboDevice::GetFrameNumber(), first + 2);

    const std::vector<testing::DeviceCall> calls = device.log->Calls();
    // Three calls for the stray EndFrame, one for BeginFrame and three for the second EndFrame.
    // The assertion also keeps the loop within the seven names.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(device.GetRenderTarget(), nullptr);
    const std::string names[] = {"DoSetRenderTarget", "DoEndFrame", "SwapChain::Present", "DoBeginFrame",
                                 "DoSetRenderTarget", "DoEndFrame", "SwapChain::Present"};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, names[i]) << i;
    }
    EXPECT_EQ(calls[0].args, "0");
    // The back end is told the number of the frame that is ending, so it sees the value from
    // before the increase.
    EXPECT_EQ(calls[1].args, std::to_string(first));
    EXPECT_EQ(calls[5].args, std::to_string(first + 1));
}

TEST(ZuboDevice, EndFrameWithoutASwapChainStillCounts) {
    RecordingDevice device;
    const uint32_t before = ZuboDevice::GetFrameNumber();
    device.EndFrame();
    EXPECT_EQ(ZuboDevice::GetFrameNumber(), before + 1);
    // No swap chain means no Present, but the back end still ends its frame.
    EXPECT_EQ(device.log->Names(), (std::vector<std::string>{"DoSetRenderTarget", "DoEndFrame"}));
}

TEST(ZuboDevice, TheFrameNumberMovesOnlyAfterTheBackEndEndedTheFrame) {
    RecordingDevice device;
    device.Initialize(WindowParams());
    const uint32_t before = ZuboDevice::GetFrameNumber();
    std::promise<void> entered;
    std::promise<void> release;
    // A shared future can be copied along with the callback that captures it, which a plain future
    // could not.
    std::shared_future<void> released = release.get_future().share();
    // The callback runs inside DoEndFrame on the render thread and keeps it there. First it
    // reports its arrival, so the main thread can look at the state while EndFrame is halfway
    // through.
    device.log->HoldInside("DoEndFrame", [&entered, released] {
        entered.set_value();
        released.wait();
    });
    std::thread renderThread([&device] { device.EndFrame(); });
    // Taken before the join, because a joined thread no longer has an id to compare.
    const std::thread::id renderThreadId = renderThread.get_id();
    entered.get_future().wait();
    // These checks must not leave the test early. Returning before the release and the join would
    // destroy a running thread object, which ends the process.
    EXPECT_EQ(ZuboDevice::GetFrameNumber(), before);
    EXPECT_EQ(device.log->Count("SwapChain::Present"), 0u);
    release.set_value();
    renderThread.join();
    EXPECT_EQ(ZuboDevice::GetFrameNumber(), before + 1);
    EXPECT_EQ(device.log->CallsOf("DoEndFrame")[0].thread, renderThreadId);
    EXPECT_NE(device.log->CallsOf("DoEndFrame")[0].thread, std::this_thread::get_id());
}

TEST(ZuboDevice, SwapChainSwitching) {
    RecordingDevice device;
    device.Initialize(WindowParams());
    const std::shared_ptr<ISwapChain> primary = device.GetPrimarySwapChain();
    const std::shared_ptr<ISwapChain> other = device.MakeSwapChain(WindowParams());
    device.log->Clear();

    // Choosing the chain that is already current succeeds without a call to the back end.
    EXPECT_TRUE(device.SetCurrentSwapChain(primary));
    EXPECT_EQ(device.log->Count("MakeCurrent"), 0u);
    EXPECT_TRUE(device.SetCurrentSwapChain(other));
    EXPECT_EQ(device.log->Count("MakeCurrent"), 1u);
    EXPECT_EQ(device.GetCurrentSwapChain(), other);

    device.answers.makeCurrent = false;
    // When the back end refuses the switch, the previous chain stays current.
    EXPECT_FALSE(device.SetCurrentSwapChain(primary));
    EXPECT_EQ(device.GetCurrentSwapChain(), other);

    // New parameters always go to the primary swap chain, then the device resets.
    device.log->Clear();
    DeviceParams params = WindowParams();
    params.backBufferWidth = 1280;
    device.answers.resetState = DeviceState::Lost;
    // The other chain is current here, yet its width stays 64 while the primary one gets 1280. The
    // result is the state reported by the reset.
    EXPECT_EQ(device.SetSwapChainParams(params), DeviceState::Lost);
    EXPECT_EQ(device.log->Names(), (std::vector<std::string>{"SwapChain::SetParams", "ResetDevice"}));
    EXPECT_EQ(primary->GetParams().backBufferWidth, 1280u);
    EXPECT_EQ(other->GetParams().backBufferWidth, 64u);

    // Destroy lets go of both chains in the device, although the test still holds its own
    // references to them.
    device.Destroy();
    EXPECT_EQ(device.GetCurrentSwapChain(), nullptr);
    EXPECT_EQ(device.GetPrimarySwapChain(), nullptr);
    EXPECT_FALSE(device.IsInitialized());
    EXPECT_EQ(device.log->Count("DoDestroy"), 1u);
}

TEST(ZuboDevice, VertexFormatCacheMakesOnePerHash) {
    RecordingDevice device;
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    declaration.AddElement(kUsageTexCoord0, kComponentFloat, 2, 1, false, false);
    const VertexLayout layout(declaration);
    const VertexLayout same(declaration);
    VertexLayout instanced(declaration);
    instanced.SetInstanced(1, true);

    // The two layouts are separate objects with equal hashes, and the hash is what finds the
    // format. Instancing changes the hash and therefore leads to a second format.
    DeviceVertexFormat* format = device.GetVertexFormat(layout);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(device.GetVertexFormat(same), format);
    // The single reference belongs to the cache. Callers get a plain pointer and must not release
    // it.
    EXPECT_EQ(format->GetRefCount(), 1u);
    EXPECT_EQ(device.log->Count("CreateVertexFormat"), 1u);
    DeviceVertexFormat* perInstance = device.GetVertexFormat(instanced);
    EXPECT_NE(perInstance, format);
    EXPECT_EQ(perInstance->GetInstanceMask(), 0b10u);
    EXPECT_EQ(device.log->Count("CreateVertexFormat"), 2u);
}

TEST(ZuboDevice, AFailedVertexFormatIsAskedForAgain) {
    RecordingDevice device;
    device.answers.createVertexFormat = false;
    // The returned shared pointer is gone after this line, so the reference relies on the
    // predefined layout being kept alive elsewhere.
    const VertexLayout& layout = *GetPredefinedLayout(PredefinedLayout::PositionColor);
    EXPECT_EQ(device.GetVertexFormat(layout), nullptr);
    device.answers.createVertexFormat = true;
    DeviceVertexFormat* format = device.GetVertexFormat(layout);
    EXPECT_NE(format, nullptr);
    EXPECT_EQ(device.GetVertexFormat(layout), format);
    // One failed creation and one successful one. A null result is not cached, while the third
    // request is answered from the cache.
    EXPECT_EQ(device.log->Count("CreateVertexFormat"), 2u);
}

// Counts the captures and keeps the width of the latest surface.
class CountingCapture final : public ICaptureCallback {
public:
    void OnCapture(std::shared_ptr<image::Surface> surface) override {
        ++captures;
        width = surface->GetWidth();
    }
    int captures = 0;
    uint32_t width = 0;
};

TEST(ZuboDevice, CaptureServesOneFrame) {
    RecordingDevice device;
    auto capture = std::make_shared<CountingCapture>();
    // The callback is kept by the swap chain, and before Initialize there is none, so this one is
    // lost and the first frame captures nothing.
    device.SetCaptureCallback(capture);
    device.Initialize(WindowParams());
    device.EndFrame();
    EXPECT_EQ(capture->captures, 0);

    device.SetCaptureCallback(capture);
    // The first frame uses the callback and removes it, so the second takes no picture. A caller
    // who wants another capture has to set the callback again.
    device.EndFrame();
    device.EndFrame();
    EXPECT_EQ(capture->captures, 1);
    EXPECT_EQ(capture->width, 64u);
    EXPECT_FALSE(device.GetCurrentSwapChain()->HasCaptureCallback());
}

TEST(ZuboDevice, FloatAndByteClearsAgree) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        math3d::Color color;
        uint32_t argb;
    };
    // Each channel is clamped to 0 to 1, scaled by 255 and rounded: 0.5 gives 127.5 and becomes
    // 0x80, 0.998 gives 254.49 and becomes 0xFE, and 0.002 gives 0.51 and becomes 1. NaN ends up
    // as 0. The float colour lists red first, while the packed one has alpha in its top byte.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000},  {{0.5f, 0.25f, 0.75f, 0.0f}, 0x008040BF},
        {{2.0f, -1.0f, 0.2f, 0.6f}, 0x99FF0033}, {{0.998f, 0.002f, 0.0f, 1.0f}, 0xFFFE0100},
        {{nan, 1.0f, nan, nan}, 0x0000FF00},
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        device.Clear(kClearColor | kClearDepth, c.color, 1.0f, 0);
        device.Clear(kClearColor | kClearDepth, math3d::Color32(c.argb), 1.0f, 0);
        const std::vector<testing::DeviceCall> clears = device.log->CallsOf("Clear");
        ASSERT_EQ(clears.size(), 2u);
        // Both overloads have to reach the back end with the same arguments, including the packed
        // colour.
        EXPECT_EQ(clears[0].args, clears[1].args);
        EXPECT_EQ(clears[1].args, "3, " + std::to_string(c.argb) + ", 1, 0");
    }
}

TEST(ZuboDevice, SamplerBlocksStopAtTheSamplerCount) {
    RecordingDevice device;
    device.answers.samplerCount = 4;
    device.Initialize(WindowParams());
    device.log->Clear();
    // With four samplers the last index is 3, so index 4 is dropped, and so is a null block for a
    // sampler that exists.
    device.ApplySamplerStateBlock(4, device.GetDefaultSamplerStates());
    device.ApplySamplerStateBlock(3, nullptr);
    EXPECT_TRUE(device.log->Calls().empty());
    device.ApplySamplerStateBlock(3, device.GetDefaultSamplerStates());
    EXPECT_EQ(device.log->Count("ApplySamplerState"), 9u);
    // The ninth call is the last state of the block: sampler 3, state 8, value 0.
    EXPECT_EQ(device.log->Calls()[8].args, "3, 8, 0");

    device.log->Clear();
    device.ResetStates();
    EXPECT_EQ(device.log->Count("ApplyRenderState"), 35u);
    // Four samplers with nine states each.
    EXPECT_EQ(device.log->Count("ApplySamplerState"), 36u);
    EXPECT_EQ(device.log->CallsOf("ApplyRenderState")[31].args, "31, 15");
}

TEST(ZuboDevice, TheTargetSetLastIsRemembered) {
    RecordingDevice device;
    device.Initialize(WindowParams());
    RefPtr<DeviceRenderSurface> color(device.CreateRenderSurface(8, 8, image::PixelFormat::A8R8G8B8, 1));
    RefPtr<DeviceRenderTarget> target(device.CreateRenderTarget(&color, 1, nullptr, nullptr));
    device.SetRenderTarget(target.Get());
    EXPECT_EQ(device.GetRenderTarget(), target.Get());
    // EndFrame unsets the target, so it has to be set again for the next frame; Destroy forgets it
    // too.
    device.EndFrame();
    EXPECT_EQ(device.GetRenderTarget(), nullptr);
    device.SetRenderTarget(target.Get());
    device.Destroy();
    EXPECT_EQ(device.GetRenderTarget(), nullptr);
    // The pointer is formatted by the same helper the log uses, so the comparison does not depend
    // on how the platform prints addresses.
    EXPECT_EQ(device.log->CallsOf("DoSetRenderTarget")[0].args,
              testing::FormatArgs(static_cast<const void*>(target.Get())));
}

TEST(ZuboDevice, CopyTargetToTextureNeedsATexture) {
    RecordingDevice device;
    device.CopyTargetToTexture(0, {0, 0, 8, 8}, nullptr, 0, 0, false);
    EXPECT_EQ(device.log->Count("DoCopyTargetToTexture"), 0u);
    RefPtr<DeviceTexture> texture(device.CreateTexture(0, 8, 8, 1, false, image::PixelFormat::A8R8G8B8, true));
    device.CopyTargetToTexture(2, {1, 2, 3, 4}, texture.Get(), 0, 0, true);
    ASSERT_EQ(device.log->Count("DoCopyTargetToTexture"), 1u);
    // The ten characters cover the first argument and the first three numbers of the rectangle;
    // the remaining arguments are not compared.
    EXPECT_EQ(device.log->CallsOf("DoCopyTargetToTexture")[0].args.substr(0, 10), "2, 1, 2, 3");
}

TEST(ZuboDevice, CheckCapsComparesLimitsAndTwoFlags) {
    RecordingDevice device;
    DeviceCaps& caps = device.Caps();
    caps.maxVertexShaderConstants = 256;
    caps.maxTextureUnits = 16;
    caps.maxUserClipPlanes = 6;
    caps.maxTextureBlendStages = 8;
    caps.SetFlag(kCapSeparateAlphaBlend, true);
    struct Case {
        CapsRequirement requirement;
        bool passes;
    };
    // The first row asks for exactly what the device has, so equality must pass. Each of the next
    // four asks for one more than a single limit, such as 257 constants against 256, and the last
    // one asks for a flag that was not set.
    const Case cases[] = {
        {{"vs_3_0", "ps_3_0", 256, 16, 6, 8, 1, 0}, true},
        {{"", "", 257, 0, 0, 0, 0, 0}, false},
        {{"", "", 0, 17, 0, 0, 0, 0}, false},
        {{"", "", 0, 0, 7, 0, 0, 0}, false},
        {{"", "", 0, 0, 0, 9, 0, 0}, false},
        {{"", "", 0, 0, 0, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device.CheckCaps(c.requirement), c.passes);
    }
}

TEST(DeviceCaps, Defaults) {
    const DeviceCaps caps;
    // Both groups of flags are numbered from 1, while the format codes below start at 0.
    for (unsigned flag = 1; flag <= kCapFlagCount; ++flag) {
        EXPECT_EQ(caps.Flag(flag), flag == 8 || flag == 11 || flag == 12 || flag == 15) << flag;
    }
    for (unsigned flag = 1; flag <= kFurtherCapFlagCount; ++flag) {
        EXPECT_EQ(caps.FurtherFlag(flag), flag == 1 || flag == 7) << flag;
    }
    for (unsigned code = 0; code < kPixelFormatCodeCount; ++code) {
        const bool supported = code == 2 || code == 3 || code == 4 || code == 5 || (code >= 28 && code <= 30);
        EXPECT_EQ(caps.supportedFormats[code], supported) << code;
    }
    EXPECT_EQ(caps.maxAnisotropy, 1.0f);
    EXPECT_EQ(caps.maxTextureSize, 2048u);
}

TEST(AdapterList, VendorNamesAndDriverText) {
    const std::pair<uint32_t, const char*> vendors[] = {
        {0x1002, "ATI"},   {0x102B, "Matrox"}, {0x1039, "Sis"}, {0x10DE, "NVIDIA"},  {0x163C, "Intel"},
        {0x8086, "Intel"}, {0x3D3D, "3DLabs"}, {0x5333, "S3"},  {0x1234, "UNKNOWN"}, {0, "UNKNOWN"},
    };
    for (const auto& [id, name] : vendors) {
        EXPECT_STREQ(VendorName(id), name) << id;
    }

    AdapterInfo adapter;
    EXPECT_EQ(adapter.driverVersionText, "0.0.0");
    // Four fields of 16 bits from the top down: 0x001E is 30, 0x000F is 15, 0x000B is 11 and
    // 0xFFFF is 65535. The text has three parts until a version is set and four afterwards.
    adapter.SetDriverVersion(0x001E000F000BFFFFull);
    EXPECT_EQ(adapter.driverProduct, 30u);
    EXPECT_EQ(adapter.driverVersion, 15u);
    EXPECT_EQ(adapter.driverSubVersion, 11u);
    EXPECT_EQ(adapter.driverVersionText, "30.15.11.65535");
    EXPECT_EQ(DisplayMode().format, PixelFormat::UNKNOWN());
}

TEST(AdapterList, GetAdapterFallsBackToTheDefaultAndThenToAnEmptyRecord) {
    RecordingDevice device;
    // With an empty list even index 0 has to give a usable, empty record.
    EXPECT_EQ(device.GetAdapter(0).description, "");
    EXPECT_EQ(device.GetAdapter(3).driverVersionText, "0.0.0");

    // This is the device's own list, so the changes below show up in GetAdapter at once.
    AdapterList& list = device.GetAdapters();
    list.adapters.resize(2);
    list.adapters[0].description = "first";
    list.adapters[1].description = "second";
    list.defaultAdapter = 1;
    EXPECT_EQ(device.GetAdapter(0).description, "first");
    // Index 2 is past the two adapters, so the default at index 1 answers.
    EXPECT_EQ(device.GetAdapter(2).description, "second");
    // Now the default is out of range as well and must not be used as an index, so the empty
    // record is returned.
    list.defaultAdapter = 5;
    EXPECT_EQ(device.GetAdapter(2).description, "");
}

TEST(ZuboDevice, TheProcessPointerNamesTheLatestLivingDevice) {
    auto backEnd = std::make_unique<RecordingDevice>();
    auto proxy = std::make_unique<RecordingDevice>();
    // The device built last takes over the pointer. Destroying the older one must not clear it,
    // since it no longer names that device.
    EXPECT_EQ(ZuboDevice::GetInstance(), proxy.get());
    backEnd.reset();
    EXPECT_EQ(ZuboDevice::GetInstance(), proxy.get());
    proxy.reset();
    EXPECT_EQ(ZuboDevice::GetInstance(), nullptr);
}

TEST(ZuboDevice, EffectMessagesReachTheEngineLogUnchanged) {
    testing::EngineWideLog lines;
    RecordingDevice device;
    const std::shared_ptr<fx::LogInterface> sink = fx::GetLogInterface();
    ASSERT_NE(sink, nullptr);
    // The text must not be treated as a format string: there are no arguments for the %s and %d,
    // and the next message ends in a lone percent sign.
    sink->Error("bad %s %d");
    sink->Warning("odd 100%");
    sink->Message(5, "plain");
    EXPECT_TRUE(lines.Contains("bad %s %d"));
    EXPECT_TRUE(lines.Contains("odd 100%"));
    EXPECT_TRUE(lines.Contains("plain"));
}

}  // namespace
}  // namespace zubo::device
