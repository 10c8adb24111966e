#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/d3d9device/d3d9device.h"
#include "engine/device/device_records.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_texture.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::render {
namespace {

using device::testing::FreshMachine;
using namespace d3d9api;

class JournalCallback : public IDeviceCallback {
public:
    std::vector<std::string> journal;
    void OnDeviceLost() override { journal.push_back("lost"); }
    void OnDeviceRestored() override { journal.push_back("reset"); }
};

RenderMode StandInMode(int width, int height) {
    RenderMode mode;
    mode.width = width;
    mode.height = height;
    mode.colorDepth = 32;
    return mode;
}

std::unique_ptr<D3DDevice> MakeOwner() {
    DeviceOwnerSettings settings;
    settings.useD3D9 = true;
    settings.enableRenderThread = true;
    settings.coreCount = 8;
    return std::make_unique<D3DDevice>(settings, std::make_unique<DeviceBackEnds>());
}

TEST(DeviceBackEnds, OpenGLIsChosenWithoutTheDirect3D9Option) {
    DeviceOwnerSettings settings;
    settings.useD3D9 = false;
    settings.enableRenderThread = false;
    settings.coreCount = 8;
    D3DDevice owner(settings, std::make_unique<DeviceBackEnds>());
    EXPECT_NE(dynamic_cast<device::GLES2Device*>(owner.GetDevice()), nullptr);
}

TEST(D3DDeviceOnD3D9, CreatesTheStandInDeviceAndLogsTheDriver) {
    FreshMachine();
    ::zubo::testing::EngineWideLog log;
    auto owner = MakeOwner();
    EXPECT_EQ(owner->GetDeviceType(), device::kDeviceTypeD3D9);
    ASSERT_NE(dynamic_cast<device::D3D9Device*>(owner->GetDevice()), nullptr);
    ASSERT_TRUE(owner->Create(reinterpret_cast<void*>(0x1234), false, StandInMode(320, 240)));
    EXPECT_FALSE(owner->IsLost());
    owner->UpdateAdapterDescription();
    EXPECT_EQ(owner->GetAdapterDescription(), "Test Adapter");
    owner->LogDriverInfo();
    EXPECT_TRUE(log.Contains("Driver: DirectX 9"));
    EXPECT_TRUE(log.Contains("Vendor: NVIDIA"));
    EXPECT_TRUE(log.Contains("Width: 320, Height: 240, BitDepth: 32"));
    EXPECT_TRUE(log.Contains(std::string(59, '-')));
    EXPECT_TRUE(owner->Clear(0xFF000000, 7, 1.0f));
    owner->DestroyDevice();
}

TEST(D3DDeviceOnD3D9, RecoversFromLossAndReportsAFailedReset) {
    d3d9api::D3D9Machine& machine = FreshMachine();
    ::zubo::testing::EngineWideLog log;
    auto owner = MakeOwner();
    ASSERT_TRUE(owner->Create(reinterpret_cast<void*>(0x1234), false, StandInMode(320, 240)));
    JournalCallback callback;
    owner->AddDeviceCallback(&callback);

    machine.cooperativeLevels = {D3DERR_DEVICELOST};
    EXPECT_FALSE(owner->CheckDevice());
    EXPECT_TRUE(callback.journal.empty());
    machine.cooperativeLevels = {D3DERR_DEVICENOTRESET};
    EXPECT_TRUE(owner->CheckDevice());
    EXPECT_EQ(callback.journal, (std::vector<std::string>{"lost", "reset"}));

    // A default-pool texture outside the device's list keeps the reset from succeeding.
    auto* d3d9 = static_cast<device::D3D9Device*>(owner->GetDevice());
    IDirect3DTexture9* stray = nullptr;
    ASSERT_EQ(d3d9->GetD3DDevice()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &stray, nullptr),
              D3D_OK);
    callback.journal.clear();
    EXPECT_FALSE(owner->ChangeMode(StandInMode(640, 480)));
    EXPECT_TRUE(owner->IsLost());
    EXPECT_EQ(callback.journal, (std::vector<std::string>{"lost"}));
    EXPECT_TRUE(log.Contains("Failed to reset d3d-device!"));
    EXPECT_TRUE(log.Contains("Failed to change d3d-device mode to (640 480 32 1 0)!"));
    stray->Release();
    EXPECT_TRUE(owner->Reset());
    EXPECT_FALSE(owner->IsLost());
    owner->RemoveDeviceCallback(&callback);
    owner->DestroyDevice();
}

// The Direct3D 9 device copies a target through a system-memory surface: the renderer reads what was cleared.
TEST(D3DDeviceOnD3D9, TheRendererReadsANumberedTargetBack) {
    FreshMachine();
    auto owner = MakeOwner();
    RenderTargetMgr targets(*owner);
    device::FrameScratchRing scratch{4096};
    FrameTracker tracker{scratch};
    Renderer renderer(*owner, targets, tracker);
    ASSERT_TRUE(renderer.Init(reinterpret_cast<void*>(0x1234), StandInMode(320, 240)));
    const uint8_t id =
        renderer.RegisterRenderTargetSurface(nullptr, 32, 16, image::PixelFormat::A8R8G8B8.value, 0, 0, 0);
    ASSERT_NE(id, 0);
    RenderTarget& target = *targets.GetTarget(id);
    target.SetClearColor(0x80123456u);
    target.Apply();
    target.Clear(true, nullptr, 0);
    std::shared_ptr<image::Surface> read;
    renderer.ReadRenderTargetData(read, id, image::PixelFormat::A8B8G8R8.value);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetWidth(), 32u);
    ASSERT_EQ(read->GetHeight(), 16u);
    const image::SurfaceData& data = *read->GetData();
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const uint8_t* pixel = data.GetData() + y * data.GetPitch() + x * 4;
            ASSERT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x80}))
                << x << " " << y;
        }
    }
    EXPECT_EQ(renderer.ReadRenderTargetPixel(id, 31, 15), 0x80123456u);
    renderer.Shutdown();
}

}  // namespace
}  // namespace zubo::render
