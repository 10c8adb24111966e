/*
 * Streams pictures from a data provider into a GL texture through two pixel-unpack buffers.
 * SetDataProvider checks the provider and has Bind create the texture storage and both buffers.
 * Each Update with a dirty provider then uploads one buffer, refills that same buffer and moves on
 * to the other. A change of width or height makes Update rebuild the GL objects first. These steps
 * issue GL calls, so they need a current context, as do construction and destruction.
 */
#include "engine/gl/device/dynamic_texture_gl_pbo.h"

#include <vector>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/gl/gl_texture_formats.h"
#include "engine/zbdyntex/dyntex_log.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "engine/zbimage/gl_upload_formats.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::dyntex {

using gl::GL;
using gl::GLint;
using gl::GLsizei;

std::shared_ptr<DynamicTextureGLPBO> CreateDynamicTextureGLPBO() {
    const gl::GLInterfaceKind kind = gl::GetGLInterfaceKind();
    if (kind == gl::GLInterfaceKind::None) {
        DynamicTextureLog("CreateDynamicTextureGLPBO: Current gl interface is NONE.");
        return nullptr;
    }
    // Desktop GL and ES3 pass without the feature flag; a lower kind needs the flag to be set.
    if (!gl::GetGLFeatures().Has(gl::GLFeature::PixelBufferObject) && kind != gl::GLInterfaceKind::Desktop &&
        kind < gl::GLInterfaceKind::ES3) {
        DynamicTextureLog("CreateDynamicTextureGLPBO: Pixel buffer object not support.");
        return nullptr;
    }
    return std::make_shared<DynamicTextureGLPBO>();
}

// GL starts each row at a multiple of the unpack alignment, so a value that does not divide the
// row would make it skip bytes between tightly packed rows. A row of 12 bytes gives 4, and one of
// 9 bytes gives 1.
int UnpackAlignmentForRow(uint32_t rowBytes) {
    return rowBytes % 8 == 0 ? 8 : rowBytes % 4 == 0 ? 4 : rowBytes % 2 == 0 ? 2 : 1;
}

DynamicTextureGLPBO::DynamicTextureGLPBO() { CreateObjects(); }

DynamicTextureGLPBO::~DynamicTextureGLPBO() { DeleteObjects(); }

void DynamicTextureGLPBO::CreateObjects() {
    GL.glGenTextures(1, &texture);
    GL.glGenBuffers(2, buffers);
}

// Names are zeroed once deleted, so a second call finds nothing to delete.
void DynamicTextureGLPBO::DeleteObjects() {
    if (texture != 0) {
        GL.glDeleteTextures(1, &texture);
        texture = 0;
    }
    if (buffers[0] != 0 && buffers[1] != 0) {
        GL.glDeleteBuffers(2, buffers);
    }
    buffers[0] = buffers[1] = 0;
}

void DynamicTextureGLPBO::SetDataProvider(const std::shared_ptr<IDataProvider>& candidate) {
    auto* pbo = dynamic_cast<IDataProviderPBO*>(candidate.get());
    // A refused candidate leaves the earlier provider and its picture in use.
    if (pbo == nullptr) {
        DynamicTextureLog("(%s:%d)Must bind to IDataProviderPBO type", __FILE_NAME__, __LINE__);
        return;
    }
    const PictureSize size = ReadSize(*pbo);
    unsigned uploadFormat = 0;
    unsigned uploadType = 0;
    // A format without an upload is reported by Bind.
    if (image::GetGLUploadFormat(pbo->GetPixelFormat(), &uploadFormat, &uploadType) && !HoldsAPicture(*pbo, size)) {
        DynamicTextureLog("(%s:%d)Data size %u is less than one %ux%u picture", __FILE_NAME__, __LINE__, size.dataSize,
                          size.width, size.height);
        return;
    }
    if (Bind(pbo, size)) {
        // The shared pointer keeps the object alive while provider points at its pixel-buffer
        // interface, so the two have to change together.
        bound = candidate;
        provider = pbo;
    }
}

DynamicTextureGLPBO::PictureSize DynamicTextureGLPBO::ReadSize(IDataProviderPBO& source) {
    return {source.GetWidth(), source.GetHeight(), source.GetDataSize()};
}

bool DynamicTextureGLPBO::HoldsAPicture(IDataProviderPBO& source, const PictureSize& size) {
    // The upload reads a whole picture from the buffer: a smaller buffer would be read past its end.
    const uint32_t pictureSize = image::GetImageDataSize(source.GetPixelFormat(), size.width, size.height, 0);
    // A picture size of 0 is refused as well, so an empty picture is never bound.
    return pictureSize != 0 && size.dataSize >= pictureSize;
}

bool DynamicTextureGLPBO::Bind(IDataProviderPBO* pbo, const PictureSize& size) {
    const image::PixelFormat pixelFormat = pbo->GetPixelFormat();
    unsigned newFormat = 0;
    unsigned newType = 0;
    if (!image::GetGLUploadFormat(pixelFormat, &newFormat, &newType)) {
        DynamicTextureLog("(%s:%d)Failed to convert %s to GL Format", __FILE_NAME__, __LINE__,
                          image::GetPixelFormatName(pixelFormat).c_str());
        return false;
    }
    // The members change only after the format has been accepted, so a failed Bind leaves the
    // earlier values whole.
    width = size.width;
    height = size.height;
    dataSize = size.dataSize;
    format = newFormat;
    type = newType;
    gl::GLTextureFormat stored{newFormat, 0};
    gl::FindGLTextureFormat(newFormat, newType, &stored);

    GL.glBindTexture(gl::GL_TEXTURE_2D, texture);
    // A null pointer reserves storage without data only while no unpack buffer is bound; otherwise
    // GL would take it as offset 0 in that buffer. Bind and Update therefore both end by
    // unbinding.
    GL.glTexImage2D(gl::GL_TEXTURE_2D, 0, static_cast<GLint>(stored.internalFormat), static_cast<GLsizei>(width),
                    static_cast<GLsizei>(height), 0, format, type, nullptr);
    GL.glBindTexture(gl::GL_TEXTURE_2D, 0);
    // Both buffers start as black pictures, so the first uploads never read storage that was given no data.
    const std::vector<uint8_t> zeros(dataSize, 0);
    for (unsigned buffer : buffers) {
        GL.glBindBuffer(gl::GL_PIXEL_UNPACK_BUFFER, buffer);
        GL.glBufferData(gl::GL_PIXEL_UNPACK_BUFFER, dataSize, zeros.data(), gl::GL_STREAM_DRAW);
    }
    GL.glBindBuffer(gl::GL_PIXEL_UNPACK_BUFFER, 0);
    // The size of a picture one row high is the number of bytes in a row.
    unpackAlignment = UnpackAlignmentForRow(image::GetImageDataSize(pixelFormat, width, 1, 0));
    return true;
}

void DynamicTextureGLPBO::Update() {
    if (provider == nullptr || !provider->IsDirty()) {
        return;
    }
    // Read once: the provider's size may change on another thread between any two of its answers.
    const PictureSize size = ReadSize(*provider);
    if (size.width != width || size.height != height) {
        // A size read while the picture changed is read again next update; the copy below is told the size
        // its buffer was made for, so a picture of another size never lands in it.
        if (!HoldsAPicture(*provider, size)) {
            return;
        }
        // The texture is replaced and not resized, so a name obtained from GetGLTexture earlier is
        // no longer valid after this.
        DeleteObjects();
        CreateObjects();
        if (!Bind(provider, size)) {
            // Without a provider, later updates return at the top until a new one is set.
            bound.reset();
            provider = nullptr;
            return;
        }
    }
    // The first update uploads black buffer 0 and writes picture A into it, the second does the
    // same with buffer 1 and picture B, and the third uploads A.
    const unsigned buffer = buffers[nextBuffer];
    GL.glBindTexture(gl::GL_TEXTURE_2D, texture);
    GL.glBindBuffer(gl::GL_PIXEL_UNPACK_BUFFER, buffer);
    GL.glPixelStorei(gl::GL_UNPACK_ALIGNMENT, unpackAlignment);
    // With an unpack buffer bound, the null pointer means byte offset 0 in that buffer.
    GL.glTexSubImage2D(gl::GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), format,
                       type, nullptr);
    nextBuffer = (nextBuffer + 1) % 2;

    // Passing null gives the buffer fresh storage, so mapping need not wait for the upload just
    // issued from the old one. Done before glTexSubImage2D, it would throw away the picture
    // waiting to be uploaded.
    GL.glBufferData(gl::GL_PIXEL_UNPACK_BUFFER, dataSize, nullptr, gl::GL_STREAM_DRAW);
    void* mapped = nullptr;
    if (GL.glMapBuffer != nullptr) {
        mapped = GL.glMapBuffer(gl::GL_PIXEL_UNPACK_BUFFER, gl::GL_WRITE_ONLY);
    } else if (GL.glMapBufferRange != nullptr) {
        mapped = GL.glMapBufferRange(gl::GL_PIXEL_UNPACK_BUFFER, 0, dataSize, gl::GL_MAP_WRITE_BIT);
    }
    if (mapped != nullptr) {
        provider->Fill(mapped, dataSize, width, height);
        GL.glUnmapBuffer(gl::GL_PIXEL_UNPACK_BUFFER);
    }
    GL.glBindBuffer(gl::GL_PIXEL_UNPACK_BUFFER, 0);
    GL.glBindTexture(gl::GL_TEXTURE_2D, 0);
}

void DynamicTextureGLPBO::GetGLTexture(unsigned* name, unsigned* target) {
    *name = texture;
    *target = gl::GL_TEXTURE_2D;
}

}  // namespace zubo::dyntex
