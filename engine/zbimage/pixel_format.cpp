/*
 * Converts between a packed 64-bit pixel format and a descriptor with separate fields, and
 * produces format names. Flag bits tell whether the value holds an index into the table of
 * compressed formats or up to four channel fields. DecodePixelFormat does the unpacking for the
 * channel queries and for naming, and EncodePixelFormat packs a descriptor again.
 */
#include "engine/zbimage/pixel_format.h"

#include <cstring>
#include <sstream>

namespace zubo::image {

namespace {

constexpr const char* kInvalidName = "INVALID_PIXEL_FORMAT";

// Channel 0 has the lowest field and each further channel sits kPixelFormatChannelFieldBits
// higher; the mask cuts off the fields above.
uint64_t ChannelField(uint64_t value, unsigned channel) {
    const unsigned shift = kPixelFormatChannelShift + kPixelFormatChannelFieldBits * channel;
    return (value >> shift) & ((uint64_t{1} << kPixelFormatChannelFieldBits) - 1);
}

}  // namespace

bool IsCompressedPixelFormat(const PixelFormat& format) { return (format.value & kPixelFormatCompressedBit) != 0; }

bool IsSRGBPixelFormat(const PixelFormat& format) { return (format.value & kPixelFormatSrgbBit) != 0; }

bool IsIntegerPixelFormat(const PixelFormat& format) { return (format.value & kPixelFormatIntegerBit) != 0; }

// Returns 0 both for uncompressed formats and for an index past the table, so callers can test for
// 0 and otherwise look the result up in kCompressedFormats.
unsigned GetCompressedFormatIndex(const PixelFormat& format) {
    if (!IsCompressedPixelFormat(format)) {
        return 0;
    }
    const unsigned index = static_cast<unsigned>((format.value >> kPixelFormatIndexShift) & 0xFF);
    return index <= kCompressedFormatCount ? index : 0;
}

PixelFormat SetSRGB(const PixelFormat& format, bool on) {
    return PixelFormat(on ? format.value | kPixelFormatSrgbBit : format.value & ~kPixelFormatSrgbBit);
}

// The descriptor is cleared first and its flags are filled in even when the answer is false, so
// callers may pass an uninitialised one. An uncompressed value needs at least one valid channel to
// succeed.
bool DecodePixelFormat(const PixelFormat& format, PixelFormatDescriptor* out) {
    std::memset(out, 0, sizeof(*out));
    out->compressed = IsCompressedPixelFormat(format);
    out->srgb = IsSRGBPixelFormat(format);
    out->integer = IsIntegerPixelFormat(format);
    if (out->compressed) {
        out->compressedIndex = GetCompressedFormatIndex(format);
        return out->compressedIndex != 0;
    }
    for (unsigned i = 0; i < 4; ++i) {
        const uint64_t field = ChannelField(format.value, i);
        const uint32_t kind = static_cast<uint32_t>(field & kChannelKindMask);
        const uint32_t bits = static_cast<uint32_t>((field >> kChannelWidthShift) & kChannelWidthMask);
        // The first invalid field ends the list, and fields after it are ignored. Valid channels
        // therefore always run from index 0 without gaps, which GetChannelCount and
        // GetPixelFormatName rely on when they stop at kind 0.
        if (kind < 1 || kind > kChannelKindCount || bits == 0) {
            break;
        }
        out->channels[i] = {kind, bits, (field & kChannelSignedBit) != 0, (field & kChannelFloatBit) != 0};
    }
    return out->channels[0].kind != 0;
}

// Compressed and undecodable formats answer false.
bool HasDepthOrStencil(const PixelFormat& format) {
    PixelFormatDescriptor descriptor{};
    if (!DecodePixelFormat(format, &descriptor) || descriptor.compressed) {
        return false;
    }
    for (const PixelChannel& channel : descriptor.channels) {
        if (channel.kind == kChannelD || channel.kind == kChannelS) {
            return true;
        }
    }
    return false;
}

PixelFormat EncodePixelFormat(const PixelFormatDescriptor& descriptor) {
    uint64_t value = 0;
    if (descriptor.srgb) {
        value |= kPixelFormatSrgbBit;
    }
    if (descriptor.integer) {
        value |= kPixelFormatIntegerBit;
    }
    // The sRGB and integer flags are already in value at this point, so they survive for
    // compressed formats too; the descriptor's channels are ignored here.
    if (descriptor.compressed) {
        return PixelFormat(value | kPixelFormatCompressedBit |
                           (uint64_t{descriptor.compressedIndex} << kPixelFormatIndexShift));
    }
    // Stops at the first channel without bits, so channels must be filled from index 0. Kind and
    // width are masked to their fields, so an oversized width loses its high bits instead of
    // spilling into its neighbour.
    for (unsigned i = 0; i < 4 && descriptor.channels[i].bits != 0; ++i) {
        const PixelChannel& channel = descriptor.channels[i];
        uint64_t field =
            (channel.kind & kChannelKindMask) | (uint64_t{channel.bits & kChannelWidthMask} << kChannelWidthShift);
        if (channel.isSigned) {
            field |= kChannelSignedBit;
        }
        if (channel.isFloat) {
            field |= kChannelFloatBit;
        }
        value |= field << (kPixelFormatChannelShift + kPixelFormatChannelFieldBits * i);
    }
    return PixelFormat(value);
}

unsigned GetChannelCount(const PixelFormat& format) {
    PixelFormatDescriptor descriptor;
    if (!DecodePixelFormat(format, &descriptor) || descriptor.compressed) {
        return 0;
    }
    unsigned count = 0;
    while (count < 4 && descriptor.channels[count].kind != 0) {
        ++count;
    }
    return count;
}

// Builds the name from the prefixes "s_" for sRGB and "u_" for integer, then either the table name
// or each channel in order. A signed float channel of 16 bits adds its kind name followed by
// "16sf".
std::string GetPixelFormatName(const PixelFormat& format) {
    PixelFormatDescriptor descriptor;
    if (!DecodePixelFormat(format, &descriptor)) {
        return kInvalidName;
    }
    std::ostringstream text;
    if (descriptor.srgb) {
        text << "s_";
    }
    if (descriptor.integer) {
        text << "u_";
    }
    if (descriptor.compressed) {
        const char* name = kCompressedFormats[descriptor.compressedIndex].name;
        // A table entry without a name gets the same answer as a value that cannot be decoded, and
        // the prefixes gathered so far are dropped.
        if (name[0] == '\0') {
            return kInvalidName;
        }
        text << name;
    } else {
        for (const PixelChannel& channel : descriptor.channels) {
            if (channel.kind == 0) {
                break;
            }
            text << kChannelKindNames[channel.kind] << channel.bits;
            if (channel.isSigned) {
                text << 's';
            }
            if (channel.isFloat) {
                text << 'f';
            }
        }
    }
    std::string name = text.str();
    return name.empty() ? kInvalidName : name;
}

PixelFormat PixelFormatFromName(std::string_view name) { return PixelFormat(ParsePixelFormatName(name)); }

}  // namespace zubo::image
