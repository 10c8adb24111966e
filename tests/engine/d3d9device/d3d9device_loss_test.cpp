#include <gtest/gtest.h>

#include "engine/d3d9device/d3d9swapchain.h"
#include "engine/d3d9device/d3d9texture.h"
#include "engine/device/device_texture.h"
#include "engine/zbimage/pixel_format.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_surface.h"
#include "platform/d3d9/d3d9_texture.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::device::testing {
namespace {

using namespace d3d9api;

// A renderable 2D texture of the device, made in the API.
RefPtr<D3D9Texture> Renderable(D3D9Device& device, uint32_t width, uint32_t height) {
    RefPtr<D3D9Texture> texture(static_cast<D3D9Texture*>(
        device.CreateTexture(0, width, height, 1, false, image::PixelFormat::A8R8G8B8, true)));
    texture->Init(nullptr);
    return texture;
}

IDirect3DTexture9* Api(const RefPtr<D3D9Texture>& texture) {
    return static_cast<IDirect3DTexture9*>(texture->GetHandle());
}

TEST(D3D9DeviceLoss, LostThenNotResetThenRecoveredWithTexturesBack) {
    D3D9Machine& machine = FreshMachine();
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));
    RefPtr<D3D9Texture> texture = Renderable(device, 64, 32);
    ASSERT_NE(Api(texture), nullptr);
    machine.cooperativeLevels = {D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET};
    EXPECT_EQ(device.GetDeviceState(), DeviceState::Lost);
    EXPECT_EQ(device.GetDeviceState(), DeviceState::Lost);
    EXPECT_EQ(device.GetDeviceState(), DeviceState::NotReset);
    EXPECT_EQ(device.GetDeviceState(), DeviceState::NotReset);
    DeviceParams params = WindowParams(640, 480);
    EXPECT_EQ(device.SetSwapChainParams(params), DeviceState::Ok);
    EXPECT_EQ(device.GetD3DDevice()->Parameters().BackBufferWidth, 640u);
    ASSERT_NE(Api(texture), nullptr);
    EXPECT_EQ(Api(texture)->Width(), 64u);
    EXPECT_EQ(Api(texture)->Height(), 32u);
    EXPECT_EQ(Api(texture)->Format(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(Api(texture)->Usage(), D3DUSAGE_RENDERTARGET);
    EXPECT_NE(device.GetDummyColorTarget(), nullptr);
    EXPECT_EQ(device.GetPrimarySwapChain()->GetWidth(), 640u);
}

TEST(D3D9DeviceLoss, StateOfTheCooperativeLevel) {
    const struct {
        HRESULT answer;
        DeviceState state;
    } rows[] = {{D3D_OK, DeviceState::Ok},
                {D3DERR_DEVICELOST, DeviceState::Lost},
                {D3DERR_DEVICENOTRESET, DeviceState::NotReset},
                {D3DERR_DRIVERINTERNALERROR, DeviceState::DriverError},
                {D3DERR_INVALIDCALL, DeviceState::NotReset}};
    for (const auto& row : rows) {
        FreshMachine();
        ::zubo::testing::EngineWideLog log;
        D3D9Device device;
        ASSERT_TRUE(device.Initialize(WindowParams()));
        Machine().failures["TestCooperativeLevel"] = {row.answer};
        EXPECT_EQ(device.GetDeviceState(), row.state);
    }
}

TEST(D3D9DeviceLoss, ResizeAndFullScreenReleaseAndRestoreAroundTheReset) {
    FreshMachine();
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));
    RefPtr<D3D9Texture> texture = Renderable(device, 16, 16);
    D3D9SwapChain& swapChain = static_cast<D3D9SwapChain&>(*device.GetPrimarySwapChain());
    EXPECT_TRUE(swapChain.Resize(800, 600));
    EXPECT_EQ(device.GetD3DDevice()->Parameters().BackBufferWidth, 800u);
    EXPECT_NE(Api(texture), nullptr);
    EXPECT_TRUE(swapChain.EnableFullScreen(true));
    EXPECT_EQ(device.GetD3DDevice()->Parameters().Windowed, 0);
    EXPECT_EQ(device.GetDeviceState(), DeviceState::Ok);
}

TEST(D3D9DeviceLoss, AResetTheStandInRefusesIsReportedAsAFailure) {
    FreshMachine();
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));
    D3D9SwapChain& swapChain = static_cast<D3D9SwapChain&>(*device.GetPrimarySwapChain());
    // A default-pool texture outside the device's list keeps Reset from succeeding.
    IDirect3DTexture9* stray = nullptr;
    ASSERT_EQ(device.GetD3DDevice()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &stray, nullptr),
              D3D_OK);
    EXPECT_FALSE(swapChain.Resize(800, 600));
    EXPECT_TRUE(Logged(log, "Dx9 Error 0x8876086c in"));
    EXPECT_TRUE(Logged(log, "engine/d3d9device/d3d9swapchain.cpp"));
    EXPECT_NE(device.SetSwapChainParams(WindowParams(800, 600)), DeviceState::Ok);
    stray->Release();
    EXPECT_EQ(device.SetSwapChainParams(WindowParams(800, 600)), DeviceState::Ok);
    // So does an outside reference to the back buffer.
    IDirect3DSurface9* held = nullptr;
    ASSERT_EQ(device.GetD3DDevice()->GetRenderTarget(0, &held), D3D_OK);
    EXPECT_FALSE(swapChain.Resize(640, 480));
    held->Release();
    EXPECT_EQ(device.SetSwapChainParams(WindowParams(640, 480)), DeviceState::Ok);
}

TEST(D3D9DeviceFrames, ScenesPresentAndTheOcclusionResultAfterBusyAnswers) {
    D3D9Machine& machine = FreshMachine();
    machine.queryBusyCount = 3;
    machine.queryResult = 42;
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));
    device.SetQueryFlag(true);
    machine.calls.clear();
    device.BeginFrame();
    EXPECT_TRUE(device.IsInFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInFrame());
    EXPECT_EQ(device.GetOcclusionQueryResult(), 42u);
    EXPECT_EQ(machine.Count("Query::GetData"), 4u);
    std::vector<std::string> order;
    for (const std::string& call : machine.calls) {
        if (call != "Query::GetData(4, 1)") {
            order.push_back(call.substr(0, call.find('(')));
        }
    }
    const std::vector<std::string> expected = {"CreateQuery", "Query::Issue", "BeginScene",
                                               "EndScene",    "Query::Issue", "Present"};
    EXPECT_EQ(order, expected);
    const auto& swapChain = static_cast<const D3D9SwapChain&>(*device.GetCurrentSwapChain());
    EXPECT_EQ(swapChain.GetFrameNumber(), ZuboDevice::GetFrameNumber() - 1);
}

TEST(D3D9DeviceFrames, PerfEventsCutLongNamesAndFormatsAskTheAdapter) {
    D3D9Machine& machine = FreshMachine();
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));
    machine.calls.clear();
    device.PerfBeginEvent("A name well beyond thirty-one characters");
    device.PerfEndEvent();
    const std::vector<std::string> expected = {"D3DPERF_BeginEvent(0xFFFF0000, A name well beyond thirty-one c)",
                                               "D3DPERF_EndEvent()"};
    EXPECT_EQ(machine.calls, expected);
    EXPECT_TRUE(device.IsTextureFormatSupported(image::PixelFormat::A8R8G8B8));
    EXPECT_FALSE(device.IsTextureFormatSupported(image::PixelFormat::X8R8G8B8));
}

}  // namespace
}  // namespace zubo::device::testing
