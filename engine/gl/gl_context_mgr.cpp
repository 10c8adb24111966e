/*
 * Keeps the process's GL contexts in a table and notes which thread each one is bound to.
 * CreateMainContext comes first and loads the GL functions; CreateContext then adds contexts that
 * share with an existing one, and MakeCurrent binds them. The manager's lock guards the table and
 * is not recursive, so code that holds it must not call another locking method. Where a state
 * record's lock is needed as well, it is taken second.
 */
#include "engine/gl/gl_context_mgr.h"

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr_glx.h"
#include "engine/gl/gl_log.h"
#include "engine/gl/gl_state_cache.h"
#include "engine/gl/gl_state_record.h"

namespace zubo::gl {

namespace {

// Kept per thread, so the two getters below need no lock. The state pointer is borrowed from the
// ContextRecord, which owns the record.
struct CurrentContext {
    uint32_t id = 0;
    GLStateRecord* state = nullptr;
};

thread_local CurrentContext currentContext;

void ReadCounts(GLBindings* bindings) {
    GLint units = 0;
    GL.glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // glGetIntegerv leaves the 0 in place when it fails, and the clamp keeps a negative from
    // turning into a huge count: -1 would cast to 4294967295.
    bindings->textureUnitCount = static_cast<uint32_t>(units > 0 ? units : 0);
    if (GL.glEnableVertexAttribArray != nullptr) {
        GLint attributes = 0;
        GL.glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
        bindings->vertexAttribCount = static_cast<uint32_t>(attributes > 0 ? attributes : 0);
    }
    bindings->AllocateArrays(GL.glVertexAttribDivisor != nullptr);
}

}  // namespace

GLContextMgr& GLContextMgr::Instance() {
    // Never deleted, so it stays usable for static destructors and for threads still running at
    // exit.
    static GLContextMgr* instance = new GLContextMgrGlx();
    return *instance;
}

GLContextMgr::~GLContextMgr() = default;

uint32_t GetCurrentGLContextId() { return currentContext.id; }
GLStateRecord* GetCurrentGLContextState() { return currentContext.state; }

void GLContextMgr::CreateMainContext(const GLContextParams& requested) {
    if (mainContextId != 0) {
        GLogError("Main GLContext has already been created.");
        return;
    }
    GLContextParams params = requested;
    auto state = std::make_unique<GLStateRecord>();
    GLStateRecord* stateRecord = state.get();
    const uint32_t id = CreatePlatformContext(&params, stateRecord);
    if (id == 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        contexts[id] = ContextRecord{id, params, std::thread::id(), std::this_thread::get_id(), std::move(state)};
        mainContextId = id;
    }
    // The lock is released by now, since MakeCurrent takes it. A failure leaves the main context
    // recorded, so calling CreateMainContext again is refused.
    if (!MakeCurrent(id)) {
        return;
    }
    InitGLInterface(static_cast<GLInterfaceKind>(params.kind), GetProcAddressFunction());
    EnableDebugOutput();
    if (GetGLInterfaceKind() != GLInterfaceKind::None) {
        std::lock_guard<std::mutex> guard(stateRecord->lock);
        ReadCounts(&stateRecord->bindings);
    }
}

uint32_t GLContextMgr::CreateContext(uint32_t shareId) {
    std::lock_guard<std::mutex> guard(lock);
    auto shared = contexts.find(shareId);
    if (shared == contexts.end()) {
        GLogError("Glcontext %d not exist", shareId);
        return 0;
    }
    GLContextParams params = shared->second.params;
    std::unique_ptr<GLStateRecord> state;
    {
        std::lock_guard<std::mutex> sharedGuard(shared->second.state->lock);
        state = std::make_unique<GLStateRecord>(shared->second.state->bindings);
    }
    state->bindings.AllocateArrays(!state->bindings.attribDivisor.empty());
    // Vertex array objects are not shared between GL contexts, so the copied entries would
    // describe objects the new context does not have.
    state->bindings.elementBufferOfVertexArray.clear();
    const uint32_t id = CreateSharedPlatformContext(shareId, &params, state.get());
    if (id == 0) {
        return 0;
    }
    contexts[id] = ContextRecord{id, params, std::thread::id(), std::this_thread::get_id(), std::move(state)};
    return id;
}

bool GLContextMgr::MakeCurrent(uint32_t id) {
    std::lock_guard<std::mutex> guard(lock);
    const std::thread::id self = std::this_thread::get_id();
    ContextRecord* target = nullptr;
    if (id == 0) {
        for (auto& entry : contexts) {
            if (entry.second.boundThread == self) {
                target = &entry.second;
            }
        }
        if (target == nullptr) {
            GLogWarning("Current thread has not been bound to any glcontext");
            return false;
        }
    } else {
        auto found = contexts.find(id);
        if (found == contexts.end()) {
            GLogError("Failed to MakeCurrent: GLContext %d doesn't exist!", id);
            return false;
        }
        target = &found->second;
    }
    if (!MakePlatformContextCurrent(id)) {
        GLogError("Failed to make context %d current", id);
        return false;
    }
    if (id == 0) {
        currentContext = CurrentContext{};
        target->boundThread = std::thread::id();
        return true;
    }
    // Clearing comes before setting: a thread that binds context 1 again has 1 cleared and then
    // set, while the reverse order would leave it unbound in the table.
    for (auto& entry : contexts) {
        if (entry.second.boundThread == self) {
            entry.second.boundThread = std::thread::id();
        }
    }
    target->boundThread = self;
    currentContext = CurrentContext{id, target->state.get()};
    if (IsGLStateCacheEnabled()) {
        SyncGLStateCache();
    }
    return true;
}

bool GLContextMgr::SwapBuffers() {
    uint32_t id = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        auto found = contexts.find(mainContextId);
        if (found == contexts.end() || found->second.boundThread != std::this_thread::get_id()) {
            return false;
        }
        id = mainContextId;
    }
    // Outside the lock, because a swap can wait for the display and would hold up other threads.
    return SwapPlatformBuffers(id);
}

void GLContextMgr::SetWindow(uintptr_t window) {
    if (!SetPlatformWindow(window)) {
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    for (auto& entry : contexts) {
        // CreateContext copies these params from the context it shares with, so later contexts get
        // the new window.
        entry.second.params.window = window;
    }
}

bool GLContextMgr::DestroyAllContexts() {
    std::lock_guard<std::mutex> guard(lock);
    MakePlatformContextCurrent(0);
    currentContext = CurrentContext{};
    // Other contexts go before the main one. If one of them cannot be destroyed, it and those not
    // yet reached stay in the table for another call.
    for (auto it = contexts.begin(); it != contexts.end();) {
        if (it->first == mainContextId) {
            ++it;
            continue;
        }
        if (!DestroyPlatformContext(it->first)) {
            return false;
        }
        it = contexts.erase(it);
    }
    if (mainContextId != 0) {
        // A record left behind would name a dead context that the next call fails to destroy.
        if (DestroyPlatformContext(mainContextId)) {
            contexts.erase(mainContextId);
            mainContextId = 0;
        }
    }
    return true;
}

uint32_t GLContextMgr::GetMainContextId() const {
    std::lock_guard<std::mutex> guard(lock);
    return mainContextId;
}

bool GLContextMgr::GetContextParams(uint32_t id, GLContextParams* out) {
    std::lock_guard<std::mutex> guard(lock);
    auto found = contexts.find(id);
    if (found == contexts.end()) {
        return false;
    }
    *out = found->second.params;
    return true;
}

void GLContextMgr::SetCapture(std::shared_ptr<ICapture> newCapture) {
    std::lock_guard<std::mutex> guard(lock);
    capture = std::move(newCapture);
}

std::shared_ptr<ICapture> GLContextMgr::TakeCapture() {
    std::lock_guard<std::mutex> guard(lock);
    // The move empties the member, so a second call returns null until SetCapture supplies
    // another.
    return std::move(capture);
}

void GLContextMgr::ForEachStateRecord(const std::function<void(GLStateRecord&)>& visit) {
    std::lock_guard<std::mutex> guard(lock);
    for (auto& entry : contexts) {
        // Runs under the manager's lock, so visit must not call back into its locking methods; the
        // record's own lock is not taken here.
        visit(*entry.second.state);
    }
}

}  // namespace zubo::gl
