#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Icon (.ico), cursor (.cur) and animated cursor (.ani) files, read from their bytes.
namespace winapi::detail {

struct IconPicture {
    int32_t width = 0;
    int32_t height = 0;
    // Cursors only; icons keep 0.
    int32_t hotspotX = 0;
    int32_t hotspotY = 0;
    // Straight (not premultiplied) alpha, red, green, blue in one word each, rows top down.
    std::vector<uint32_t> argb;
};

// The entry of an icon or cursor file whose width is nearest to `wantedSize`, the deeper colour
// on a tie. Bitmap entries of 1, 4, 8, 24 and 32 bits are read; PNG entries are passed over.
// False for anything else, a truncated file among it.
bool ReadIconFile(const uint8_t* data, size_t size, int32_t wantedSize, IconPicture& out);

// An animated cursor's first frame.
bool ReadAnimatedCursorFirstFrame(const uint8_t* data, size_t size, int32_t wantedSize, IconPicture& out);

}  // namespace winapi::detail
