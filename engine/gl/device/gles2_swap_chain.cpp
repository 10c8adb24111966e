/*
 * Connects one device window to the process-wide GL context manager. Create makes the main
 * context, writes back what the platform granted and adds the chain to a locked count shared by
 * all chains; the destructor takes it off again. Present and CreateFrameBuffer run directly when
 * the caller owns the context or no render thread is running, and are queued as render commands
 * otherwise. Size changes are only recorded and reach no GL call here.
 */
#include "engine/gl/device/gles2_swap_chain.h"

#include <mutex>

#include "engine/device/pixel_format.h"
#include "engine/render/thread/render_thread.h"
#include "engine/utils/log_front.h"

namespace zubo::device {

namespace {

// Stencil bits matter only at 24 bits of depth: 24 with 8 gives D24S8, 24 with 0 gives D24X8, and
// 32 ignores them. Any other depth, such as 0, keeps the format passed in.
std::shared_ptr<const PixelFormat> DepthFormatFor(unsigned depthBits, unsigned stencilBits,
                                                  std::shared_ptr<const PixelFormat> unchanged) {
    switch (depthBits) {
        case 32:
            return PixelFormat::D32();
        case 24:
            return stencilBits == 8 ? PixelFormat::D24S8()
                                    : (stencilBits == 4 ? PixelFormat::D24X4S4() : PixelFormat::D24X8());
        case 16:
            return PixelFormat::D16();
        default:
            return unchanged;
    }
}

// The swap itself, on the thread that owns the context; the callback gets the presented frame.
void SwapOnOwner(std::shared_ptr<ICaptureCallback> callback) {
    gl::GLContextMgr& manager = gl::GLContextMgr::Instance();
    if (callback) {
        // The capture has to be registered before the swap, since it is this swap's frame that the
        // callback should receive.
        manager.SetCapture(std::make_shared<MyCapture>(std::move(callback)));
    }
    manager.SwapBuffers();
}

// The created chains drawing through the main context: a second device's chain takes the context
// the first one made, and the contexts end with the last of them.
struct ChainCount {
    std::mutex lock;
    int count = 0;
};

ChainCount& MainContextUsers() {
    // Allocated once and never deleted, so a chain destroyed during process exit can still take
    // the lock.
    static ChainCount* users = new ChainCount;
    return *users;
}

}  // namespace

// The text goes through "%s" so that a percent sign inside a GL message is printed and not read as
// a format.
void GLog::Error(const char* text) { common::LogError("%s", text); }

void GLog::Warning(const char* text) { common::LogWarning("%s", text); }

void GLog::Message(int level, const char* text) { common::LogMessage(level, "%s", text); }

void MyCapture::OnCapture(const std::shared_ptr<image::Surface>& surface) {
    if (callback) {
        callback->OnCapture(surface);
    }
}

// The constructing thread owns the context until SetOwnerThread names another.
GLES2SwapChain::GLES2SwapChain(bool primary) : ISwapChain(primary), ownerThread(std::this_thread::get_id()) {}

GLES2SwapChain::~GLES2SwapChain() {
    // Set only by a Create that succeeded, so a chain that failed or was never created leaves the
    // count alone.
    if (!onMainContext) {
        return;
    }
    std::lock_guard<std::mutex> guard(MainContextUsers().lock);
    gl::GLContextMgr& manager = gl::GLContextMgr::Instance();
    // The decrement comes first in the condition and so happens for each counted chain, whatever
    // the id comparison gives.
    if (--MainContextUsers().count == 0 && manager.GetMainContextId() == contextId) {
        manager.DestroyAllContexts();
    }
}

void* GLES2SwapChain::QueryType(int32_t typeId) {
    return typeId == kTypeId ? static_cast<void*>(this) : ISwapChain::QueryType(typeId);
}

bool GLES2SwapChain::Create(DeviceParams& requested) {
    if (initialized || !primary || requested.window == nullptr) {
        return false;
    }
    gl::SetGLogInterface(std::make_shared<GLog>());
    gl::GLContextParams attributes;
    attributes.kind = 1;
    attributes.window = reinterpret_cast<uintptr_t>(requested.window);
    attributes.swapInterval = requested.verticalSync ? 1 : 0;
    attributes.depthBits = requested.depthBits;
    attributes.stencilBits = requested.stencilBits;
    attributes.samples = requested.multisample;
    attributes.colourBits = 24;
    gl::GLContextMgr& manager = gl::GLContextMgr::Instance();
    manager.CreateMainContext(attributes);
    contextId = manager.GetMainContextId();
    if (contextId == 0) {
        common::LogError("Create GLES30 Device Failed! Try to Create GLES20");
        // The second attempt changes only the kind; window, depth, stencil and samples stay as
        // requested.
        attributes.kind = 3;
        manager.CreateMainContext(attributes);
        contextId = manager.GetMainContextId();
        if (contextId == 0) {
            common::LogError("Create GLES20 Device Failed! ");
            return false;
        }
    }
    // The platform may have lowered what was asked for.
    gl::GLContextParams obtained = attributes;
    // Starts as a copy of the request, so a field the manager leaves unwritten still holds the
    // requested value.
    manager.GetContextParams(contextId, &obtained);
    requested.multisample = obtained.samples;
    requested.stencilBits = obtained.stencilBits;
    requested.depthBits = obtained.depthBits;
    int windowWidth = 0;
    int windowHeight = 0;
    manager.GetWindowSize(&windowWidth, &windowHeight);
    requested.backBufferWidth = static_cast<uint32_t>(windowWidth);
    requested.backBufferHeight = static_cast<uint32_t>(windowHeight);

    {
        std::lock_guard<std::mutex> guard(MainContextUsers().lock);
        ++MainContextUsers().count;
        onMainContext = true;
    }
    colorFormat = PixelFormat::A8R8G8B8();
    // Chosen from the granted bits: a request for 32 that came back as 24 with 8 stencil bits ends
    // as D24S8.
    depthFormat = DepthFormatFor(requested.depthBits, requested.stencilBits, depthFormat);
    initialized = true;
    params = requested;
    width = requestedWidth = params.backBufferWidth;
    height = requestedHeight = params.backBufferHeight;
    multisample = params.multisample;
    frameBufferValid = true;
    return true;
}

void GLES2SwapChain::Present() {
    // Taken out of the member, so one request captures one frame and the next Present swaps
    // without a capture.
    std::shared_ptr<ICaptureCallback> callback = std::move(captureCallback);
    captureCallback.reset();
    if (IsOwnedByCallingThread() || !IsRenderThreadRunning()) {
        // Off the owner with no render thread the manager refuses the swap: nothing is shown.
        SwapOnOwner(std::move(callback));
        return;
    }
    // The lambda owns the callback until the command runs; it is mutable because it moves the
    // callback on.
    EnqueueRenderCommand("Present", [callback = std::move(callback)]() mutable { SwapOnOwner(std::move(callback)); });
}

bool GLES2SwapChain::Resize(unsigned newWidth, unsigned newHeight) {
    width = requestedWidth = newWidth;
    height = requestedHeight = newHeight;
    return true;
}

void GLES2SwapChain::SetParams(const DeviceParams& newParams) {
    Resize(newParams.backBufferWidth, newParams.backBufferHeight);
}

bool GLES2SwapChain::CreateFrameBuffer(const DeviceParams& target) {
    const uintptr_t window = reinterpret_cast<uintptr_t>(target.window);
    if (IsOwnedByCallingThread() || !IsRenderThreadRunning()) {
        gl::GLContextMgr::Instance().SetWindow(window);
    } else {
        // The handle is captured by value, so the caller's parameters may be gone when the command
        // runs. The frame buffer is marked valid without looking at the outcome.
        EnqueueRenderCommand("CreateFramebuffer", [window] { gl::GLContextMgr::Instance().SetWindow(window); });
    }
    frameBufferValid = true;
    return true;
}

}  // namespace zubo::device
