#pragma once

#include <functional>
#include <memory>

#include "engine/device/i_swap_chain.h"
#include "platform/d3d9/d3d9_types.h"

namespace d3d9api {
class IDirect3D9;
class IDirect3DDevice9;
class IDirect3DSurface9;
}  // namespace d3d9api

namespace zubo::image {
class Surface;
}

namespace zubo::device {

// The window surface of the Direct3D 9 device: it picks the presentation parameters, creates the Direct3D
// device, resets it when the parameters, the size or the full-screen state change, presents and captures.
class D3D9SwapChain final : public ISwapChain {
public:
    static constexpr int32_t kTypeId = 2014;
    // Runs a reset of the device with everything device-bound released around it; true when it succeeded.
    using ResetRunner = std::function<bool(const std::function<bool()>& reset)>;

    explicit D3D9SwapChain(bool primary);
    ~D3D9SwapChain() override;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "D3D9SwapChain"; }

    // Primary and not yet initialised only: builds the presentation parameters and creates the device into
    // *device. The settled multisample count, size and full-screen state are written back into params.
    bool Init(DeviceParams& params, d3d9api::IDirect3D9* direct3d, d3d9api::IDirect3DDevice9** device);
    void Present() override;
    // False in full screen; a new size resets the device.
    bool Resize(unsigned width, unsigned height) override;
    bool EnableFullScreen(bool on) override;
    void SetParams(const DeviceParams& params) override;
    // Whether the last reset SetParams ran succeeded.
    bool LastResetSucceeded() const { return lastResetSucceeded; }

    // How Resize and EnableFullScreen reset the device; the device sets it.
    void SetResetRunner(ResetRunner runner) { resetRunner = std::move(runner); }
    // Releases the surfaces, resets the device with the presentation parameters and takes them again.
    bool ResetDevice();
    void SetFrameNumber(unsigned frame) { frameNumber = frame; }
    unsigned GetFrameNumber() const { return frameNumber; }
    d3d9api::IDirect3DSurface9* GetBackBuffer() const { return backBuffer; }
    d3d9api::IDirect3DSurface9* GetDepthStencil() const { return depthStencil; }
    const d3d9api::D3DPRESENT_PARAMETERS& GetPresentParameters() const { return presentParameters; }

private:
    bool BuildPresentParameters(DeviceParams& params, d3d9api::IDirect3D9& direct3d);
    void InitParam();
    void ReleaseSurfaces();
    bool RunReset();
    std::shared_ptr<image::Surface> CaptureBackBuffer();

    d3d9api::IDirect3D9* direct3d = nullptr;
    d3d9api::IDirect3DDevice9* device = nullptr;
    d3d9api::IDirect3DSurface9* backBuffer = nullptr;
    d3d9api::IDirect3DSurface9* depthStencil = nullptr;
    d3d9api::D3DPRESENT_PARAMETERS presentParameters{};
    unsigned frameNumber = 0;
    bool lastResetSucceeded = false;
    ResetRunner resetRunner;
};

}  // namespace zubo::device
