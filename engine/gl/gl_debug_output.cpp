/*
 * Turns on GL debug output for the current context and forwards each message to the log at level
 * 0. Installation does nothing while the interface kind is None or the table has no callback
 * entry.
 */
#include "engine/gl/gl_debug_output.h"

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/gl/gl_log.h"

namespace zubo::gl {

namespace {

void DebugCallback(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length, const GLchar* message,
                   const void* userParam) {
    GLogMessage(0, "GLDebug: %d %d %d %d %d %s %p", source, type, id, severity, length, message, userParam);
}

}  // namespace

void InstallGLDebugOutput() {
    if (GetGLInterfaceKind() == GLInterfaceKind::None || GL.glDebugMessageCallback == nullptr) {
        return;
    }
    GL.glEnable(GL_DEBUG_OUTPUT);
    GL.glDebugMessageCallback(DebugCallback, nullptr);
}

}  // namespace zubo::gl
