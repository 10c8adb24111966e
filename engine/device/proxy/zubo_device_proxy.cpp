/*
 * Records device calls on the producer thread and replays them on the render thread against the
 * wrapped back end. State changes and draws become commands holding the raw back-end pointer and
 * resources unwrapped from their proxies; calls that need a result go straight to the back end or
 * queue a command and flush. Textures gather in samplerTextures and travel with the next Draw.
 * Viewport, caps and frame state are mirrored here so that reading them needs no wait. Released
 * resources leave through the delete queue, drained in EndFrame, Destroy and the destructor.
 */
#include "engine/device/proxy/zubo_device_proxy.h"

#include <algorithm>
#include <cstring>

#include "engine/device/device_resource.h"
#include "engine/device/proxy/device_buffer_proxy.h"
#include "engine/device/proxy/device_render_surface_proxy.h"
#include "engine/device/proxy/device_render_target_proxy.h"
#include "engine/device/proxy/device_texture_proxy.h"
#include "engine/device/proxy/texture_delete_queue.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"
#include "engine/fx/states.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/surface.h"

namespace zubo::device {
namespace {

// A target can be read when it has a colour surface and a size.
bool IsReadable(const DeviceRenderTarget* target) {
    // The null test comes first and the colour count is tested before GetColor(0), so a null or
    // colourless target simply answers false.
    return target != nullptr && target->GetColorCount() > 0 && target->GetColor(0) && target->GetWidth() > 0 &&
           target->GetHeight() > 0;
}

constexpr const char* kNoTargetToRead = "has not valid render target to read";

}  // namespace

ZuboDeviceProxy::ZuboDeviceProxy(std::unique_ptr<ZuboDevice> given) : backend(std::move(given)) {
    // Until Initialize or SetViewPort fills the record, GetViewPort answers with this maxDepth.
    viewport.maxDepth = 1.0f;
    StartRenderThread(true);
    // Whether a render thread is running after the call decides whether the destructor stops it.
    startedRenderThread = IsRenderThreadRunning();
    FlushRenderCommands();
}

// The order matters: the last releases are queued first, the render thread stops next, and the
// back end goes last because queued commands hold a raw pointer to it.
ZuboDeviceProxy::~ZuboDeviceProxy() {
    // Textures released since the last frame would otherwise never reach the back end.
    DrainDeleteQueue();
    if (startedRenderThread) {
        StopRenderThread();
    }
    backend.reset();
}

void ZuboDeviceProxy::ApplyRenderState(unsigned state, unsigned value) {
    // The command captures the back-end pointer and the two values instead of this, so it reads
    // nothing from the proxy when it runs later.
    EnqueueRenderCommand("ApplyRenderState",
                         [device = backend.get(), state, value] { device->ApplyRenderState(state, value); });
}

void ZuboDeviceProxy::ApplySamplerState(unsigned sampler, unsigned state, unsigned value) {
    EnqueueRenderCommand("ApplySamplerState", [device = backend.get(), sampler, state, value] {
        device->ApplySamplerState(sampler, state, value);
    });
}

void ZuboDeviceProxy::ApplySamplerStateBlock(unsigned sampler, const fx::States* block) {
    if (block == nullptr) {
        return;
    }
    block->ForEach([this, sampler](unsigned state, uint32_t value) {
        // Indices outside the sampler range are skipped rather than forwarded.
        if (state < fx::kSamplerStateCount) {
            ApplySamplerState(sampler, state, value);
        }
    });
}

fx::States* ZuboDeviceProxy::GetDefaultSamplerStates() { return backend->GetDefaultSamplerStates(); }

std::shared_ptr<fx::IPipeline> ZuboDeviceProxy::CreatePipeline(const char* data, unsigned size,
                                                               const fx::AttributeList& attributes) {
    // Made on the calling thread at once. Unlike buffers and textures, the pipeline is handed back
    // unwrapped, so ApplyPipeline can pass it on as it is.
    return backend->CreatePipeline(data, size, attributes);
}

std::shared_ptr<fx::IPipeline> ZuboDeviceProxy::CreatePipelineFromSource(std::shared_ptr<fx::ShaderSource> vertex,
                                                                         std::shared_ptr<fx::ShaderSource> pixel,
                                                                         const fx::AttributeList& attributes) {
    return backend->CreatePipelineFromSource(std::move(vertex), std::move(pixel), attributes);
}

void ZuboDeviceProxy::ApplyPipeline(std::shared_ptr<fx::IPipeline> pipeline) {
    // The command's own shared_ptr keeps the pipeline alive until the render thread has applied
    // it, even if the caller drops its reference right after this call.
    EnqueueRenderCommand("ApplyPipeline",
                         [device = backend.get(), pipeline = std::move(pipeline)] { device->ApplyPipeline(pipeline); });
}

bool ZuboDeviceProxy::Initialize(const DeviceParams& params) {
    // The slots are raw back-end pointers; emptying them keeps the next Draw from binding textures
    // set before the device was initialized.
    ClearSamplerTextures();
    // The back end is written on this thread: the render thread must not be using it meanwhile.
    FlushRenderCommands();
    // A failed call still refreshes the caps and swap chains, but leaves the viewport record as it
    // was and sets the state to NotReset.
    initialized = backend->Initialize(params);
    caps = backend->GetCaps();
    deviceState.store(initialized ? DeviceState::Ok : DeviceState::NotReset);
    // The proxy answers viewport queries itself from now on, starting where the back end starts.
    if (initialized) {
        backend->GetViewPort(viewport);
    }
    currentSwapChain = backend->GetCurrentSwapChain();
    primarySwapChain = backend->GetPrimarySwapChain();
    return initialized;
}

void ZuboDeviceProxy::Destroy() {
    ClearSamplerTextures();
    DrainDeleteQueue();
    // Queued behind the drained releases, so those run before the back end is destroyed. The flush
    // holds the caller until both are done, and the mirrored records are cleared after that.
    EnqueueRenderCommand("Destroy", [device = backend.get()] { device->Destroy(); });
    FlushRenderCommands();
    currentTarget = nullptr;
    currentSwapChain.reset();
    primarySwapChain.reset();
    initialized = false;
    inFrame = false;
}

void ZuboDeviceProxy::BeginFrame() {
    // Follows the producer's calls, not the render thread's progress: EndFrame turns it false
    // while the frame may still be drawing.
    inFrame = true;
    EnqueueRenderCommand("BeginFrame", [device = backend.get()] { device->BeginFrame(); });
}

void ZuboDeviceProxy::EndFrame() {
    // Drained first, so the releases come ahead of the back end's EndFrame in command order.
    DrainDeleteQueue();
    EnqueueRenderCommand("EndFrameAndFlushTextureDeleteQueue", [device = backend.get()] { device->EndFrame(); });
    // What the back end's end of frame does to its own records.
    currentTarget = nullptr;
    inFrame = false;
}

void ZuboDeviceProxy::SetScissorRect(const math3d::_Rect<int>& rect) {
    EnqueueRenderCommand("SetScissorRect", [device = backend.get(), rect] { device->SetScissorRect(rect); });
}

bool ZuboDeviceProxy::SetViewPort(const Viewport& given) {
    // Kept as well as sent, so GetViewPort gives the latest value without waiting. The true
    // returned below does not carry the back end's own result.
    viewport = given;
    EnqueueRenderCommand("SetViewPort", [device = backend.get(), given] { device->SetViewPort(given); });
    return true;
}

void ZuboDeviceProxy::GetViewPort(Viewport& out) { out = viewport; }

void ZuboDeviceProxy::Clear(unsigned flags, const math3d::Color32& color, float depth, unsigned stencil) {
    EnqueueRenderCommand("Clear", [device = backend.get(), flags, color, depth, stencil] {
        device->Clear(flags, color, depth, stencil);
    });
}

DeviceState ZuboDeviceProxy::GetDeviceState() {
    // Polled every frame: waiting here would take away the frames the render thread runs behind.
    EnqueueRenderCommand("GetDeviceState",
                         [device = backend.get(), &answer = deviceState] { answer.store(device->GetDeviceState()); });
    // May be an earlier query's answer: if the state turns from Ok to NotReset, this poll can
    // still return Ok, and a later one returns NotReset once the command has run.
    return deviceState.load();
}

DeviceState ZuboDeviceProxy::SetSwapChainParams(const DeviceParams& params) {
    ClearSamplerTextures();
    // The render thread presents the swap chain these parameters change.
    EnqueueRenderCommand("SetSwapChainParams", [device = backend.get(), &params, &answer = deviceState] {
        answer.store(device->SetSwapChainParams(params));
    });
    // The command holds params by reference, so this call must not return before it has run. The
    // wait also makes the caps and state read below reflect the new parameters.
    FlushRenderCommands();
    caps = backend->GetCaps();
    return deviceState.load();
}

DeviceState ZuboDeviceProxy::ResetDevice() {
    ClearSamplerTextures();
    EnqueueRenderCommand("ResetDevice",
                         [device = backend.get(), &answer = deviceState] { answer.store(device->ResetDevice()); });
    // The caps and the returned state are read after the reset has run, so both describe the
    // device as the reset left it.
    FlushRenderCommands();
    caps = backend->GetCaps();
    return deviceState.load();
}

void ZuboDeviceProxy::FlushForDepthBuffer() {
    EnqueueRenderCommand("FlushForDepthBuffer", [device = backend.get()] { device->FlushForDepthBuffer(); });
}

void ZuboDeviceProxy::Draw(const StreamBoundState* streams) {
    FrameScratchRing& scratch = FrameScratchRing::Get();
    // Each draw carries its own snapshot of the sixteen slots, 128 bytes with 8-byte pointers. A
    // later SetTexture changes samplerTextures, not the array this command reads.
    auto* textures = static_cast<DeviceTexture**>(scratch.Allocate(sizeof(samplerTextures), alignof(DeviceTexture*)));
    std::copy(samplerTextures.begin(), samplerTextures.end(), textures);
    EnqueueRenderCommand("SetTextures", [device = backend.get(), textures] {
        for (unsigned sampler = 0; sampler < kProxySamplerCount; ++sampler) {
            // The slots and the snapshot hold raw pointers; a counted reference is made only here,
            // on the render thread.
            device->SetTexture(sampler, RefPtr<DeviceTexture>(textures[sampler]));
        }
    });
    StreamBoundState* copy = nullptr;
    if (streams != nullptr) {
        // The caller may reuse its stream state once Draw returns, so the command works on a copy.
        // Only the copy has its proxy buffers swapped for back-end ones. Without streams, copy
        // stays null and the back end's Draw receives null.
        copy = new (scratch.Allocate(sizeof(StreamBoundState), alignof(StreamBoundState))) StreamBoundState(*streams);
        copy->indexBuffer = BackendOf(copy->indexBuffer);
        copy->outputBuffer = BackendOf(copy->outputBuffer);
        for (StreamBoundState::Stream& stream : copy->streams) {
            stream.buffer = BackendOf(stream.buffer);
        }
    }
    // The stamp the renderer wrote on the proxy is the one the back end compares when it draws.
    EnqueueRenderCommand("Draw", [device = backend.get(), copy, stamp = globalParamStamp] {
        device->globalParamStamp = stamp;
        device->Draw(copy);
    });
}

bool ZuboDeviceProxy::SetCurrentSwapChain(const std::shared_ptr<ISwapChain>& swapChain) {
    // Recorded at once, ahead of the switch on the render thread. The command holds its own
    // shared_ptr, so the swap chain stays alive if the caller lets go first.
    currentSwapChain = swapChain;
    EnqueueRenderCommand("DoSetCurrentSwapChain",
                         [device = backend.get(), swapChain] { device->SetCurrentSwapChain(swapChain); });
    return true;
}

void ZuboDeviceProxy::SetRenderTarget(const DeviceRenderTarget* target) {
    // The record holds the proxy the caller passed; only the command gets the back-end target
    // behind it.
    currentTarget = target;
    EnqueueRenderCommand("SetRenderTarget",
                         [device = backend.get(), target = BackendOf(target)] { device->SetRenderTarget(target); });
}

void ZuboDeviceProxy::CopyTargetToTexture(int target, const math3d::_Rect<int>& rect, const DeviceTexture* texture,
                                          unsigned level, unsigned face, bool generateMipmaps) {
    // The rectangle is copied and the texture unwrapped before queueing. The copy then happens in
    // command order, after the draws queued earlier.
    EnqueueRenderCommand("CopyTargetToTexture", [device = backend.get(), target, rect, texture = BackendOf(texture),
                                                 level, face, generateMipmaps] {
        device->CopyTargetToTexture(target, rect, texture, level, face, generateMipmaps);
    });
}

// Checks the request on the calling thread, then queues the read and waits, so the back end has
// finished with destination on return. A refused request is logged and queues nothing, which
// leaves destination untouched.
void ZuboDeviceProxy::ReadBackColor(const DeviceRenderTarget* target, std::shared_ptr<image::Surface> destination,
                                    unsigned x, unsigned y, unsigned width, unsigned height) {
    if (!IsReadable(target)) {
        common::LogError("%s", kNoTargetToRead);
        return;
    }
    // The format must equal that of the first colour surface, while the size may exceed the
    // region: a 128x64 surface accepts a 100x64 read but not a 100x65 one.
    if (!destination || destination->GetPixelFormat() != target->GetColor(0)->GetFormat() ||
        destination->GetWidth() < width || destination->GetHeight() < height) {
        common::LogError("has no valid output surface");
        return;
    }
    EnqueueRenderCommand("ReadBackColor",
                         [target = BackendOf(target), destination = std::move(destination), x, y, width, height,
                          device = backend.get()] { device->ReadBackColor(target, destination, x, y, width, height); });
    FlushRenderCommands();
}

void ZuboDeviceProxy::ReadBackColorPixel(const DeviceRenderTarget* target, unsigned x, unsigned y, unsigned* out) {
    // Coordinates count from 0: on a target 64 pixels wide, x = 63 is the last one accepted, and
    // 64 is refused with out left unwritten.
    if (!IsReadable(target) || x >= target->GetWidth() || y >= target->GetHeight()) {
        common::LogError("%s", kNoTargetToRead);
        return;
    }
    EnqueueRenderCommand("ReadBackColorPixel", [target = BackendOf(target), x, y, out, device = backend.get()] {
        device->ReadBackColorPixel(target, x, y, out);
    });
    // out is the caller's memory, so the call waits until the render thread has finished writing
    // to it.
    FlushRenderCommands();
}

const DeviceCaps& ZuboDeviceProxy::GetCaps() { return caps; }

DeviceOptions& ZuboDeviceProxy::GetOptions() { return backend->GetOptions(); }

void ZuboDeviceProxy::ResetStates() {
    // Unless SetTexture fills slots again, the next Draw sends sixteen null textures.
    ClearSamplerTextures();
    EnqueueRenderCommand("ResetStates", [device = backend.get()] { device->ResetStates(); });
}

bool ZuboDeviceProxy::IsInFrame() { return inFrame; }

bool ZuboDeviceProxy::CheckCaps(const CapsRequirement& requirement) { return caps.Meets(requirement); }

AdapterList& ZuboDeviceProxy::GetAdapters() { return backend->GetAdapters(); }

fx::DefineMap* ZuboDeviceProxy::GetShaderDefines() { return backend->GetShaderDefines(); }

bool ZuboDeviceProxy::GetStatusFlag() { return backend->GetStatusFlag(); }

void ZuboDeviceProxy::ReCreateFrameBuffer() {
    EnqueueRenderCommand("ReCreateFrameBuffer", [device = backend.get()] { device->ReCreateFrameBuffer(); });
}

void ZuboDeviceProxy::InvalidateFBO() {
    EnqueueRenderCommand("InvalidateFBO", [device = backend.get()] { device->InvalidateFBO(); });
}

void ZuboDeviceProxy::PerfBeginEvent(const char* name) {
    // The command can run after the caller's string is gone, so it gets a copy in scratch memory.
    // The extra byte holds the terminator: a name of 6 characters takes 7 bytes. A null name is
    // passed on as null.
    char* copy = nullptr;
    if (name != nullptr) {
        const size_t bytes = std::strlen(name) + 1;
        copy = static_cast<char*>(FrameScratchRing::Get().Allocate(bytes, 1));
        std::memcpy(copy, name, bytes);
    }
    EnqueueRenderCommand("PerfBeginEvent", [device = backend.get(), copy] { device->PerfBeginEvent(copy); });
}

void ZuboDeviceProxy::PerfEndEvent() {
    EnqueueRenderCommand("PerfEndEvent", [device = backend.get()] { device->PerfEndEvent(); });
}

bool ZuboDeviceProxy::IsTextureFormatSupported(const image::PixelFormat& format) {
    return backend->IsTextureFormatSupported(format);
}

bool ZuboDeviceProxy::IsVolumeTextureSupported() { return backend->IsVolumeTextureSupported(); }

unsigned ZuboDeviceProxy::GetMaxSamplerCount() { return backend->GetMaxSamplerCount(); }

void ZuboDeviceProxy::SetTexture(unsigned sampler, const RefPtr<DeviceTexture>& texture) {
    if (sampler < kProxySamplerCount) {
        // Only recorded here: the back end sees the texture with the next Draw, and setting a
        // sampler twice before that sends just the last one. The slot takes no reference, so
        // DrainDeleteQueue has to empty it when the texture is released.
        samplerTextures[sampler] = BackendOf(texture.Get());
    }
}

unsigned ZuboDeviceProxy::ToDeviceColor(unsigned argb) { return backend->ToDeviceColor(argb); }

bool ZuboDeviceProxy::SetBackBufferSize(unsigned width, unsigned height) {
    EnqueueRenderCommand("SetBackBufferSize",
                         [device = backend.get(), width, height] { device->SetBackBufferSize(width, height); });
    // Says only that the request was queued; the result of the resize is not waited for.
    return true;
}

uint32_t ZuboDeviceProxy::GetBufferByteCount(int kind) { return backend->GetBufferByteCount(kind); }

DeviceVertexBuffer* ZuboDeviceProxy::CreateVertexBuffer(unsigned size, unsigned usage) {
    // The back-end buffer is made on the calling thread and then wrapped. A null from the back end
    // stays null instead of becoming a proxy around nothing; the index buffer, texture, surface
    // and target creators keep the same rule.
    DeviceVertexBuffer* made = backend->CreateVertexBuffer(size, usage);
    return made != nullptr ? new DeviceVertexBufferProxy(made) : nullptr;
}

DeviceIndexBuffer* ZuboDeviceProxy::CreateIndexBuffer(unsigned size, unsigned usage) {
    DeviceIndexBuffer* made = backend->CreateIndexBuffer(size, usage);
    return made != nullptr ? new DeviceIndexBufferProxy(made) : nullptr;
}

DeviceTexture* ZuboDeviceProxy::CreateTexture(unsigned kind, unsigned width, unsigned height, unsigned depth,
                                              bool mipmapped, const image::PixelFormat& format, bool renderable) {
    DeviceTexture* made = backend->CreateTexture(kind, width, height, depth, mipmapped, format, renderable);
    if (made == nullptr) {
        return nullptr;
    }
    // The level count comes from the requested size, or is 1 without mipmaps. A dynamic texture
    // has no size in its request, so CreateDynamicTexture asks the made texture instead.
    return new DeviceTextureProxy(made, mipmapped ? image::GetMipLevelCount(width, height, depth) : 1);
}

DeviceTexture* ZuboDeviceProxy::CreateDynamicTexture(std::shared_ptr<dyntex::IDataProvider> provider) {
    DeviceTexture* made = backend->CreateDynamicTexture(std::move(provider));
    return made != nullptr ? new DeviceTextureProxy(made, made->GetMipLevels()) : nullptr;
}

DeviceRenderSurface* ZuboDeviceProxy::CreateRenderSurface(unsigned width, unsigned height,
                                                          const image::PixelFormat& format, unsigned multisample) {
    DeviceRenderSurface* made = backend->CreateRenderSurface(width, height, format, multisample);
    return made != nullptr ? new DeviceRenderSurfaceProxy(made, width, height, format, multisample) : nullptr;
}

DeviceRenderSurface* ZuboDeviceProxy::CreateRenderSurface(DeviceTexture* texture, unsigned level, unsigned face) {
    // Each side gets its own kind of texture: the back end the unwrapped one, the proxy surface a
    // reference to the one passed in.
    DeviceRenderSurface* made = backend->CreateRenderSurface(BackendOf(texture), level, face);
    return made != nullptr ? new DeviceRenderSurfaceProxy(made, RefPtr<DeviceTexture>(texture), level, face) : nullptr;
}

DeviceRenderTarget* ZuboDeviceProxy::CreateRenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count,
                                                        const RefPtr<DeviceRenderSurface>& depth,
                                                        const RefPtr<DeviceRenderSurface>& depthSecond) {
    // Bounds the loop and the fixed array: a count above kMaxColorSurfaces is cut to it, and null
    // colors with a count of 2 gives 0, leaving just the depth surfaces.
    count = colors != nullptr ? std::min(count, kMaxColorSurfaces) : 0;
    std::array<RefPtr<DeviceRenderSurface>, kMaxColorSurfaces> backendColors;
    for (unsigned index = 0; index < count; ++index) {
        backendColors[index] = BackendOf(colors[index].Get());
    }
    // Built from unwrapped surfaces, while the proxy target below receives the caller's own
    // surfaces with the same bounded count.
    DeviceRenderTarget* made =
        backend->CreateRenderTarget(backendColors.data(), count, BackendOf(depth.Get()), BackendOf(depthSecond.Get()));
    return made != nullptr ? new DeviceRenderTargetProxy(made, colors, count, depth, depthSecond) : nullptr;
}

void ZuboDeviceProxy::SetQueryFlag(bool on) {
    EnqueueRenderCommand("SetQueryFlag", [device = backend.get(), on] { device->SetQueryFlag(on); });
}

unsigned ZuboDeviceProxy::GetOcclusionQueryResult() { return backend->GetOcclusionQueryResult(); }

DeviceVertexFormat* ZuboDeviceProxy::CreateVertexFormat(const VertexLayout& layout) {
    // Returned as the back end made it, with no proxy around it.
    return backend->CreateVertexFormat(layout);
}

void ZuboDeviceProxy::BeginOcclusionQuery() {
    EnqueueRenderCommand("BeginOcclusionQuery", [device = backend.get()] { device->BeginOcclusionQuery(); });
}

void ZuboDeviceProxy::EndOcclusionQuery() {
    EnqueueRenderCommand("EndOcclusionQuery", [device = backend.get()] { device->EndOcclusionQuery(); });
    // GetOcclusionQueryResult asks the back end directly, so the end command must have run before
    // the caller can get to it.
    FlushRenderCommands();
}

// Runs on the calling thread, unlike InitThreads, which is queued for the render thread.
void ZuboDeviceProxy::InitLoaderContext() { backend->InitLoaderContext(); }

void ZuboDeviceProxy::InitThreads() {
    EnqueueRenderCommand("InitThread", [device = backend.get()] { device->InitThreads(); });
}

int ZuboDeviceProxy::GetDeviceType() { return backend->GetDeviceType(); }

const char* ZuboDeviceProxy::GetShaderSuffix() { return backend->GetShaderSuffix(); }

fx::States* ZuboDeviceProxy::GetDefaultRenderStates() { return backend->GetDefaultRenderStates(); }

image::PixelFormat ZuboDeviceProxy::GetDefaultColorFormat(bool) { return backend->GetDefaultColorFormat(true); }

void ZuboDeviceProxy::SetForceFlush(bool on) {
    EnqueueRenderCommand("SetForceFlush", [device = backend.get(), on] { device->SetForceFlush(on); });
}

void ZuboDeviceProxy::DrainDeleteQueue() {
    for (DeviceResource* released : FlushTextureDeleteQueue_MainThread()) {
        for (DeviceTexture*& slot : samplerTextures) {
            // Compares addresses without following them, because the release command may already
            // have run. The cast to the queue's element type keeps the comparison right even where
            // the base part lies at a different address.
            if (slot != nullptr && static_cast<DeviceResource*>(slot) == released) {
                slot = nullptr;
            }
        }
    }
}

}  // namespace zubo::device
