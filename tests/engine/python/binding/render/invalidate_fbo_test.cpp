// invalidate_fbo reaches the device through the render-side device owner.
#include <gtest/gtest.h>

#include "engine/device/i_d3d_device.h"
#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::python::testing {
namespace {

// The pointer is read anew at each GetDevice call, so one published service can go from having no
// device to having one in the middle of a test.
class DeviceOwner final : public device::ID3DDevice {
public:
    bool SetDeviceMode(const device::DeviceMode&) override { return true; }
    const device::DeviceMode& GetDeviceMode() override { return mode; }
    device::IDeviceLayer* GetDeviceLayer() override { return nullptr; }
    device::ZuboDevice* GetDevice() const override { return device; }
    void AddDeviceCallback(render::IDeviceCallback*) override {}
    void RemoveDeviceCallback(render::IDeviceCallback*) override {}

    device::DeviceMode mode;
    device::ZuboDevice* device = nullptr;
};

class InvalidateFboTest : public RenderModuleFixture {
protected:
    void SetUp() override {
        // Published ahead of the base SetUp, so the service is already there for whatever that
        // starts. The cast hands over the interface pointer rather than the derived one.
        harness.Publish("ID3DDevice_1.2", static_cast<device::ID3DDevice*>(&owner));
        RenderModuleFixture::SetUp();
    }

    zubo::testing::RecordingDevice device;
    DeviceOwner owner;
};

TEST_F(InvalidateFboTest, TheOwnersDeviceInvalidatesItsFrameBuffers) {
    EXPECT_EQ(Eval("render.invalidate_fbo()"), "None") << "no device yet: nothing to do";
    // From here the same service answers with the recording device; nothing is published again.
    owner.device = &device;
    EXPECT_EQ(Eval("render.invalidate_fbo()"), "None");
    EXPECT_EQ(device.log->Count("InvalidateFBO"), 1u);
    EXPECT_EQ(Eval("render.invalidate_fbo(1)"),
              "<error: exceptions.TypeError: function takes exactly 0 arguments (1 given)>");
    // The call with an argument is refused before it reaches the device, so the count stays at 1.
    EXPECT_EQ(device.log->Count("InvalidateFBO"), 1u);
}

}  // namespace
}  // namespace zubo::python::testing
