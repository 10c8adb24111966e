/*
 * Checks the pixel-format catalogue against a hand-written table, one row for each code it knows.
 * Each row's code goes through GetPixelFormat, and the fields of the result are compared with the
 * row. ChannelText flattens the channel list into one string, so that a single comparison covers
 * kind, width and order. Two further tests cover codes with no row of their own and the identity
 * of the objects returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/pixel_format.h"

namespace zubo::device {
namespace {

// Channels written as kind letters with their bits, in catalogue order ("X" filler, "L" luminance).
std::string ChannelText(const PixelFormat& format) {
    // Indexed by the numeric value of the channel kind, so the letters must stay in the order of
    // that enumeration. Kind 6 would print as "?", which no row expects.
    static const char kLetters[] = "XRGBAL?DS";
    std::string text;
    for (uint32_t i = 0; i < format.channelCount; ++i) {
        text += kLetters[static_cast<uint32_t>(format.channels[i].kind)];
        text += std::to_string(format.channels[i].bits);
    }
    return text;
}

// The sizes are related: bytes is bits / 8 rounded down, so A1 with 1 bit has 0 bytes. R5G6B5
// shows why there are two flags: its 5 and 6 bit channels are not whole bytes, but its 16 bit
// pixel is. Block-compressed rows have 0 for both sizes and false for both flags.
struct Expected {
    unsigned code;
    const char* name;
    const char* channels;
    uint32_t componentType;
    bool compressed;
    uint32_t bits;
    uint32_t bytes;
    bool channelsWhole;
    bool pixelWhole;
};

// The channel text can differ from the name: G16R16F lists R before G, and the PVRTC and ETC rows
// have channels of 0 bits.
const Expected kCatalogue[] = {
    {0, "UNKNOWN", "", 0, false, 0, 0, true, true},
    {1, "R8G8B8", "R8G8B8", 0, false, 24, 3, true, true},
    {2, "A8R8G8B8", "A8R8G8B8", 0, false, 32, 4, true, true},
    {3, "R5G6B5", "R5G6B5", 1, false, 16, 2, false, true},
    {4, "A1R5G5B5", "A1R5G5B5", 1, false, 16, 2, false, true},
    {5, "A8", "A8", 0, false, 8, 1, true, true},
    {7, "X8R8G8B8", "X8R8G8B8", 0, false, 32, 4, true, true},
    {8, "X1R5G5B5", "X1R5G5B5", 1, false, 16, 2, false, true},
    {9, "A4R4G4B4", "A4R4G4B4", 1, false, 16, 2, false, true},
    {11, "A8L8", "A8L8", 0, false, 16, 2, true, true},
    {12, "A16B16G16R16", "A16B16G16R16", 1, false, 64, 8, true, true},
    {13, "R16F", "R16", 3, false, 16, 2, true, true},
    {14, "G16R16F", "R16G16", 3, false, 32, 4, true, true},
    {15, "R32F", "R32", 4, false, 32, 4, true, true},
    {16, "G32R32F", "R32G32", 4, false, 64, 8, true, true},
    {18, "A16B16G16R16F", "A16B16G16R16", 3, false, 64, 8, true, true},
    {20, "D32", "D32", 4, false, 32, 4, true, true},
    {21, "D15S1", "D15S1", 0, false, 16, 2, false, true},
    {22, "D24S8", "D24S8", 0, false, 32, 4, true, true},
    {23, "D24X8", "D24X8", 0, false, 32, 4, true, true},
    {24, "D24X4S4", "D24X4S4", 0, false, 32, 4, false, true},
    {25, "D16", "D16", 1, false, 16, 2, true, true},
    {26, "A1", "A1", 0, false, 1, 0, false, false},
    {27, "A4", "A4", 0, false, 4, 0, false, false},
    {28, "DXT1", "", 0, true, 0, 0, false, false},
    {29, "DXT3", "", 0, true, 0, 0, false, false},
    {30, "DXT5", "", 0, true, 0, 0, false, false},
    {31, "PVRTC_RGB2", "R0G0B0", 0, true, 0, 0, false, false},
    {32, "PVRTC_RGBA2", "R0G0B0A0", 0, true, 0, 0, false, false},
    {33, "PVRTC_RGB4", "R0G0B0", 0, true, 0, 0, false, false},
    {34, "PVRTC_RGBA4", "R0G0B0A0", 0, true, 0, 0, false, false},
    {35, "ETC1_RGB8", "R0G0B0", 0, true, 0, 0, false, false},
    {36, "B8G8R8", "B8G8R8", 0, false, 24, 3, true, true},
    {37, "A8B8G8R8", "A8B8G8R8", 0, false, 32, 4, true, true},
    {38, "X24S8D32f", "X24S8D32", 0, false, 64, 8, true, true},
    {39, "ETC2_RGB8", "R0G0B0", 0, true, 0, 0, false, false},
    {40, "ETC2_RGBA8", "R0G0B0A0", 0, true, 0, 0, false, false},
};

TEST(PixelFormat, CatalogueAndDerivedSizes) {
    for (const Expected& e : kCatalogue) {
        SCOPED_TRACE(e.name);
        const std::shared_ptr<const PixelFormat> format = GetPixelFormat(e.code);
        EXPECT_EQ(format->name, e.name);
        EXPECT_EQ(format->code, e.code);
        EXPECT_EQ(ChannelText(*format), e.channels);
        EXPECT_EQ(format->componentType, e.componentType);
        EXPECT_EQ(format->blockCompressed, e.compressed);
        EXPECT_EQ(format->bitsPerPixel, e.bits);
        EXPECT_EQ(format->bytesPerPixel, e.bytes);
        EXPECT_EQ(format->channelsWholeBytes, e.channelsWhole);
        EXPECT_EQ(format->pixelWholeBytes, e.pixelWhole);
    }
}

TEST(PixelFormat, CodesOutsideTheCatalogueGiveUnknown) {
    // Code 0 is UNKNOWN's own; 6, 10, 17 and 19 are gaps between rows, and 41 is the first code
    // past the last row.
    for (unsigned code : {0u, 6u, 10u, 17u, 19u, 41u, 0xFFFFFFFFu}) {
        EXPECT_EQ(GetPixelFormat(code), PixelFormat::UNKNOWN()) << code;
    }
}

TEST(PixelFormat, EachFormatIsOneObject) {
    EXPECT_EQ(PixelFormat::X8R8G8B8(), PixelFormat::X8R8G8B8());
    // These comparisons are of pointers, so an equal copy of the format would fail.
    EXPECT_EQ(GetPixelFormat(8), PixelFormat::X1R5G5B5());
    EXPECT_EQ(GetPixelFormat(4), PixelFormat::A1R5G5B5());
    EXPECT_EQ(GetPixelFormat(38), PixelFormat::X24S8D32f());
    EXPECT_NE(GetPixelFormat(4), GetPixelFormat(8));
}

}  // namespace
}  // namespace zubo::device
