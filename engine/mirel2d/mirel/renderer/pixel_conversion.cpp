/*
 * Converts pixel buffers between uncompressed formats, one pixel at a time. Read widens a source
 * pixel into four channels and Write packs them for the target, so no code is needed per pair of
 * formats. IsSource and Converts decide beforehand which pairs are allowed, and the helpers behind
 * them rely on that check. A request that cannot be met yields the input itself under its old
 * format.
 */
#include "engine/mirel2d/mirel/renderer/pixel_conversion.h"

#include <cstdint>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {
namespace {

using Format = TexturePixelFormat;

// One source pixel spread out; a grey source repeats its intensity, a source without alpha is opaque.
struct Texel {
    unsigned r;
    unsigned g;
    unsigned b;
    unsigned a;
};

// Gives 0 for formats not handled here; the conversion divides by this only after IsSource has
// passed, which keeps the divisor nonzero.
size_t BytesPerPixel(Format format) {
    switch (format) {
        case Format::RGBA8888:
        case Format::BGRA8888:
            return 4;
        case Format::RGB888:
            return 3;
        case Format::RGB565:
        case Format::AI88:
        case Format::RGBA4444:
        case Format::RGB5A1:
            return 2;
        case Format::A8:
        case Format::I8:
            return 1;
        default:
            return 0;
    }
}

const char* SourceName(Format format) {
    switch (format) {
        case Format::RGBA8888:
            return "RGBA8888";
        case Format::RGB888:
            return "RGB888";
        case Format::I8:
            return "I8";
        // Reached with AI88 alone, as the caller has already ruled out formats that are not
        // sources.
        default:
            return "AI88";
    }
}

bool IsSource(Format format) {
    return format == Format::RGBA8888 || format == Format::RGB888 || format == Format::I8 || format == Format::AI88;
}

// The targets each source converts to.
bool Converts(Format from, Format to) {
    switch (to) {
        case Format::RGB565:
        case Format::RGBA4444:
        case Format::RGB5A1:
            return true;
        case Format::BGRA8888:
            return from == Format::RGBA8888 || from == Format::RGB888;
        case Format::RGBA8888:
            return from != Format::RGBA8888;
        case Format::RGB888:
            return from != Format::RGB888;
        case Format::A8:
            return from == Format::RGBA8888 || from == Format::AI88;
        case Format::I8:
            return from != Format::I8;
        case Format::AI88:
            return from != Format::AI88;
        default:
            return false;
    }
}

Texel Read(const unsigned char* pixel, Format from) {
    switch (from) {
        case Format::RGBA8888:
            return {pixel[0], pixel[1], pixel[2], pixel[3]};
        case Format::RGB888:
            return {pixel[0], pixel[1], pixel[2], 255};
        case Format::I8:
            return {pixel[0], pixel[0], pixel[0], 255};
        // AI88 holds the intensity in its first byte and the alpha in its second.
        default:
            return {pixel[0], pixel[0], pixel[0], pixel[1]};
    }
}

// The weights add up to 1000 and the 500 rounds to nearest: pure red gives (299 * 255 + 500) /
// 1000 = 76, and white stays 255.
unsigned Intensity(const Texel& t) { return (299 * t.r + 587 * t.g + 114 * t.b + 500) / 1000; }

// Low byte first whatever the host's byte order, so 0xFC08 is stored as 08 FC.
void Store16(unsigned char* out, unsigned value) {
    out[0] = static_cast<unsigned char>(value & 0xFF);
    out[1] = static_cast<unsigned char>(value >> 8);
}

// A grey source's intensity comes out unchanged.
void Write(const Texel& t, Format to, unsigned char* out) {
    switch (to) {
        case Format::BGRA8888:
            out[0] = static_cast<unsigned char>(t.b);
            out[1] = static_cast<unsigned char>(t.g);
            out[2] = static_cast<unsigned char>(t.r);
            out[3] = static_cast<unsigned char>(t.a);
            return;
        case Format::RGBA8888:
            out[3] = static_cast<unsigned char>(t.a);
            [[fallthrough]];
        case Format::RGB888:
            out[0] = static_cast<unsigned char>(t.r);
            out[1] = static_cast<unsigned char>(t.g);
            out[2] = static_cast<unsigned char>(t.b);
            return;
        case Format::RGB565:
            // Red keeps its top 5 bits, green 6 and blue 5: (255, 128, 64) gives 0xF800 | 0x0400 |
            // 0x0008 = 0xFC08.
            Store16(out, (t.r & 0xF8) << 8 | (t.g & 0xFC) << 3 | t.b >> 3);
            return;
        case Format::A8:
            out[0] = static_cast<unsigned char>(t.a);
            return;
        case Format::I8:
            out[0] = static_cast<unsigned char>(Intensity(t));
            return;
        case Format::AI88:
            out[0] = static_cast<unsigned char>(Intensity(t));
            out[1] = static_cast<unsigned char>(t.a);
            return;
        // Each channel keeps its high nibble, red topmost: 0x12, 0x34, 0x56, 0x78 pack to 0x1357.
        case Format::RGBA4444:
            // An opaque source's 255 gives the nibble 0xF.
            Store16(out, (t.r & 0xF0) << 8 | (t.g & 0xF0) << 4 | (t.b & 0xF0) | t.a >> 4);
            return;
        case Format::RGB5A1:
            // Alpha shrinks to the lowest bit: 128 and above become 1, 127 and below 0.
            Store16(out, (t.r & 0xF8) << 8 | (t.g & 0xF8) << 3 | (t.b & 0xF8) >> 2 | t.a >> 7);
            return;
        default:
            return;
    }
}

// The result points at the caller's buffer and allocates nothing, so that buffer must outlive the
// result.
ConvertedPixels Unchanged(const unsigned char* data, size_t length, Format format) {
    ConvertedPixels result;
    result.format = format;
    result.data = data;
    result.length = length;
    return result;
}

}  // namespace

// Callers must read the format from the result instead of assuming the requested one, because a
// refused or failed conversion returns the source format.
ConvertedPixels convertDataToFormat(const unsigned char* data, size_t length, TexturePixelFormat from,
                                    TexturePixelFormat to) {
    // Tested first, so that even a format that is no source passes through without a log line.
    if (to == Format::AUTO || to == from) {
        return Unchanged(data, length, from);
    }
    if (!IsSource(from)) {
        logWithLevel(0, "unsupport convert for format %d to format %d", static_cast<int>(from), static_cast<int>(to));
        return Unchanged(data, length, from);
    }
    if (!Converts(from, to)) {
        logWithLevel(0,
                     "Can not convert image format PixelFormat::%s to format ID:%d, we will use it's origin format "
                     "PixelFormat::%s",
                     SourceName(from), static_cast<int>(to), SourceName(from));
        return Unchanged(data, length, from);
    }
    const size_t inBytes = BytesPerPixel(from);
    const size_t outBytes = BytesPerPixel(to);
    // A trailing partial pixel is dropped: 10 bytes of RGB888 count as 3 pixels. Null data counts
    // as none and gives a result of length 0 in the target format.
    const size_t pixels = data != nullptr ? length / inBytes : 0;
    ConvertedPixels result;
    // The nothrow form makes a failed allocation show up as null, which the check below turns into
    // the unchanged input. The extra byte is not part of the reported length.
    result.storage.reset(new (std::nothrow) unsigned char[pixels * outBytes + 1]);
    if (result.storage == nullptr) {
        logWithLevel(0, "mirel2d: Texture2D: no memory to convert %zu pixels", pixels);
        return Unchanged(data, length, from);
    }
    unsigned char* out = result.storage.get();
    for (size_t i = 0; i < pixels; ++i) {
        Write(Read(data + i * inBytes, from), to, out + i * outBytes);
    }
    result.format = to;
    // Points into the result's own storage, so it is valid only as long as that storage is kept.
    result.data = out;
    result.length = pixels * outBytes;
    return result;
}

}  // namespace mirel2d
