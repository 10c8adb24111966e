/*
 * Narrows 16-bit little-endian channels to bytes by keeping the high byte, without rounding.
 * Narrow also handles signed values for the one- and two-channel converters, while the three- and
 * four-channel ones pick the high bytes directly. ConvertPixels does the bounds check, allocation
 * and row walk for all of them, and its null result is passed on.
 */
#include "engine/zbimage/converter_narrow.h"

#include "engine/zbimage/converter_pixels.h"

namespace zubo::image {

namespace {

uint8_t Narrow(const uint8_t* value, bool isSigned) {
    const uint16_t v = ReadLE16(value);
    // Adding 0x8000 modulo 65536 keeps signed values in order: -32768 (0x8000) gives 0x00, 0 gives
    // 0x80 and 32767 (0x7FFF) gives 0xFF. The inner cast discards the carry.
    return static_cast<uint8_t>((isSigned ? static_cast<uint16_t>(v + 0x8000) : v) >> 8);
}

}  // namespace

ConverterShortToUbyte::ConverterShortToUbyte(bool isSignedValue) : isSigned(isSignedValue) {}

void ConverterShortToUbyte::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                    const PixelFormat* target) const {
    const bool signedValues = isSigned;
    *out = ConvertPixels(*source, *target, 2, 1,
                         [signedValues](const uint8_t* in, uint8_t* pixel) { *pixel = Narrow(in, signedValues); });
}

void Converter4ShortTo4Byte::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                     const PixelFormat* target) const {
    *out = ConvertPixels(*source, *target, 8, 4, [](const uint8_t* in, uint8_t* pixel) {
        for (int i = 0; i < 4; ++i) {
            // The high byte of a little-endian channel is its second, so bytes 1, 3, 5 and 7 are
            // kept.
            pixel[i] = in[2 * i + 1];
        }
    });
}

void Converter3ShortTo3Byte::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                     const PixelFormat* target) const {
    *out = ConvertPixels(*source, *target, 6, 3, [](const uint8_t* in, uint8_t* pixel) {
        for (int i = 0; i < 3; ++i) {
            pixel[i] = in[2 * i + 1];
        }
    });
}

Converter2ShortTo3Ubyte::Converter2ShortTo3Ubyte(bool isSignedValue) : isSigned(isSignedValue) {}

void Converter2ShortTo3Ubyte::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                      const PixelFormat* target) const {
    const bool signedValues = isSigned;
    *out = ConvertPixels(*source, *target, 4, 3, [signedValues](const uint8_t* in, uint8_t* pixel) {
        // The lower 16-bit channel goes to the first byte, so the channels keep their order in
        // memory.
        pixel[0] = Narrow(in, signedValues);
        pixel[1] = Narrow(in + 2, signedValues);
        pixel[2] = 0xFF;
    });
}

}  // namespace zubo::image
