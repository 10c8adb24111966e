#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/zbimage/pixel_format_list.h"
#include "engine/zbimage/pixel_format_name_parser.h"

namespace zubo::image {

// The engine's 64-bit pixel-format code. It either names a compressed format by index or spells out up to
// four channels (kind, width, signed, float), most significant channel first, so that names, sizes and
// conversions come from the value itself.
struct PixelFormat {
    uint64_t value = 0;

    constexpr PixelFormat() = default;
    constexpr explicit PixelFormat(uint64_t bits) : value(bits) {}

    friend constexpr bool operator==(const PixelFormat&, const PixelFormat&) = default;
    friend constexpr auto operator<=>(const PixelFormat&, const PixelFormat&) = default;

#define ZUBO_IMAGE_DECLARE_PIXEL_FORMAT(identifier, text) static const PixelFormat identifier;
    ZUBO_IMAGE_PIXEL_FORMATS(ZUBO_IMAGE_DECLARE_PIXEL_FORMAT)
#undef ZUBO_IMAGE_DECLARE_PIXEL_FORMAT

    // Channels of 64-bit floats: the width does not fit its field and is stored as 0, so these decode as
    // invalid. They stand for the decoder library's double and complex pixels.
    static const PixelFormat R64f;
    static const PixelFormat G64fR64f;
    static const PixelFormat R64fG64f;
};

// A name that does not parse stops the compilation of a constant.
consteval PixelFormat PixelFormatLiteral(std::string_view text) {
    const uint64_t value = ParsePixelFormatName(text);
    if (value == 0) {
        throw "not a pixel-format name";
    }
    return PixelFormat(value);
}

#define ZUBO_IMAGE_DEFINE_PIXEL_FORMAT(identifier, text) \
    inline constexpr PixelFormat PixelFormat::identifier = PixelFormatLiteral(text);
ZUBO_IMAGE_PIXEL_FORMATS(ZUBO_IMAGE_DEFINE_PIXEL_FORMAT)
#undef ZUBO_IMAGE_DEFINE_PIXEL_FORMAT

namespace pixel_format_detail {
constexpr uint64_t Float64Field(unsigned kind) { return kind | kChannelFloatBit; }
}  // namespace pixel_format_detail

inline constexpr PixelFormat PixelFormat::R64f{pixel_format_detail::Float64Field(2) << kPixelFormatChannelShift};
inline constexpr PixelFormat PixelFormat::G64fR64f{
    (pixel_format_detail::Float64Field(3) | pixel_format_detail::Float64Field(2) << kPixelFormatChannelFieldBits)
    << kPixelFormatChannelShift};
inline constexpr PixelFormat PixelFormat::R64fG64f{
    (pixel_format_detail::Float64Field(2) | pixel_format_detail::Float64Field(3) << kPixelFormatChannelFieldBits)
    << kPixelFormatChannelShift};

// Channel kinds.
inline constexpr uint32_t kChannelX = 1;
inline constexpr uint32_t kChannelR = 2;
inline constexpr uint32_t kChannelG = 3;
inline constexpr uint32_t kChannelB = 4;
inline constexpr uint32_t kChannelA = 5;
inline constexpr uint32_t kChannelD = 6;
inline constexpr uint32_t kChannelS = 7;
inline constexpr uint32_t kChannelL = 16;
inline constexpr uint32_t kChannelChromB = 17;
inline constexpr uint32_t kChannelChromR = 18;

struct PixelChannel {
    uint32_t kind;  // 0: absent
    uint32_t bits;
    bool isSigned;
    bool isFloat;
};

// The decoded form of a PixelFormat; every record after the last channel is zeroed.
struct PixelFormatDescriptor {
    bool compressed;
    bool srgb;
    bool integer;
    union {
        uint32_t compressedIndex;
        PixelChannel channels[4];
    };
};

bool IsCompressedPixelFormat(const PixelFormat& format);
bool IsSRGBPixelFormat(const PixelFormat& format);
bool IsIntegerPixelFormat(const PixelFormat& format);
// 1 to 49 for a compressed format, else 0.
unsigned GetCompressedFormatIndex(const PixelFormat& format);
PixelFormat SetSRGB(const PixelFormat& format, bool on);

// False when the value names no format (the descriptor is zeroed all the same).
bool DecodePixelFormat(const PixelFormat& format, PixelFormatDescriptor* out);
PixelFormat EncodePixelFormat(const PixelFormatDescriptor& descriptor);
// The number of channels of an uncompressed format; 0 for a compressed or invalid one.
unsigned GetChannelCount(const PixelFormat& format);
// Whether an uncompressed format has a depth or a stencil channel.
bool HasDepthOrStencil(const PixelFormat& format);

// "INVALID_PIXEL_FORMAT" for a value that does not decode.
std::string GetPixelFormatName(const PixelFormat& format);
// The inverse of GetPixelFormatName; the invalid format for text that no valid value prints as.
PixelFormat PixelFormatFromName(std::string_view name);

}  // namespace zubo::image
