#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/device/adapter_list.h"
#include "engine/device/device_caps.h"
#include "engine/device/device_records.h"
#include "engine/fx/i_applied.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::math3d {
struct Color;
struct Color32;
template <typename T>
struct _Rect;
}  // namespace zubo::math3d

namespace zubo::image {
class Surface;
struct PixelFormat;
}  // namespace zubo::image

namespace zubo::dyntex {
class IDataProvider;
}

namespace zubo::fx {
class DefineMap;
}

namespace zubo::device {

class DeviceIndexBuffer;
class DeviceRenderSurface;
class DeviceRenderTarget;
class DeviceTexture;
class DeviceUniformBuffer;
class DeviceVertexBuffer;
class DeviceVertexFormat;
class ICaptureCallback;
class ISwapChain;
class VertexLayout;
struct DeviceParams;

// The one interface through which the engine draws, and the base every back end inherits: it records
// render and sampler states, binds a pipeline, textures, a target and vertex streams, and issues one
// draw at a time.
class ZuboDevice : public fx::IApplied {
public:
    ZuboDevice();
    ZuboDevice(const ZuboDevice&) = delete;
    ZuboDevice& operator=(const ZuboDevice&) = delete;
    ~ZuboDevice() override;

    // The device of the process, or null.
    static ZuboDevice* GetInstance();
    // Shared by every device of the process; EndFrame counts it up.
    static uint32_t GetFrameNumber();

    void ApplySamplerStateBlock(unsigned sampler, const fx::States* block) override;
    fx::States* GetDefaultSamplerStates() override;

    // Builds the default state blocks; back ends call it first.
    virtual bool Initialize(const DeviceParams& params);
    virtual void Destroy();
    virtual void BeginFrame();
    virtual void EndFrame();
    // Empty means the whole target.
    virtual void SetScissorRect(const math3d::_Rect<int>& rect) = 0;
    virtual bool SetViewPort(const Viewport& viewport) = 0;
    virtual void GetViewPort(Viewport& out) = 0;
    // Packs the colour into 0xAARRGGBB and clears with that.
    virtual void Clear(unsigned flags, const math3d::Color& color, float depth, unsigned stencil);
    virtual void Clear(unsigned flags, const math3d::Color32& color, float depth, unsigned stencil) = 0;
    virtual bool IsInitialized();
    virtual DeviceState GetDeviceState() = 0;
    // Hands the parameters to the primary swap chain, then resets the device.
    virtual DeviceState SetSwapChainParams(const DeviceParams& params);
    virtual DeviceState ResetDevice() = 0;
    virtual void FlushForDepthBuffer() {}
    virtual void Draw(const StreamBoundState* streams) = 0;
    virtual bool SetCurrentSwapChain(const std::shared_ptr<ISwapChain>& swapChain);
    virtual std::shared_ptr<ISwapChain> GetCurrentSwapChain();
    // Null means the current swap chain's back buffer.
    virtual void SetRenderTarget(const DeviceRenderTarget* target);
    // Target 0 and 1 are the colour surfaces, 2 the depth surface of the bound target.
    virtual void CopyTargetToTexture(int target, const math3d::_Rect<int>& rect, const DeviceTexture* texture,
                                     unsigned level, unsigned face, bool generateMipmaps);
    virtual void ReadBackColor(const DeviceRenderTarget* target, std::shared_ptr<image::Surface> destination,
                               unsigned x, unsigned y, unsigned width, unsigned height) = 0;
    virtual void ReadBackColorPixel(const DeviceRenderTarget* target, unsigned x, unsigned y, unsigned* out) = 0;
    virtual std::shared_ptr<ISwapChain> GetPrimarySwapChain();
    virtual const DeviceCaps& GetCaps();
    virtual DeviceOptions& GetOptions();
    // The default blocks, the sampler block to every sampler.
    virtual void ResetStates();
    virtual bool IsInFrame();
    virtual bool CheckCaps(const CapsRequirement& requirement);
    virtual AdapterList& GetAdapters();
    virtual fx::DefineMap* GetShaderDefines() = 0;
    virtual bool GetStatusFlag();
    virtual void ReCreateFrameBuffer() {}
    virtual void ReservedHook() {}
    virtual void InvalidateFBO() {}
    virtual void PerfBeginEvent(const char* name) {}
    virtual void PerfEndEvent() {}
    virtual bool IsTextureFormatSupported(const image::PixelFormat& format) = 0;
    virtual bool IsVolumeTextureSupported() = 0;
    virtual unsigned GetMaxSamplerCount() = 0;
    // A sampler at or beyond the count is ignored.
    virtual void SetTexture(unsigned sampler, const RefPtr<DeviceTexture>& texture) = 0;
    virtual unsigned ToDeviceColor(unsigned argb) = 0;
    virtual bool SetBackBufferSize(unsigned width, unsigned height);
    virtual DeviceUniformBuffer* SetupGlobalParamUniformBuffer(int size);
    virtual DeviceUniformBuffer* CreateUniformBuffer(unsigned size, unsigned usage, const void* initialData) = 0;
    virtual void* LockUniformBuffer(DeviceUniformBuffer* buffer) = 0;
    virtual void UnlockUniformBuffer(DeviceUniformBuffer* buffer) = 0;
    virtual uint32_t GetBufferByteCount(int kind);
    virtual DeviceVertexBuffer* CreateVertexBuffer(unsigned size, unsigned usage) = 0;
    virtual DeviceIndexBuffer* CreateIndexBuffer(unsigned size, unsigned usage) = 0;
    virtual DeviceTexture* CreateTexture(unsigned kind, unsigned width, unsigned height, unsigned depth, bool mipmapped,
                                         const image::PixelFormat& format, bool renderable) = 0;
    virtual DeviceTexture* CreateDynamicTexture(std::shared_ptr<dyntex::IDataProvider> provider) = 0;
    virtual DeviceRenderSurface* CreateRenderSurface(unsigned width, unsigned height, const image::PixelFormat& format,
                                                     unsigned multisample) = 0;
    virtual DeviceRenderSurface* CreateRenderSurface(DeviceTexture* texture, unsigned level, unsigned face) = 0;
    virtual DeviceRenderTarget* CreateRenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count,
                                                   const RefPtr<DeviceRenderSurface>& depth,
                                                   const RefPtr<DeviceRenderSurface>& depthSecond) = 0;
    // While set, DoBeginFrame and DoEndFrame measure every frame with one occlusion query.
    virtual void SetQueryFlag(bool on) = 0;
    virtual unsigned GetOcclusionQueryResult() = 0;
    virtual DeviceVertexFormat* CreateVertexFormat(const VertexLayout& layout) = 0;
    virtual void BeginOcclusionQuery() = 0;
    // Ends the query and waits for its result.
    virtual void EndOcclusionQuery() = 0;
    virtual void DoDestroy() = 0;
    virtual bool MakeCurrent(const std::shared_ptr<ISwapChain>& swapChain) = 0;
    virtual void DoSetRenderTarget(const DeviceRenderTarget* target) = 0;
    virtual void DoCopyTargetToTexture(int target, const math3d::_Rect<int>& rect, const DeviceTexture* texture,
                                       unsigned level, unsigned face, bool generateMipmaps) = 0;
    // Opens the frame and sets the in-frame flag.
    virtual void DoBeginFrame() = 0;
    virtual void DoEndFrame(unsigned frameNumber) = 0;
    virtual unsigned ReservedQuery() { return 0; }
    virtual void InitLoaderContext() {}
    virtual void InitThreads() {}
    virtual int GetDeviceType() = 0;
    virtual const char* GetShaderSuffix() = 0;
    virtual fx::States* GetDefaultRenderStates();
    virtual uint64_t GetSamplerStateMask();
    // The image format of textures and targets whose format is left 0.
    virtual image::PixelFormat GetDefaultColorFormat(bool withAlpha) = 0;
    virtual void SetForceFlush(bool on) {}

    void ApplyRenderStateBlock(const fx::States& block) override;
    // One device vertex format per distinct layout hash, made on the first request.
    DeviceVertexFormat* GetVertexFormat(const VertexLayout& layout);
    // The current swap chain's next Present hands its back buffer to the callback once.
    void SetCaptureCallback(std::shared_ptr<ICaptureCallback> callback);
    const AdapterInfo& GetAdapter(unsigned index) const { return adapters.GetAdapter(index); }
    // The target set last; null for the current swap chain's back buffer.
    const DeviceRenderTarget* GetRenderTarget() const { return currentTarget; }

    // Stamps of the global shader parameters: the renderer's latest, and the one uploaded.
    int32_t globalParamStamp = -1;
    uint32_t uploadedGlobalParamStamp = 0;
    // The direction shadow map's larger side / 256, stored each time it builds its textures.
    float shadowMapScale = 0.0f;

protected:
    bool initialized = false;
    DeviceCaps caps;
    DeviceOptions options;
    const DeviceRenderTarget* currentTarget = nullptr;
    std::shared_ptr<ISwapChain> currentSwapChain;
    std::shared_ptr<ISwapChain> primarySwapChain;
    bool inFrame = false;
    AdapterList adapters;
    bool statusFlag = false;
    RefPtr<DeviceUniformBuffer> globalParamBuffer;
    std::map<uint32_t, RefPtr<DeviceVertexFormat>> vertexFormats;
    std::unique_ptr<fx::States> defaultRenderStates;
    std::unique_ptr<fx::States> defaultSamplerStates;
};

}  // namespace zubo::device
