/*
 * Runs the engine's device interface on OpenGL and OpenGL ES. Initialize creates the swap chain
 * and its context, then describes the adapter, probes the capabilities and resets the states;
 * drawing state afterwards passes through stateCache, which is flushed to GL with the size of the
 * current target. Frames are bracketed by DoBeginFrame and DoEndFrame, which also drive the
 * transient uniform pool and an optional occlusion query. The last part hands GL contexts to the
 * main, render and loader threads, as a context can be current on just one thread at a time.
 */
#include "engine/gl/device/gles2_device.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/device_uniform_buffer.h"
#include "engine/device/device_vertex_format.h"
#include "engine/device/i_swap_chain.h"
#include "engine/device/render_states.h"
#include "engine/render/thread/render_thread.h"
#include "engine/fx/states.h"
#include "engine/gl/device/gles2_caps.h"
#include "engine/gl/device/gles2_swap_chain.h"
#include "engine/gl/device/gles_uniform_buffer.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_state_cache.h"
#include "engine/math3d/color.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::device {

using namespace gl;

namespace {

// Holds the device constructed last, until that device is destroyed.
std::atomic<GLES2Device*> processGLDevice{nullptr};
// Set by InitLoaderContext and not set back in this file.
std::atomic<bool> loaderContextsInUse{false};

std::mutex& LoaderRunnerLock() {
    // A local static is built at first use, so a runner can be set even while other globals are
    // still being constructed.
    static std::mutex lock;
    return lock;
}

GLES2Device::LoaderThreadRunner& LoaderRunner() {
    static GLES2Device::LoaderThreadRunner runner;
    return runner;
}

// Takes one 8-bit channel as 0 to 1: for 0xFF804000 a shift of 16 gives 0x80, or 128 / 255, about
// 0.502.
float ArgbChannelOf(uint32_t argb, unsigned shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; }

}  // namespace

void GLES2Device::SetLoaderThreadRunner(LoaderThreadRunner runner) {
    std::lock_guard<std::mutex> guard(LoaderRunnerLock());
    LoaderRunner() = std::move(runner);
}

bool GLES2Device::LoaderContextsInUse() { return loaderContextsInUse.load(); }

GLES2Device::GLES2Device() {
    processGLDevice.store(this);
    const bool es3 = GetGLInterfaceKind() == GLInterfaceKind::ES3;
    // These values hold until Initialize sets them again from the full list of interface kinds.
    adapters.apiKind = es3 ? 8 : 6;
    adapters.apiName = es3 ? "OpenGLES3" : "OpenGLES2";
    stateCache.Invalidate();
    for (const char* macro : {"ZUBO_GLSL", "SYSTEM_UV_ORIGIN_LEFT_BOTTOM", "SYSTEM_DEPTH_RANGE_NEGATIVE"}) {
        shaderDefines.Set(macro, 1, true);
    }
}

GLES2Device::~GLES2Device() {
    GLES2Device* self = this;
    // The slot is emptied only if it still names this device, so a device constructed later keeps
    // it.
    processGLDevice.compare_exchange_strong(self, nullptr);
    boundTextures.clear();
    currentPipeline.reset();
    globalParamBuffer = nullptr;
    // The pool's GL buffers die with the contexts the swap chain destroys.
    TransientUniformPool::Release();
    // After Initialize all three pointers share one swap chain. Whatever holds GL objects is let
    // go above, while the contexts still exist.
    currentSwapChain.reset();
    primarySwapChain.reset();
    swapChain.reset();
}

GLES2Device* GLES2Device::GetInstance() { return processGLDevice.load(); }

bool GLES2Device::Initialize(const DeviceParams& requested) {
    if (initialized || requested.window == nullptr) {
        return false;
    }
    // The result is dropped; the call makes sure that the context manager exists before the swap
    // chain is built.
    GLContextMgr::Instance();
    swapChain = std::make_shared<GLES2SwapChain>(true);
    // Create works on this copy, so the base class below receives the request just as the caller
    // gave it.
    DeviceParams params = requested;
    if (!swapChain->Create(params)) {
        return false;
    }
    // The default sampler block takes the sampler-state mask, which reads the entry table: only now is it filled.
    ZuboDevice::Initialize(requested);
    EnableGLStateCache(true);
    currentSwapChain = primarySwapChain = swapChain;
    // As a Direct3D 9 device starts: viewport and scissor cover the back buffer, so that the
    // renderer's back-buffer target takes its size before any mode change.
    stateCache.CoverTarget(static_cast<int>(swapChain->GetWidth()), static_cast<int>(swapChain->GetHeight()));

    auto text = [](GLenum name) {
        // GL may answer null, which becomes an empty string here.
        const char* value = reinterpret_cast<const char*>(GL.glGetString(name));
        return std::string(value != nullptr ? value : "");
    };
    const std::string renderer = text(GL_RENDERER);
    AdapterInfo adapter;
    adapter.description = renderer;
    adapter.vendorName = text(GL_VENDOR);
    adapter.driverProduct = 1;
    adapter.driverVersion = 1;
    adapter.driverVersionText = text(GL_VERSION);
    adapter.modes.emplace_back();
    adapters.adapters.push_back(std::move(adapter));
    switch (GetGLInterfaceKind()) {
        case GLInterfaceKind::ES1:
            adapters.apiKind = 5;
            adapters.apiName = "GLES";
            break;
        case GLInterfaceKind::ES2:
            adapters.apiKind = 6;
            adapters.apiName = "GLES2";
            break;
        case GLInterfaceKind::ES3:
            adapters.apiKind = 8;
            adapters.apiName = "GLES3";
            break;
        default:
            adapters.apiKind = 4;
            adapters.apiName = "GL";
            break;
    }
    // This has to come before the renderer check below, since it would set the mapping flags
    // again.
    ProbeGLES2Caps(caps, shaderDefines);
    if (renderer.find("Radeon") != std::string::npos) {
        // That driver's mapped buffers are not to be trusted: buffers use their client copies.
        caps.SetFlag(kCapWholeBufferMapping, false);
        caps.SetFlag(kCapBufferRangeMapping, false);
        caps.SetFurtherFlag(kCapBufferMapping, false);
        // Code that tests the entry points and not the flags must find no mapping either. GL is
        // shared by the whole process, so this holds beyond this device.
        GL.glMapBuffer = nullptr;
        GL.glMapBufferRange = nullptr;
    }
    ResetStates();
    GLContextMgr::Instance().MakeCurrent(swapChain->GetContextId());
    // GL_ALPHA_TEST is no valid capability from ES 2 on, so the entry point is tested before the
    // call.
    if (GL.glAlphaFunc != nullptr) {
        GL.glDisable(GL_ALPHA_TEST);
    }
    // Set last, so that after a failed Create the caller may try Initialize again.
    initialized = true;
    return true;
}

// The device counts as lost when no GL context is current, so the answer depends on where the
// contexts have been moved.
DeviceState GLES2Device::GetDeviceState() { return GetCurrentGLContextId() == 0 ? DeviceState::Lost : DeviceState::Ok; }

DeviceState GLES2Device::ResetDevice() {
    if (!swapChain) {
        return DeviceState::Lost;
    }
    // A swap chain that still exists is kept; one that is gone is created again with its last
    // parameters, and failure there leaves the device lost.
    if (!swapChain->IsCreated()) {
        DeviceParams params = swapChain->GetParams();
        if (!swapChain->Create(params)) {
            return DeviceState::Lost;
        }
    }
    ResetStates();
    // As a Direct3D 9 reset: the back buffer is bound again, viewport and scissor cover its new size.
    DoSetRenderTarget(nullptr);
    return DeviceState::Ok;
}

void GLES2Device::FlushForDepthBuffer() {
    ZuboDevice* device = ZuboDevice::GetInstance();
    if (device != nullptr && device->GetOptions().flushForDepthBuffer) {
        GL.glFlush();
    }
}

uint64_t GLES2Device::GetSamplerStateMask() {
    if (samplerStateMask == 0) {
        // Zero means not worked out yet. Without glTexImage3D, bit 6 is missing from the mask
        // (0xBF against 0xFF). The result is kept, so the entry points must be loaded before the
        // first call.
        samplerStateMask = GL.glTexImage3D != nullptr ? 0xFF : 0xBF;
    }
    return samplerStateMask;
}

void GLES2Device::ResetStates() {
    // The sampler blocks are set up once per device; later resets skip this part.
    if (!samplerSetUp) {
        samplerSetUp = true;
        GLint units = 0;
        GL.glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
        common::LogInfo("GL_MAX_TEXTURE_IMAGE_UNITS %d", units);
        // The count is held between 0 and 16: 32 units give 16, and a negative answer gives 0.
        samplerCount = units > 16 ? 16u : static_cast<uint32_t>(units > 0 ? units : 0);
        shaderDefines.Set("MAX_TEXTURE_IMAGE_UNITS", samplerCount, true);
        const uint64_t mask = GetSamplerStateMask();
        for (uint32_t sampler = 0; sampler < samplerCount; ++sampler) {
            // The first block is created from the two halves of the mask, and the others are
            // cloned from it.
            samplerStates.push_back(sampler == 0
                                        ? fx::States::Create(fx::StatesKind::Sampler, static_cast<uint32_t>(mask),
                                                             static_cast<uint32_t>(mask >> 32), 0)
                                        : samplerStates[0]->Clone());
        }
        // One slot per sampler block, so the same index is valid in both lists.
        boundTextures.resize(samplerCount);
    }
    ReleaseBoundTextures();
    currentPipeline.reset();
    if (GL.glUseProgram != nullptr) {
        GL.glUseProgram(0);
    }
    forceFlush = false;
    stateCache.Invalidate();
    ZuboDevice::ResetStates();
}

void GLES2Device::ReleaseBoundTextures() {
    // Drops the references but keeps the slots, so the list still matches samplerCount.
    for (RefPtr<DeviceTexture>& texture : boundTextures) {
        texture = nullptr;
    }
}

void GLES2Device::ApplyRenderState(unsigned state, unsigned value) {
    if (!stateCache.Set(state, value)) {
        common::LogError("[GLES2Device::ApplyRenderState]Unknwon RenderState %d", static_cast<int>(state));
    }
}

void GLES2Device::ApplySamplerState(unsigned sampler, unsigned state, unsigned value) {
    // A sampler beyond the list is ignored. Until ResetStates has run the list is empty, so that
    // applies to any index.
    if (sampler < samplerStates.size()) {
        samplerStates[sampler]->Set(state, value);
    }
}

void GLES2Device::ApplySamplerStateBlock(unsigned sampler, const fx::States* block) {
    if (block != nullptr && sampler < samplerStates.size()) {
        fx::States::Assign(*samplerStates[sampler], *block);
    }
}

const fx::States* GLES2Device::GetSamplerStates(unsigned sampler) const {
    return sampler < samplerStates.size() ? samplerStates[sampler].get() : nullptr;
}

void GLES2Device::SetScissorRect(const math3d::_Rect<int>& rect) { stateCache.SetScissorRect(rect); }

bool GLES2Device::SetViewPort(const Viewport& viewport) {
    stateCache.SetViewport(viewport);
    return true;
}

void GLES2Device::GetViewPort(Viewport& out) { out = stateCache.GetViewport(); }

void GLES2Device::GetTargetSize(int* width, int* height) {
    // A target with a zero width or height counts as no target, and the swap chain's size is used.
    // With neither, the size is 0 by 0.
    if (currentTarget != nullptr && currentTarget->GetWidth() != 0 && currentTarget->GetHeight() != 0) {
        *width = static_cast<int>(currentTarget->GetWidth());
        *height = static_cast<int>(currentTarget->GetHeight());
        return;
    }
    *width = currentSwapChain ? static_cast<int>(currentSwapChain->GetWidth()) : 0;
    *height = currentSwapChain ? static_cast<int>(currentSwapChain->GetHeight()) : 0;
}

void GLES2Device::FlushRenderStates() {
    int width = 0;
    int height = 0;
    // Asked anew at each flush, because the target may have changed since the last one.
    GetTargetSize(&width, &height);
    stateCache.Flush(width, height);
}

void GLES2Device::Clear(unsigned flags, const math3d::Color32& color, float depth, unsigned stencil) {
    if ((flags & kClearDepth) != 0) {
        // glClear obeys the depth and stencil write masks, so a mask left off by the last draw
        // would keep the old contents. The cache holds the new masks afterwards, so the next draw
        // must set the ones it needs.
        stateCache.Set(kRsDepthWrite, 1);
    }
    if ((flags & kClearStencil) != 0) {
        stateCache.Set(kRsStencilWriteMask, 255);
        stateCache.Set(kRsBackStencilWriteMask, 255);
    }
    int width = 0;
    int height = 0;
    GetTargetSize(&width, &height);
    // The scissor also limits glClear, so the pending rectangle and masks have to reach GL before
    // the call.
    stateCache.FlushScissorAndViewport(width, height);
    stateCache.FlushWriteMasks();
    GLbitfield mask = 0;
    if ((flags & kClearColor) != 0) {
        mask |= GL_COLOR_BUFFER_BIT;
        // GL takes red, green, blue, alpha while the colour is packed as ARGB, hence shifts of 16,
        // 8, 0 and 24.
        GL.glClearColor(ArgbChannelOf(color.argb, 16), ArgbChannelOf(color.argb, 8), ArgbChannelOf(color.argb, 0),
                        ArgbChannelOf(color.argb, 24));
    }
    if ((flags & kClearDepth) != 0) {
        mask |= GL_DEPTH_BUFFER_BIT;
        // ES offers the float call; desktop GL may have just the double one.
        if (GL.glClearDepthf != nullptr) {
            GL.glClearDepthf(depth);
        } else {
            GL.glClearDepth(depth);
        }
    }
    if ((flags & kClearStencil) != 0) {
        mask |= GL_STENCIL_BUFFER_BIT;
        GL.glClearStencil(static_cast<GLint>(stencil));
    }
    const bool bounded = stateCache.BeginBoundedClear(width, height);
    GL.glClear(mask);
    // EndBoundedClear is due only when the begin call answered true.
    if (bounded) {
        stateCache.EndBoundedClear(height);
    }
}

image::PixelFormat GLES2Device::GetDefaultColorFormat(bool withAlpha) {
    return image::PixelFormat(withAlpha ? 0x0808203081020500ull : 0x0000202080C20400ull);
}

unsigned GLES2Device::ToDeviceColor(unsigned argb) {
    // Swaps red and blue and keeps alpha and green: 0xFF112233 becomes 0xFF332211. A second pass
    // restores the first value.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

bool GLES2Device::SetBackBufferSize(unsigned width, unsigned height) {
    // The context manager goes first, so if it refuses, the swap chain and viewport stay as they
    // were.
    if (!GLContextMgr::Instance().SetBufferSize(static_cast<int>(width), static_cast<int>(height))) {
        return false;
    }
    if (swapChain) {
        swapChain->Resize(width, height);
    }
    GL.glFinish();
    GL.glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    // The viewport was set directly in GL, so the cache is told; otherwise it would compare later
    // viewports with an outdated one.
    stateCache.SetAppliedViewport(
        Viewport{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), 0.0f, 1.0f});
    return true;
}

bool GLES2Device::MakeCurrent(const std::shared_ptr<ISwapChain>& target) {
    // A null target, or a swap chain that does not answer to this type, ends in false without
    // touching the current context.
    auto* chain = target ? static_cast<GLES2SwapChain*>(target->QueryType(GLES2SwapChain::kTypeId)) : nullptr;
    if (chain == nullptr) {
        return false;
    }
    return GLContextMgr::Instance().MakeCurrent(chain->GetContextId());
}

bool GLES2Device::IsOnContextOwnerThread() const { return swapChain && swapChain->IsOwnedByCallingThread(); }

void GLES2Device::DoBeginFrame() {
    if (queryFlag) {
        BeginOcclusionQuery();
    }
    // This is where a frame buffer marked by InvalidateFBO is made again.
    if (swapChain && !swapChain->IsFrameBufferValid()) {
        swapChain->CreateFrameBuffer(swapChain->GetParams());
    }
    TransientUniformPool::Get().BeginFrame();
    inFrame = true;
}

void GLES2Device::DoEndFrame(unsigned frameNumber) {
    if (swapChain) {
        swapChain->SetFrameNumber(frameNumber);
    }
    TransientUniformPool::Get().EndFrame();
    if (queryFlag) {
        EndOcclusionQuery();
    }
}

void GLES2Device::BeginOcclusionQuery() {
    // A name counts as a query only after its first glBeginQuery, and 0 never does, so the first
    // frame generates one and later frames use it again.
    if (!GL.glIsQuery(occlusionQuery)) {
        GL.glGenQueries(1, &occlusionQuery);
    }
    GL.glBeginQuery(GL_SAMPLES_PASSED, occlusionQuery);
}

void GLES2Device::EndOcclusionQuery() {
    // Without a query that was begun, the last result stays.
    if (!GL.glIsQuery(occlusionQuery)) {
        return;
    }
    GL.glEndQuery(GL_SAMPLES_PASSED);
    // Reading the result blocks until it is ready; polling its availability would only spin.
    GL.glFlush();
    GLuint samples = 0;
    GL.glGetQueryObjectuiv(occlusionQuery, GL_QUERY_RESULT, &samples);
    occlusionResult = samples;
}

void GLES2Device::DoDestroy() {
    // Deleting needs the context, so this has to run before the destructor lets the swap chain go.
    // Zeroing the name makes a second call skip it.
    if (occlusionQuery != 0 && GL.glDeleteQueries != nullptr) {
        GL.glDeleteQueries(1, &occlusionQuery);
        occlusionQuery = 0;
    }
    EnableGLStateCache(false);
    currentPipeline.reset();
    ReleaseBoundTextures();
}

void GLES2Device::ReCreateFrameBuffer() {
    if (swapChain) {
        // Rebuilds at once, whereas InvalidateFBO just marks the buffer and leaves the work to the
        // next DoBeginFrame.
        swapChain->SetFrameBufferValid(false);
        swapChain->CreateFrameBuffer(swapChain->GetParams());
    }
}

void GLES2Device::InvalidateFBO() {
    if (swapChain) {
        swapChain->SetFrameBufferValid(false);
    }
}

DeviceVertexFormat* GLES2Device::CreateVertexFormat(const VertexLayout& layout) {
    return new DeviceVertexFormat(layout);
}

// Kind 0 lets the calling thread's context go, kind 1 takes the swap chain's context and records
// the thread as its owner, and kind 2 gives a loader thread a context. Other kinds do nothing.
void GLES2Device::SwitchThreadContext(int kind, uint32_t context) {
    GLContextMgr& manager = GLContextMgr::Instance();
    switch (kind) {
        case 0:
            manager.MakeCurrent(0);
            break;
        case 1:
            if (swapChain) {
                manager.MakeCurrent(swapChain->GetContextId());
                swapChain->SetOwnerThread(std::this_thread::get_id());
            }
            break;
        case 2: {
            if (GetCurrentGLContextId() != 0) {
                // The calling thread holds a context of its own already.
                break;
            }
            uint32_t id = context;
            if (id == 0) {
                // With no context given, a new one is created from the main context, so that what
                // the loader makes can be used there.
                id = manager.CreateContext(manager.GetMainContextId());
                if (id == 0) {
                    common::LogError("Failed to Clone Context");
                    break;
                }
            }
            manager.MakeCurrent(id);
            break;
        }
        default:
            break;
    }
}

void GLES2Device::InitLoaderContext(uint32_t context) {
    loaderContextsInUse.store(true);
    {
        std::lock_guard<std::mutex> guard(LoaderRunnerLock());
        if (LoaderRunner()) {
            // The task captures this, so the device has to outlive it. The runner is called with
            // its lock held and must not call SetLoaderThreadRunner on this thread, which would
            // deadlock.
            LoaderRunner()([this, context] {
                common::LogInfo("SwitchToLoaderContextTask::Execute");
                SwitchThreadContext(2, context);
            });
        }
    }
    if (!IsRenderThreadRunning()) {
        // Without a render thread the caller takes the main context itself.
        SwitchThreadContext(1, 0);
        return;
    }
    GLContextMgr& manager = GLContextMgr::Instance();
    // The main thread moves to a share of its own, which frees the main context for the render thread.
    const uint32_t share = manager.CreateContext(manager.GetMainContextId());
    manager.MakeCurrent(share);
    // Queued only after the calling thread has switched to its share, because the main context
    // cannot become current on the render thread while it is current here.
    EnqueueRenderCommand("SetupRenderThreadContext", [this] { SwitchThreadContext(1, 0); });
    FlushRenderCommands();
}

}  // namespace zubo::device
