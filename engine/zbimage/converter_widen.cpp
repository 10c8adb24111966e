/*
 * Widens small pixels: 4-bit and 5/6-bit channels to bytes, one byte to four, and single bits to
 * one or four bytes. Sources with whole-byte pixels go through ConvertPixels. One-bit sources
 * cannot, since it addresses pixels by byte, so ExpandBits does its own check, allocation and row
 * walk. Both give null on failure, which Convert passes on.
 */
#include "engine/zbimage/converter_widen.h"

#include <cstring>
#include <new>

#include "engine/zbimage/converter_pixels.h"
#include "engine/zbimage/surface_data_shared_memory.h"

namespace zubo::image {

namespace {

// Expands one bit a pixel into a packed block of pixelBytes a pixel.
std::shared_ptr<SurfaceData> ExpandBits(const SurfaceData& source, const PixelFormat& target, unsigned pixelBytes,
                                        const uint8_t* setPixel, const uint8_t* clearPixel) {
    const uint32_t width = source.GetWidth();
    const uint32_t height = source.GetHeight();
    const uint64_t total = uint64_t{width} * height * pixelBytes;
    // Bits are rounded up to whole bytes, so a row of 9 pixels needs 2. Totals beyond 32 bits are
    // refused.
    if (!SourceHoldsRows(source, (uint64_t{width} + 7) / 8) || total > UINT32_MAX) {
        return nullptr;
    }
    // nothrow turns a failed allocation into a null result, and the array deleter is needed
    // because the pointer type alone would lead to a plain delete.
    std::shared_ptr<uint8_t> block(new (std::nothrow) uint8_t[total], std::default_delete<uint8_t[]>());
    if (block == nullptr) {
        return nullptr;
    }
    uint8_t* out = block.get();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = source.GetData() + size_t{y} * source.GetPitch();
        for (uint32_t x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 reads bit 5 of row[1].
            const bool set = (row[x / 8] >> (7 - x % 8)) & 1;
            std::memcpy(out, set ? setPixel : clearPixel, pixelBytes);
            out += pixelBytes;
        }
    }
    // The block was filled without gaps between rows, so the alignment shift must be 0.
    return SurfaceDataSharedMemory::Create(block, 0, target, width, height, 0);
}

}  // namespace

void Converter4444To8888::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                  const PixelFormat* target) const {
    *out = ConvertPixels(*source, *target, 2, 4, [](const uint8_t* in, uint8_t* pixel) {
        const uint16_t v = ReadLE16(in);
        for (int i = 0; i < 4; ++i) {
            // The nibble lands in the high half and the low half stays zero: 0x1234 gives the
            // bytes 0x40, 0x30, 0x20, 0x10, and 0xF gives 0xF0.
            pixel[i] = static_cast<uint8_t>(((v >> (4 * i)) & 0xF) << 4);
        }
    });
}

void Converter565To888::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                const PixelFormat* target) const {
    *out = ConvertPixels(*source, *target, 2, 3, [](const uint8_t* in, uint8_t* pixel) {
        const uint16_t v = ReadLE16(in);
        pixel[0] = static_cast<uint8_t>((v & 0x1F) << 3);
        pixel[1] = static_cast<uint8_t>(((v >> 5) & 0x3F) << 2);
        // The mask clears the three bits that belong to the middle channel. The low bits stay zero
        // here too, so 0xFFFF becomes 0xF8, 0xFC, 0xF8.
        pixel[2] = static_cast<uint8_t>((v >> 8) & 0xF8);
    });
}

// The value is repeated into the top byte as well, so it also serves as alpha: 0x80 gives 0x80
// four times.
void Converter8To8888::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                               const PixelFormat* target) const {
    *out = ConvertPixels(*source, *target, 1, 4, [](const uint8_t* in, uint8_t* pixel) { std::memset(pixel, *in, 4); });
}

void Converter1To8::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                            const PixelFormat* target) const {
    const uint8_t set = 0xFF;
    const uint8_t clear = 0x00;
    *out = ExpandBits(*source, *target, 1, &set, &clear);
}

void Converter1To8888::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                               const PixelFormat* target) const {
    const uint8_t white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // A clear bit becomes opaque black, not transparent: the last byte is alpha in both registered
    // targets.
    const uint8_t black[4] = {0x00, 0x00, 0x00, 0xFF};
    *out = ExpandBits(*source, *target, 4, white, black);
}

}  // namespace zubo::image
