/*
 * Maps sizes, texel addresses and coordinates from a rectangle, kept as fractions of a texture, to
 * the texture itself. Two kinds of clip share the code and differ in ownership, told apart by
 * whether the group pointer is null. A group's clip passes its first and last reference on to the
 * group, while a standalone clip owns a texture reference and deletes itself.
 */
#include "engine/render/texture_group/texture_clip.h"

#include "engine/render/texture/frame_uv_transform.h"
#include "engine/render/texture/texture_base.h"
#include "engine/render/texture_group/texture_group.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::render {

// Starts with no references and takes none on the texture: the group holds that one and deletes
// the clip itself.
TextureClip::TextureClip(TextureGroup& group, ITexture& texture, const math3d::_Rect<float>& rect, std::string name)
    : texture(texture), rect(rect), group(&group), name(std::move(name)) {}

TextureClip::TextureClip(ITexture& texture, const math3d::_Rect<float>& rect)
    : texture(texture), rect(rect), name(texture.GetName()) {
    texture.AddRef();
}

TextureClip* TextureClip::CreateStandalone(ITexture& texture, const math3d::_Rect<float>& rect) {
    auto* clip = new TextureClip(texture, rect);
    clip->references.store(1, std::memory_order_release);
    return clip;
}

void TextureClip::AddRef() {
    // Just the step from zero to one takes a group reference; further references are counted in
    // the clip alone.
    if (references.fetch_add(1, std::memory_order_acq_rel) == 0 && group != nullptr) {
        group->AddRef();
    }
}

void TextureClip::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    if (group != nullptr) {
        // This may delete the group and this clip with it, so no member may be touched afterwards.
        group->Release();
        return;
    }
    texture.Release();
    delete this;
}

image::PixelFormat TextureClip::GetFormat() { return texture.GetFormat(); }

// Adding 0.5 before the cast rounds to the nearest texel: 0.3 of 256 is 76.8 and gives 77.
void TextureClip::GetSize(uint32_t* width, uint32_t* height) {
    uint32_t whole[2] = {0, 0};
    texture.GetSize(&whole[0], &whole[1]);
    *width = static_cast<uint32_t>(static_cast<float>(whole[0]) * rect.Width() + 0.5f);
    *height = static_cast<uint32_t>(static_cast<float>(whole[1]) * rect.Height() + 0.5f);
}

bool TextureClip::Lock(void** data, uint32_t* pitch, bool read, uint32_t, uint32_t face, const math3d::_Rect<int32_t>*,
                       uint32_t reserved) {
    uint32_t width = 0;
    uint32_t height = 0;
    texture.GetSize(&width, &height);
    const auto row = static_cast<uint32_t>(static_cast<float>(height) * rect.top + 0.5f);
    const auto column = static_cast<uint32_t>(static_cast<float>(width) * rect.left + 0.5f);
    const image::PixelFormat format = texture.GetFormat();
    uint64_t offset = 0;
    uint8_t blockWidth = 1;
    uint8_t blockHeight = 1;
    uint32_t unitBytes = TextureBase::BitsPerTexel(format) / 8;
    if (image::IsCompressedPixelFormat(format)) {
        image::GetBlockDimensions(format, &blockWidth, &blockHeight);
        unitBytes = image::GetBlockBytes(format);
    }
    // Checked before locking, so a refusal leaves nothing to unlock and the divisions below never
    // see a zero block size.
    if (blockWidth == 0 || blockHeight == 0 || unitBytes == 0) {
        common::LogWarning("TextureClip %s cannot lock a texture of this format", name.c_str());
        return false;
    }
    if (!texture.Lock(data, pitch, read, 0, face, nullptr, reserved)) {
        return false;
    }
    // Rows of blocks under the pitch; a rectangle inside a block starts at that block.
    offset = uint64_t{row / blockHeight} * *pitch + uint64_t{column / blockWidth} * unitBytes;
    *data = static_cast<uint8_t*>(*data) + offset;
    return true;
}

// With left 0.25 and width 0.5, a u of 0.5 tests the texture at 0.5. Nothing is clamped, so values
// outside 0 to 1 test outside the rectangle.
bool TextureClip::HitTest(float u, float v) {
    return texture.HitTest(rect.left + u * rect.Width(), rect.top + v * rect.Height());
}

void TextureClip::TransformUV(float* u, float* v) {
    *u = rect.left + *u * rect.Width();
    *v = rect.top + *v * rect.Height();
}

void TextureClip::GetFrameUVTransform(math3d::_Matrix4<float>* transform) { MakeFrameUVTransform(rect, transform); }

}  // namespace zubo::render
