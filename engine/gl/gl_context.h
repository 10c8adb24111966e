#pragma once

#include <memory>

#include "engine/gl/gl_interface.h"

namespace zubo::gl {

// One OpenGL rendering context of the platform.
class GLContext {
public:
    virtual ~GLContext() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool SwapBuffers() = 0;
    // A context that shares objects with this one, for another thread; empty on failure.
    virtual std::shared_ptr<GLContext> CreateSharedContext() = 0;
    // true binds the context to the calling thread, false releases the calling thread's context.
    virtual bool MakeCurrent(bool bind) = 0;
    virtual bool ResetWindow() = 0;
    virtual bool SetBackBufferSize(int width, int height) = 0;
    virtual void GetBackBufferSize(int* width, int* height) = 0;
    // Draws into another window from now on; false when the context cannot.
    virtual bool SetWindow(uintptr_t window) = 0;
    virtual GLGetProcAddress GetProcAddress() const = 0;
    virtual void EnableDebugOutput() = 0;
};

}  // namespace zubo::gl
