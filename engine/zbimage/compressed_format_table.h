/*
 * Describes each compressed format by block shape, block size, smallest level size and OpenGL
 * codes. The array position is the format index, so rows must not be moved; converters that test
 * index numbers directly depend on the same order. A level's size follows from its row: 100 x 50
 * texels in 10 x 5 blocks of 16 bytes make 10 x 10 blocks, 1600 bytes.
 */
#pragma once

#include <cstdint>

namespace zubo::image {

// One row per compressed-format index; the index numbers are part of the pixel-format encoding.
struct CompressedFormatInfo {
    // Empty in row 0 only.
    const char* name;
    // Row 0 has zero block sizes, so rule out index 0 before dividing by them.
    uint8_t blockWidth;
    uint8_t blockHeight;
    // 1 for flat blocks, 3 to 6 for the volume rows.
    uint8_t blockDepth;
    uint8_t blockBytes;
    // A level is padded up to this size before it is cut into blocks.
    uint8_t minimumWidth;
    // Both minimums are 1 except in the PVRTC rows 7 to 10: a 2 x 2 level with 4 x 4 blocks and a
    // minimum of 8 x 8 is stored as four blocks, 32 bytes.
    uint8_t minimumHeight;
    // OpenGL internal formats of the plain and of the sRGB variant; 0 where there is none.
    uint32_t glCode;
    // Only the ASTC rows have one, and it is the plain code plus 0x20.
    uint32_t glSrgbCode;
};

// Leaves out row 0, so the array has one more row and 49 is itself a valid index.
inline constexpr unsigned kCompressedFormatCount = 49;
// From this row to the end the block depth is above 1.
inline constexpr unsigned kFirst3DCompressedIndex = 40;

// Row 0 stands for "no compressed format".
inline constexpr CompressedFormatInfo kCompressedFormats[kCompressedFormatCount + 1] = {
    {"", 0, 0, 0, 0, 1, 1, 0, 0},
    {"DXT1", 4, 4, 1, 8, 1, 1, 0x83F0, 0},
    {"DXT1_A1", 4, 4, 1, 8, 1, 1, 0x83F1, 0},
    {"DXT2", 4, 4, 1, 16, 1, 1, 0, 0},
    {"DXT3", 4, 4, 1, 16, 1, 1, 0x83F2, 0},
    {"DXT4", 4, 4, 1, 16, 1, 1, 0, 0},
    {"DXT5", 4, 4, 1, 16, 1, 1, 0x83F3, 0},
    {"PVRTC_2bpp_RGB", 8, 4, 1, 8, 16, 8, 0x8C01, 0},
    {"PVRTC_2bpp_RGBA", 8, 4, 1, 8, 16, 8, 0x8C03, 0},
    {"PVRTC_4bpp_RGB", 4, 4, 1, 8, 8, 8, 0x8C00, 0},
    {"PVRTC_4bpp_RGBA", 4, 4, 1, 8, 8, 8, 0x8C02, 0},
    {"PVRTC2_2bpp", 8, 4, 1, 8, 1, 1, 0x9137, 0},
    {"PVRTC2_4bpp", 4, 4, 1, 8, 1, 1, 0x9138, 0},
    {"ETC1", 4, 4, 1, 8, 1, 1, 0x8D64, 0},
    {"ETC2_RGB8", 4, 4, 1, 8, 1, 1, 0x9274, 0},
    {"ETC2_RGBA8", 4, 4, 1, 16, 1, 1, 0x9278, 0},
    {"ETC2_RGB8A1", 4, 4, 1, 8, 1, 1, 0x9276, 0},
    {"EAC_R11", 4, 4, 1, 8, 1, 1, 0x9270, 0},
    {"EAC_SIGNED_R11", 4, 4, 1, 8, 1, 1, 0x9271, 0},
    {"EAC_RG11", 4, 4, 1, 16, 1, 1, 0x9272, 0},
    {"EAC_SIGNED_RG11", 4, 4, 1, 16, 1, 1, 0x9273, 0},
    {"ATC_RGB", 4, 4, 1, 8, 1, 1, 0x8C92, 0},
    {"ATC_RGBA_EXPLICIT_ALPHA", 4, 4, 1, 16, 1, 1, 0x8C93, 0},
    {"ATC_RGBA_INTERPOLATED_ALPHA", 4, 4, 1, 16, 1, 1, 0x87EE, 0},
    {"3DC_X", 4, 4, 1, 8, 1, 1, 0x87F9, 0},
    {"3DC_XY", 4, 4, 1, 16, 1, 1, 0x87FA, 0},
    {"ASTC_RGBA_4x4", 4, 4, 1, 16, 1, 1, 0x93B0, 0x93D0},
    {"ASTC_RGBA_5x4", 5, 4, 1, 16, 1, 1, 0x93B1, 0x93D1},
    {"ASTC_RGBA_5x5", 5, 5, 1, 16, 1, 1, 0x93B2, 0x93D2},
    {"ASTC_RGBA_6x5", 6, 5, 1, 16, 1, 1, 0x93B3, 0x93D3},
    {"ASTC_RGBA_6x6", 6, 6, 1, 16, 1, 1, 0x93B4, 0x93D4},
    {"ASTC_RGBA_8x5", 8, 5, 1, 16, 1, 1, 0x93B5, 0x93D5},
    {"ASTC_RGBA_8x6", 8, 6, 1, 16, 1, 1, 0x93B6, 0x93D6},
    {"ASTC_RGBA_10x5", 10, 5, 1, 16, 1, 1, 0x93B8, 0x93D8},
    {"ASTC_RGBA_10x6", 10, 6, 1, 16, 1, 1, 0x93B9, 0x93D9},
    {"ASTC_RGBA_8x8", 8, 8, 1, 16, 1, 1, 0x93B7, 0x93D7},
    {"ASTC_RGBA_10x8", 10, 8, 1, 16, 1, 1, 0x93BA, 0x93DA},
    {"ASTC_RGBA_10x10", 10, 10, 1, 16, 1, 1, 0x93BB, 0x93DB},
    {"ASTC_RGBA_12x10", 12, 10, 1, 16, 1, 1, 0x93BC, 0x93DC},
    {"ASTC_RGBA_12x12", 12, 12, 1, 16, 1, 1, 0x93BD, 0x93DD},
    {"ASTC_RGBA_3x3x3", 3, 3, 3, 16, 1, 1, 0x93C0, 0x93E0},
    {"ASTC_RGBA_4x3x3", 4, 3, 3, 16, 1, 1, 0x93C1, 0x93E1},
    {"ASTC_RGBA_4x4x3", 4, 4, 3, 16, 1, 1, 0x93C2, 0x93E2},
    {"ASTC_RGBA_4x4x4", 4, 4, 4, 16, 1, 1, 0x93C3, 0x93E3},
    {"ASTC_RGBA_5x4x4", 5, 4, 4, 16, 1, 1, 0x93C4, 0x93E4},
    {"ASTC_RGBA_5x5x4", 5, 5, 4, 16, 1, 1, 0x93C5, 0x93E5},
    {"ASTC_RGBA_5x5x5", 5, 5, 5, 16, 1, 1, 0x93C6, 0x93E6},
    {"ASTC_RGBA_6x5x5", 6, 5, 5, 16, 1, 1, 0x93C7, 0x93E7},
    {"ASTC_RGBA_6x6x5", 6, 6, 5, 16, 1, 1, 0x93C8, 0x93E8},
    {"ASTC_RGBA_6x6x6", 6, 6, 6, 16, 1, 1, 0x93C9, 0x93E9},
};

}  // namespace zubo::image
