/*
 * Implements a graphics device that draws nothing: its operations are recorded by name with their
 * arguments as text, and what they return comes from the answers a test sets. Most resources it
 * creates are recording objects that write to the same log, so device and resource calls form one
 * sequence. Some state is kept as well, such as the viewport, the bound textures and the list of
 * draws, for later reading. A last group of methods records the call and then passes it on to
 * ZuboDevice, whose behaviour stays in force.
 */
#include "tests/support/recording_device/recording_device.h"

#include <algorithm>

#include "engine/device/device_records.h"
#include "engine/device/device_vertex_format.h"
#include "engine/device/i_swap_chain.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/i_pipeline.h"
#include "engine/fx/shader_source.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "tests/support/recording_device/recording_pipeline.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/recording_device/recording_swap_chain.h"

namespace zubo::testing {

RecordingDevice::RecordingDevice() = default;

RecordingDevice::~RecordingDevice() = default;

void RecordingDevice::ApplyRenderState(unsigned state, unsigned value) {
    Record("ApplyRenderState", FormatArgs(state, value));
}

void RecordingDevice::ApplySamplerState(unsigned sampler, unsigned state, unsigned value) {
    Record("ApplySamplerState", FormatArgs(sampler, state, value));
}

std::shared_ptr<fx::IPipeline> RecordingDevice::CreatePipeline(const char* data, unsigned size,
                                                               const fx::AttributeList& attributes) {
    // Sizes and counts go into the log, not the data: 120 bytes with three attributes read "120,
    // 3".
    Record("CreatePipeline", FormatArgs(size, attributes.attributes.size()));
    // A pipeline set by the test wins over the data, and repeated calls then share that one
    // object.
    if (answers.pipeline != nullptr) {
        return answers.pipeline;
    }
    return RecordingPipeline::FromBinary(log, data, size);
}

std::shared_ptr<fx::IPipeline> RecordingDevice::CreatePipelineFromSource(std::shared_ptr<fx::ShaderSource> vertex,
                                                                         std::shared_ptr<fx::ShaderSource> pixel,
                                                                         const fx::AttributeList& attributes) {
    Record("CreatePipelineFromSource", FormatArgs(vertex != nullptr, pixel != nullptr, attributes.attributes.size()));
    // Three cases end here. A preset pipeline is returned as it is; with none set, switched-off
    // compilation or a missing vertex shader yields null, which the caller sees as a failed
    // compile.
    if (answers.pipeline != nullptr || !answers.compilePipelines || vertex == nullptr) {
        return answers.pipeline;
    }
    // The pixel shader is optional and leaves an empty name when absent. The vertex shader can be
    // read without a check because null was turned away above.
    return std::make_shared<RecordingPipeline>(log, vertex->name, pixel != nullptr ? pixel->name : std::string());
}

void RecordingDevice::ApplyPipeline(std::shared_ptr<fx::IPipeline> pipeline) {
    // The cast to const void* makes the stream print the address, so a test can compare entries by
    // object.
    Record("ApplyPipeline", FormatArgs(static_cast<const void*>(pipeline.get())));
}

bool RecordingDevice::Initialize(const device::DeviceParams& params) {
    Record("Initialize", FormatArgs(params.backBufferWidth, params.backBufferHeight));
    // The base class takes the parameters first; the swap chain comes next, and the reset last,
    // since its state decides the result. The log therefore shows Initialize ahead of ResetDevice.
    ZuboDevice::Initialize(params);
    primarySwapChain = std::make_shared<RecordingSwapChain>(log, true, params);
    currentSwapChain = primarySwapChain;
    // Only Ok counts as success. With any other resetState the method returns false, but both swap
    // chain members remain set.
    initialized = ResetDevice() == device::DeviceState::Ok;
    return initialized;
}

void RecordingDevice::SetScissorRect(const math3d::_Rect<int>& rect) {
    Record("SetScissorRect", FormatArgs(rect.left, rect.top, rect.right, rect.bottom));
}

bool RecordingDevice::SetViewPort(const device::Viewport& given) {
    Record("SetViewPort", FormatArgs(given.left, given.top, given.right, given.bottom, given.minDepth, given.maxDepth));
    // Kept so that GetViewPort returns the same values; they are neither checked nor clipped, and
    // the call cannot fail.
    viewport = given;
    return true;
}

void RecordingDevice::GetViewPort(device::Viewport& out) {
    Record("GetViewPort");
    out = viewport;
}

void RecordingDevice::Clear(unsigned flags, const math3d::Color32& color, float depth, unsigned stencil) {
    // The colour is logged as one packed number in decimal and a whole float without a fraction:
    // flags 7, opaque black 0xFF000000, depth 1.0 and stencil 0 give "7, 4278190080, 1, 0".
    Record("Clear", FormatArgs(flags, color.argb, depth, stencil));
}

device::DeviceState RecordingDevice::GetDeviceState() {
    Record("GetDeviceState");
    // Separate from resetState, so a test can report a lost device and still let the reset
    // succeed.
    return answers.deviceState;
}

device::DeviceState RecordingDevice::ResetDevice() {
    Record("ResetDevice");
    return answers.resetState;
}

void RecordingDevice::Draw(const device::StreamBoundState* streams) {
    // Without streams the arguments stay empty, which tells such a call apart from a draw with
    // zero primitives.
    Record("Draw", streams == nullptr ? std::string()
                                      : FormatArgs(static_cast<unsigned>(streams->primitiveType),
                                                   streams->primitiveCount, streams->instanceCount));
    // Stores a copy of the stream state with the parameter stamp of this moment, so later changes
    // by the caller do not alter the record. A null pointer adds a default state, which keeps one
    // element for each call.
    draws.push_back({streams != nullptr ? *streams : device::StreamBoundState(), globalParamStamp});
}

// The surface is neither filled nor logged; a test that needs pixel values has to use
// ReadBackColorPixel.
void RecordingDevice::ReadBackColor(const device::DeviceRenderTarget* target, std::shared_ptr<image::Surface>,
                                    unsigned x, unsigned y, unsigned width, unsigned height) {
    Record("ReadBackColor", FormatArgs(static_cast<const void*>(target), x, y, width, height));
}

void RecordingDevice::ReadBackColorPixel(const device::DeviceRenderTarget* target, unsigned x, unsigned y,
                                         unsigned* out) {
    Record("ReadBackColorPixel", FormatArgs(static_cast<const void*>(target), x, y));
    // A null output is accepted: the call is still recorded, and the answer is dropped.
    if (out != nullptr) {
        *out = answers.pixel;
    }
}

bool RecordingDevice::IsTextureFormatSupported(const image::PixelFormat& format) {
    Record("IsTextureFormatSupported", FormatArgs(format.value));
    return answers.textureFormatSupported;
}

void RecordingDevice::SetTexture(unsigned sampler, const RefPtr<device::DeviceTexture>& texture) {
    Record("SetTexture", FormatArgs(sampler, static_cast<const void*>(texture.Get())));
    // The log has the call either way, but only samplers below the count are bound. With
    // samplerCount 8, sampler 7 is stored and sampler 8 leaves textures unchanged.
    if (sampler < answers.samplerCount) {
        textures[sampler] = texture;
    }
}

device::DeviceUniformBuffer* RecordingDevice::CreateUniformBuffer(unsigned size, unsigned usage,
                                                                  const void* initialData) {
    Record("CreateUniformBuffer", FormatArgs(size, usage, initialData != nullptr));
    // Unlike the vertex and index buffers, this one ignores answers.createBuffers and is not given
    // the log.
    auto* buffer = new RecordingUniformBuffer(size);
    if (initialData != nullptr) {
        // Reads size bytes, so initialData must point to at least that many.
        std::copy_n(static_cast<const uint8_t*>(initialData), size, buffer->bytes.begin());
    }
    return buffer;
}

void* RecordingDevice::LockUniformBuffer(device::DeviceUniformBuffer* buffer) {
    Record("LockUniformBuffer", FormatArgs(static_cast<const void*>(buffer)));
    // The cast is unchecked, so the buffer must be one that CreateUniformBuffer made. Null passes
    // through it as null and is caught on the next line.
    auto* recording = static_cast<RecordingUniformBuffer*>(buffer);
    // An empty buffer gives null as well. Otherwise the caller writes straight into bytes, which
    // leaves nothing to copy at unlock.
    return recording == nullptr || recording->bytes.empty() ? nullptr : recording->bytes.data();
}

void RecordingDevice::UnlockUniformBuffer(device::DeviceUniformBuffer* buffer) {
    Record("UnlockUniformBuffer", FormatArgs(static_cast<const void*>(buffer)));
}

device::DeviceVertexBuffer* RecordingDevice::CreateVertexBuffer(unsigned size, unsigned usage) {
    Record("CreateVertexBuffer", FormatArgs(size, usage));
    // Lets a test drive the caller's out-of-memory path; the attempt is in the log all the same.
    // CreateIndexBuffer obeys the same switch.
    if (!answers.createBuffers) {
        return nullptr;
    }
    return new RecordingVertexBuffer(log, "VertexBuffer", size, usage);
}

device::DeviceIndexBuffer* RecordingDevice::CreateIndexBuffer(unsigned size, unsigned usage) {
    Record("CreateIndexBuffer", FormatArgs(size, usage));
    if (!answers.createBuffers) {
        return nullptr;
    }
    return new RecordingIndexBuffer(log, "IndexBuffer", size, usage);
}

device::DeviceTexture* RecordingDevice::CreateTexture(unsigned kind, unsigned width, unsigned height, unsigned depth,
                                                      bool mipmapped, const image::PixelFormat& format,
                                                      bool renderable) {
    Record("CreateTexture", FormatArgs(kind, width, height, depth, mipmapped, format.value, renderable));
    unsigned levels = 1;
    // Adds a level for each halving of the longer side until it reaches 1: 256 by 64 takes eight
    // halvings and gets 9 levels, and 5 by 3 goes 5, 2, 1 and gets 3. Depth does not count, and a
    // size of 0 or 1 leaves one level.
    for (unsigned size = std::max(width, height); mipmapped && size > 1; size /= 2) {
        ++levels;
    }
    return new RecordingTexture(log, static_cast<device::TextureKind>(kind), width, height, depth, levels, format,
                                renderable);
}

device::DeviceTexture* RecordingDevice::CreateDynamicTexture(std::shared_ptr<dyntex::IDataProvider> provider) {
    Record("CreateDynamicTexture", FormatArgs(provider != nullptr));
    // No dynamic texture is ever made, so callers take their failure path; the log shows only
    // whether a provider was given.
    return nullptr;
}

device::DeviceRenderSurface* RecordingDevice::CreateRenderSurface(unsigned width, unsigned height,
                                                                  const image::PixelFormat& format,
                                                                  unsigned multisample) {
    Record("CreateRenderSurface", FormatArgs(width, height, format.value, multisample));
    return new RecordingRenderSurface(log, width, height, format, multisample);
}

device::DeviceRenderSurface* RecordingDevice::CreateRenderSurface(device::DeviceTexture* texture, unsigned level,
                                                                  unsigned face) {
    // Logged under the same name as the other overload. Three arguments starting with an address
    // mark this one, four numbers the one above.
    Record("CreateRenderSurface", FormatArgs(static_cast<const void*>(texture), level, face));
    return new RecordingRenderSurface(log, texture, level, face);
}

device::DeviceRenderTarget* RecordingDevice::CreateRenderTarget(
    const RefPtr<device::DeviceRenderSurface>* colors, unsigned count, const RefPtr<device::DeviceRenderSurface>& depth,
    const RefPtr<device::DeviceRenderSurface>& depthSecond) {
    // Records how many colour surfaces there are and whether each depth surface is present, not
    // which objects they are.
    Record("CreateRenderTarget", FormatArgs(count, depth != nullptr, depthSecond != nullptr));
    return new RecordingRenderTarget(log, colors, count, depth, depthSecond);
}

void RecordingDevice::SetQueryFlag(bool on) { Record("SetQueryFlag", FormatArgs(on)); }

device::DeviceVertexFormat* RecordingDevice::CreateVertexFormat(const device::VertexLayout& layout) {
    Record("CreateVertexFormat", FormatArgs(layout.GetHash()));
    // Makes a plain DeviceVertexFormat, not a recording class. The layout is logged by its hash,
    // so equal layouts leave equal entries.
    return answers.createVertexFormat ? new device::DeviceVertexFormat(layout) : nullptr;
}

void RecordingDevice::BeginOcclusionQuery() { Record("BeginOcclusionQuery"); }

void RecordingDevice::EndOcclusionQuery() { Record("EndOcclusionQuery"); }

void RecordingDevice::DoDestroy() { Record("DoDestroy"); }

bool RecordingDevice::MakeCurrent(const std::shared_ptr<device::ISwapChain>& swapChain) {
    Record("MakeCurrent", FormatArgs(static_cast<const void*>(swapChain.get())));
    // Returns the prepared answer and leaves currentSwapChain as it is here.
    return answers.makeCurrent;
}

void RecordingDevice::DoSetRenderTarget(const device::DeviceRenderTarget* target) {
    Record("DoSetRenderTarget", FormatArgs(static_cast<const void*>(target)));
}

void RecordingDevice::DoCopyTargetToTexture(int target, const math3d::_Rect<int>& rect,
                                            const device::DeviceTexture* texture, unsigned level, unsigned face,
                                            bool generateMipmaps) {
    Record("DoCopyTargetToTexture", FormatArgs(target, rect.left, rect.top, rect.right, rect.bottom,
                                               static_cast<const void*>(texture), level, face, generateMipmaps));
}

void RecordingDevice::DoBeginFrame() {
    Record("DoBeginFrame");
    inFrame = true;
}

void RecordingDevice::DoEndFrame(unsigned frameNumber) { Record("DoEndFrame", FormatArgs(frameNumber)); }

image::PixelFormat RecordingDevice::GetDefaultColorFormat(bool withAlpha) {
    Record("GetDefaultColorFormat", FormatArgs(withAlpha));
    return answers.defaultColorFormat;
}

void RecordingDevice::FlushForDepthBuffer() {
    // Recorded before the base class runs, so whatever that call records in turn follows its cause
    // in the log. The ZuboDevice:: prefix matters: without it the method would call itself. The
    // forwarding methods below work alike.
    Record("FlushForDepthBuffer");
    ZuboDevice::FlushForDepthBuffer();
}

void RecordingDevice::ResetStates() {
    Record("ResetStates");
    ZuboDevice::ResetStates();
}

void RecordingDevice::ReCreateFrameBuffer() {
    Record("ReCreateFrameBuffer");
    ZuboDevice::ReCreateFrameBuffer();
}

void RecordingDevice::InvalidateFBO() {
    Record("InvalidateFBO");
    ZuboDevice::InvalidateFBO();
}

void RecordingDevice::PerfBeginEvent(const char* name) {
    // A null name is logged as empty text, because streaming a null char pointer is undefined. The
    // base class still receives the pointer unchanged.
    Record("PerfBeginEvent", FormatArgs(name != nullptr ? name : ""));
    ZuboDevice::PerfBeginEvent(name);
}

void RecordingDevice::PerfEndEvent() {
    Record("PerfEndEvent");
    ZuboDevice::PerfEndEvent();
}

bool RecordingDevice::SetBackBufferSize(unsigned width, unsigned height) {
    Record("SetBackBufferSize", FormatArgs(width, height));
    return ZuboDevice::SetBackBufferSize(width, height);
}

device::DeviceUniformBuffer* RecordingDevice::SetupGlobalParamUniformBuffer(int size) {
    Record("SetupGlobalParamUniformBuffer", FormatArgs(size));
    return ZuboDevice::SetupGlobalParamUniformBuffer(size);
}

uint32_t RecordingDevice::GetBufferByteCount(int kind) {
    Record("GetBufferByteCount", FormatArgs(kind));
    return ZuboDevice::GetBufferByteCount(kind);
}

void RecordingDevice::InitLoaderContext() {
    Record("InitLoaderContext");
    ZuboDevice::InitLoaderContext();
}

void RecordingDevice::InitThreads() {
    Record("InitThreads");
    ZuboDevice::InitThreads();
}

void RecordingDevice::SetForceFlush(bool on) {
    Record("SetForceFlush", FormatArgs(on));
    ZuboDevice::SetForceFlush(on);
}

std::shared_ptr<device::ISwapChain> RecordingDevice::MakeSwapChain(const device::DeviceParams& params) {
    // Writes no entry of its own, but the new chain gets the same log. The false sets it apart
    // from the primary chain made in Initialize.
    return std::make_shared<RecordingSwapChain>(log, false, params);
}

}  // namespace zubo::testing
