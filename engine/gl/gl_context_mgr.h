#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/gl/gl_context_params.h"
#include "engine/gl/gl_interface.h"
#include "engine/gl/gl_state_record.h"

namespace zubo::image {
class Surface;
}

namespace zubo::gl {

// Takes the next presented frame, top row first.
class ICapture {
public:
    virtual ~ICapture() = default;
    virtual void OnCapture(const std::shared_ptr<image::Surface>& surface) = 0;
};

// Owns every OpenGL context of the process under small ids and records which thread each is bound to.
class GLContextMgr {
public:
    // The process-wide manager, made by the first call (from one thread only).
    static GLContextMgr& Instance();

    virtual ~GLContextMgr();

    // Creates the game window's context, makes it current and initialises the GL interface on it.
    void CreateMainContext(const GLContextParams& params);
    // A context sharing objects with an existing one, not made current; 0 on failure.
    uint32_t CreateContext(uint32_t shareId);
    // Binds the context to the calling thread; 0 releases the thread's context.
    bool MakeCurrent(uint32_t id);
    // Presents the main context; only from the thread it is bound to.
    bool SwapBuffers();
    void SetWindow(uintptr_t window);
    // Releases the calling thread's context and destroys every context, the main one last.
    bool DestroyAllContexts();

    uint32_t GetMainContextId() const;
    // The creation parameters of a context as the platform left them; false when there is none.
    bool GetContextParams(uint32_t id, GLContextParams* out);
    // Hands the next presented frame to the callback, once.
    void SetCapture(std::shared_ptr<ICapture> capture);
    // Calls visit for the state record of every context, under the manager's lock.
    void ForEachStateRecord(const std::function<void(GLStateRecord&)>& visit);

    virtual GLGetProcAddress GetProcAddressFunction() = 0;
    virtual void GetWindowSize(int* width, int* height) = 0;
    virtual bool SetBufferSize(int width, int height) = 0;

protected:
    GLContextMgr() = default;

    virtual uint32_t CreatePlatformContext(GLContextParams* params, GLStateRecord* state) = 0;
    virtual uint32_t CreateSharedPlatformContext(uint32_t shareId, GLContextParams* params, GLStateRecord* state) = 0;
    virtual bool MakePlatformContextCurrent(uint32_t id) = 0;
    virtual bool DestroyPlatformContext(uint32_t id) = 0;
    virtual bool SwapPlatformBuffers(uint32_t id) = 0;
    virtual bool SetPlatformWindow(uintptr_t window) = 0;
    virtual void EnableDebugOutput() = 0;

    // The capture request, taken by the platform when it presents.
    std::shared_ptr<ICapture> TakeCapture();

private:
    struct ContextRecord {
        uint32_t id;
        GLContextParams params;
        std::thread::id boundThread;
        std::thread::id creatorThread;
        std::unique_ptr<GLStateRecord> state;
    };

    uint32_t mainContextId = 0;
    std::map<uint32_t, ContextRecord> contexts;
    mutable std::mutex lock;
    std::shared_ptr<ICapture> capture;
};

// The calling thread's current context id (0 for none) and its state record (null for none); no lock.
uint32_t GetCurrentGLContextId();
GLStateRecord* GetCurrentGLContextState();

}  // namespace zubo::gl
