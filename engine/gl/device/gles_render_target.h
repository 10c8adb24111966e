#pragma once

#include <cstdint>

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/gl/gl_interface.h"

namespace zubo::device {

// A GL renderbuffer (possibly multisampled), or a level and face of a GL texture.
class GLESRenderSurface : public DeviceRenderSurface {
public:
    using DeviceRenderSurface::DeviceRenderSurface;
    ~GLESRenderSurface() override;

    void Init() override;

    gl::GLuint GetRenderbuffer() const { return renderbuffer; }
    // Whether Init (of the surface or of its texture) made the GL object it attaches.
    bool HasStorage() const;
    // Attaches the surface to the bound frame buffer.
    void Attach(gl::GLenum attachment) const;

private:
    gl::GLuint renderbuffer = 0;
};

// One frame-buffer object of up to four colour surfaces, a depth and a stencil surface.
class GLESRenderTarget : public DeviceRenderTarget {
public:
    using DeviceRenderTarget::DeviceRenderTarget;
    ~GLESRenderTarget() override;

    // Builds the frame buffer and leaves it bound.
    void Init() override;

    gl::GLuint GetFramebuffer() const { return framebuffer; }
    bool IsComplete() const { return complete; }

private:
    bool AttachDepth();

    gl::GLuint framebuffer = 0;
    bool complete = false;
};

}  // namespace zubo::device
