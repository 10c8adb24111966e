/*
 * Supplies the default resizing, flipping and encoding for pixel storage, built on the virtual
 * accessors so that subclasses can share them. Flips swap bytes in place, while Resize and Encode
 * copy the pixels into a FreeImage bitmap and go on from there.
 */
#include "engine/zbimage/surface_data.h"

#include <FreeImage.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface_data_fi.h"

namespace zubo::image {

namespace {

// Whole bytes per pixel of an uncompressed format, else 0.
unsigned WholeBytesPerPixel(const PixelFormat& format) {
    if (IsCompressedPixelFormat(format)) {
        return 0;
    }
    unsigned denominator = 0;
    const unsigned bytes = GetBytesPerPixel(format, &denominator);
    // Any other denominator means a pixel does not fill whole bytes, so it could not be moved with
    // memcpy.
    return denominator == 1 ? bytes : 0;
}

}  // namespace

SurfaceData::~SurfaceData() = default;

std::shared_ptr<SurfaceData> SurfaceData::Resize(unsigned width, unsigned height) const {
    FreeImageLibrary::Instance();
    FIBITMAP* bitmap = BitmapFromSurfaceData(*this);
    if (bitmap == nullptr) {
        return nullptr;
    }
    FIBITMAP* rescaled = FreeImage_Rescale(bitmap, static_cast<int>(width), static_cast<int>(height), FILTER_BILINEAR);
    // The rescaled image is a separate bitmap, so the temporary copy is released whether or not
    // rescaling worked.
    FreeImage_Unload(bitmap);
    if (rescaled == nullptr) {
        return nullptr;
    }
    // Ownership of the bitmap passes on here, even when the label is refused.
    return SurfaceDataFI::CreateLabelled(rescaled, GetPixelFormat());
}

bool SurfaceData::FlipVertical() {
    const unsigned bytesPerPixel = WholeBytesPerPixel(GetPixelFormat());
    if (bytesPerPixel == 0) {
        return false;
    }
    const uint32_t pitch = GetPitch();
    const uint32_t height = GetHeight();
    uint8_t* data = GetData();
    std::vector<uint8_t> row(pitch);
    // With height 5, rows 0 and 4 change places, then 1 and 3, and the middle row stays. Whole
    // pitches are moved, padding included.
    for (uint32_t i = 0; i < height / 2; ++i) {
        uint8_t* top = data + size_t{i} * pitch;
        uint8_t* bottom = data + size_t{height - 1 - i} * pitch;
        std::memcpy(row.data(), top, pitch);
        std::memcpy(top, bottom, pitch);
        std::memcpy(bottom, row.data(), pitch);
    }
    return true;
}

bool SurfaceData::FlipHorizontal() {
    const unsigned bytesPerPixel = WholeBytesPerPixel(GetPixelFormat());
    if (bytesPerPixel == 0) {
        return false;
    }
    const uint32_t pitch = GetPitch();
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    uint8_t* data = GetData();
    uint8_t pixel[32];
    // Tested before the first row is touched, so a refusal leaves the image unchanged.
    if (bytesPerPixel > sizeof(pixel)) {
        return false;
    }
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = data + size_t{y} * pitch;
        for (uint32_t i = 0; i < width / 2; ++i) {
            uint8_t* left = row + size_t{i} * bytesPerPixel;
            // Counted from the width and not the pitch, so padding stays at the row's end: with
            // width 4 and 3 bytes per pixel, the pixels at bytes 0 and 9 are swapped, then those
            // at 3 and 6.
            uint8_t* right = row + size_t{width - 1 - i} * bytesPerPixel;
            std::memcpy(pixel, left, bytesPerPixel);
            std::memcpy(left, right, bytesPerPixel);
            std::memcpy(right, pixel, bytesPerPixel);
        }
    }
    return true;
}

std::shared_ptr<uint8_t> SurfaceData::Encode(unsigned fileType, uint32_t* encodedSize) {
    *encodedSize = 0;
    FreeImageLibrary::Instance();
    // Encoding runs on a temporary copy, so the row flips done there do not touch this image.
    std::shared_ptr<SurfaceDataFI> bridge = SurfaceDataFI::Create(BitmapFromSurfaceData(*this));
    if (bridge == nullptr) {
        return nullptr;
    }
    return bridge->Encode(fileType, encodedSize);
}

unsigned NextPowerOfTwo(unsigned value) {
    if (value < 2) {
        return 1;
    }
    // Past this value the shift below would drop the only set bit, leaving 0 and a loop without
    // end.
    if (value > (1u << 31)) {
        return 0;
    }
    unsigned power = 1;
    while (power < value) {
        power <<= 1;
    }
    return power;
}

}  // namespace zubo::image
