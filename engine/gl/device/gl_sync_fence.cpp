/*
 * Wraps a GL fence sync object: Place sets one in the command stream, and Wait blocks until it is
 * reached and then deletes it.
 */
#include "engine/gl/device/gl_sync_fence.h"

#include "engine/gl/gl_constants.h"

namespace zubo::device {

using namespace gl;

void GLSyncFence::Place() {
    Clear();
    if (GL.glFenceSync != nullptr) {
        sync = GL.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
}

void GLSyncFence::Wait() {
    if (sync == nullptr) {
        return;
    }
    // A second per round: the wait only ends early on failure.
    constexpr GLuint64 kTimeoutNs = 1000000000ull;
    // The flush bit sends the fence to the GPU; left unsent, it might never signal. Later rounds
    // need no further flush.
    GLenum status = GL.glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNs);
    while (status == GL_TIMEOUT_EXPIRED) {
        status = GL.glClientWaitSync(sync, 0, kTimeoutNs);
    }
    Clear();
}

void GLSyncFence::Clear() {
    if (sync != nullptr && GL.glDeleteSync != nullptr) {
        GL.glDeleteSync(sync);
    }
    sync = nullptr;
}

}  // namespace zubo::device
