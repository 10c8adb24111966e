/*
 * Rearranges the bytes or bit fields of packed pixels: adding or dropping a top byte, swapping,
 * reversing or rotating. Each Convert supplies only a small per-pixel function, while
 * ConvertPixels checks the source, allocates the bitmap and walks the rows. A null from
 * ConvertPixels goes straight into *out, so callers must test the result. The objects hold nothing
 * but their constructor settings, so one instance can serve several format pairs.
 */
#include "engine/zbimage/converter_byte_order.h"

#include <cstring>
#include <utility>

#include "engine/zbimage/converter_pixels.h"

namespace zubo::image {

void ConverterMSBAlpha::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                const PixelFormat* target) const {
    *out = ConvertPixels(*source, *target, 3, 4, [](const uint8_t* in, uint8_t* pixel) {
        std::memcpy(pixel, in, 3);
        pixel[3] = 0xFF;
    });
}

void ConverterStripMSBAlpha::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                     const PixelFormat* target) const {
    *out = ConvertPixels(*source, *target, 4, 3, [](const uint8_t* in, uint8_t* pixel) { std::memcpy(pixel, in, 3); });
}

// Both channel numbers must lie in 0 to bytes - 1; a larger one would wrap the unsigned index
// computed in Convert.
ConverterSwapChannel::ConverterSwapChannel(int bytes, int first, int second)
    : bytesPerPixel(bytes), channelA(first), channelB(second) {}

void ConverterSwapChannel::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                   const PixelFormat* target) const {
    const unsigned bytes = static_cast<unsigned>(bytesPerPixel);
    // Channel 0 is the most significant, so it is the last byte of the little-endian pixel.
    const unsigned a = bytes - 1 - static_cast<unsigned>(channelA);
    // With 4 bytes and channels 1 and 3, a is 2 and b is 0, so the first and third bytes in memory
    // trade places and the alpha byte stays.
    const unsigned b = bytes - 1 - static_cast<unsigned>(channelB);
    *out = ConvertPixels(*source, *target, bytes, bytes, [bytes, a, b](const uint8_t* in, uint8_t* pixel) {
        std::memcpy(pixel, in, bytes);
        std::swap(pixel[a], pixel[b]);
    });
}

void ConverterRevert8888::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                  const PixelFormat* target) const {
    *out = ConvertPixels(*source, *target, 4, 4, [](const uint8_t* in, uint8_t* pixel) {
        pixel[0] = in[3];
        pixel[1] = in[2];
        pixel[2] = in[1];
        pixel[3] = in[0];
    });
}

void ConverterRevert4444::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                  const PixelFormat* target) const {
    *out = ConvertPixels(*source, *target, 2, 2, [](const uint8_t* in, uint8_t* pixel) {
        const uint16_t v = ReadLE16(in);
        // 0x1234 becomes 0x4000 | 0x0300 | 0x0020 | 0x0001 = 0x4321.
        WriteLE16(pixel, static_cast<uint16_t>((v & 0xF) << 12 | (v & 0xF0) << 4 | (v & 0xF00) >> 4 | v >> 12));
    });
}

template <typename T>
ConverterShift<T>::ConverterShift(int bits) : shift(bits) {}

template <typename T>
void ConverterShift<T>::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                const PixelFormat* target) const {
    constexpr unsigned width = sizeof(T) * 8;
    // % keeps the sign of a negative shift, so width is added before the second %: -4 gives -4,
    // then 12, and a right rotation by 4 is a left one by 12.
    const unsigned left = static_cast<unsigned>(((shift % static_cast<int>(width)) + static_cast<int>(width))) % width;
    *out = ConvertPixels(*source, *target, sizeof(T), sizeof(T), [left](const uint8_t* in, uint8_t* pixel) {
        T v;
        std::memcpy(&v, in, sizeof(T));
        // The cast drops the bits that the left shift pushes above T. Zero is handled apart
        // because the right shift would then be by the full width, which is undefined for types of
        // int size or larger.
        v = left == 0 ? v : static_cast<T>(v << left | v >> (width - left));
        std::memcpy(pixel, &v, sizeof(T));
    });
}

// The template bodies live in this source file, so any other pixel width needs its own
// instantiation here to link.
template class ConverterShift<uint16_t>;

}  // namespace zubo::image
