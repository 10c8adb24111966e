#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "engine/device/zubo_device.h"

namespace zubo::device {

inline constexpr unsigned kProxySamplerCount = 16;

// Stands in for a back-end device and makes the render thread the only thread that draws with it:
// state and draw calls become render commands, queries that need no ordering go to the back end at
// once, and read-backs wait for the render thread. Resources come back as resource proxies.
class ZuboDeviceProxy final : public ZuboDevice {
public:
    // Starts the render thread and owns the back end.
    explicit ZuboDeviceProxy(std::unique_ptr<ZuboDevice> backend);
    ~ZuboDeviceProxy() override;

    ZuboDevice& GetBackend() const { return *backend; }

    using ZuboDevice::Clear;

    void ApplyRenderState(unsigned state, unsigned value) override;
    void ApplySamplerState(unsigned sampler, unsigned state, unsigned value) override;
    // The sampler states the block holds, each as its own command.
    void ApplySamplerStateBlock(unsigned sampler, const fx::States* block) override;
    fx::States* GetDefaultSamplerStates() override;
    std::shared_ptr<fx::IPipeline> CreatePipeline(const char* data, unsigned size,
                                                  const fx::AttributeList& attributes) override;
    std::shared_ptr<fx::IPipeline> CreatePipelineFromSource(std::shared_ptr<fx::ShaderSource> vertex,
                                                            std::shared_ptr<fx::ShaderSource> pixel,
                                                            const fx::AttributeList& attributes) override;
    void ApplyPipeline(std::shared_ptr<fx::IPipeline> pipeline) override;

    // Runs the back end's Initialize on the calling thread once the render thread is idle.
    bool Initialize(const DeviceParams& params) override;
    void Destroy() override;
    void BeginFrame() override;
    void EndFrame() override;
    void SetScissorRect(const math3d::_Rect<int>& rect) override;
    bool SetViewPort(const Viewport& viewport) override;
    void GetViewPort(Viewport& out) override;
    void Clear(unsigned flags, const math3d::Color32& color, float depth, unsigned stencil) override;
    // Asks the back end on the render thread, which owns it, without waiting: the answer is the one
    // the render thread's latest query gave (the latest reset's or Initialize's before any).
    DeviceState GetDeviceState() override;
    // Hands the parameters to the back end on the render thread, waits and returns its state.
    DeviceState SetSwapChainParams(const DeviceParams& params) override;
    // Waits for the back end and returns its state.
    DeviceState ResetDevice() override;
    void FlushForDepthBuffer() override;
    void Draw(const StreamBoundState* streams) override;
    bool SetCurrentSwapChain(const std::shared_ptr<ISwapChain>& swapChain) override;
    void SetRenderTarget(const DeviceRenderTarget* target) override;
    void CopyTargetToTexture(int target, const math3d::_Rect<int>& rect, const DeviceTexture* texture, unsigned level,
                             unsigned face, bool generateMipmaps) override;
    void ReadBackColor(const DeviceRenderTarget* target, std::shared_ptr<image::Surface> destination, unsigned x,
                       unsigned y, unsigned width, unsigned height) override;
    void ReadBackColorPixel(const DeviceRenderTarget* target, unsigned x, unsigned y, unsigned* out) override;
    // The back end's caps as the proxy copied them at its latest fence (Initialize, a swap-chain
    // change, a reset): the render thread may be writing the back end's own.
    const DeviceCaps& GetCaps() override;
    DeviceOptions& GetOptions() override;
    void ResetStates() override;
    // Whether a frame was begun and not yet ended through the proxy.
    bool IsInFrame() override;
    // Against the caps GetCaps answers.
    bool CheckCaps(const CapsRequirement& requirement) override;
    AdapterList& GetAdapters() override;
    fx::DefineMap* GetShaderDefines() override;
    bool GetStatusFlag() override;
    void ReCreateFrameBuffer() override;
    void InvalidateFBO() override;
    void PerfBeginEvent(const char* name) override;
    void PerfEndEvent() override;
    bool IsTextureFormatSupported(const image::PixelFormat& format) override;
    bool IsVolumeTextureSupported() override;
    unsigned GetMaxSamplerCount() override;
    // Samplers from 16 on are ignored.
    void SetTexture(unsigned sampler, const RefPtr<DeviceTexture>& texture) override;
    unsigned ToDeviceColor(unsigned argb) override;
    bool SetBackBufferSize(unsigned width, unsigned height) override;
    // Uniform buffers are not available behind the proxy.
    DeviceUniformBuffer* SetupGlobalParamUniformBuffer(int size) override { return nullptr; }
    DeviceUniformBuffer* CreateUniformBuffer(unsigned size, unsigned usage, const void* initialData) override {
        return nullptr;
    }
    void* LockUniformBuffer(DeviceUniformBuffer* buffer) override { return nullptr; }
    void UnlockUniformBuffer(DeviceUniformBuffer* buffer) override {}
    uint32_t GetBufferByteCount(int kind) override;
    DeviceVertexBuffer* CreateVertexBuffer(unsigned size, unsigned usage) override;
    DeviceIndexBuffer* CreateIndexBuffer(unsigned size, unsigned usage) override;
    DeviceTexture* CreateTexture(unsigned kind, unsigned width, unsigned height, unsigned depth, bool mipmapped,
                                 const image::PixelFormat& format, bool renderable) override;
    DeviceTexture* CreateDynamicTexture(std::shared_ptr<dyntex::IDataProvider> provider) override;
    DeviceRenderSurface* CreateRenderSurface(unsigned width, unsigned height, const image::PixelFormat& format,
                                             unsigned multisample) override;
    DeviceRenderSurface* CreateRenderSurface(DeviceTexture* texture, unsigned level, unsigned face) override;
    DeviceRenderTarget* CreateRenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count,
                                           const RefPtr<DeviceRenderSurface>& depth,
                                           const RefPtr<DeviceRenderSurface>& depthSecond) override;
    void SetQueryFlag(bool on) override;
    unsigned GetOcclusionQueryResult() override;
    DeviceVertexFormat* CreateVertexFormat(const VertexLayout& layout) override;
    void BeginOcclusionQuery() override;
    // Waits for the back end's query to end.
    void EndOcclusionQuery() override;
    void DoDestroy() override {}
    bool MakeCurrent(const std::shared_ptr<ISwapChain>& swapChain) override { return true; }
    void DoSetRenderTarget(const DeviceRenderTarget* target) override {}
    void DoCopyTargetToTexture(int target, const math3d::_Rect<int>& rect, const DeviceTexture* texture, unsigned level,
                               unsigned face, bool generateMipmaps) override {}
    void DoBeginFrame() override {}
    void DoEndFrame(unsigned frameNumber) override {}
    void InitLoaderContext() override;
    void InitThreads() override;
    int GetDeviceType() override;
    const char* GetShaderSuffix() override;
    fx::States* GetDefaultRenderStates() override;
    // Asks the back end for the format with alpha, whatever is asked.
    image::PixelFormat GetDefaultColorFormat(bool withAlpha) override;
    void SetForceFlush(bool on) override;

private:
    void ClearSamplerTextures() { samplerTextures.fill(nullptr); }
    // Drains the delete queue; samplers holding a drained texture let go of it.
    void DrainDeleteQueue();

    std::unique_ptr<ZuboDevice> backend;
    bool startedRenderThread = false;
    std::atomic<DeviceState> deviceState{DeviceState::NotReset};
    // The back-end texture of each sampler.
    std::array<DeviceTexture*, kProxySamplerCount> samplerTextures{};
    Viewport viewport;
};

}  // namespace zubo::device
