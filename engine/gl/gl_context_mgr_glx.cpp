/*
 * Implements the platform half of the context manager: it keeps contexts in a map by id, finds
 * them there, and passes make-current, window and swap calls on to them. Creating the main context
 * records its window, id and function resolver, which the window size query, debug output and
 * later window changes rely on. Shared contexts are made from an existing entry. On a swap, a
 * pending capture is read back before the frame is presented.
 */
#include "engine/gl/gl_context_mgr_glx.h"

#include <atomic>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_log.h"
#include "engine/gl/glx_context.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "platform/win32/win32_windows.h"

namespace zubo::gl {

namespace {

// Ids are never reused, whichever manager made the context.
std::atomic<uint32_t> nextContextId{1};

// The read-back layout and the layout the capture is handed on in.
constexpr image::PixelFormat kReadBackFormat{0x0808203081020500ull};
constexpr image::PixelFormat kCaptureFormat{0x0810203080820500ull};
constexpr unsigned kCaptureAlignShift = 2;

}  // namespace

GLContextMgrGlx::~GLContextMgrGlx() = default;

GLGetProcAddress GLContextMgrGlx::GetProcAddressFunction() { return mainGetProcAddress; }

void GLContextMgrGlx::GetWindowSize(int* width, int* height) {
    winapi::RECT rect{};
    if (window == 0 || !winapi::GetClientRect(reinterpret_cast<winapi::HWND>(window), &rect)) {
        *width = 0;
        *height = 0;
        return;
    }
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

bool GLContextMgrGlx::SetBufferSize(int width, int height) {
    GLogError("GLContextMgrWin32 cannot set buffer size.");
    return false;
}

uint32_t GLContextMgrGlx::CreatePlatformContext(GLContextParams* params, GLStateRecord* state) {
    if (!winapi::IsWindow(reinterpret_cast<winapi::HWND>(params->window))) {
        GLogError("Failed to GetDC context! %p", reinterpret_cast<void*>(params->window));
        return 0;
    }
    // Set before Init, and put back to 0 when the kind is not desktop OpenGL or Init fails, so
    // that GetWindowSize then reports 0 by 0.
    window = params->window;
    auto context = std::make_shared<GlxContext>();
    if (static_cast<GLInterfaceKind>(params->kind) != GLInterfaceKind::Desktop ||
        !context->Init(params->window, params)) {
        window = 0;
        return 0;
    }
    // Counting starts at 1, which leaves 0 free to mean failure or no context.
    const uint32_t id = nextContextId++;
    std::lock_guard<std::mutex> guard(platformLock);
    platformContexts[id] = context;
    mainId = id;
    mainGetProcAddress = context->GetProcAddress();
    return id;
}

uint32_t GLContextMgrGlx::CreateSharedPlatformContext(uint32_t shareId, GLContextParams* params, GLStateRecord* state) {
    const std::shared_ptr<GLContext> original = Find(shareId);
    std::shared_ptr<GLContext> shared = original ? original->CreateSharedContext() : nullptr;
    if (!shared) {
        return 0;
    }
    const uint32_t id = nextContextId++;
    std::lock_guard<std::mutex> guard(platformLock);
    platformContexts[id] = shared;
    return id;
}

bool GLContextMgrGlx::MakePlatformContextCurrent(uint32_t id) {
    // Id 0 names no context, so the release goes through the entry with the lowest id; with an
    // empty map it returns false.
    if (id == 0) {
        std::shared_ptr<GLContext> first;
        {
            std::lock_guard<std::mutex> guard(platformLock);
            if (!platformContexts.empty()) {
                first = platformContexts.begin()->second;
            }
        }
        return first && first->MakeCurrent(false);
    }
    const std::shared_ptr<GLContext> context = Find(id);
    return context && context->MakeCurrent(true);
}

std::shared_ptr<GLContext> GLContextMgrGlx::Find(uint32_t id) {
    // The returned shared_ptr keeps the context alive after the lock is gone, even if
    // DestroyPlatformContext erases its entry meanwhile. An unknown id gives null.
    std::lock_guard<std::mutex> guard(platformLock);
    auto found = platformContexts.find(id);
    return found != platformContexts.end() ? found->second : nullptr;
}

bool GLContextMgrGlx::DestroyPlatformContext(uint32_t id) {
    std::lock_guard<std::mutex> guard(platformLock);
    auto found = platformContexts.find(id);
    if (found == platformContexts.end()) {
        return false;
    }
    platformContexts.erase(found);
    if (id == mainId) {
        mainId = 0;
        mainGetProcAddress = nullptr;
    }
    return true;
}

bool GLContextMgrGlx::SwapPlatformBuffers(uint32_t id) {
    const std::shared_ptr<GLContext> context = Find(id);
    if (!context) {
        return false;
    }
    // The read-back comes before the swap, because the back buffer's content is undefined once it
    // has been presented.
    Capture();
    return context->SwapBuffers();
}

void GLContextMgrGlx::Capture() {
    // Taking the request uses it up: when a check below returns early, the callback is not called
    // for this or a later frame.
    const std::shared_ptr<ICapture> capture = TakeCapture();
    if (!capture) {
        return;
    }
    GL.glFinish();
    int width = 0;
    int height = 0;
    GetWindowSize(&width, &height);
    if (width <= 0 || height <= 0) {
        return;
    }
    auto surface = std::make_shared<image::Surface>(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                                    kReadBackFormat, kCaptureAlignShift);
    if (!surface->GetData() || surface->GetData()->GetData() == nullptr) {
        return;
    }
    // An RGBA byte pixel takes 4 bytes, so a row of 3 pixels is 12 bytes and alignment 4 adds no
    // padding.
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    GL.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, surface->GetData()->GetData());
    // GL gives the bottom row first.
    surface->FlipVertical();
    surface->ConvertInPlace(kCaptureFormat);
    capture->OnCapture(surface);
}

bool GLContextMgrGlx::SetPlatformWindow(uintptr_t newWindow) {
    if (newWindow == window) {
        GLogError("Same window, no need to set.");
        return false;
    }
    if (!winapi::IsWindow(reinterpret_cast<winapi::HWND>(newWindow))) {
        GLogError("No DC from new window!");
        return false;
    }
    const std::shared_ptr<GLContext> main = Find(mainId);
    // The main context moves first; if it refuses, the other contexts and the stored window stay
    // as they were.
    if (!main || !main->SetWindow(newWindow)) {
        return false;
    }
    // Find locks platformLock itself, so this guard can only be taken after that call: a
    // std::mutex must not be locked twice by one thread.
    std::lock_guard<std::mutex> guard(platformLock);
    for (auto& entry : platformContexts) {
        if (entry.first != mainId) {
            entry.second->SetWindow(newWindow);
        }
    }
    window = newWindow;
    return true;
}

void GLContextMgrGlx::EnableDebugOutput() {
    const std::shared_ptr<GLContext> main = Find(mainId);
    if (main) {
        main->EnableDebugOutput();
    }
}

}  // namespace zubo::gl
