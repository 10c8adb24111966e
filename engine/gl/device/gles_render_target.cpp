/*
 * Makes the GL objects that drawing goes into: renderbuffers or texture levels as surfaces, and
 * frame-buffer objects that join them. A surface picks its storage format through
 * GLESTexture::SelectFormat, so renderbuffers and textures share the same support checks and
 * fallbacks. Surfaces must have their storage before the target's Init runs, as it tests the
 * colour and depth surfaces and attaches them to the frame buffer it has just bound. Failures are
 * logged, not thrown: a surface is left without storage, a target with complete false.
 */
#include "engine/gl/device/gles_render_target.h"

#include "engine/gl/device/gles_texture.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_enum_names.h"
#include "engine/gl/gl_texture_formats.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/gl_upload_formats.h"

namespace zubo::device {

using namespace gl;

GLESRenderSurface::~GLESRenderSurface() {
    if (renderbuffer != 0) {
        GL.glDeleteRenderbuffers(1, &renderbuffer);
    }
}

// A surface over a texture needs nothing here, since the texture holds the storage. Otherwise
// renderbuffer ends up nonzero only if the storage call raised no error, and it is then left
// bound.
void GLESRenderSurface::Init() {
    if (texture) {
        return;
    }
    if (image::IsCompressedPixelFormat(format)) {
        common::LogError("Can't init RenderSurface with compress texture format.");
        return;
    }
    GLenum internalFormat = 0;
    GLenum sized = 0;
    GLenum glFormat = 0;
    GLenum glType = 0;
    bool compressed = false;
    if (!image::GetGLUploadFormat(format, &glFormat, &glType)) {
        common::LogError("Can't convert format %s to gl format!", image::GetPixelFormatName(format).c_str());
        return;
    }
    // The texture's selection logs the refusal and tries the depth-stencil fallbacks.
    if (!GLESTexture::SelectFormat(&format, true, &internalFormat, &sized, &glFormat, &glType, &compressed)) {
        return;
    }
    // format may by now be a depth-stencil fallback, as SelectFormat writes through the pointer;
    // sized and internalFormat belong to that new format.
    GL.glGenRenderbuffers(1, &renderbuffer);
    GL.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // Takes an older error out of GL, so that the check after the storage call does not blame it
    // on this renderbuffer.
    GL.glGetError();
    // OpenGL ES wants sized formats for renderbuffers; the unsized one is used only when the table
    // gives no sized form.
    const GLenum storage = sized != 0 ? sized : internalFormat;
    // Counts of 0 and 1 both mean a plain renderbuffer. A request for 4 samples without the entry
    // point becomes single-sampled storage with a warning, not a failure.
    if (multisample >= 2 && GL.glRenderbufferStorageMultisample != nullptr) {
        GL.glRenderbufferStorageMultisample(GL_RENDERBUFFER, multisample, storage, width, height);
    } else {
        if (multisample >= 2) {
            common::LogWarning("Don't support multisample RenderStorage!");
        }
        GL.glRenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
    }
    const GLenum error = GL.glGetError();
    if (error != GL_NO_ERROR) {
        common::LogError("RenderbufferStorage failed: 0x%04x(%s)", error, GLEnumNameOrEmpty(error));
        GL.glDeleteRenderbuffers(1, &renderbuffer);
        // Zero is what HasStorage and the destructor test, so a failed surface is neither attached
        // nor deleted again.
        renderbuffer = 0;
    }
}

bool GLESRenderSurface::HasStorage() const {
    return texture ? static_cast<const GLESTexture*>(texture.Get())->GetName() != 0 : renderbuffer != 0;
}

void GLESRenderSurface::Attach(GLenum attachment) const {
    if (!texture) {
        GL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
        return;
    }
    const auto* glTexture = static_cast<const GLESTexture*>(texture.Get());
    // The six cube face constants are consecutive, so face 2 gives GL_TEXTURE_CUBE_MAP_POSITIVE_Y.
    const GLenum textureTarget =
        texture->GetKind() == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
    GL.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, textureTarget, glTexture->GetName(), mipLevel);
}

GLESRenderTarget::~GLESRenderTarget() {
    if (framebuffer != 0) {
        GL.glDeleteFramebuffers(1, &framebuffer);
    }
}

void GLESRenderTarget::Init() {
    GL.glGenFramebuffers(1, &framebuffer);
    GL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[kMaxColorSurfaces] = {};
    GLsizei attached = 0;
    // Stops at the first gap: with colours A, null, C only A is attached. Attachment numbers
    // therefore run from 0 without holes, and drawBuffers[i] holds attachment i.
    for (unsigned index = 0; index < colorCount; ++index) {
        const DeviceRenderSurface* surface = colors[index].Get();
        if (surface == nullptr) {
            break;
        }
        const DeviceTexture* texture = surface->GetTexture().Get();
        // glFramebufferTexture2D takes a 2D texture or one cube face, so a volume or array texture
        // ends the list as a gap does.
        if (texture != nullptr && texture->GetKind() != TextureKind::Texture2D &&
            texture->GetKind() != TextureKind::Cube) {
            break;
        }
        // Attaching no object detaches: GL would call the frame buffer complete and drop every draw.
        const auto* glSurface = static_cast<const GLESRenderSurface*>(surface);
        if (!glSurface->HasStorage()) {
            common::LogError("Init FrameBufferObject failed: colour surface %u has no storage", index);
            return;
        }
        glSurface->Attach(GL_COLOR_ATTACHMENT0 + index);
        drawBuffers[attached++] = GL_COLOR_ATTACHMENT0 + index;
    }
    // A frame buffer draws into its first attachment only until told otherwise.
    if (attached > 1 && GL.glDrawBuffers != nullptr) {
        GL.glDrawBuffers(attached, drawBuffers);
    }
    if (depth && !AttachDepth()) {
        return;
    }
    // Comes after the depth surface, so it takes the stencil point over from a packed
    // depth-stencil surface.
    if (depthSecond) {
        static_cast<const GLESRenderSurface*>(depthSecond.Get())->Attach(GL_STENCIL_ATTACHMENT);
    }
    const GLenum status = GL.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    complete = status == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        common::LogError("Init FrameBufferObject failed: 0x%04x(%s)", status, GLEnumNameOrEmpty(status));
    }
}

bool GLESRenderTarget::AttachDepth() {
    const auto* surface = static_cast<const GLESRenderSurface*>(depth.Get());
    if (!surface->HasStorage()) {
        common::LogError("Init FrameBufferObject failed: the depth surface has no storage");
        return false;
    }
    image::PixelFormat format = surface->GetFormat();
    GLenum glFormat = 0;
    GLenum glType = 0;
    if (!image::GetGLUploadFormat(format, &glFormat, &glType)) {
        common::LogError("Failed to map format %s to gl format", image::GetPixelFormatName(format).c_str());
        return false;
    }
    GLTextureFormat stored{0, 0};
    FindGLTextureFormat(glFormat, glType, &stored);
    if (glFormat == GL_DEPTH_STENCIL) {
        if (!GetGLFeatures().Has(GLFeature::PackedDepthStencil)) {
            common::LogError("Don't support PackedDepthStencil");
            return false;
        }
        const GLInterfaceKind kind = GetGLInterfaceKind();
        // Desktop GL and ES3 have one attachment point for both parts. Elsewhere the same object
        // goes to the depth and the stencil point separately.
        if (kind == GLInterfaceKind::Desktop || kind == GLInterfaceKind::ES3) {
            surface->Attach(GL_DEPTH_STENCIL_ATTACHMENT);
        } else {
            surface->Attach(GL_DEPTH_ATTACHMENT);
            surface->Attach(GL_STENCIL_ATTACHMENT);
        }
        return true;
    }
    if (glFormat == GL_DEPTH_COMPONENT) {
        surface->Attach(GL_DEPTH_ATTACHMENT);
        return true;
    }
    common::LogError("Internal format 0x%4x(%s) can't be used as depth attachment!", stored.internalFormat,
                     GLEnumNameOrEmpty(stored.internalFormat));
    return false;
}

}  // namespace zubo::device
