/*
 * Creates, fills, updates, reads back and samples GL textures. Init settles target, format and
 * size limits before it generates a name, then UploadLevels allocates or copies the levels; a
 * refusal on the way leaves name 0, which Update and GetPixelsData take as nothing to do. Sampler
 * parameters live in the GL texture object, so BindSampler remembers the last state key and
 * compare mode it applied and sends parameters only on a change. GLESDynamicTexture reuses that
 * path for a name its provider owns, which it asks for again at every bind.
 */
#include "engine/gl/device/gles_texture.h"

#include <algorithm>
#include <bit>

#include "engine/device/render_states.h"
#include "engine/fx/states.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_texture_formats.h"
#include "engine/utils/log_front.h"
#include "engine/gl/device/dynamic_texture_gl_pbo.h"
#include "engine/zbimage/gl_upload_formats.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_array.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/volume.h"
#include "engine/zbimage/volume_data.h"

namespace zubo::device {

using namespace gl;

namespace {

constexpr uint64_t kD24S8Format = 0x81C60600;
// Tried in this order by SelectFormat; the first one with both an upload format and a stored GL
// format wins.
constexpr uint64_t kD24S8Fallbacks[] = {0x80460600, 0x00080600, 0x00040600};

// The table is indexed by number, and Init passes both the texture's kind and the pyramid's type,
// so the two numberings must agree with this order. An unknown kind gives 0, which TargetSupported
// then refuses.
GLenum TargetOfTextureKind(uint32_t kind) {
    static constexpr GLenum kTargets[] = {GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_2D_ARRAY};
    return kind < std::size(kTargets) ? kTargets[kind] : 0;
}

bool IsPowerOfTwo(uint32_t value) { return std::has_single_bit(value); }

std::string FormatName(const image::PixelFormat& format) { return image::GetPixelFormatName(format); }

// Tells from entry points, features and the interface kind whether the context can hold such a
// texture, and logs the reason if not. Init asks before it creates anything.
bool TargetSupported(GLenum target) {
    switch (target) {
        case GL_TEXTURE_2D:
            return true;
        case GL_TEXTURE_3D:
            if (GL.glTexImage3D == nullptr) {
                common::LogError("Don't support texture 3d");
                return false;
            }
            return true;
        case GL_TEXTURE_CUBE_MAP:
            if (!GetGLFeatures().Has(GLFeature::CubeMap)) {
                common::LogError("Don't support texture cube");
                return false;
            }
            return true;
        case GL_TEXTURE_2D_ARRAY: {
            const GLInterfaceKind kind = GetGLInterfaceKind();
            if (kind == GLInterfaceKind::Desktop || kind == GLInterfaceKind::ES3 || GL.glTexImage3DNV != nullptr) {
                return true;
            }
            common::LogError("Don't support texture 2d array");
            return false;
        }
        default:
            common::LogError("Unknown GL texture target %d!", static_cast<int>(target));
            return false;
    }
}

bool HasBorderClamp() {
    const GLFeatures& features = GetGLFeatures();
    return GetGLInterfaceKind() == GLInterfaceKind::Desktop || features.Has(GLFeature::BorderClampNV) ||
           features.Has(GLFeature::BorderClampEXT) || features.Has(GLFeature::BorderClampOES);
}

GLenum WrapMode(uint32_t value) {
    switch (value) {
        case 0:
            return GL_CLAMP_TO_EDGE;
        case 1:
            return GL_REPEAT;
        case 2:
            return GL_MIRRORED_REPEAT;
        case 3:
            if (!HasBorderClamp()) {
                common::LogError("Don't support texture_border_clamp");
            }
            return GL_CLAMP_TO_BORDER;
        default:
            return GL_REPEAT;
    }
}

// GL folds two settings into one minification value: the filter within a level and the one between
// levels. A texture of one level, or mipFilter 2, must get a filter without mipmaps, or GL would
// treat the missing levels as an incomplete texture. For example, value 1 with mipFilter 1 gives
// GL_LINEAR_MIPMAP_LINEAR for 5 levels but GL_LINEAR for 1.
GLenum MinFilter(uint32_t value, uint32_t mipFilter, uint32_t levels) {
    const bool linear = value == 1;
    if (levels < 2 || mipFilter == 2) {
        return linear ? GL_LINEAR : GL_NEAREST;
    }
    if (mipFilter == 1) {
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
}

}  // namespace

// Makes no GL object; that waits for Init, which needs a current context.
GLESTexture::GLESTexture(GLES2Device& device, TextureKind kind, uint32_t width, uint32_t height, uint32_t depth,
                         uint32_t mipLevels, image::PixelFormat format, bool renderable)
    : DeviceTexture(kind, width, height, depth, mipLevels, format, renderable), device(device) {}

GLESTexture::~GLESTexture() {
    if (name != 0) {
        GL.glDeleteTextures(1, &name);
    }
}

uint32_t GLESTexture::LevelCount(uint32_t width, uint32_t height, uint32_t depth, bool mipmapped) {
    return mipmapped ? image::GetMipLevelCount(width, height, depth) : 1;
}

// GL rounds the start of each row up to a multiple of this alignment, so it must divide the real
// pitch. Callers OR the pitches and the data address together: a low bit set in any of them shows
// in the result. A pitch of 12 at address 0x1000 gives 0x100C, which divides by 4 but not by 8, so
// 4; a pitch of 15 gives 1, where 4 would make GL step 16 bytes per row.
int GLESTexture::UnpackAlignment(uintptr_t bits) {
    if (bits % 8 == 0) {
        return 8;
    }
    if (bits % 4 == 0) {
        return 4;
    }
    return bits % 2 == 0 ? 2 : 1;
}

// Grades the support for sizes that are not powers of two: 3 is full, 2 allows mipmaps, 1 allows a
// single level, 0 allows none. Init tests sizes against it, and ApplySamplerParameters forces edge
// clamping below 3.
int GLESTexture::NonPowerOfTwoLevel() {
    const GLFeatures& features = GetGLFeatures();
    if (features.Has(GLFeature::NonPowerOfTwo)) {
        return 3;
    }
    if (features.Has(GLFeature::NonPowerOfTwo2DMipmap)) {
        return 2;
    }
    return features.Has(GLFeature::LimitedNonPowerOfTwo2D) ? 1 : 0;
}

bool GLESTexture::SelectFormat(image::PixelFormat* format, bool renderable, GLenum* internal, GLenum* sized,
                               GLenum* clientFormat, GLenum* clientType, bool* isCompressed) {
    *isCompressed = image::IsCompressedPixelFormat(*format);
    // Compressed formats leave clientFormat and clientType untouched, since the compressed upload
    // calls take a byte size instead.
    if (*isCompressed) {
        if (renderable) {
            common::LogError("Compress texture format cannot be used as renderable");
            return false;
        }
        *internal = image::GLInternalFormatFromPixelFormat(*format);
        // Having a GL constant for the format is not enough: the driver must also list it among
        // those it supports.
        const std::vector<GLenum>& supported = GetSupportedCompressedFormats();
        if (*internal == 0 || std::find(supported.begin(), supported.end(), *internal) == supported.end()) {
            common::LogError("Don't supprt compress format %s", FormatName(*format).c_str());
            return false;
        }
        *sized = *internal;
        return true;
    }
    if (!image::GetGLUploadFormat(*format, clientFormat, clientType)) {
        common::LogError("Failed to map format %s to gl format", FormatName(*format).c_str());
        return false;
    }
    GLTextureFormat stored{0, 0};
    if (!FindGLTextureFormat(*clientFormat, *clientType, &stored) || stored.internalFormat == 0) {
        common::LogError("Don't support format %s", FormatName(*format).c_str());
        // Only this one format has fallbacks. The error above is logged even when a fallback then
        // succeeds.
        if (format->value != kD24S8Format) {
            return false;
        }
        bool found = false;
        for (uint64_t fallback : kD24S8Fallbacks) {
            const image::PixelFormat candidate(fallback);
            GLenum candidateFormat = 0;
            GLenum candidateType = 0;
            // The format and its client pair are replaced together, and only once a candidate
            // passes all three tests, so a failed search leaves the caller's values as they were.
            if (image::GetGLUploadFormat(candidate, &candidateFormat, &candidateType) &&
                FindGLTextureFormat(candidateFormat, candidateType, &stored) && stored.internalFormat != 0) {
                *format = candidate;
                *clientFormat = candidateFormat;
                *clientType = candidateType;
                common::LogInfo("Fallback D24S8 to %s", FormatName(candidate).c_str());
                found = true;
                break;
            }
        }
        if (!found) {
            common::LogError("Fallback D24S8 failed!");
            return false;
        }
    }
    *internal = stored.internalFormat;
    *sized = stored.sizedInternalFormat;
    const bool depthOrStencil =
        *clientFormat == GL_DEPTH_COMPONENT || *clientFormat == GL_DEPTH_STENCIL || *clientFormat == GL_STENCIL_INDEX;
    // Tested after the fallback, on the client format finally chosen. Depth and stencil data are
    // thus limited to render targets, which Update refuses to write to.
    if (depthOrStencil && !renderable) {
        common::LogError("Format %s can only be initialized as renderable", FormatName(*format).c_str());
        return false;
    }
    return true;
}

// Leaves unit 0 active and the texture bound there, as the upload calls act on the bound texture.
// Without a state record the active unit is unknown, so it is set anyway.
void GLESTexture::BindOnUnitZero() {
    GLStateRecord* state = GetCurrentGLContextState();
    if (state == nullptr || state->bindings.activeTexture != GL_TEXTURE0) {
        GL.glActiveTexture(GL_TEXTURE0);
    }
    GL.glBindTexture(target, name);
}

// Commands given on another thread may wait in that context's queue. The flush submits them, so
// that the owner's context can come to see the new contents.
void GLESTexture::FlushWhenOffOwner() {
    if (!device.IsOnContextOwnerThread()) {
        GL.glFlush();
    }
}

// Without levels the texture gets storage with undefined contents. The checks run before
// glGenTextures, so an early return has no GL object to clean up.
void GLESTexture::Init(std::shared_ptr<image::Pyramid> levels) {
    // Level 0 stands for the whole pyramid when its type is compared with the texture's; a pyramid
    // without it is refused.
    std::shared_ptr<image::Mipmap> top = levels ? levels->GetLevel(0) : nullptr;
    if (levels && !top) {
        common::LogError("Texture type inconsistent: texture type(%d), pyramid(%d)", static_cast<int>(kind), -1);
        return;
    }
    target = TargetOfTextureKind(static_cast<uint32_t>(kind));
    if (top) {
        if (mipLevels != 1 && mipLevels != levels->GetLevelCount()) {
            common::LogWarning("Pyramid mipmap level is not completed!");
        }
        const GLenum pyramidTarget = TargetOfTextureKind(top->GetType());
        if (pyramidTarget != target) {
            common::LogError("Texture type inconsistent: texture type(%d), pyramid(%d)", static_cast<int>(kind),
                             static_cast<int>(top->GetType()));
        }
        target = pyramidTarget;
    }
    if (!TargetSupported(target)) {
        return;
    }
    // The mask is 64 bits wide but Create takes it as two halves, low one first:
    // 0x0000000100000003 is passed as 0x3 and 0x1.
    const uint64_t mask = device.GetSamplerStateMask();
    samplerStates =
        fx::States::Create(fx::StatesKind::Sampler, static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32), 0);
    // May replace format with a fallback; the uploads and the format checks in Update then go by
    // the new one.
    if (!SelectFormat(&format, renderable, &internalFormat, &sizedInternalFormat, &glFormat, &glType, &compressed)) {
        return;
    }
    // The allocation path for empty textures passes glFormat and glType, which SelectFormat does
    // not set for compressed formats.
    if (compressed && !levels) {
        common::LogError("Cannot create empty compress format texture");
        return;
    }
    const int npot = NonPowerOfTwoLevel();
    // Power-of-two sizes pass at any level. A 640 by 480 texture passes with one level if npot is
    // at least 1, and with mipmaps only if it is at least 2.
    if (!(npot >= 2 || (IsPowerOfTwo(width) && IsPowerOfTwo(height)) || (mipLevels == 1 && npot >= 1))) {
        common::LogError("Width %d height %d mip count not satisfy npot support level %d", static_cast<int>(width),
                         static_cast<int>(height), npot);
        return;
    }
    GL.glGenTextures(1, &name);
    BindOnUnitZero();
    // GL starts every texture with a mipmapped minification, which leaves a texture of one level incomplete (it
    // samples black) until a sampler state says otherwise: point sampling within the level, as the sampler's own
    // mapping gives one level.
    if (mipLevels < 2) {
        GL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    // An upload can fail after some levels are already in place, so the whole object is deleted
    // and name goes back to 0.
    if (!UploadLevels(levels.get())) {
        GL.glDeleteTextures(1, &name);
        name = 0;
        return;
    }
    // A 2D texture is still bound to unit 0 when Init returns; for the other targets the binding
    // is cleared.
    if (target != GL_TEXTURE_2D) {
        GL.glBindTexture(target, 0);
    }
    FlushWhenOffOwner();
}

// Expects the texture to be bound to target on the active unit. Without levels it only allocates;
// with them it copies each one and returns false at the first that is missing, leaving the cleanup
// to Init.
bool GLESTexture::UploadLevels(const image::Pyramid* levels) {
    const bool volumePath = target == GL_TEXTURE_3D || target == GL_TEXTURE_2D_ARRAY;
    if (levels == nullptr) {
        // glTexStorage2D fixes size and format for good and needs a sized format. That suits
        // renderable textures, because Update, which may specify a level anew, turns them away.
        if (renderable && sizedInternalFormat != 0 && !volumePath && GL.glTexStorage2D != nullptr) {
            GL.glTexStorage2D(target, mipLevels, sizedInternalFormat, width, height);
            return true;
        }
        if (renderable && sizedInternalFormat != 0 && volumePath && GL.glTexStorage3D != nullptr) {
            GL.glTexStorage3D(target, mipLevels, sizedInternalFormat, width, height, depth);
            return true;
        }
        for (uint32_t level = 0; level < mipLevels; ++level) {
            // Each level halves the size but never falls below 1: at level 7 a 256 by 64 texture
            // is 2 by 1, since 64 >> 7 is 0.
            const uint32_t w = std::max(1u, width >> level);
            const uint32_t h = std::max(1u, height >> level);
            if (volumePath) {
                // A volume loses slices with each level, while an array keeps all its layers: from
                // a depth of 8, level 2 has 2 slices or 8 layers.
                const uint32_t d = target == GL_TEXTURE_3D ? std::max(1u, depth >> level) : depth;
                GL.glTexImage3D(target, level, internalFormat, w, h, d, 0, glFormat, glType, nullptr);
            } else if (target == GL_TEXTURE_CUBE_MAP) {
                // A cube map is complete only when all six faces have the level in the same size
                // and format.
                for (GLenum face = 0; face < 6; ++face) {
                    GL.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, internalFormat, w, h, 0, glFormat,
                                    glType, nullptr);
                }
            } else {
                GL.glTexImage2D(target, level, internalFormat, w, h, 0, glFormat, glType, nullptr);
            }
        }
        return true;
    }
    // Runs over the pyramid's own level count, which Init has compared with mipLevels but not made
    // equal to it.
    for (unsigned level = 0; level < levels->GetLevelCount(); ++level) {
        std::shared_ptr<image::Mipmap> mip = levels->GetLevel(level);
        if (!mip) {
            return false;
        }
        if (volumePath) {
            const std::shared_ptr<image::VolumeData>* volume = nullptr;
            // Volumes and surface arrays both keep their pixels in a VolumeData. A level of any
            // other type leaves volume null and fails the upload. The pointer refers into the
            // level, which mip keeps alive for this round.
            if (auto* box = dynamic_cast<image::Volume*>(mip.get())) {
                volume = &box->GetVolumeData();
            } else if (auto* array = dynamic_cast<image::SurfaceArray*>(mip.get())) {
                volume = &array->GetVolumeData();
            }
            if (volume == nullptr || !*volume) {
                return false;
            }
            const image::VolumeData& data = **volume;
            // The slice pitch counts too, as GL steps from slice to slice through the same buffer.
            GL.glPixelStorei(GL_UNPACK_ALIGNMENT, UnpackAlignment(data.GetRowPitch() | data.GetSlicePitch() |
                                                                  reinterpret_cast<uintptr_t>(data.GetData())));
            if (compressed) {
                GL.glCompressedTexImage3D(target, level, internalFormat, data.GetWidth(), data.GetHeight(),
                                          data.GetDepth(), 0, data.GetSize(), data.GetData());
            } else {
                GL.glTexImage3D(target, level, internalFormat, data.GetWidth(), data.GetHeight(), data.GetDepth(), 0,
                                glFormat, glType, data.GetData());
            }
            continue;
        }
        const bool cube = target == GL_TEXTURE_CUBE_MAP;
        for (unsigned face = 0; face < (cube ? 6u : 1u); ++face) {
            std::shared_ptr<image::Surface> surface = mip->GetSurface(face);
            if (!surface || !surface->GetData()) {
                // A cube may come with faces missing: those are skipped and the rest still load.
                // For a 2D texture the one surface is required.
                if (cube) {
                    continue;
                }
                return false;
            }
            const image::SurfaceData& data = *surface->GetData();
            const GLenum faceTarget = cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target;
            GL.glPixelStorei(GL_UNPACK_ALIGNMENT,
                             UnpackAlignment(data.GetPitch() | reinterpret_cast<uintptr_t>(data.GetData())));
            if (compressed) {
                GL.glCompressedTexImage2D(faceTarget, level, internalFormat, data.GetWidth(), data.GetHeight(), 0,
                                          data.GetSize(), data.GetData());
            } else {
                GL.glTexImage2D(faceTarget, level, internalFormat, data.GetWidth(), data.GetHeight(), 0, glFormat,
                                glType, data.GetData());
            }
        }
    }
    return true;
}

// Writes a region of one level, taken from plane for 2D, cube and array textures and from volume
// for volumes. z is the cube face, the array layer or the first slice, and plays no part for a 2D
// texture. All checks come before the first GL call, so a refused update changes nothing. The last
// parameter is ignored.
void GLESTexture::Update(unsigned level, unsigned x, unsigned y, unsigned z, std::shared_ptr<image::SurfaceData> plane,
                         std::shared_ptr<image::VolumeData> volume, bool) {
    if (renderable) {
        common::LogError("Renderalbe texture cannot be updated!");
        return;
    }
    if (compressed) {
        common::LogError("TextureImpl::Update: cannot update compress format");
        return;
    }
    if (level >= mipLevels) {
        common::LogError("TextureImpl::Update: Mipcount exceeds texture mip");
        return;
    }
    if (name == 0) {
        return;
    }
    // Size of the level being written, with the same lower limit of 1 that the allocation uses.
    // Array layers do not shrink, so depth is halved for volumes only.
    const uint64_t lw = std::max(1u, width >> level);
    const uint64_t lh = std::max(1u, height >> level);
    const uint64_t ld = kind == TextureKind::Volume ? std::max(1u, depth >> level) : depth;
    // In 64 bits, so that a region cannot wrap round into the level.
    auto inside = [](uint64_t at, uint64_t extent, uint64_t limit) { return at + extent <= limit; };
    const image::SurfaceData* image = plane.get();
    switch (kind) {
        case TextureKind::Texture2D:
        case TextureKind::Cube:
        case TextureKind::Array2D: {
            const bool cube = kind == TextureKind::Cube;
            const bool array = kind == TextureKind::Array2D;
            // The data goes to GL with the texture's own glFormat and glType, so pixels in another
            // format would be misread.
            if (image == nullptr || image->GetPixelFormat() != format) {
                common::LogError(cube    ? "TextureImpl::Update: Cube format mismatch!"
                                 : array ? "TextureImpl::Update: 2DArray format mismatch!"
                                         : "TextureImpl::Update: 2D format mismatch!");
                return;
            }
            if (array && z >= depth) {
                common::LogError("TextureImpl::Update: 2D array index exceeds!");
                return;
            }
            // For example, x 4294967295 with a width of 2 sums to 4294967297 and is refused; in 32
            // bits the sum would be 1 and pass.
            if (!inside(x, image->GetWidth(), lw) || !inside(y, image->GetHeight(), lh)) {
                common::LogError(array ? "TextureImpl::Update: 2D array exceeds!"
                                       : "TextureImpl::Update: 2D bounds exceeds!");
                return;
            }
            if (cube && z >= 6) {
                common::LogError("TextureImpl::Update: face bounds exceeds!");
                return;
            }
            break;
        }
        case TextureKind::Volume:
            if (!volume || volume->GetPixelFormat() != format) {
                common::LogError("TextureImpl::Update: 3D format mismatch!");
                return;
            }
            if (!inside(x, volume->GetWidth(), lw) || !inside(y, volume->GetHeight(), lh) ||
                !inside(z, volume->GetDepth(), ld)) {
                common::LogError("TextureImpl::Update: 3D bounds exceeds!");
                return;
            }
            break;
        default:
            common::LogError("GLES2Texture: Unknown UpdateCommand Type %d", static_cast<int>(kind));
            return;
    }
    BindOnUnitZero();
    if (kind == TextureKind::Volume) {
        GL.glPixelStorei(GL_UNPACK_ALIGNMENT, UnpackAlignment(volume->GetRowPitch() | volume->GetSlicePitch() |
                                                              reinterpret_cast<uintptr_t>(volume->GetData())));
        // Data as large as the level has passed the bounds checks only with x, y and z all 0, so
        // the offsets can be dropped and the level specified anew. Smaller data replaces just its
        // region.
        if (volume->GetWidth() == lw && volume->GetHeight() == lh && volume->GetDepth() == ld) {
            GL.glTexImage3D(target, level, internalFormat, lw, lh, ld, 0, glFormat, glType, volume->GetData());
        } else {
            GL.glTexSubImage3D(target, level, x, y, z, volume->GetWidth(), volume->GetHeight(), volume->GetDepth(),
                               glFormat, glType, volume->GetData());
        }
    } else {
        GL.glPixelStorei(GL_UNPACK_ALIGNMENT,
                         UnpackAlignment(image->GetPitch() | reinterpret_cast<uintptr_t>(image->GetData())));
        const bool whole = image->GetWidth() == lw && image->GetHeight() == lh;
        // A layer goes through the sub-image call even when it covers the whole level, because
        // glTexImage3D would specify all layers again and lose the others.
        if (kind == TextureKind::Array2D) {
            GL.glTexSubImage3D(target, level, x, y, z, image->GetWidth(), image->GetHeight(), 1, glFormat, glType,
                               image->GetData());
        } else {
            // z is below 6 here, as checked above, so the sum stays within the six face constants.
            const GLenum planeTarget = kind == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + z : target;
            if (whole) {
                GL.glTexImage2D(planeTarget, level, internalFormat, lw, lh, 0, glFormat, glType, image->GetData());
            } else {
                GL.glTexSubImage2D(planeTarget, level, x, y, image->GetWidth(), image->GetHeight(), glFormat, glType,
                                   image->GetData());
            }
        }
    }
    if (target != GL_TEXTURE_2D) {
        GL.glBindTexture(target, 0);
    }
    FlushWhenOffOwner();
}

// Reads level 0 through a temporary frame buffer, which also works on OpenGL ES, where
// glGetTexImage does not exist. The destination must hold height rows of width pixels in the
// texture's own format: a row of 5 pixels of 3 bytes takes 15 bytes. Does nothing for targets
// other than 2D, without a GL name, or on a null destination.
void GLESTexture::GetPixelsData(void* destination) {
    if (target != GL_TEXTURE_2D || name == 0 || destination == nullptr) {
        return;
    }
    GLint previous = 0;
    GL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    GL.glGenFramebuffers(1, &framebuffer);
    GL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    // Rows are packed tightly in the destination.
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL.glReadPixels(0, 0, width, height, glFormat, glType, destination);
    // Goes back to GL's initial value of 4, not to whatever was set before the call.
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Bound before the delete, as deleting the bound frame buffer would itself reset the binding
    // to 0.
    GL.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    GL.glDeleteFramebuffers(1, &framebuffer);
}

// Returns true only if it bound the texture and sent parameters. On false it has made no GL call,
// so the caller must still bind the texture if it is not on the unit already.
bool GLESTexture::BindSampler(const fx::States* block, unsigned unit) {
    if (block == nullptr || samplerStates == nullptr) {
        return false;
    }
    const uint64_t key = block->Hash();
    if (key == appliedSamplerKey && compareWanted == compareApplied) {
        return false;
    }
    GLStateRecord* state = GetCurrentGLContextState();
    if (state == nullptr || state->bindings.activeTexture != GL_TEXTURE0 + unit) {
        GL.glActiveTexture(GL_TEXTURE0 + unit);
    }
    // glTexParameter acts on the texture bound to the active unit, so both must be set before any
    // parameter.
    GL.glBindTexture(target, name);
    if (compareWanted != compareApplied) {
        // Comparison is kept apart from the state key, so a change of it alone does not send all
        // the sampler parameters again. With it on, a lookup yields the result of comparing the
        // reference with the stored depth (less or equal) instead of the depth itself.
        compareApplied = compareWanted;
        if (compareWanted) {
            GL.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            GL.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        } else {
            GL.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        }
    }
    if (key != appliedSamplerKey) {
        appliedSamplerKey = key;
        // ApplySamplerParameters reads samplerStates, not the block, so the copy has to come
        // first.
        fx::States::Assign(*samplerStates, *block);
        ApplySamplerParameters();
    }
    return true;
}

void GLESTexture::ApplySamplerParameters() {
    // Fetched ahead of the loop because the minification filter needs it together with the min
    // filter, while ForEach hands over one state at a time.
    uint32_t mipFilter = 0;
    samplerStates->Get(kSsMipFilter, &mipFilter);
    // With limited support GL samples such sizes properly only when clamped to the edge, so the
    // wrap mode asked for is overridden.
    const bool clampNpot = NonPowerOfTwoLevel() < 3 && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height));
    const GLFeatures& features = GetGLFeatures();
    samplerStates->ForEach([&](unsigned sampler, uint32_t value) {
        switch (sampler) {
            case kSsMinFilter:
                GL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, MinFilter(value, mipFilter, mipLevels));
                break;
            case kSsMagFilter:
                GL.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, value == 1 ? GL_LINEAR : GL_NEAREST);
                break;
            case kSsMipLodBias:
                if (features.Has(GLFeature::LodBias)) {
                    // The state holds the bits of a float, not an integer: 0xBF800000 is a bias of
                    // -1.0.
                    GL.glTexParameterf(target, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(value));
                }
                break;
            case kSsAddressU:
            case kSsAddressV:
            case kSsAddressW: {
                // Only a volume has a third coordinate to wrap.
                if (sampler == kSsAddressW && target != GL_TEXTURE_3D) {
                    break;
                }
                const GLenum parameter = sampler == kSsAddressU   ? GL_TEXTURE_WRAP_S
                                         : sampler == kSsAddressV ? GL_TEXTURE_WRAP_T
                                                                  : GL_TEXTURE_WRAP_R;
                GL.glTexParameteri(target, parameter, clampNpot ? GL_CLAMP_TO_EDGE : WrapMode(value));
                break;
            }
            case kSsMaxAnisotropyMinusOne:
                if (features.Has(GLFeature::Anisotropic)) {
                    // The state stores one less than GL expects: 0 gives 1, which is no
                    // anisotropy, and 15 gives 16.
                    GL.glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLint>(value + 1));
                }
                break;
            case kSsBorderColor:
                if (HasBorderClamp()) {
                    // The value packs alpha in the top byte, then red, green and blue, while GL
                    // wants red first and alpha last. 0x80FF0000 becomes 1, 0, 0 and about 0.502.
                    const float color[4] = {static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                                            static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                                            static_cast<float>(value & 0xFF) / 255.0f,
                                            static_cast<float>(value >> 24) / 255.0f};
                    GL.glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, color);
                }
                break;
            default:
                break;
        }
    });
}

// Builds the sampler states itself, as Init does for other textures, because BindSampler does
// nothing without them. The base is told of a single level, so MinFilter picks no mipmapped
// filter.
GLESDynamicTexture::GLESDynamicTexture(GLES2Device& device, std::shared_ptr<dyntex::DynamicTextureGLPBO> provider,
                                       uint32_t width, uint32_t height, image::PixelFormat format)
    : GLESTexture(device, TextureKind::Texture2D, width, height, 1, 1, format, false), provider(std::move(provider)) {
    const uint64_t mask = device.GetSamplerStateMask();
    samplerStates =
        fx::States::Create(fx::StatesKind::Sampler, static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32), 0);
}

// Runs before the base destructor, which deletes any name that is not 0.
GLESDynamicTexture::~GLESDynamicTexture() {
    // The provider owns the name.
    name = 0;
}

std::shared_ptr<dyntex::IDynamicTexture> GLESDynamicTexture::GetDynamicTexture() { return provider; }

// Takes name and target from the provider first, as either may differ from the last bind, and lets
// the base class do the rest.
bool GLESDynamicTexture::BindSampler(const fx::States* block, unsigned unit) {
    unsigned currentName = 0;
    unsigned currentTarget = 0;
    provider->GetGLTexture(&currentName, &currentTarget);
    name = currentName;
    target = currentTarget;
    // The parameters belong to the GL object, and the one now current may not have them. A key
    // that does not match the block's hash makes the base class apply them again.
    appliedSamplerKey = ~0ull;
    return GLESTexture::BindSampler(block, unit);
}

}  // namespace zubo::device
