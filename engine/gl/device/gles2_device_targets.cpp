/*
 * Selects the frame buffer that draws go to, and gets pixels out of one, either by a blit into a
 * texture or by reading rows into CPU memory. SetRenderTarget records its choice in currentTarget,
 * where null stands for the window, and the texture copy later takes its source size from there.
 * The read-backs name their target themselves instead. The copy and the read-backs borrow frame
 * buffer bindings and put them back, so the selected target outlasts them. Coordinates arrive with
 * a top-left origin and are flipped against the source height before GL sees them.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/gl/device/gles2_device.h"
#include "engine/gl/device/gles2_swap_chain.h"
#include "engine/gl/device/gles_render_target.h"
#include "engine/gl/device/gles_texture.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_enum_names.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/gl_upload_formats.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::device {

using namespace gl;

namespace {

const GLESRenderTarget* AsGLTarget(const DeviceRenderTarget* target) {
    return static_cast<const GLESRenderTarget*>(target);
}

void BindFramebufferOnce(GLuint framebuffer) {
    const GLStateRecord* state = GetCurrentGLContextState();
    // GL_FRAMEBUFFER sets the read and the draw side together, so the call is skipped only when
    // the recorded state shows both on this frame buffer already. Without a state record it binds
    // regardless.
    if (state != nullptr && state->bindings.readFramebuffer == framebuffer &&
        state->bindings.drawFramebuffer == framebuffer) {
        return;
    }
    GL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Reads from the target's frame buffer and binds the one bound before again, so that neither the
// current target nor the pending scissor and viewport change.
template <typename Read>
void ReadFromTarget(const DeviceRenderTarget* target, Read&& read) {
    GLint previous = 0;
    GL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GL.glBindFramebuffer(GL_FRAMEBUFFER, AsGLTarget(target)->GetFramebuffer());
    // The callers size their memory for rows without padding. Three pixels of 3 bytes take 9
    // bytes, where GL's default alignment of 4 would start the next row at byte 12.
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    read();
    GL.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

}  // namespace

void GLES2Device::SetRenderTarget(const DeviceRenderTarget* target) { DoSetRenderTarget(target); }

void GLES2Device::DoSetRenderTarget(const DeviceRenderTarget* target) {
    if (target != nullptr) {
        const GLESRenderTarget* glTarget = AsGLTarget(target);
        // An incomplete target is ignored as a whole: the binding, currentTarget and the covered
        // size stay as they were.
        if (!glTarget->IsComplete()) {
            return;
        }
        BindFramebufferOnce(glTarget->GetFramebuffer());
        currentTarget = target;
        if (target->GetWidth() != 0 && target->GetHeight() != 0) {
            stateCache.CoverTarget(static_cast<int>(target->GetWidth()), static_cast<int>(target->GetHeight()));
        }
        return;
    }
    // Null selects frame buffer 0, sized by the swap chain, or 0 by 0 while there is none.
    BindFramebufferOnce(0);
    currentTarget = nullptr;
    const int width = currentSwapChain ? static_cast<int>(currentSwapChain->GetWidth()) : 0;
    const int height = currentSwapChain ? static_cast<int>(currentSwapChain->GetHeight()) : 0;
    stateCache.CoverTarget(width, height);
}

void GLES2Device::DoCopyTargetToTexture(int kind, const math3d::_Rect<int>& rect, const DeviceTexture* texture,
                                        unsigned level, unsigned face, bool generateMipmaps) {
    if (GL.glBlitFramebuffer == nullptr || GL.glFramebufferTexture2D == nullptr) {
        common::LogError(
            "GLES2Device::DoCopyTargetToTexture Failed! glBlitFramebuffer or glFramebufferTexture2D not support");
        return;
    }
    const auto* destination = static_cast<const GLESTexture*>(texture);
    // A cube is attached one face at a time, and the face enums are consecutive: face 2 gives
    // GL_TEXTURE_CUBE_MAP_POSITIVE_Y.
    const GLenum destinationTarget =
        destination->GetKind() == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : destination->GetTarget();
    const GLenum attachment =
        kind == 1 ? GL_COLOR_ATTACHMENT0 + 1 : (kind == 2 ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0);

    GLint savedDraw = 0;
    GL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedDraw);
    GLuint temporary = 0;
    GL.glGenFramebuffers(1, &temporary);
    // Only the draw side moves to the temporary frame buffer. The read side keeps its binding and
    // is what the blit copies from.
    GL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, temporary);
    GL.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, destinationTarget, destination->GetName(), level);
    const GLenum status = GL.glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        int sourceWidth = 0;
        int sourceHeight = 0;
        if (currentTarget != nullptr) {
            sourceWidth = static_cast<int>(currentTarget->GetWidth());
            sourceHeight = static_cast<int>(currentTarget->GetHeight());
        } else {
            GLContextMgr::Instance().GetWindowSize(&sourceWidth, &sourceHeight);
        }
        math3d::_Rect<int> region = rect;
        // A rectangle without width or height stands for the whole source.
        if (region.Width() == 0 || region.Height() == 0) {
            region = {0, 0, sourceWidth, sourceHeight};
        }
        // The region is stretched over the whole mip level. A 256x64 texture at level 7 is 2 wide,
        // and 64 >> 7 is 0, which the max raises to 1.
        const int levelWidth = static_cast<int>(std::max(1u, destination->GetWidth() >> level));
        const int levelHeight = static_cast<int>(std::max(1u, destination->GetHeight() >> level));
        // Both corners of the engine's top-left rectangle, flipped to GL's bottom-left origin.
        const bool depth = kind == 2;
        // A blit honours the scissor box, which belongs to the draws of the target, not to the copy.
        const bool scissored = GL.glIsEnabled(GL_SCISSOR_TEST);
        if (scissored) {
            GL.glDisable(GL_SCISSOR_TEST);
        }
        // With a source 720 high, top 100 and bottom 300 become GL rows 620 and 420. Depth takes
        // GL_NEAREST because GL rejects a linear filter for it.
        GL.glBlitFramebuffer(region.left, sourceHeight - region.bottom, region.right, sourceHeight - region.top, 0, 0,
                             levelWidth, levelHeight, depth ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT,
                             depth ? GL_NEAREST : GL_LINEAR);
        if (scissored) {
            GL.glEnable(GL_SCISSOR_TEST);
        }
        if (generateMipmaps) {
            GL.glActiveTexture(GL_TEXTURE0);
            // Mipmaps belong to the texture as a whole, so this takes its own target and not the
            // cube face attached above.
            GL.glBindTexture(destination->GetTarget(), destination->GetName());
            GL.glGenerateMipmap(destination->GetTarget());
        }
    } else {
        common::LogError("DoCopyTargetToTexture: CheckFramebufferStatus failed: 0x%04x(%s)", status,
                         GLEnumNameOrEmpty(status));
    }
    GL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(savedDraw));
    GL.glDeleteFramebuffers(1, &temporary);
}

void GLES2Device::ReadBackColor(const DeviceRenderTarget* target, std::shared_ptr<image::Surface> destination,
                                unsigned x, unsigned y, unsigned width, unsigned height) {
    if (target == nullptr || target->GetColorCount() == 0 || !destination || !destination->GetData()) {
        return;
    }
    image::SurfaceData& data = *destination->GetData();
    const image::PixelFormat format = target->GetColor(0)->GetFormat();
    // Rows are copied byte for byte, so the formats must be equal. A mismatch, a surface that is
    // too small or an empty size returns without touching the destination.
    if (data.GetPixelFormat() != format || data.GetWidth() < width || data.GetHeight() < height || width == 0 ||
        height == 0) {
        return;
    }
    GLenum glFormat = 0;
    GLenum glType = 0;
    if (!image::GetGLUploadFormat(format, &glFormat, &glType)) {
        return;
    }
    // The sums are 64 bits wide so that they cannot wrap: x 4294967295 plus width 2 stays above
    // the target's width instead of becoming 1.
    const uint64_t right = static_cast<uint64_t>(x) + width;
    const uint64_t bottom = static_cast<uint64_t>(y) + height;
    if (right > target->GetWidth() || bottom > target->GetHeight()) {
        return;
    }
    const uint32_t rowBytes = image::GetImageDataSize(format, width, 1, 0);
    if (rowBytes == 0 || data.GetPitch() < rowBytes) {
        return;
    }
    if (!AsGLTarget(target)->IsComplete()) {
        return;
    }
    std::vector<uint8_t> rows(static_cast<size_t>(rowBytes) * height);
    ReadFromTarget(target, [&] {
        // GL wants the lowest row of the region. In a target 100 high, y 10 with height 20 has its
        // bottom at 30, so reading starts at GL row 70.
        GL.glReadPixels(static_cast<GLint>(x), static_cast<GLint>(target->GetHeight() - bottom), width, height,
                        glFormat, glType, rows.data());
    });
    // GL delivers the bottom row first.
    for (unsigned row = 0; row < height; ++row) {
        // The destination steps by its pitch, the staging rows by rowBytes. With height 4, row 0
        // comes from staging row 3.
        std::memcpy(data.GetData() + static_cast<size_t>(row) * data.GetPitch(),
                    rows.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
}

void GLES2Device::ReadBackColorPixel(const DeviceRenderTarget* target, unsigned x, unsigned y, unsigned* out) {
    if (target == nullptr || target->GetColorCount() == 0 || out == nullptr || x >= target->GetWidth() ||
        y >= target->GetHeight()) {
        return;
    }
    GLenum glFormat = 0;
    GLenum glType = 0;
    if (!image::GetGLUploadFormat(target->GetColor(0)->GetFormat(), &glFormat, &glType)) {
        return;
    }
    if (!AsGLTarget(target)->IsComplete()) {
        return;
    }
    ReadFromTarget(target, [&] {
        GL.glReadPixels(static_cast<GLint>(x), static_cast<GLint>(target->GetHeight() - 1 - y), 1, 1, glFormat, glType,
                        out);
    });
}

}  // namespace zubo::device
