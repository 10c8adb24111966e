/*
 * Translates pixel formats to and from three outside numberings, answering 0 or the invalid format
 * when there is no counterpart. Script numbers and Direct3D codes each have a table that is
 * searched linearly in both directions. OpenGL codes have no table here; they come from the
 * compressed-format table, whose row index is packed into or taken out of the format value.
 */
#include "engine/zbimage/pixel_format_mappings.h"

#include <utility>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

namespace {

using P = PixelFormat;

struct NumberEntry {
    unsigned number;
    PixelFormat format;
};

// No row may use number 0, since NumberOf answers 0 for a format that is not listed.
constexpr NumberEntry kEngineNumbers[] = {
    {1, P::R8G8B8},
    {2, P::A8R8G8B8},
    {3, P::R5G6B5},
    {4, P::A1R5G5B5},
    {5, P::A8},
    {6, P::L8},
    {7, P::X8R8G8B8},
    {8, P::X1R5G5B5},
    {9, P::R4G4B4A4},
    {10, P::R4G4B4X4},
    {11, P::A8L8},
    {12, P::A16B16G16R16},
    {13, P::R16f},
    {14, P::G16fR16f},
    {15, P::R32f},
    {16, P::G32fR32f},
    {17, P::R11fG11fB10f},
    {18, P::A16fB16fG16fR16f},
    {19, P::A32fB32fG32fR32f},
    {20, P::D32},
    {21, P::D15S1},
    {22, P::D24S8},
    {23, P::D24X8},
    {24, P::D24X4S4},
    {25, P::D16},
    {26, P::A1},
    {27, P::A4},
    {28, P::DXT1},
    {29, P::DXT3},
    {30, P::DXT5},
    {31, P::PVRTC_2bpp_RGB},
    {32, P::PVRTC_2bpp_RGBA},
    {33, P::PVRTC_4bpp_RGB},
    {34, P::PVRTC_4bpp_RGBA},
    {35, P::ETC1},
    {36, P::B8G8R8},
    {37, P::A8B8G8R8},
    {38, P::X24S8D32f},
    {39, P::ETC2_RGB8},
    {40, P::ETC2_RGBA8},
};

constexpr NumberEntry kD3DFormats[] = {
    {20, P::R8G8B8},
    {21, P::A8R8G8B8},
    {22, P::X8R8G8B8},
    {23, P::R5G6B5},
    {24, P::X1R5G5B5},
    {25, P::A1R5G5B5},
    {26, P::A4R4G4B4},
    {27, P::R3G3B2},
    {28, P::A8},
    {29, P::A8R3G3B2},
    {30, P::X4R4G4B4},
    {31, P::A2B10G10R10},
    {32, P::A8B8G8R8},
    {33, P::X8B8G8R8},
    {34, P::G16R16},
    {35, P::A2R10G10B10},
    {36, P::A16B16G16R16},
    {50, P::L8},
    {51, P::A8L8},
    {52, P::A4L4},
    {71, P::D32},
    {73, P::D15S1},
    {75, P::D24S8},
    {77, P::D24X8},
    {79, P::D24X4S4},
    {80, P::D16},
    {81, P::L16},
    {82, P::D32f},
    {83, P::D24fS8},
    {111, P::R16f},
    {112, P::G16fR16f},
    {113, P::A16fB16fG16fR16f},
    {114, P::R32f},
    {115, P::G32fR32f},
    {116, P::A32fB32fG32fR32f},
    {118, P::A1},
    {MakeFourCC('D', 'X', 'T', '1'), P::DXT1},
    {MakeFourCC('D', 'X', 'T', '2'), P::DXT2},
    {MakeFourCC('D', 'X', 'T', '3'), P::DXT3},
    {MakeFourCC('D', 'X', 'T', '4'), P::DXT4},
    {MakeFourCC('D', 'X', 'T', '5'), P::DXT5},
    {MakeFourCC('A', 'T', 'I', '1'), P::_3DC_X},
    {MakeFourCC('A', 'T', 'I', '2'), P::_3DC_XY},
};

template <size_t N>
PixelFormat FormatOf(const NumberEntry (&table)[N], unsigned number) {
    for (const NumberEntry& entry : table) {
        if (entry.number == number) {
            return entry.format;
        }
    }
    return PixelFormat();
}

// The first matching row wins, so a format listed under two numbers would convert back to the
// earlier one.
template <size_t N>
unsigned NumberOf(const NumberEntry (&table)[N], const PixelFormat& format) {
    for (const NumberEntry& entry : table) {
        if (entry.format == format) {
            return entry.number;
        }
    }
    return 0;
}

}  // namespace

PixelFormat FindPixelFormatEntry(unsigned number) { return FormatOf(kEngineNumbers, number); }

unsigned FindPixelFormatValue(const PixelFormat& format) { return NumberOf(kEngineNumbers, format); }

PixelFormat PixelFormatFromD3DFormat(D3DFORMAT format) { return FormatOf(kD3DFormats, format); }

D3DFORMAT D3DFormatFromPixelFormat(const PixelFormat& format) {
    // DXT1_A1 shares the DXT1 code, which the table maps back to plain DXT1, so a round trip drops
    // the distinction.
    if (format == P::DXT1_A1) {
        return MakeFourCC('D', 'X', 'T', '1');
    }
    if (format == P::INTZ32) {
        return MakeFourCC('I', 'N', 'T', 'Z');
    }
    return NumberOf(kD3DFormats, format);
}

PixelFormat PixelFormatFromGLInternalFormat(GLenum internalFormat) {
    // 0 stands for no format; without this check it would match a row whose plain or sRGB code is
    // 0.
    if (internalFormat == 0) {
        return PixelFormat();
    }
    for (unsigned index = 1; index <= kCompressedFormatCount; ++index) {
        // Index 6, for example, packs to 6 << 8 | 1 = 0x601, and its sRGB twin is 0x603.
        const PixelFormat plain(kPixelFormatCompressedBit | uint64_t{index} << kPixelFormatIndexShift);
        if (kCompressedFormats[index].glCode == internalFormat) {
            return plain;
        }
        if (kCompressedFormats[index].glSrgbCode == internalFormat) {
            return SetSRGB(plain, true);
        }
    }
    return PixelFormat();
}

GLenum GLInternalFormatFromPixelFormat(const PixelFormat& format) {
    const unsigned index = GetCompressedFormatIndex(format);
    // Apart from the sRGB bit and the index byte, only the compressed bit may be set. 0x603 leaves
    // 1 after masking and passes; 0x605, with the integer bit, leaves 5 and yields 0, because a GL
    // code from this table could not express that bit.
    if (index == 0 || (format.value & ~(kPixelFormatSrgbBit | uint64_t{0xFF} << kPixelFormatIndexShift)) !=
                          kPixelFormatCompressedBit) {
        return 0;
    }
    return IsSRGBPixelFormat(format) ? kCompressedFormats[index].glSrgbCode : kCompressedFormats[index].glCode;
}

}  // namespace zubo::image
