// Binds array buffers a, a, a, b, a on the main context, with the binding cache on ("cached") or off,
// so that a GL call tracer can count the binds that reach GL.
#include <cstdlib>
#include <cstring>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_interface.h"
#include "engine/gl/gl_state_cache.h"
#include "tests/engine/gl/gl_test_support.h"

int main(int argc, char** argv) {
    using namespace zubo::gl;
    namespace testing = zubo::gl::testing;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const bool cached = argc > 1 && std::strcmp(argv[1], "cached") == 0;
    testing::TestWindow window(16, 16, "gl-bind-program");
    GLContextMgr& manager = GLContextMgr::Instance();
    manager.CreateMainContext(testing::DesktopParams(window.handle()));
    if (GetGLInterfaceKind() != GLInterfaceKind::Desktop) {
        return 1;
    }
    EnableGLStateCache(cached);
    GLuint buffers[2] = {};
    GL.glGenBuffers(2, buffers);
    for (GLuint buffer : {buffers[0], buffers[0], buffers[0], buffers[1], buffers[0]}) {
        GL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    }
    GL.glDeleteBuffers(2, buffers);
    manager.SwapBuffers();
    EnableGLStateCache(false);
    manager.DestroyAllContexts();
    return 0;
}
