/*
 * Tests the choices the Direct3D 9 swap chain makes when it is created, resized, captured or
 * switched between full screen and a window. Most tests set what the test machine's adapter
 * supports, initialise a device with certain parameters, and read the result from the swap chain's
 * present parameters and the log. The machine must be prepared before Initialize, because the
 * choices are made there. The last test opens a real window, since it checks the size and style
 * that window ends up with.
 */
#include <gtest/gtest.h>

#include "engine/d3d9device/d3d9swapchain.h"
#include "engine/device/pixel_format.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_surface.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_windows.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::device::testing {
namespace {

using namespace d3d9api;

// The cast is unchecked: it relies on the device making its primary swap chain a D3D9SwapChain.
// The reference is valid only as long as the device.
D3D9SwapChain& PrimaryOf(D3D9Device& device) { return static_cast<D3D9SwapChain&>(*device.GetPrimarySwapChain()); }

TEST(D3D9SwapChain, MultisamplingFallsBackToWhatTheAdapterTakes) {
    // The request is lowered to what the adapter takes: 8 asked with 4 supported gives 4, without
    // a warning. A warning comes only when samples were asked for and none are possible. Even 40
    // ends at 16, the most Direct3D 9 knows.
    const struct {
        UINT supported;
        uint8_t asked;
        uint8_t used;
        bool warned;
    } rows[] = {{4, 8, 4, false}, {0, 8, 0, true}, {16, 40, 16, false}, {4, 0, 0, false}};
    for (const auto& row : rows) {
        D3D9Machine& machine = FreshMachine();
        machine.maxMultisample = row.supported;
        // Three quality levels are numbered 0 to 2, so the best one, 2, is expected below; without
        // multisampling the quality has to be 0.
        machine.multisampleQualities = 3;
        ::zubo::testing::EngineWideLog log;
        D3D9Device device;
        DeviceParams params = WindowParams();
        params.multisample = row.asked;
        ASSERT_TRUE(device.Initialize(params));
        const D3D9SwapChain& swapChain = PrimaryOf(device);
        EXPECT_EQ(swapChain.GetParams().multisample, row.used);
        EXPECT_EQ(swapChain.GetPresentParameters().MultiSampleType, row.used);
        EXPECT_EQ(swapChain.GetPresentParameters().MultiSampleQuality, row.used != 0 ? 2u : 0u);
        EXPECT_EQ(Logged(log, "Warning:Anti aliasing disabled because hardware/driver lacks necessary caps."),
                  row.warned);
    }
}

TEST(D3D9SwapChain, DepthFormatsAreTriedInOrder) {
    // With 24 depth and 8 stencil bits the order is D24S8, D24X4S4, D15S1. In the third row D15S1
    // wins over D16, which has no stencil. Without stencil, 24 bits picks D24X8 even though D32 is
    // available.
    const struct {
        uint8_t depthBits;
        uint8_t stencilBits;
        std::set<D3DFORMAT> available;
        bool match;
        D3DFORMAT chosen;
        const char* name;
    } rows[] = {
        {24, 8, {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1}, true, D3DFMT_D24S8, "D24S8"},
        {24, 8, {D3DFMT_D24X4S4, D3DFMT_D15S1}, true, D3DFMT_D24X4S4, "D24X4S4"},
        {24, 8, {D3DFMT_D15S1, D3DFMT_D16}, true, D3DFMT_D15S1, "D15S1"},
        {32, 0, {D3DFMT_D32, D3DFMT_D24X8}, true, D3DFMT_D32, "D32"},
        {24, 0, {D3DFMT_D32, D3DFMT_D24X8}, true, D3DFMT_D24X8, "D24X8"},
        {16, 0, {D3DFMT_D24X8, D3DFMT_D16}, true, D3DFMT_D16, "D16"},
        // A stencil format the display format refuses: the device goes on without stencil.
        {24, 8, {D3DFMT_D24S8, D3DFMT_D24X8}, false, D3DFMT_D24X8, "D24X8"},
    };
    for (const auto& row : rows) {
        D3D9Machine& machine = FreshMachine();
        machine.depthStencilFormats = row.available;
        // A format can be available and still not work with the display format. This flag makes
        // that second check fail, which leads to a new choice without stencil.
        machine.depthStencilMatch = row.match;
        ::zubo::testing::EngineWideLog log;
        D3D9Device device;
        DeviceParams params = WindowParams();
        params.depthBits = row.depthBits;
        params.stencilBits = row.stencilBits;
        ASSERT_TRUE(device.Initialize(params)) << row.name;
        const D3D9SwapChain& swapChain = PrimaryOf(device);
        EXPECT_EQ(swapChain.GetPresentParameters().AutoDepthStencilFormat, row.chosen) << row.name;
        EXPECT_EQ(swapChain.GetDepthFormat()->name, row.name);
        EXPECT_EQ(Logged(log, "disabling stencil buffer."), !row.match) << row.name;
    }
    // With no depth format at all there is nothing to fall back to, and the whole device fails to
    // initialise.
    FreshMachine().depthStencilFormats.clear();
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    EXPECT_FALSE(device.Initialize(WindowParams()));
    EXPECT_TRUE(Logged(log, "Error:Device does not find proper format!"));
}

TEST(D3D9SwapChain, PresentationFollowsWindowAndVerticalSync) {
    for (const bool sync : {false, true}) {
        D3D9Machine& machine = FreshMachine();
        // The desktop format is changed from outside, so the back buffer format checked below can
        // only have come from the desktop.
        machine.adapters[0].desktop.Format = D3DFMT_R5G6B5;
        ::zubo::testing::EngineWideLog log;
        D3D9Device device;
        DeviceParams params = WindowParams(200, 100);
        params.verticalSync = sync;
        ASSERT_TRUE(device.Initialize(params));
        const D3D9SwapChain& swapChain = PrimaryOf(device);
        const D3DPRESENT_PARAMETERS& p = swapChain.GetPresentParameters();
        EXPECT_EQ(p.PresentationInterval, sync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE);
        EXPECT_EQ(p.BackBufferFormat, D3DFMT_R5G6B5);
        EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
        EXPECT_EQ(p.Flags, D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL);
        EXPECT_EQ(swapChain.GetColorFormat()->name, "R5G6B5");
        EXPECT_EQ(swapChain.GetWidth(), 200u);
        EXPECT_EQ(swapChain.GetHeight(), 100u);
        EXPECT_TRUE(swapChain.IsInitialized());
    }
}

// Counts how often it is called and keeps the last picture. The shared pointer keeps the surface
// alive after the frame that delivered it.
class Capture final : public ICaptureCallback {
public:
    void OnCapture(std::shared_ptr<image::Surface> surface) override {
        ++calls;
        picture = std::move(surface);
    }
    int calls = 0;
    std::shared_ptr<image::Surface> picture;
};

TEST(D3D9SwapChain, CaptureServesOneFrameThroughATemporaryTargetWhenMultisampled) {
    // Runs once without and once with multisampling, since the two cases read the back buffer by
    // different routes.
    for (const UINT samples : {0u, 4u}) {
        D3D9Machine& machine = FreshMachine();
        machine.maxMultisample = samples;
        ::zubo::testing::EngineWideLog log;
        D3D9Device device;
        DeviceParams params = WindowParams(3, 2);
        params.multisample = static_cast<uint8_t>(samples);
        ASSERT_TRUE(device.Initialize(params));
        IDirect3DDevice9* d3d = device.GetD3DDevice();
        // Cleared through the API itself, so the pixels to be captured are known. The top byte is
        // 0, which makes the alpha check at the end meaningful.
        ASSERT_EQ(d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00336699, 1.0f, 0), D3D_OK);
        auto capture = std::make_shared<Capture>();
        device.SetCaptureCallback(capture);
        machine.calls.clear();
        // Two frames with one callback: both are presented, but only the first is captured, so a
        // callback has to be set again for another picture.
        device.EndFrame();
        device.EndFrame();
        EXPECT_EQ(capture->calls, 1);
        ASSERT_NE(capture->picture, nullptr);
        // Direct3D 9 cannot read a multisampled target back directly. StretchRect first resolves
        // it into a plain one; without multisampling that copy is left out.
        EXPECT_EQ(machine.Count("StretchRect"), samples != 0 ? 1u : 0u);
        EXPECT_EQ(machine.Count("Present"), 2u);
        const auto& data = capture->picture->GetData();
        ASSERT_EQ(data->GetWidth(), 3u);
        // Steps to the second row by the pitch, since a row may be longer than its 3 pixels. The
        // bytes lie lowest first, so 0x00336699 reads as 99, 66, 33 and then the alpha.
        const uint8_t* row = data->GetData() + data->GetPitch();
        // X8R8G8B8 read back with its unused byte made opaque.
        EXPECT_EQ(row[0], 0x99);
        EXPECT_EQ(row[1], 0x66);
        EXPECT_EQ(row[2], 0x33);
        EXPECT_EQ(row[3], 0xFF);
    }
}

TEST(D3D9SwapChain, ResizeAndFullScreenResetTheDevice) {
    FreshMachine();
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));
    D3D9SwapChain& swapChain = PrimaryOf(device);
    // The size is the one the swap chain already has. That counts as success and must not cost a
    // device reset.
    EXPECT_TRUE(swapChain.Resize(320, 240));
    EXPECT_EQ(Machine().Count("Reset"), 0u);
    EXPECT_TRUE(swapChain.Resize(400, 300));
    EXPECT_EQ(Machine().Count("Reset"), 1u);
    EXPECT_EQ(swapChain.GetWidth(), 400u);
    EXPECT_EQ(device.GetD3DDevice()->Parameters().BackBufferHeight, 300u);
    // Direct3D 9 requires render targets to be released before a reset, so the dummy target has to
    // exist again afterwards.
    EXPECT_NE(device.GetDummyColorTarget(), nullptr);
    EXPECT_TRUE(swapChain.EnableFullScreen(true));
    EXPECT_TRUE(swapChain.GetParams().fullScreen);
    EXPECT_EQ(device.GetD3DDevice()->Parameters().Windowed, 0);
    // While full screen is on, a resize is refused and the size stays as it was.
    EXPECT_FALSE(swapChain.Resize(640, 480));
    EXPECT_EQ(swapChain.GetWidth(), 400u);
    // This swap chain is built on its own and not initialised, so it has no device to switch; the
    // request is refused.
    D3D9SwapChain other(false);
    EXPECT_FALSE(other.EnableFullScreen(true));
}

TEST(D3D9SwapChain, LeavingFullScreenRestylesTheWindowToTheBackBuffer) {
    FreshMachine();
    ::zubo::testing::EngineWideLog log;
    winapi::WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &winapi::DefWindowProcA;
    windowClass.lpszClassName = "d3d9swapchain";
    winapi::RegisterClassExA(&windowClass);
    // The window starts as a 100 by 100 popup without a frame, so both the size and the style
    // checked below must come from leaving full screen.
    winapi::HWND window = winapi::CreateWindowExA(0, "d3d9swapchain", "d3d9", winapi::WS_POPUP, 0, 0, 100, 100, nullptr,
                                                  nullptr, nullptr, nullptr);
    if (window == nullptr) {
        GTEST_SKIP() << "no display";
    }
    {
        // The inner block ends the device before DestroyWindow runs, so the device does not
        // outlive the window it presents to.
        D3D9Device device;
        DeviceParams params = WindowParams(300, 200);
        params.window = window;
        params.fullScreen = true;
        ASSERT_TRUE(device.Initialize(params));
        D3D9SwapChain& swapChain = PrimaryOf(device);
        ASSERT_TRUE(swapChain.EnableFullScreen(false));
        winapi::RECT client{};
        // The client area is measured, not the outer window, because the new style adds borders
        // and a title bar around the 300 by 200 picture.
        ASSERT_TRUE(winapi::GetClientRect(window, &client));
        EXPECT_EQ(client.right - client.left, 300);
        EXPECT_EQ(client.bottom - client.top, 200);
        // The value is WS_OVERLAPPEDWINDOW, 0x00CF0000, with WS_VISIBLE, 0x10000000, and
        // WS_CLIPCHILDREN, 0x02000000.
        EXPECT_EQ(static_cast<uint32_t>(winapi::GetWindowLongA(window, winapi::GWL_STYLE)), 0x12CF0000u);
        EXPECT_EQ(device.GetD3DDevice()->Parameters().Windowed, 1);
    }
    winapi::DestroyWindow(window);
}

}  // namespace
}  // namespace zubo::device::testing
