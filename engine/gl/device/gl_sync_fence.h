#pragma once

#include "engine/gl/gl_interface.h"

namespace zubo::device {

// Marks the point in the GL command stream after which memory may be written again without a
// synchronised map. Without sync objects it does nothing.
class GLSyncFence {
public:
    GLSyncFence() = default;
    GLSyncFence(const GLSyncFence&) = delete;
    GLSyncFence& operator=(const GLSyncFence&) = delete;
    ~GLSyncFence() { Clear(); }

    // Replaces any earlier mark with one after every command issued so far.
    void Place();
    // Returns once GL has passed the mark; nothing when none is placed.
    void Wait();
    void Clear();

private:
    gl::GLsync sync = nullptr;
};

}  // namespace zubo::device
