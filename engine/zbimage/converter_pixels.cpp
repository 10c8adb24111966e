/*
 * Checks that a source image has enough bytes before a converter reads it, by rows for plain
 * pixels and by total size for compressed blocks.
 */
#include "engine/zbimage/converter_pixels.h"

#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::image {

bool SourceHoldsRows(const SurfaceData& source, uint64_t rowBytes) {
    const uint64_t height = source.GetHeight();
    // An empty image passes even without data, since no row will be read.
    if (height == 0 || rowBytes == 0) {
        return true;
    }
    if (source.GetData() == nullptr || source.GetPitch() < rowBytes) {
        return false;
    }
    // The last row needs no padding: 3 rows of 6 bytes at pitch 8 need 8 * 2 + 6 = 22 bytes, not
    // 24.
    return uint64_t{source.GetPitch()} * (height - 1) + rowBytes <= source.GetSize();
}

bool SourceHoldsBlocks(const SurfaceData& source) {
    // A computed size of 0 counts as failure, not as an empty image.
    const unsigned needed = GetImageDataSize(source.GetPixelFormat(), source.GetWidth(), source.GetHeight(), 0);
    return needed != 0 && source.GetData() != nullptr && source.GetSize() >= needed;
}

}  // namespace zubo::image
