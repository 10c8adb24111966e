#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/d3d9device/d3d9device.h"
#include "engine/device/device_records.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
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

}  // namespace
}  // namespace zubo::render
