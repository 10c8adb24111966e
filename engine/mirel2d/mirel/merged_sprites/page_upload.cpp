/*
 * Prepares plain pixels for a page and sends them to its texture. An upload checks that the source
 * really holds the rectangle, builds a packed copy with repeated edge texels, premultiplies that
 * copy if the texture calls for it, and uploads it in one call. A separate helper merges an alpha
 * plane into 4-byte pixels in place, with the same scaling.
 */
#include "engine/mirel2d/mirel/merged_sprites/page_upload.h"

#include <cstring>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace mirel2d {

namespace {

// Adding 1 to alpha makes 255 leave the value unchanged without a division, while 0 still gives 0.
// At alpha 128, 200 becomes 200 * 129 >> 8 = 100.
uint8_t scaled(uint8_t value, uint8_t alpha) { return static_cast<uint8_t>((value * (alpha + 1)) >> 8); }

bool isFourByteAlphaLast(const zubo::image::PixelFormat& format) {
    return format == zubo::image::PixelFormat::A8R8G8B8 || format == zubo::image::PixelFormat::A8B8G8R8;
}

}  // namespace

std::vector<uint8_t> borderedPixels(const uint8_t* pixels, uint32_t pitch, uint32_t bytesPerPixel, int32_t width,
                                    int32_t height, int32_t offsetX, int32_t offsetY) {
    // A 4 x 2 image with offsets of 1 gives a buffer of 6 x 4 pixels. Width and height must be at
    // least 1, because the edge texels are read from the first and last column and row.
    const size_t rowBytes = size_t{static_cast<uint32_t>(width + 2 * offsetX)} * bytesPerPixel;
    const auto rows = static_cast<size_t>(height + 2 * offsetY);
    std::vector<uint8_t> buffer(rowBytes * rows);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* source = pixels + size_t{pitch} * static_cast<size_t>(y);
        uint8_t* row = buffer.data() + rowBytes * static_cast<size_t>(y + offsetY);
        const uint8_t* last = source + size_t{bytesPerPixel} * static_cast<size_t>(width - 1);
        for (int32_t x = 0; x < offsetX; ++x) {
            std::memcpy(row + size_t{bytesPerPixel} * static_cast<size_t>(x), source, bytesPerPixel);
            std::memcpy(row + size_t{bytesPerPixel} * static_cast<size_t>(offsetX + width + x), last, bytesPerPixel);
        }
        std::memcpy(row + size_t{bytesPerPixel} * static_cast<size_t>(offsetX), source,
                    size_t{bytesPerPixel} * static_cast<size_t>(width));
    }
    // Whole bordered rows are repeated, which also fills the corners, so this must follow the loop
    // above.
    const uint8_t* first = buffer.data() + rowBytes * static_cast<size_t>(offsetY);
    const uint8_t* lastRow = buffer.data() + rowBytes * static_cast<size_t>(offsetY + height - 1);
    for (int32_t y = 0; y < offsetY; ++y) {
        std::memcpy(buffer.data() + rowBytes * static_cast<size_t>(y), first, rowBytes);
        std::memcpy(buffer.data() + rowBytes * static_cast<size_t>(offsetY + height + y), lastRow, rowBytes);
    }
    return buffer;
}

bool uploadWithBorder(Texture2D* texture, const zubo::image::PixelFormat& format, const PagePixels& pixels,
                      bool alreadyPremultiplied, const BinPackRect& rect, int32_t offsetX, int32_t offsetY) {
    unsigned denominator = 1;
    const unsigned bytesPerPixel = zubo::image::GetBytesPerPixel(format, &denominator);
    // Only formats with a whole number of bytes per pixel pass. The products are taken in 64 bits,
    // so a large pitch or height cannot wrap and slip past the size test.
    if (bytesPerPixel == 0 || denominator != 1 || rect.width <= 0 || rect.height <= 0 || offsetX < 0 || offsetY < 0 ||
        pixels.width != static_cast<uint32_t>(rect.width) || pixels.height != static_cast<uint32_t>(rect.height) ||
        pixels.pitch < uint64_t{bytesPerPixel} * pixels.width || uint64_t{pixels.pitch} * pixels.height > pixels.size) {
        logWithLevel(40, "PackingTexture: %u x %u pixels cannot fill a %d x %d rectangle", pixels.width, pixels.height,
                     rect.width, rect.height);
        return false;
    }
    std::vector<uint8_t> buffer =
        borderedPixels(pixels.data, pixels.pitch, bytesPerPixel, rect.width, rect.height, offsetX, offsetY);
    // Works on the bordered copy, so the image's own pixels stay straight and the border is scaled
    // just like the edge it repeats.
    if (isFourByteAlphaLast(format) && texture->hasPremultipliedAlpha() && !alreadyPremultiplied) {
        for (size_t i = 0; i + 3 < buffer.size(); i += 4) {
            for (size_t c = 0; c < 3; ++c) {
                buffer[i + c] = scaled(buffer[i + c], buffer[i + 3]);
            }
        }
    }
    // A 32 x 32 rectangle at (10, 10) with offsets of 2 uploads 36 x 36 texels at (8, 8), so the
    // packer must have left that margin free.
    texture->updateWithData(buffer.data(), rect.x - offsetX, rect.y - offsetY, rect.width + 2 * offsetX,
                            rect.height + 2 * offsetY);
    return true;
}

// Changes the pixels in place and is not repeatable: a second call would scale the colours again.
// The alpha plane has one byte per pixel and its own pitch, and the old fourth byte is lost.
void combineWithAlpha(uint8_t* pixels, uint32_t pitch, int32_t width, int32_t height, const uint8_t* alpha,
                      uint32_t alphaPitch) {
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* pixel = pixels + size_t{pitch} * static_cast<size_t>(y);
        const uint8_t* a = alpha + size_t{alphaPitch} * static_cast<size_t>(y);
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            for (int c = 0; c < 3; ++c) {
                pixel[c] = scaled(pixel[c], a[x]);
            }
            pixel[3] = a[x];
        }
    }
}

}  // namespace mirel2d
