/*
 * Finds how the slices of a lookup table lie in a 2D picture and cuts them out into a volume.
 * ChooseLutLayout goes by size alone and answers an unusable size with side 0; BuildLutVolume
 * follows the chosen layout, converting the whole picture before it cuts one square surface per
 * slice. Neither keeps state, and the texels need to stay readable only until BuildLutVolume
 * returns.
 */
#include "engine/render/texture/texture_lut_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_bitmap.h"
#include "engine/zbimage/volume_data.h"

namespace zubo::render {

LutLayout ChooseLutLayout(uint32_t width, uint32_t height) {
    LutLayout layout;
    if (width == 0) {
        return layout;
    }
    // Multiplied in 64 bits, since 65536 squared would wrap to 0 in 32. A 16 x 256 source gives 16
    // slices.
    if (uint64_t{height} == uint64_t{width} * width) {
        layout.side = width;
        layout.stacked = true;
        return layout;
    }
    if (height != width) {
        return layout;
    }
    // The w * w texels must equal n * n * n. For w = 512 the exponent is 6, so n is 64 with 8
    // tiles per row.
    const uint32_t exponent = static_cast<uint32_t>(std::floor(2.0 * std::log2(static_cast<double>(width)) / 3.0));
    const uint32_t side = 1u << exponent;
    const uint32_t perRow = width / side;
    // The floor yields a side for widths that do not fit too: 256 gives side 32 and 8 per row, but
    // 64 tiles are not 32.
    if (width % side != 0 || perRow * perRow != side) {
        return layout;
    }
    layout.side = side;
    layout.tilesPerRow = perRow;
    return layout;
}

std::shared_ptr<image::VolumeData> BuildLutVolume(const LutLayout& layout, const uint8_t* texels, uint32_t pitch,
                                                  image::PixelFormat sourceFormat, image::PixelFormat targetFormat) {
    const uint32_t n = layout.side;
    const uint32_t sourceWidth = layout.stacked ? n : n * layout.tilesPerRow;
    const uint32_t sourceHeight = layout.stacked ? n * n : sourceWidth;
    std::shared_ptr<image::SurfaceDataBitmap> source =
        image::SurfaceDataBitmap::Create(sourceWidth, sourceHeight, sourceFormat, 0);
    if (n == 0 || texels == nullptr || source == nullptr) {
        return nullptr;
    }
    // The two pitches may differ, so a row copies no more than the shorter one.
    const uint32_t rowBytes = std::min(pitch, source->GetPitch());
    for (uint32_t row = 0; row < sourceHeight; ++row) {
        std::memcpy(source->GetData() + static_cast<size_t>(row) * source->GetPitch(),
                    texels + static_cast<size_t>(row) * pitch, rowBytes);
    }
    std::shared_ptr<image::SurfaceData> converted = source;
    if (sourceFormat != targetFormat) {
        const std::shared_ptr<image::Mipmap> level = image::Surface(source).Convert(targetFormat);
        const std::shared_ptr<image::Surface> plane = level != nullptr ? level->GetSurface(0) : nullptr;
        if (plane == nullptr) {
            return nullptr;
        }
        converted = plane->GetData();
    }
    unsigned denominator = 1;
    const uint32_t texelBytes = image::GetBytesPerPixel(targetFormat, &denominator) / std::max(1u, denominator);
    return image::VolumeData::StackEach(n, [&](unsigned slice) -> std::shared_ptr<image::SurfaceData> {
        std::shared_ptr<image::SurfaceDataBitmap> out = image::SurfaceDataBitmap::Create(n, n, targetFormat, 0);
        if (out == nullptr) {
            return nullptr;
        }
        // With n = 64 and 8 tiles per row, slice 10 starts at column 128, row 64; stacked, it
        // starts at row 640.
        const uint32_t left = layout.stacked ? 0 : slice % layout.tilesPerRow * n;
        const uint32_t top = layout.stacked ? slice * n : slice / layout.tilesPerRow * n;
        for (uint32_t row = 0; row < n; ++row) {
            std::memcpy(out->GetData() + static_cast<size_t>(row) * out->GetPitch(),
                        converted->GetData() + static_cast<size_t>(top + row) * converted->GetPitch() +
                            static_cast<size_t>(left) * texelBytes,
                        static_cast<size_t>(n) * texelBytes);
        }
        return out;
    });
}

}  // namespace zubo::render
