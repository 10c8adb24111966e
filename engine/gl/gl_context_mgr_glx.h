/*
 * Declares the platform manager that answers the base class's create, bind, swap and destroy hooks
 * from its own map of shared contexts. The window, main id and function resolver are set together
 * when the main context is made.
 */
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "engine/gl/gl_context_mgr.h"

namespace zubo::gl {

class GLContext;

// The manager over GLX contexts on the game window's X11 window.
class GLContextMgrGlx : public GLContextMgr {
public:
    GLContextMgrGlx() = default;
    ~GLContextMgrGlx() override;

    GLGetProcAddress GetProcAddressFunction() override;
    void GetWindowSize(int* width, int* height) override;
    bool SetBufferSize(int width, int height) override;

protected:
    uint32_t CreatePlatformContext(GLContextParams* params, GLStateRecord* state) override;
    uint32_t CreateSharedPlatformContext(uint32_t shareId, GLContextParams* params, GLStateRecord* state) override;
    bool MakePlatformContextCurrent(uint32_t id) override;
    bool DestroyPlatformContext(uint32_t id) override;
    bool SwapPlatformBuffers(uint32_t id) override;
    bool SetPlatformWindow(uintptr_t window) override;
    void EnableDebugOutput() override;

private:
    void Capture();
    std::shared_ptr<GLContext> Find(uint32_t id);

    uintptr_t window = 0;
    // 0 while there is no main context. No map entry has id 0, so looking it up then finds
    // nothing.
    uint32_t mainId = 0;
    std::mutex platformLock;  // guards the map alone: presenting runs outside the manager's lock
    std::map<uint32_t, std::shared_ptr<GLContext>> platformContexts;
    GLGetProcAddress mainGetProcAddress = nullptr;
};

}  // namespace zubo::gl
