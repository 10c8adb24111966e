/*
 * Tests the translation between pixel formats and three foreign numberings: the engine's texture
 * format numbers, Direct3D 9 formats and OpenGL internal formats. Most tables are checked in both
 * directions, with the one-way entries listed on their own. The Direct3D numbers are not copied
 * here but parsed from a header at run time and joined with a table of names. An unknown value
 * gives 0 or the empty format.
 */
#include "engine/zbimage/pixel_format_mappings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

TEST(PixelFormatMappingsTest, EngineTextureFormatNumbers) {
    // The position in this array is the engine's number, so the order must not change. Position 0
    // is only a filler that keeps the numbers aligned, and the loop starts at 1.
    const PixelFormat expected[41] = {
        PixelFormat(),
        P::R8G8B8,
        P::A8R8G8B8,
        P::R5G6B5,
        P::A1R5G5B5,
        P::A8,
        P::L8,
        P::X8R8G8B8,
        P::X1R5G5B5,
        P::R4G4B4A4,
        P::R4G4B4X4,
        P::A8L8,
        P::A16B16G16R16,
        P::R16f,
        P::G16fR16f,
        P::R32f,
        P::G32fR32f,
        P::R11fG11fB10f,
        P::A16fB16fG16fR16f,
        P::A32fB32fG32fR32f,
        P::D32,
        P::D15S1,
        P::D24S8,
        P::D24X8,
        P::D24X4S4,
        P::D16,
        P::A1,
        P::A4,
        P::DXT1,
        P::DXT3,
        P::DXT5,
        P::PVRTC_2bpp_RGB,
        P::PVRTC_2bpp_RGBA,
        P::PVRTC_4bpp_RGB,
        P::PVRTC_4bpp_RGBA,
        P::ETC1,
        P::B8G8R8,
        P::A8B8G8R8,
        P::X24S8D32f,
        P::ETC2_RGB8,
        P::ETC2_RGBA8,
    };
    for (unsigned number = 1; number <= 40; ++number) {
        EXPECT_EQ(FindPixelFormatEntry(number), expected[number]) << number;
        EXPECT_EQ(FindPixelFormatValue(expected[number]), number) << number;
    }
    // Both neighbours of the valid range 1 to 40 give the empty format.
    EXPECT_EQ(FindPixelFormatEntry(0), PixelFormat());
    EXPECT_EQ(FindPixelFormatEntry(41), PixelFormat());
    // DXT2 is a real format without an engine number; 0 says so, as it does for the empty format.
    EXPECT_EQ(FindPixelFormatValue(P::DXT2), 0u);
    EXPECT_EQ(FindPixelFormatValue(PixelFormat()), 0u);
}

// The Direct3D 9 format names of the mingw-w64 header for the formats the table maps.
const std::map<std::string, PixelFormat>& D3DNames() {
    // The keys lack the D3DFMT_ prefix because the header reader strips it too. The map is built
    // on the first call and shared after that, so returning a reference is fine.
    static const std::map<std::string, PixelFormat> names = {
        {"R8G8B8", P::R8G8B8},
        {"A8R8G8B8", P::A8R8G8B8},
        {"X8R8G8B8", P::X8R8G8B8},
        {"R5G6B5", P::R5G6B5},
        {"X1R5G5B5", P::X1R5G5B5},
        {"A1R5G5B5", P::A1R5G5B5},
        {"A4R4G4B4", P::A4R4G4B4},
        {"R3G3B2", P::R3G3B2},
        {"A8", P::A8},
        {"A8R3G3B2", P::A8R3G3B2},
        {"X4R4G4B4", P::X4R4G4B4},
        {"A2B10G10R10", P::A2B10G10R10},
        {"A8B8G8R8", P::A8B8G8R8},
        {"X8B8G8R8", P::X8B8G8R8},
        {"G16R16", P::G16R16},
        {"A2R10G10B10", P::A2R10G10B10},
        {"A16B16G16R16", P::A16B16G16R16},
        {"L8", P::L8},
        {"A8L8", P::A8L8},
        {"A4L4", P::A4L4},
        {"D32", P::D32},
        {"D15S1", P::D15S1},
        {"D24S8", P::D24S8},
        {"D24X8", P::D24X8},
        {"D24X4S4", P::D24X4S4},
        {"D16", P::D16},
        {"L16", P::L16},
        {"D32F_LOCKABLE", P::D32f},
        {"D24FS8", P::D24fS8},
        {"R16F", P::R16f},
        {"G16R16F", P::G16fR16f},
        {"A16B16G16R16F", P::A16fB16fG16fR16f},
        {"R32F", P::R32f},
        {"G32R32F", P::G32fR32f},
        {"A32B32G32R32F", P::A32fB32fG32fR32f},
        {"A1", P::A1},
        {"DXT1", P::DXT1},
        {"DXT2", P::DXT2},
        {"DXT3", P::DXT3},
        {"DXT4", P::DXT4},
        {"DXT5", P::DXT5},
    };
    return names;
}

// Reads D3DFMT_<name> = <number> and D3DFMT_<name> = MAKEFOURCC('a', 'b', 'c', 'd') out of the header as values.
std::map<std::string, uint32_t> ReadD3DHeaderValues() {
    // The path is a macro set by the build. If the file does not open, the loop never runs and the
    // map stays empty, which the size check in the test reports.
    std::ifstream file(ZUBO_D3D9_TYPES_HEADER);
    std::map<std::string, uint32_t> values;
    std::string line;
    while (std::getline(file, line)) {
        const size_t start = line.find("D3DFMT_");
        const size_t equals = line.find('=');
        // Only lines with the prefix before an equals sign define a value; other uses of a format
        // name are skipped.
        if (start == std::string::npos || equals == std::string::npos || equals < start) {
            continue;
        }
        // 7 is the length of D3DFMT_. Reading the name through a stream drops the spaces in front
        // of the equals sign.
        std::istringstream name(line.substr(start + 7, equals - start - 7));
        std::string identifier;
        name >> identifier;
        const std::string value = line.substr(equals + 1);
        const size_t fourcc = value.find("MAKEFOURCC(");
        if (fourcc != std::string::npos) {
            char letters[4] = {};
            size_t at = fourcc;
            for (char& letter : letters) {
                // Steps from quote to quote: past the opening one stands the letter, and past the
                // closing one the search for the next letter begins.
                at = value.find('\'', at) + 1;
                letter = value[at];
                at = value.find('\'', at) + 1;
            }
            values[identifier] = MakeFourCC(letters[0], letters[1], letters[2], letters[3]);
            continue;
        }
        const size_t digits = value.find_first_of("0123456789");
        if (digits != std::string::npos) {
            // Base 0 lets the prefix decide, so decimal and 0x numbers both work. Parsing stops at
            // the first character that is no digit, so a trailing comma does no harm: 21, gives
            // 21.
            values[identifier] = static_cast<uint32_t>(std::stoul(value.substr(digits), nullptr, 0));
        }
    }
    return values;
}

TEST(PixelFormatMappingsTest, Direct3DFormatsMatchTheMingwHeader) {
    const std::map<std::string, uint32_t> header = ReadD3DHeaderValues();
    // Guards against a missing or wrong header; it stops the test with the path in the message
    // before the names are looked up.
    ASSERT_GT(header.size(), 50u) << ZUBO_D3D9_TYPES_HEADER;
    for (const auto& [name, format] : D3DNames()) {
        const auto value = header.find(name);
        ASSERT_NE(value, header.end()) << name;
        // Both directions are held against the header's number, so two mistakes that cancel each
        // other out cannot pass.
        EXPECT_EQ(D3DFormatFromPixelFormat(format), value->second) << name;
        EXPECT_EQ(PixelFormatFromD3DFormat(value->second), format) << name;
    }
}

TEST(PixelFormatMappingsTest, Direct3DVendorCodesAndOneWayEntries) {
    // The first letter goes into the lowest byte: D is 0x44, X is 0x58, T is 0x54 and 1 is 0x31,
    // read from the right.
    EXPECT_EQ(MakeFourCC('D', 'X', 'T', '1'), 0x31545844u);
    EXPECT_EQ(PixelFormatFromD3DFormat(MakeFourCC('A', 'T', 'I', '1')), P::_3DC_X);
    EXPECT_EQ(PixelFormatFromD3DFormat(MakeFourCC('A', 'T', 'I', '2')), P::_3DC_XY);
    EXPECT_EQ(D3DFormatFromPixelFormat(P::_3DC_XY), MakeFourCC('A', 'T', 'I', '2'));
    // Two formats share the DXT1 code. The way back can give only one of them, and that is plain
    // DXT1.
    EXPECT_EQ(D3DFormatFromPixelFormat(P::DXT1_A1), MakeFourCC('D', 'X', 'T', '1'));
    EXPECT_EQ(PixelFormatFromD3DFormat(MakeFourCC('D', 'X', 'T', '1')), P::DXT1);
    // This code is also one-way: the format gives it, but reading it back gives the empty format.
    EXPECT_EQ(D3DFormatFromPixelFormat(P::INTZ32), 0x5A544E49u);
    EXPECT_EQ(PixelFormatFromD3DFormat(0x5A544E49u), PixelFormat());
    EXPECT_EQ(PixelFormatFromD3DFormat(0), PixelFormat());
    EXPECT_EQ(PixelFormatFromD3DFormat(40), PixelFormat());
    EXPECT_EQ(D3DFormatFromPixelFormat(P::ETC1), 0u);
    EXPECT_EQ(D3DFormatFromPixelFormat(P::s_A8R8G8B8), 0u);
}

TEST(PixelFormatMappingsTest, GLCompressedInternalFormatsAreTwoWay) {
    std::set<GLenum> codes;
    unsigned pairs = 0;
    for (unsigned index = 1; index <= 49; ++index) {
        // The format index sits in the second byte, so index 6 gives 0x601. Building values this
        // way tries each index without a list of names.
        const PixelFormat plain(1 | uint64_t{index} << 8);
        for (const PixelFormat& format : {plain, SetSRGB(plain, true)}) {
            const GLenum code = GLInternalFormatFromPixelFormat(format);
            if (code == 0) {
                continue;
            }
            ++pairs;
            // Inserting fails for a code seen before, so two formats sharing one code would be
            // found here.
            EXPECT_TRUE(codes.insert(code).second) << std::hex << code;
            EXPECT_EQ(PixelFormatFromGLInternalFormat(code), format) << GetPixelFormatName(format);
        }
    }
    // Formats without a code are skipped above, so a lost table entry would go unnoticed there;
    // the fixed total catches it.
    EXPECT_EQ(pairs, 71u);
    EXPECT_EQ(GLInternalFormatFromPixelFormat(P::DXT2), 0u);
    EXPECT_EQ(GLInternalFormatFromPixelFormat(P::s_DXT1), 0u);
    // One extra bit in the value is enough to miss the entry: the lookup does not stop at the
    // format index.
    EXPECT_EQ(GLInternalFormatFromPixelFormat(PixelFormat(P::DXT1.value | 4)), 0u);
    EXPECT_EQ(GLInternalFormatFromPixelFormat(P::A8R8G8B8), 0u);
    EXPECT_EQ(PixelFormatFromGLInternalFormat(0), PixelFormat());
    // 0x1908 is GL_RGBA, which is not a compressed format and has no entry.
    EXPECT_EQ(PixelFormatFromGLInternalFormat(0x1908), PixelFormat());
    // The loop only proves that the two directions agree with each other; these literals tie the
    // table to actual OpenGL numbers.
    EXPECT_EQ(GLInternalFormatFromPixelFormat(P::ASTC_RGBA_10x8), 0x93BAu);
    EXPECT_EQ(GLInternalFormatFromPixelFormat(P::s_ASTC_RGBA_6x6x6), 0x93E9u);
}

}  // namespace
}  // namespace zubo::image
