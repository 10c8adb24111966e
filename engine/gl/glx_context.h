#pragma once

#include <memory>

#include "engine/gl/gl_context.h"
#include "engine/gl/gl_context_params.h"

namespace zubo::gl {

// An OpenGL context over GLX on the X11 window of a game window. The main context draws into the
// window; contexts shared with it for other threads draw into a small pbuffer of their own.
class GlxContext : public GLContext {
public:
    GlxContext();
    ~GlxContext() override;

    // Picks the configuration of the window's visual closest to params and creates the context;
    // writes back the depth, stencil, samples and colour bits it got and whether it is a debug one.
    bool Init(uintptr_t window, GLContextParams* params);

    bool IsInitialized() const override;
    bool SwapBuffers() override;
    std::shared_ptr<GLContext> CreateSharedContext() override;
    bool MakeCurrent(bool bind) override;
    bool ResetWindow() override;
    bool SetBackBufferSize(int width, int height) override;
    void GetBackBufferSize(int* width, int* height) override;
    bool SetWindow(uintptr_t window) override;
    GLGetProcAddress GetProcAddress() const override;
    void EnableDebugOutput() override;

    struct State;

private:
    std::unique_ptr<State> state;
};

}  // namespace zubo::gl
