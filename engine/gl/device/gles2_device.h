#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/define_map.h"
#include "engine/gl/device/gles2_render_state_cache.h"
#include "engine/gl/gl_interface.h"

namespace zubo::fx {
class States;
}

namespace zubo::device {

class GLES2Program;
class GLES2SwapChain;
class GLESTexture;

// The OpenGL back end of the device, driving a GL context in the manner of OpenGL ES 3.0 through the GL
// layer's entry table. The loader thread and the render thread each get a context that shares objects
// with the main one. Draws and pipelines are added on top of this class.
class GLES2Device : public ZuboDevice {
public:
    // Runs work on the asynchronous loader's thread and returns once it has run there. The game
    // installs it; without one the loader thread gets no context of its own.
    using LoaderThreadRunner = std::function<void(const std::function<void()>& work)>;
    static void SetLoaderThreadRunner(LoaderThreadRunner runner);

    GLES2Device();
    ~GLES2Device() override;

    // The most recently constructed OpenGL device, or null.
    static GLES2Device* GetInstance();

    bool Initialize(const DeviceParams& params) override;
    DeviceState GetDeviceState() override;
    DeviceState ResetDevice() override;
    void FlushForDepthBuffer() override;
    void ResetStates() override;

    void ApplyRenderState(unsigned state, unsigned value) override;
    void ApplySamplerState(unsigned sampler, unsigned state, unsigned value) override;
    void ApplySamplerStateBlock(unsigned sampler, const fx::States* block) override;
    void SetScissorRect(const math3d::_Rect<int>& rect) override;
    bool SetViewPort(const Viewport& viewport) override;
    void GetViewPort(Viewport& out) override;
    using ZuboDevice::Clear;
    void Clear(unsigned flags, const math3d::Color32& color, float depth, unsigned stencil) override;
    image::PixelFormat GetDefaultColorFormat(bool withAlpha) override;

    fx::DefineMap* GetShaderDefines() override { return &shaderDefines; }
    unsigned GetMaxSamplerCount() override { return samplerCount; }
    unsigned ToDeviceColor(unsigned argb) override;
    bool SetBackBufferSize(unsigned width, unsigned height) override;
    bool MakeCurrent(const std::shared_ptr<ISwapChain>& swapChain) override;
    void DoBeginFrame() override;
    void DoEndFrame(unsigned frameNumber) override;
    void DoDestroy() override;
    void InitLoaderContext() override { InitLoaderContext(0); }
    void InitLoaderContext(uint32_t context);
    int GetDeviceType() override { return kDeviceTypeOpenGLES; }
    const char* GetShaderSuffix() override { return "_gl"; }
    uint64_t GetSamplerStateMask() override;
    void SetQueryFlag(bool on) override { queryFlag = on; }
    // The samples that pass between the two calls; the end waits for the count.
    void BeginOcclusionQuery() override;
    void EndOcclusionQuery() override;
    unsigned GetOcclusionQueryResult() override { return occlusionResult; }
    void SetForceFlush(bool on) override { forceFlush = on; }
    DeviceVertexFormat* CreateVertexFormat(const VertexLayout& layout) override;

    // Pipelines and draws.
    std::shared_ptr<fx::IPipeline> CreatePipeline(const char* data, unsigned size,
                                                  const fx::AttributeList& attributes) override;
    // A program that fails is replaced by a plain red one.
    std::shared_ptr<fx::IPipeline> CreatePipelineFromSource(std::shared_ptr<fx::ShaderSource> vertex,
                                                            std::shared_ptr<fx::ShaderSource> pixel,
                                                            const fx::AttributeList& attributes) override;
    void ApplyPipeline(std::shared_ptr<fx::IPipeline> pipeline) override;
    void Draw(const StreamBoundState* streams) override;

    // Buffers.
    DeviceVertexBuffer* CreateVertexBuffer(unsigned size, unsigned usage) override;
    DeviceIndexBuffer* CreateIndexBuffer(unsigned size, unsigned usage) override;
    DeviceUniformBuffer* CreateUniformBuffer(unsigned size, unsigned usage, const void* initialData) override;
    void* LockUniformBuffer(DeviceUniformBuffer* buffer) override;
    void UnlockUniformBuffer(DeviceUniformBuffer* buffer) override;
    DeviceUniformBuffer* SetupGlobalParamUniformBuffer(int size) override;
    uint32_t GetBufferByteCount(int kind) override;

    // Textures.
    DeviceTexture* CreateTexture(unsigned kind, unsigned width, unsigned height, unsigned depth, bool mipmapped,
                                 const image::PixelFormat& format, bool renderable) override;
    DeviceTexture* CreateDynamicTexture(std::shared_ptr<dyntex::IDataProvider> provider) override;
    void SetTexture(unsigned sampler, const RefPtr<DeviceTexture>& texture) override;
    bool IsTextureFormatSupported(const image::PixelFormat& format) override;
    bool IsVolumeTextureSupported() override;

    // Render targets.
    DeviceRenderSurface* CreateRenderSurface(unsigned width, unsigned height, const image::PixelFormat& format,
                                             unsigned multisample) override;
    DeviceRenderSurface* CreateRenderSurface(DeviceTexture* texture, unsigned level, unsigned face) override;
    DeviceRenderTarget* CreateRenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count,
                                           const RefPtr<DeviceRenderSurface>& depth,
                                           const RefPtr<DeviceRenderSurface>& depthSecond) override;
    // An incomplete target is refused and the previous one stays current.
    void SetRenderTarget(const DeviceRenderTarget* target) override;
    void DoSetRenderTarget(const DeviceRenderTarget* target) override;
    void DoCopyTargetToTexture(int target, const math3d::_Rect<int>& rect, const DeviceTexture* texture, unsigned level,
                               unsigned face, bool generateMipmaps) override;
    // The rectangle (engine coordinates, top-left origin) into the surface, top row first.
    void ReadBackColor(const DeviceRenderTarget* target, std::shared_ptr<image::Surface> destination, unsigned x,
                       unsigned y, unsigned width, unsigned height) override;
    // The pixel at (x, y) from the top left, as 0xAARRGGBB.
    void ReadBackColorPixel(const DeviceRenderTarget* target, unsigned x, unsigned y, unsigned* out) override;
    void ReCreateFrameBuffer() override;
    void InvalidateFBO() override;

    // Kind 0 releases the calling thread's context, 1 takes the swap chain's context and its ownership,
    // 2 gives the calling thread a loader context (context, or a new share of the main one for 0).
    virtual void SwitchThreadContext(int kind, uint32_t context);
    virtual const char* GetShaderFileSuffix() { return "_gl."; }

    const std::shared_ptr<GLES2SwapChain>& GetSwapChain() const { return swapChain; }
    // Whether the calling thread owns the swap chain's context; uploads elsewhere end with a flush.
    bool IsOnContextOwnerThread() const;
    // Width and height of the bound target, else of the current swap chain.
    void GetTargetSize(int* width, int* height);
    // Sends every pending render state; draws call it.
    void FlushRenderStates();
    GLES2RenderStateCache& GetStateCache() { return stateCache; }
    const fx::States* GetSamplerStates(unsigned sampler) const;
    const RefPtr<DeviceTexture>& GetBoundTexture(unsigned sampler) const { return boundTextures[sampler]; }
    static bool LoaderContextsInUse();

protected:
    void ReleaseBoundTextures();
    // Points the program's attributes at the draw's streams; the mask of locations fed.
    uint64_t SetVertexAttributes(const StreamBoundState& streams, const GLES2Program& program);
    void EnableAttributeArrays(uint64_t provided, const GLES2Program& program);
    void Submit(const StreamBoundState& streams);

    std::shared_ptr<GLES2SwapChain> swapChain;
    GLES2RenderStateCache stateCache;
    uint32_t samplerCount = 0;
    std::vector<std::unique_ptr<fx::States>> samplerStates;
    std::vector<RefPtr<DeviceTexture>> boundTextures;
    std::shared_ptr<fx::IPipeline> currentPipeline;
    fx::DefineMap shaderDefines;
    bool queryFlag = false;
    gl::GLuint occlusionQuery = 0;
    uint32_t occlusionResult = 0;
    bool forceFlush = false;
    bool samplerSetUp = false;
    uint64_t samplerStateMask = 0;
};

}  // namespace zubo::device
