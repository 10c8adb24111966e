#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/device/zubo_device.h"
#include "engine/d3d9device/d3d9appliedstate.h"
#include "engine/fx/define_map.h"
#include "platform/d3d9/d3d9_types.h"

namespace d3d9api {
class IDirect3D9;
class IDirect3DDevice9;
class IDirect3DQuery9;
class IDirect3DSurface9;
}  // namespace d3d9api

namespace zubo::device {

class D3D9SwapChain;

// Renderable and dynamic textures, released and restored around a device reset. Textures enter it when made
// and leave it when destroyed, on the device's thread.
std::set<DeviceTexture*>& D3D9TextureList();

// The Direct3D 9 back end: start-up with adapters and capabilities, frames, the occlusion query and recovery
// after a lost device. Its state tables, resources, draws and pipelines come on top of this.
class D3D9Device : public ZuboDevice {
public:
    static constexpr unsigned kSamplerCount = 16;
    static constexpr unsigned kRenderStateCount = 35;
    static constexpr unsigned kSamplerStateCount = 9;

    D3D9Device();
    ~D3D9Device() override;

    // The Direct3D 9 device of the process, or null.
    static D3D9Device* GetInstance();

    bool Initialize(const DeviceParams& params) override;
    // Recorded here, sent at the next draw (scissor and viewport also at the next clear) when they differ from
    // what was sent last.
    void ApplyRenderState(unsigned state, unsigned value) override;
    void ApplySamplerState(unsigned sampler, unsigned state, unsigned value) override;
    void SetScissorRect(const math3d::_Rect<int>& rect) override;
    bool SetViewPort(const Viewport& viewport) override;
    void GetViewPort(Viewport& out) override;
    void SetTexture(unsigned sampler, const RefPtr<DeviceTexture>& texture) override;
    void ApplyPipeline(std::shared_ptr<fx::IPipeline> pipeline) override;
    std::shared_ptr<fx::IPipeline> CreatePipeline(const char* data, unsigned size,
                                                  const fx::AttributeList& attributes) override;
    std::shared_ptr<fx::IPipeline> CreatePipelineFromSource(std::shared_ptr<fx::ShaderSource> vertex,
                                                            std::shared_ptr<fx::ShaderSource> pixel,
                                                            const fx::AttributeList& attributes) override;
    using ZuboDevice::Clear;
    void Clear(unsigned flags, const math3d::Color32& color, float depth, unsigned stencil) override;
    void Draw(const StreamBoundState* streams) override;
    void ResetStates() override;
    DeviceVertexBuffer* CreateVertexBuffer(unsigned size, unsigned usage) override;
    DeviceIndexBuffer* CreateIndexBuffer(unsigned size, unsigned usage) override;
    DeviceVertexFormat* CreateVertexFormat(const VertexLayout& layout) override;
    DeviceState GetDeviceState() override;
    DeviceState ResetDevice() override;
    DeviceState SetSwapChainParams(const DeviceParams& params) override;
    void ReadBackColorPixel(const DeviceRenderTarget*, unsigned, unsigned, unsigned*) override {}
    fx::DefineMap* GetShaderDefines() override { return &shaderDefines; }
    void PerfBeginEvent(const char* name) override;
    void PerfEndEvent() override;
    bool IsTextureFormatSupported(const image::PixelFormat& format) override;
    bool IsVolumeTextureSupported() override { return true; }
    unsigned GetMaxSamplerCount() override { return kSamplerCount; }
    unsigned ToDeviceColor(unsigned argb) override { return argb; }
    DeviceUniformBuffer* CreateUniformBuffer(unsigned, unsigned, const void*) override { return nullptr; }
    void* LockUniformBuffer(DeviceUniformBuffer*) override { return nullptr; }
    void UnlockUniformBuffer(DeviceUniformBuffer*) override {}
    void SetQueryFlag(bool on) override { queryFlag = on; }
    unsigned GetOcclusionQueryResult() override { return occlusionResult; }
    void BeginOcclusionQuery() override;
    void EndOcclusionQuery() override;
    void DoDestroy() override;
    bool MakeCurrent(const std::shared_ptr<ISwapChain>&) override { return true; }
    void DoBeginFrame() override;
    void DoEndFrame(unsigned frameNumber) override;
    int GetDeviceType() override { return kDeviceTypeD3D9; }
    const char* GetShaderSuffix() override { return ""; }
    image::PixelFormat GetDefaultColorFormat(bool withAlpha) override;
    DeviceTexture* CreateTexture(unsigned kind, unsigned width, unsigned height, unsigned depth, bool mipmapped,
                                 const image::PixelFormat& format, bool renderable) override;
    DeviceTexture* CreateDynamicTexture(std::shared_ptr<dyntex::IDataProvider> provider) override;
    DeviceRenderSurface* CreateRenderSurface(unsigned width, unsigned height, const image::PixelFormat& format,
                                             unsigned multisample) override;
    DeviceRenderSurface* CreateRenderSurface(DeviceTexture* texture, unsigned level, unsigned face) override;
    DeviceRenderTarget* CreateRenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count,
                                           const RefPtr<DeviceRenderSurface>& depth,
                                           const RefPtr<DeviceRenderSurface>& depthSecond) override;
    void DoSetRenderTarget(const DeviceRenderTarget* target) override;
    // Target 0 and 1 are the bound target's colour surfaces (only 0, the back buffer, without one), 2 its depth.
    void DoCopyTargetToTexture(int target, const math3d::_Rect<int>& rect, const DeviceTexture* texture, unsigned level,
                               unsigned face, bool generateMipmaps) override;
    // A rectangle of the target's first colour surface (the back buffer's for null) into the surface's pixels;
    // refused unless it lies inside the source and the destination holds it in the same pixel size.
    void ReadBackColor(const DeviceRenderTarget* target, std::shared_ptr<image::Surface> destination, unsigned x,
                       unsigned y, unsigned width, unsigned height) override;
    virtual const char* GetExtraText() { return "."; }
    virtual int GetExtraNumber() { return 1; }
    // The bound target's first colour surface (else the back buffer) onto the surface's API surface.
    virtual void DoCopyTargetToSurface(DeviceRenderSurface* surface);

    unsigned GetRenderTargetCount() const { return renderTargetCount; }
    d3d9api::IDirect3D9* GetDirect3D() const { return direct3d; }
    d3d9api::IDirect3DDevice9* GetD3DDevice() const { return device; }
    d3d9api::IDirect3DSurface9* GetDummyColorTarget() const { return dummyColorTarget; }
    // Runs reset with everything device-bound released before it and restored after; true when reset
    // succeeded and the device answers Ok again.
    bool ResetAround(const std::function<bool()>& reset);

protected:
    void UpdateShaders();
    void UpdateScissorAndViewport();
    void UpdateRenderStates();
    void UpdateSamplerStates();
    void UpdateTextures();
    bool SetUpDeclaration(const StreamBoundState& streams);
    bool SetUpStreams(const StreamBoundState& streams);

    struct StateEntry {
        uint32_t value = 0;
        uint32_t applied = 0;
        bool dirty = false;

        bool Pending() const { return dirty || value != applied; }
        void Sent() {
            applied = value;
            dirty = false;
        }
    };

    void ReleaseDeviceBound();
    void RestoreDeviceBound();

    fx::DefineMap shaderDefines;
    unsigned renderTargetCount = 0;
    d3d9api::IDirect3D9* direct3d = nullptr;
    d3d9api::IDirect3DDevice9* device = nullptr;
    std::vector<StateEntry> renderStates;
    std::vector<StateEntry> samplerStates;
    std::vector<RefPtr<DeviceTexture>> textures;
    d3d9api::RECT scissor{};
    d3d9api::D3DVIEWPORT9 viewport{0, 0, 0, 0, 0.0f, 1.0f};
    std::shared_ptr<fx::IPipeline> pipeline;
    D3D9AppliedState applied;
    d3d9api::IDirect3DSurface9* backBuffer = nullptr;
    d3d9api::IDirect3DSurface9* depthSurface = nullptr;
    d3d9api::IDirect3DSurface9* dummyColorTarget = nullptr;
    uint32_t appliedCullMode = 1;
    // Colour targets the bound render target uses, so that switching away unbinds the extra ones.
    unsigned boundColorCount = 1;
    bool sceneHasDraws = false;
    d3d9api::IDirect3DQuery9* occlusionQuery = nullptr;
    bool queryFlag = false;
    uint32_t occlusionResult = 0;

private:
    bool InitDriver();
    D3D9SwapChain* Primary() const;
};

}  // namespace zubo::device
