#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/device/device_caps.h"
#include "engine/device/proxy/zubo_device_proxy.h"
#include "engine/render/thread/render_thread.h"
#include "tests/engine/device/proxy/proxy_fixture.h"

namespace zubo::device {
namespace {

constexpr uint32_t kStartSize = 4096;

// A back end that finds new limits as it presents and again when its swap chain changes; the
// render thread writes them.
class ChangingCapsDevice final : public testing::RecordingDevice {
public:
    void DoEndFrame(unsigned frameNumber) override {
        RecordingDevice::DoEndFrame(frameNumber);
        caps.maxTextureSize = 1024 + frameNumber;
        caps.maxTextureUnits = 4;
    }
    DeviceState ResetDevice() override {
        caps.maxTextureSize /= 2;
        return RecordingDevice::ResetDevice();
    }
};

TEST(ZuboDeviceProxyCaps, TheCapsAreTheBackEndsAtTheLatestFenceWhileTheRenderThreadPresents) {
    auto* backend = new ChangingCapsDevice;
    backend->Caps().maxTextureSize = kStartSize;
    backend->Caps().maxTextureUnits = 16;
    ZuboDeviceProxy proxy{std::unique_ptr<ZuboDevice>(backend)};
    ASSERT_TRUE(proxy.Initialize(WindowParams()));
    const uint32_t initialized = backend->Caps().maxTextureSize;
    CapsRequirement fits;
    fits.textureUnits = 8;
    for (int frame = 0; frame < 50; ++frame) {
        proxy.BeginFrame();
        proxy.EndFrame();
        EXPECT_EQ(proxy.GetCaps().maxTextureSize, initialized);
        EXPECT_TRUE(proxy.CheckCaps(fits));
    }
    FlushRenderCommands();
    EXPECT_EQ(proxy.GetCaps().maxTextureSize, initialized) << "presenting is no fence";

    // The render thread is idle after a fence, so the back end's caps can be read here.
    EXPECT_EQ(proxy.ResetDevice(), DeviceState::Ok);
    EXPECT_EQ(proxy.GetCaps().maxTextureSize, backend->Caps().maxTextureSize);
    EXPECT_LT(proxy.GetCaps().maxTextureSize, initialized);
    EXPECT_FALSE(proxy.CheckCaps(fits));
    proxy.BeginFrame();
    proxy.EndFrame();
    EXPECT_EQ(proxy.SetSwapChainParams(WindowParams()), DeviceState::Ok);
    EXPECT_EQ(proxy.GetCaps().maxTextureSize, backend->Caps().maxTextureSize) << "the swap-chain change is a fence";
    proxy.Destroy();
}

}  // namespace
}  // namespace zubo::device
