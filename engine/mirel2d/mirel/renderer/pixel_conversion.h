#pragma once

#include <cstddef>
#include <memory>

#include "engine/mirel2d/mirel/base/texture_pixel_format.h"

namespace mirel2d {

// Pixels in a format, either the caller's own bytes or a converted copy this record owns.
struct ConvertedPixels {
    TexturePixelFormat format = TexturePixelFormat::AUTO;
    const unsigned char* data = nullptr;
    size_t length = 0;
    // Set only when the bytes are a converted copy.
    std::unique_ptr<unsigned char[]> storage;

    bool isCopy() const { return storage != nullptr; }
};

// The pixels of RGBA8888, RGB888, I8 or AI88 data in another uncompressed format: intensity is
// (299 R + 587 G + 114 B + 500) / 1000, 16-bit results are little-endian, and a source without alpha
// counts as opaque. A target of AUTO or of the source's own format, a source of another format and
// a pair without a converter (logged) hand the data back unchanged in its own format. The pixel
// count is the length over the source's bytes per pixel, rounded down.
ConvertedPixels convertDataToFormat(const unsigned char* data, size_t length, TexturePixelFormat from,
                                    TexturePixelFormat to);

}  // namespace mirel2d
