/*
 * Creates the device's buffers, textures and render surfaces as GL-backed objects and answers
 * questions about format support. Creators return newly allocated objects as raw pointers, and
 * those that can detect a failure log it and return null. The global parameter buffer is the one
 * shared object: SetupGlobalParamUniformBuffer creates it once and binds it to uniform binding
 * point 0, and UnlockUniformBuffer renews that binding after each write. The static casts assume
 * that buffers passed in were made by this same back end.
 */
#include <new>

#include "engine/gl/device/gles2_device.h"
#include "engine/gl/device/gles_buffers.h"
#include "engine/gl/device/gles_render_target.h"
#include "engine/gl/device/gles_texture.h"
#include "engine/gl/device/gles_uniform_buffer.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_texture_formats.h"
#include "engine/utils/log_front.h"
#include "engine/gl/device/dynamic_texture_gl_pbo.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "engine/zbimage/gl_upload_formats.h"
#include "engine/zbimage/pixel_format_mappings.h"

namespace zubo::device {

using namespace gl;

DeviceVertexBuffer* GLES2Device::CreateVertexBuffer(unsigned size, unsigned usage) {
    return new GLESVertexBuffer(size, usage);
}

DeviceIndexBuffer* GLES2Device::CreateIndexBuffer(unsigned size, unsigned usage) {
    return new GLESIndexBuffer(size, usage);
}

// Kind 1 reports vertex buffers and kind 2 index buffers. Other kinds, uniform buffers included,
// report 0.
uint32_t GLES2Device::GetBufferByteCount(int kind) {
    switch (kind) {
        case 1:
            return VertexBufferBytes().GetCurrent();
        case 2:
            return IndexBufferBytes().GetCurrent();
        default:
            return 0;
    }
}

DeviceUniformBuffer* GLES2Device::CreateUniformBuffer(unsigned size, unsigned usage, const void* initialData) {
    if (size == 0) {
        common::LogError("create a uniform buffer with size 0");
        return nullptr;
    }
    // The nothrow form is what makes the null test below meaningful; plain new would throw
    // instead.
    auto* buffer = new (std::nothrow) GLESUniformBuffer();
    if (buffer == nullptr) {
        common::LogError("new GLESUniformBuffer failed when CreateUniformBuffer");
        return nullptr;
    }
    buffer->Init(size, usage, initialData);
    return buffer;
}

// A buffer whose current GL name is 0 has no GL object behind it and is refused like a null one.
// Callers have to check for null before writing, and pair a successful lock with
// UnlockUniformBuffer, which makes the same test.
void* GLES2Device::LockUniformBuffer(DeviceUniformBuffer* buffer) {
    auto* uniform = static_cast<GLESUniformBuffer*>(buffer);
    if (uniform == nullptr || uniform->GetName(uniform->GetCurrent()) == 0) {
        common::LogError("invalid GLESUniformBuffer when LockUniformBuffer");
        return nullptr;
    }
    return uniform->Lock();
}

void GLES2Device::UnlockUniformBuffer(DeviceUniformBuffer* buffer) {
    auto* uniform = static_cast<GLESUniformBuffer*>(buffer);
    if (uniform == nullptr || uniform->GetName(uniform->GetCurrent()) == 0) {
        common::LogError("invalid GLESUniformBuffer when UnlockUniformBuffer");
        return;
    }
    // Unlock returns the GL name that received the data, or 0 when there is nothing to rebind. The
    // name is taken from here because the buffer holds its names by index and the current one may
    // differ from the one bound before.
    const GLuint written = uniform->Unlock();
    // Every program's global block reads binding point 0: it follows the buffer written last.
    if (written != 0 && buffer == globalParamBuffer.Get()) {
        GL.glBindBufferBase(GL_UNIFORM_BUFFER, 0, written);
    }
}

// The first successful call fixes the size for good. After a call with 256, another 256 returns
// the same buffer, while 512 logs an error and returns null with the existing buffer untouched. A
// failed creation stores nothing, so the next call tries again.
DeviceUniformBuffer* GLES2Device::SetupGlobalParamUniformBuffer(int size) {
    if (size < 1) {
        return nullptr;
    }
    if (!globalParamBuffer) {
        DeviceUniformBuffer* created = CreateUniformBuffer(static_cast<unsigned>(size), 0, nullptr);
        if (created == nullptr) {
            return nullptr;
        }
        globalParamBuffer = RefPtr<DeviceUniformBuffer>(created);
        auto* uniform = static_cast<GLESUniformBuffer*>(created);
        // Bound at once so that binding point 0 has a buffer even before the first unlock.
        GL.glBindBufferBase(GL_UNIFORM_BUFFER, 0, uniform->GetName(uniform->GetCurrent()));
    }
    if (static_cast<GLESUniformBuffer*>(globalParamBuffer.Get())->GetSize() != static_cast<uint32_t>(size)) {
        common::LogError("all shader should share the same layout of global param ubo");
        return nullptr;
    }
    return globalParamBuffer.Get();
}

// The kind is the numeric value of a TextureKind and is cast without a range check. The number of
// levels is worked out here from the dimensions and the mipmapped flag, so callers do not pass
// one.
DeviceTexture* GLES2Device::CreateTexture(unsigned kind, unsigned width, unsigned height, unsigned depth,
                                          bool mipmapped, const image::PixelFormat& format, bool renderable) {
    return new GLESTexture(*this, static_cast<TextureKind>(kind), width, height, depth,
                           GLESTexture::LevelCount(width, height, depth, mipmapped), format, renderable);
}

DeviceTexture* GLES2Device::CreateDynamicTexture(std::shared_ptr<dyntex::IDataProvider> provider) {
    std::shared_ptr<dyntex::DynamicTextureGLPBO> dynamic = dyntex::CreateDynamicTextureGLPBO();
    unsigned name = 0;
    unsigned target = 0;
    if (dynamic && provider) {
        // The provider has to be attached before the GL texture is requested. A name still at 0
        // afterwards means that either object was absent or no texture came back.
        dynamic->SetDataProvider(provider);
        dynamic->GetGLTexture(&name, &target);
    }
    // The size and pixel format come from the provider's PBO interface, so a provider without it
    // is rejected even if a texture was created. A null provider gives a null cast and fails the
    // same way.
    auto* pbo = dynamic_cast<dyntex::IDataProviderPBO*>(provider.get());
    if (name == 0 || pbo == nullptr) {
        common::LogError("CreateDynamicTexture failed");
        return nullptr;
    }
    return new GLESDynamicTexture(*this, std::move(dynamic), pbo->GetWidth(), pbo->GetHeight(), pbo->GetPixelFormat());
}

// Only records the reference, which keeps the texture alive while it sits in the slot; no GL call
// is made here. A sampler beyond the table is ignored, and a null texture empties the slot.
void GLES2Device::SetTexture(unsigned sampler, const RefPtr<DeviceTexture>& texture) {
    if (sampler < boundTextures.size()) {
        boundTextures[sampler] = texture;
    }
}

// Compressed formats must map to a nonzero GL format that is in the supported list. Uncompressed
// ones need two lookups in order: the upload format and type first, then the internal format
// stored for that pair.
bool GLES2Device::IsTextureFormatSupported(const image::PixelFormat& format) {
    if (image::IsCompressedPixelFormat(format)) {
        const GLenum internal = image::GLInternalFormatFromPixelFormat(format);
        const std::vector<GLenum>& supported = GetSupportedCompressedFormats();
        return internal != 0 && std::find(supported.begin(), supported.end(), internal) != supported.end();
    }
    GLenum clientFormat = 0;
    GLenum clientType = 0;
    GLTextureFormat stored{0, 0};
    return image::GetGLUploadFormat(format, &clientFormat, &clientType) &&
           FindGLTextureFormat(clientFormat, clientType, &stored) && stored.internalFormat != 0;
}

// The presence of the 3D upload entry point is itself the test.
bool GLES2Device::IsVolumeTextureSupported() { return GL.glTexImage3D != nullptr; }

DeviceRenderSurface* GLES2Device::CreateRenderSurface(unsigned width, unsigned height, const image::PixelFormat& format,
                                                      unsigned multisample) {
    return new GLESRenderSurface(width, height, format, multisample);
}

// Makes a surface over one level and face of an existing texture, where the other overload
// describes a surface by its own size and format. The texture goes in as a RefPtr.
DeviceRenderSurface* GLES2Device::CreateRenderSurface(DeviceTexture* texture, unsigned level, unsigned face) {
    return new GLESRenderSurface(RefPtr<DeviceTexture>(texture), level, face);
}

// Nothing is checked at this point. Completeness is judged in SetRenderTarget, so a non-null
// result does not yet mean the target can be used. The colors pointer must cover count entries.
DeviceRenderTarget* GLES2Device::CreateRenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count,
                                                    const RefPtr<DeviceRenderSurface>& depth,
                                                    const RefPtr<DeviceRenderSurface>& depthSecond) {
    return new GLESRenderTarget(colors, count, depth, depthSecond);
}

}  // namespace zubo::device
