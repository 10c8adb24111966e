#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/d3d9device/d3d9device.h"
#include "engine/device/device_params.h"
#include "platform/d3d9/d3d9_machine.h"
#include "tests/support/recording_log.h"

namespace zubo::device::testing {

// A machine with one adapter that takes everything, reset before each test.
inline d3d9api::D3D9Machine& FreshMachine() {
    using namespace d3d9api;
    D3D9Machine& machine = Machine();
    machine = D3D9Machine{};
    D3D9Adapter adapter;
    std::snprintf(adapter.identifier.Description, sizeof(adapter.identifier.Description), "Test Adapter");
    adapter.identifier.VendorId = 0x10DE;
    adapter.identifier.DriverVersion = 0x0008000F000B0C2Aull;
    adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
    adapter.desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    adapter.caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    adapter.caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    adapter.caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    adapter.caps.NumSimultaneousRTs = 4;
    adapter.caps.MaxTextureWidth = 4096;
    machine.adapters.push_back(adapter);
    machine.depthStencilFormats = {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X4S4};
    machine.otherFormats = {D3DFMT_A8R8G8B8};
    return machine;
}

inline DeviceParams WindowParams(uint32_t width = 320, uint32_t height = 240) {
    DeviceParams params;
    params.window = reinterpret_cast<void*>(0x1234);
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    params.depthBits = 24;
    params.stencilBits = 8;
    return params;
}

inline bool Logged(const ::zubo::testing::EngineWideLog& log, const std::string& text) { return log.Contains(text); }

// The calls the machine recorded to one API function, with their arguments.
inline std::vector<std::string> CallsOf(const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& call : d3d9api::Machine().calls) {
        if (call.compare(0, name.size() + 1, name + "(") == 0) {
            found.push_back(call);
        }
    }
    return found;
}

}  // namespace zubo::device::testing
