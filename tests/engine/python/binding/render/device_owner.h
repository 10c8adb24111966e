/*
 * A test puts a device pointer in the public field and GetDevice hands it back; mode changes
 * succeed without being stored, there is no layer, and callbacks are dropped.
 */
#pragma once

#include "engine/device/i_d3d_device.h"

namespace zubo::python::testing {

// The device service over a device the test holds.
class DeviceOwner final : public device::ID3DDevice {
public:
    bool SetDeviceMode(const device::DeviceMode&) override { return true; }
    const device::DeviceMode& GetDeviceMode() override { return mode; }
    device::IDeviceLayer* GetDeviceLayer() override { return nullptr; }
    device::ZuboDevice* GetDevice() const override { return device; }
    void AddDeviceCallback(render::IDeviceCallback*) override {}
    void RemoveDeviceCallback(render::IDeviceCallback*) override {}

    device::DeviceMode mode;
    // Borrowed, never deleted here; null until the test sets it.
    device::ZuboDevice* device = nullptr;
};

}  // namespace zubo::python::testing
