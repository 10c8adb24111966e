/*
 * Uploads an image to an OpenGL texture without any window and reads it back as red, green, blue
 * and alpha. Get starts one shared context on its first call, and Start fills the function table
 * gl that both read methods use. Get must therefore succeed before either method is called. The
 * context is current only on the thread that ran Start, so the reads belong on that thread. Each
 * read uses its own texture and deletes it again.
 */
#include "mesa_readback.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <mutex>

namespace zubo::image::testing {

namespace {

struct GLFunctions {
    void (*genTextures)(GLsizei, GLuint*);
    void (*deleteTextures)(GLsizei, const GLuint*);
    void (*bindTexture)(GLenum, GLuint);
    void (*compressedTexImage2D)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*);
    void (*texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    void (*getTexImage)(GLenum, GLint, GLenum, GLenum, void*);
    void (*pixelStorei)(GLenum, GLint);
    GLenum (*getError)();
};

// The pointers are null until Start has loaded them.
GLFunctions gl;

// T is deduced from the field that is passed in, so the loaded address gets that field's
// signature.
template <typename T>
bool Load(T* function, const char* name) {
    *function = reinterpret_cast<T>(eglGetProcAddress(name));
    return *function != nullptr;
}

}  // namespace

MesaReadback* MesaReadback::Get(std::string* error) {
    static MesaReadback* instance = nullptr;
    static std::string failure;
    static std::once_flag once;
    // Start runs once per process. If it fails, later calls do not try again but return null with
    // the same stored message. On success the message stays empty and the object lives until the
    // process ends.
    std::call_once(once, [] {
        auto* readback = new MesaReadback;
        if (readback->Start(&failure)) {
            instance = readback;
        } else {
            delete readback;
        }
    });
    *error = failure;
    return instance;
}

bool MesaReadback::Start(std::string* error) {
    // The last argument 0 keeps a value that is already set in the environment. Both variables
    // must be in place before EGL loads its driver.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        *error = "no eglGetPlatformDisplayEXT";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        *error = "no surfaceless EGL display";
        return false;
    }
    // EGL creates OpenGL ES contexts unless told otherwise, so this has to come before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        *error = "no desktop OpenGL on EGL";
        return false;
    }
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    // No surface is needed, because the reads go through textures and not through a framebuffer.
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        *error = "no current OpenGL context";
        return false;
    }
    if (!Load(&gl.genTextures, "glGenTextures") || !Load(&gl.deleteTextures, "glDeleteTextures") ||
        !Load(&gl.bindTexture, "glBindTexture") || !Load(&gl.compressedTexImage2D, "glCompressedTexImage2D") ||
        !Load(&gl.texImage2D, "glTexImage2D") || !Load(&gl.getTexImage, "glGetTexImage") ||
        !Load(&gl.pixelStorei, "glPixelStorei") || !Load(&gl.getError, "glGetError")) {
        *error = "missing OpenGL entry points";
        return false;
    }
    return true;
}

bool MesaReadback::ReadBack(unsigned internalFormat, unsigned width, unsigned height,
                            const std::vector<uint8_t>& blocks, std::vector<float>* rgba, std::string* error) {
    GLuint texture = 0;
    gl.genTextures(1, &texture);
    gl.bindTexture(GL_TEXTURE_2D, texture);
    gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.compressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                            0, static_cast<GLsizei>(blocks.size()), blocks.data());
    // glGetError also clears the error, so the second call below reports on the reading alone.
    // After a failed upload rgba is left as it was.
    GLenum status = gl.getError();
    if (status == GL_NO_ERROR) {
        rgba->assign(size_t{width} * height * 4, 0.0f);
        gl.getTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, rgba->data());
        status = gl.getError();
    }
    // The texture is deleted before the status is checked, so the failing path frees it too.
    gl.deleteTextures(1, &texture);
    if (status != GL_NO_ERROR) {
        *error = "OpenGL error " + std::to_string(status);
        return false;
    }
    return true;
}

bool MesaReadback::ReadBackPixels(unsigned format, unsigned type, unsigned width, unsigned height,
                                  const std::vector<uint8_t>& pixels, std::vector<uint8_t>* rgba, std::string* error) {
    GLuint texture = 0;
    gl.genTextures(1, &texture);
    gl.bindTexture(GL_TEXTURE_2D, texture);
    // The default alignment of 4 would expect padded rows. Three RGB pixels take 9 bytes, but
    // OpenGL would step 12 to the next row and read past the end of tightly packed pixels.
    gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
    // A float store keeps every source bit the test patterns use.
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, format,
                  type, pixels.data());
    GLenum status = gl.getError();
    if (status == GL_NO_ERROR) {
        rgba->assign(size_t{width} * height * 4, 0);
        gl.getTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
        status = gl.getError();
    }
    gl.deleteTextures(1, &texture);
    if (status != GL_NO_ERROR) {
        *error = "OpenGL error " + std::to_string(status);
        return false;
    }
    return true;
}

}  // namespace zubo::image::testing
