/*
 * Finds fully transparent texels and turns them into a compact hit mask. The builder walks the
 * picture top down but stores its rows bottom up, and the lookup counts v from the bottom too, so
 * both must use the same width, height and row order. Alpha 0 alone counts as transparent; alpha 1
 * already counts as opaque.
 */
#include "engine/render/texture/texture_alpha_mask.h"

#include <algorithm>

#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::render {
namespace {

// A8R8G8B8 keeps alpha in the fourth byte of each texel.
constexpr uint32_t kAlphaByte = 3;

}  // namespace

bool HasTransparentTexel(const image::Mipmap& level) {
    const std::shared_ptr<image::Mipmap> argb = level.Convert(image::PixelFormat::A8R8G8B8);
    const std::shared_ptr<image::Surface> surface = argb != nullptr ? argb->GetSurface(0) : nullptr;
    // A failed conversion answers false, the same as a picture without transparent texels.
    if (surface == nullptr) {
        return false;
    }
    const image::SurfaceData& data = *surface->GetData();
    for (uint32_t row = 0; row < data.GetHeight(); ++row) {
        const uint8_t* texel = data.GetData() + static_cast<size_t>(row) * data.GetPitch();
        for (uint32_t column = 0; column < data.GetWidth(); ++column, texel += 4) {
            if (texel[kAlphaByte] == 0) {
                return true;
            }
        }
    }
    return false;
}

std::vector<uint8_t> BuildTransparencyMask(const image::SurfaceData& pixels) {
    const uint32_t width = pixels.GetWidth();
    const uint32_t height = pixels.GetHeight();
    // Rounds up to whole bytes: 10 by 3 texels give (30 + 7) / 8 = 4 bytes.
    std::vector<uint8_t> mask((static_cast<size_t>(width) * height + 7) / 8, 0);
    for (uint32_t row = 0; row < height; ++row) {
        const uint8_t* texel = pixels.GetData() + static_cast<size_t>(row) * pixels.GetPitch();
        for (uint32_t column = 0; column < width; ++column, texel += 4) {
            if (texel[kAlphaByte] == 0) {
                const size_t bit = static_cast<size_t>(height - 1 - row) * width + column;
                mask[bit / 8] |= static_cast<uint8_t>(1u << (column % 8));
            }
        }
    }
    return mask;
}

bool MaskHit(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height, float u, float v) {
    // Written as a negated range test so that NaN coordinates fail it too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) || width == 0 || height == 0) {
        return false;
    }
    // With u = 1 a width of 64 gives column 64, which the clamp turns into 63.
    const uint32_t column = std::min(static_cast<uint32_t>(static_cast<float>(width) * u), width - 1);
    const uint32_t row = std::min(static_cast<uint32_t>(static_cast<float>(height) * v), height - 1);
    const size_t bit = static_cast<size_t>(row) * width + column;
    if (bit / 8 >= mask.size()) {
        return false;
    }
    return (mask[bit / 8] & (1u << (column % 8))) == 0;
}

}  // namespace zubo::render
