#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/device/zubo_device.h"
#include "engine/fx/define_map.h"
#include "engine/zbimage/pixel_format.h"
#include "tests/support/recording_device/call_log.h"

namespace zubo::testing {

// What the recording device answers; tests set them.
struct RecordingAnswers {
    device::DeviceState deviceState = device::DeviceState::Ok;
    device::DeviceState resetState = device::DeviceState::Ok;
    unsigned samplerCount = 16;
    int deviceType = device::kDeviceTypeD3D9;
    const char* shaderSuffix = "";
    uint64_t samplerStateMask = 0x1FF;
    bool makeCurrent = true;
    // CreateVertexFormat returns null when false.
    bool createVertexFormat = true;
    // CreateVertexBuffer and CreateIndexBuffer return null when false.
    bool createBuffers = true;
    bool textureFormatSupported = true;
    bool volumeTextureSupported = true;
    unsigned occlusionResult = 0;
    // What ReadBackColorPixel writes.
    unsigned pixel = 0;
    // What both pipeline creations return; when none, sources compile into recording pipelines (unless
    // compilePipelines is false) and images into the recording pipelines they were written from.
    std::shared_ptr<fx::IPipeline> pipeline;
    bool compilePipelines = true;
    image::PixelFormat defaultColorFormat = image::PixelFormat::A8R8G8B8;
};

// A back end that draws nothing: every operation appends {name, arguments, thread} to its call log,
// buffers keep their bytes, textures, surfaces and targets their descriptions, and the answers come
// from `answers`. Initialize makes a recording primary swap chain and makes it current.
class RecordingDevice : public device::ZuboDevice {
public:
    RecordingDevice();
    ~RecordingDevice() override;

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    RecordingAnswers answers;
    // The capability record, for tests to fill.
    device::DeviceCaps& Caps() { return caps; }
    // The texture each sampler holds.
    std::map<unsigned, RefPtr<device::DeviceTexture>> textures;
    // What each Draw was given, with the global-parameter stamp it saw.
    struct DrawCall {
        device::StreamBoundState streams;
        int32_t globalParamStamp;
    };
    std::vector<DrawCall> draws;

    using ZuboDevice::Clear;

    void ApplyRenderState(unsigned state, unsigned value) override;
    void ApplySamplerState(unsigned sampler, unsigned state, unsigned value) override;
    std::shared_ptr<fx::IPipeline> CreatePipeline(const char* data, unsigned size,
                                                  const fx::AttributeList& attributes) override;
    std::shared_ptr<fx::IPipeline> CreatePipelineFromSource(std::shared_ptr<fx::ShaderSource> vertex,
                                                            std::shared_ptr<fx::ShaderSource> pixel,
                                                            const fx::AttributeList& attributes) override;
    void ApplyPipeline(std::shared_ptr<fx::IPipeline> pipeline) override;
    bool Initialize(const device::DeviceParams& params) override;
    void SetScissorRect(const math3d::_Rect<int>& rect) override;
    bool SetViewPort(const device::Viewport& viewport) override;
    void GetViewPort(device::Viewport& out) override;
    void Clear(unsigned flags, const math3d::Color32& color, float depth, unsigned stencil) override;
    device::DeviceState GetDeviceState() override;
    device::DeviceState ResetDevice() override;
    void Draw(const device::StreamBoundState* streams) override;
    void ReadBackColor(const device::DeviceRenderTarget* target, std::shared_ptr<image::Surface> destination,
                       unsigned x, unsigned y, unsigned width, unsigned height) override;
    void ReadBackColorPixel(const device::DeviceRenderTarget* target, unsigned x, unsigned y, unsigned* out) override;
    fx::DefineMap* GetShaderDefines() override { return &defines; }
    bool IsTextureFormatSupported(const image::PixelFormat& format) override;
    bool IsVolumeTextureSupported() override { return answers.volumeTextureSupported; }
    unsigned GetMaxSamplerCount() override { return answers.samplerCount; }
    void SetTexture(unsigned sampler, const RefPtr<device::DeviceTexture>& texture) override;
    unsigned ToDeviceColor(unsigned argb) override { return argb; }
    device::DeviceUniformBuffer* CreateUniformBuffer(unsigned size, unsigned usage, const void* initialData) override;
    void* LockUniformBuffer(device::DeviceUniformBuffer* buffer) override;
    void UnlockUniformBuffer(device::DeviceUniformBuffer* buffer) override;
    device::DeviceVertexBuffer* CreateVertexBuffer(unsigned size, unsigned usage) override;
    device::DeviceIndexBuffer* CreateIndexBuffer(unsigned size, unsigned usage) override;
    device::DeviceTexture* CreateTexture(unsigned kind, unsigned width, unsigned height, unsigned depth, bool mipmapped,
                                         const image::PixelFormat& format, bool renderable) override;
    device::DeviceTexture* CreateDynamicTexture(std::shared_ptr<dyntex::IDataProvider> provider) override;
    device::DeviceRenderSurface* CreateRenderSurface(unsigned width, unsigned height, const image::PixelFormat& format,
                                                     unsigned multisample) override;
    device::DeviceRenderSurface* CreateRenderSurface(device::DeviceTexture* texture, unsigned level,
                                                     unsigned face) override;
    device::DeviceRenderTarget* CreateRenderTarget(const RefPtr<device::DeviceRenderSurface>* colors, unsigned count,
                                                   const RefPtr<device::DeviceRenderSurface>& depth,
                                                   const RefPtr<device::DeviceRenderSurface>& depthSecond) override;
    void SetQueryFlag(bool on) override;
    unsigned GetOcclusionQueryResult() override { return answers.occlusionResult; }
    device::DeviceVertexFormat* CreateVertexFormat(const device::VertexLayout& layout) override;
    void BeginOcclusionQuery() override;
    void EndOcclusionQuery() override;
    void DoDestroy() override;
    bool MakeCurrent(const std::shared_ptr<device::ISwapChain>& swapChain) override;
    void DoSetRenderTarget(const device::DeviceRenderTarget* target) override;
    void DoCopyTargetToTexture(int target, const math3d::_Rect<int>& rect, const device::DeviceTexture* texture,
                               unsigned level, unsigned face, bool generateMipmaps) override;
    void DoBeginFrame() override;
    void DoEndFrame(unsigned frameNumber) override;
    int GetDeviceType() override { return answers.deviceType; }
    const char* GetShaderSuffix() override { return answers.shaderSuffix; }
    uint64_t GetSamplerStateMask() override { return answers.samplerStateMask; }
    image::PixelFormat GetDefaultColorFormat(bool withAlpha) override;

    // Operations with a body in the base are recorded too, then run the base.
    void FlushForDepthBuffer() override;
    void ResetStates() override;
    void ReCreateFrameBuffer() override;
    void InvalidateFBO() override;
    void PerfBeginEvent(const char* name) override;
    void PerfEndEvent() override;
    bool SetBackBufferSize(unsigned width, unsigned height) override;
    device::DeviceUniformBuffer* SetupGlobalParamUniformBuffer(int size) override;
    uint32_t GetBufferByteCount(int kind) override;
    void InitLoaderContext() override;
    void InitThreads() override;
    void SetForceFlush(bool on) override;

    // A second swap chain for the same device, as a window of its own would have.
    std::shared_ptr<device::ISwapChain> MakeSwapChain(const device::DeviceParams& params);

private:
    void Record(const char* name, std::string args = {}) { log->Append(name, std::move(args)); }

    device::Viewport viewport;
    fx::DefineMap defines;
};

}  // namespace zubo::testing
