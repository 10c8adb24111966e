/*
 * Checks how a pixel format packs into one 64-bit value and how that value converts to and from a
 * descriptor and a printed name. Small helpers rebuild values by hand from the bit layout, so the
 * expected numbers do not depend on the encoder under test. The predefined formats, chosen edge
 * cases and 5000 generated descriptors are then sent through value, descriptor and name and must
 * come back unchanged. Invalid input has one common result: decoding returns false, the name is
 * INVALID_PIXEL_FORMAT, and parsing yields the default value.
 */
#include "engine/zbimage/pixel_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace zubo::image {
namespace {

using P = PixelFormat;

struct NamedFormat {
    PixelFormat format;
    const char* name;
};

// Expands the library's own format list, so a format added there is covered without touching this
// table; only the expected count further down needs to follow. The vector is built on the first
// call and shared by later ones.
const std::vector<NamedFormat>& PredefinedFormats() {
#define ZUBO_TEST_NAMED_FORMAT(identifier, text) {P::identifier, text},
    static const std::vector<NamedFormat> formats = {ZUBO_IMAGE_PIXEL_FORMATS(ZUBO_TEST_NAMED_FORMAT)};
#undef ZUBO_TEST_NAMED_FORMAT
    return formats;
}

// A channel field built from the layout by hand: kind in bits 0-5, width 6-11, signed 12, float 13.
uint64_t Field(uint64_t kind, uint64_t bits, bool isSigned = false, bool isFloat = false) {
    // Field(5, 8) is 5 | 8 << 6 = 0x205. A width above 63 would spill into the signed bit, so
    // callers stay within 0 to 63.
    return kind | bits << 6 | (isSigned ? 0x1000 : 0) | (isFloat ? 0x2000 : 0);
}

// Compares member by member, so padding bytes have no say. The flags must match in both kinds of
// format.
bool SameDescriptor(const PixelFormatDescriptor& a, const PixelFormatDescriptor& b) {
    if (a.compressed != b.compressed || a.srgb != b.srgb || a.integer != b.integer) {
        return false;
    }
    // A compressed format is fully described by its index and flags, so whatever its channels hold
    // is not compared.
    if (a.compressed) {
        return a.compressedIndex == b.compressedIndex;
    }
    for (int i = 0; i < 4; ++i) {
        const PixelChannel& x = a.channels[i];
        const PixelChannel& y = b.channels[i];
        if (x.kind != y.kind || x.bits != y.bits || x.isSigned != y.isSigned || x.isFloat != y.isFloat) {
            return false;
        }
    }
    return true;
}

// Assembles a value from channel fields, the first one lowest. Flags sit in the low byte: 1 for
// compressed, 2 for sRGB, 4 for integer. Four fields fill the value exactly; a fifth would shift
// by 64, which is undefined.
PixelFormat Channels(std::initializer_list<uint64_t> fields, uint64_t flags = 0) {
    uint64_t value = flags;
    unsigned i = 0;
    for (uint64_t field : fields) {
        // The shifts run 8, 22, 36 and 50, so the fourth field ends at bit 63.
        value |= field << (8 + 14 * i++);
    }
    return PixelFormat(value);
}

TEST(PixelFormatTest, EveryPredefinedFormatRoundTripsThroughItsName) {
    std::set<uint64_t> values;
    for (const NamedFormat& entry : PredefinedFormats()) {
        EXPECT_EQ(GetPixelFormatName(entry.format), entry.name);
        EXPECT_EQ(PixelFormatFromName(entry.name), entry.format) << entry.name;
        PixelFormatDescriptor descriptor;
        // A fatal check, because the descriptor is read right after it and means nothing when
        // decoding fails.
        ASSERT_TRUE(DecodePixelFormat(entry.format, &descriptor)) << entry.name;
        EXPECT_EQ(EncodePixelFormat(descriptor), entry.format) << entry.name;
        // The set refuses a repeated value, which exposes two predefined names that share one
        // encoding.
        EXPECT_TRUE(values.insert(entry.format.value).second) << entry.name << " repeats a value";
    }
    // 129 uncompressed formats, 49 compressed ones and 36 sRGB twins of compressed ones.
    EXPECT_EQ(PredefinedFormats().size(), 214u);
}

// Compressed values carry the index from bit 8 up: s_DXT5 is 6 << 8 plus 2 for sRGB plus 1 for
// compressed, 0x603. Changing the layout would alter these numbers even if encoding and decoding
// still agreed with each other.
TEST(PixelFormatTest, ValuesFollowTheBitLayout) {
    const struct {
        PixelFormat format;
        PixelFormat expected;
    } cases[] = {
        {P::A8R8G8B8, Channels({Field(5, 8), Field(2, 8), Field(3, 8), Field(4, 8)})},
        {P::R5G6B5, Channels({Field(2, 5), Field(3, 6), Field(4, 5)})},
        {P::s_A8B8G8R8, Channels({Field(5, 8), Field(4, 8), Field(3, 8), Field(2, 8)}, 2)},
        {P::A16fB16fG16fR16f, Channels({Field(5, 16, false, true), Field(4, 16, false, true), Field(3, 16, false, true),
                                        Field(2, 16, false, true)})},
        {P::u_G16sR16s, Channels({Field(3, 16, true), Field(2, 16, true)}, 4)},
        {P::D24S8, Channels({Field(6, 24), Field(7, 8)})},
        {P::INTZ32, Channels({Field(20, 32)})},
        {P::DXT1, PixelFormat(0x101)},
        {P::s_DXT5, PixelFormat(0x603)},
        {P::_3DC_XY, PixelFormat(0x1901)},
        {P::s_ASTC_RGBA_6x6x6, PixelFormat(0x3103)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.format.value, c.expected.value) << GetPixelFormatName(c.format);
    }
}

// The invalid rows each break one rule: a channel of width 0, kind 0 in the first channel, kind 21
// when 20 is the last, and a compressed index of 0, 50 or 255. R63sf has the widest channel the
// six width bits allow and prints the signed mark before the float mark.
TEST(PixelFormatTest, PrintedNamesOfTheEdgeCases) {
    const struct {
        PixelFormat format;
        const char* name;
    } cases[] = {
        {P::A8R8G8B8, "A8R8G8B8"},
        {SetSRGB(P::A8R8G8B8, true), "s_A8R8G8B8"},
        {P::u_G16sR16s, "u_G16sR16s"},
        {SetSRGB(P::DXT5, true), "s_DXT5"},
        {PixelFormat(0), "INVALID_PIXEL_FORMAT"},
        {Channels({Field(2, 0), Field(3, 8)}), "INVALID_PIXEL_FORMAT"},
        {Channels({Field(0, 8)}), "INVALID_PIXEL_FORMAT"},
        {Channels({Field(21, 8)}), "INVALID_PIXEL_FORMAT"},
        {PixelFormat(1), "INVALID_PIXEL_FORMAT"},
        {PixelFormat(1 | 50 << 8), "INVALID_PIXEL_FORMAT"},
        {PixelFormat(1 | 0xFF << 8), "INVALID_PIXEL_FORMAT"},
        {Channels({Field(8, 4), Field(17, 4), Field(18, 4), Field(19, 5)}), "Sat4ChromB4ChromR4E5"},
        {Channels({Field(2, 63, true, true)}), "R63sf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPixelFormatName(c.format), c.name) << std::hex << c.format.value;
    }
}

TEST(PixelFormatTest, CompressedIndexOutsideTheTableIsInvalid) {
    for (uint64_t index : {0u, 50u, 200u, 255u}) {
        const PixelFormat format(1 | index << 8);
        PixelFormatDescriptor descriptor;
        EXPECT_FALSE(DecodePixelFormat(format, &descriptor)) << index;
        // Index 0 is the answer both for a bad index and for an uncompressed format, so it never
        // names a real compressed format.
        EXPECT_EQ(GetCompressedFormatIndex(format), 0u);
    }
    EXPECT_EQ(GetCompressedFormatIndex(P::ASTC_RGBA_6x6x6), 49u);
    EXPECT_EQ(GetCompressedFormatIndex(P::A8R8G8B8), 0u);
}

TEST(PixelFormatTest, DecodingIgnoresReservedBitsAndFieldsAfterTheEnd) {
    PixelFormatDescriptor plain;
    PixelFormatDescriptor noisy;
    ASSERT_TRUE(DecodePixelFormat(P::A8R8G8B8, &plain));
    // 0xF8 sets bits 3 to 7, which belong to neither the three flags nor a channel.
    ASSERT_TRUE(DecodePixelFormat(PixelFormat(P::A8R8G8B8.value | 0xF8), &noisy));
    EXPECT_TRUE(SameDescriptor(plain, noisy));
    EXPECT_EQ(GetPixelFormatName(PixelFormat(P::DXT3.value | 0xF8)), "DXT3");

    // A8, then an empty field, then a field that must be ignored.
    const PixelFormat tail = Channels({Field(5, 8), 0, Field(2, 8)});
    PixelFormatDescriptor descriptor;
    ASSERT_TRUE(DecodePixelFormat(tail, &descriptor));
    EXPECT_EQ(descriptor.channels[0].kind, 5u);
    EXPECT_EQ(descriptor.channels[1].kind, 0u);
    // The third field was R8 in the value; decoding must clear it rather than pass it on, since an
    // empty field ends the channel list.
    EXPECT_EQ(descriptor.channels[2].kind, 0u);
    EXPECT_EQ(descriptor.channels[2].bits, 0u);
    EXPECT_EQ(GetPixelFormatName(tail), "A8");
    EXPECT_EQ(GetChannelCount(tail), 1u);
}

TEST(PixelFormatTest, FlagsAndPredicates) {
    EXPECT_TRUE(IsCompressedPixelFormat(P::ETC1));
    EXPECT_FALSE(IsCompressedPixelFormat(P::R8));
    EXPECT_TRUE(IsSRGBPixelFormat(P::s_R8));
    EXPECT_FALSE(IsSRGBPixelFormat(P::u_R8));
    EXPECT_TRUE(IsIntegerPixelFormat(P::u_R8));
    EXPECT_EQ(SetSRGB(P::A8R8G8B8, true), P::s_A8R8G8B8);
    EXPECT_EQ(SetSRGB(P::s_A8R8G8B8, false), P::A8R8G8B8);
    EXPECT_EQ(SetSRGB(P::DXT1, true), P::s_DXT1);
    // Setting sRGB touches only its own bit, so the integer flag survives and both can be on
    // together.
    EXPECT_EQ(SetSRGB(P::u_R8, true).value, P::u_R8.value | 2);
    EXPECT_EQ(GetChannelCount(P::A8B8G8R8), 4u);
    EXPECT_EQ(GetChannelCount(P::G16R16), 2u);
    EXPECT_EQ(GetChannelCount(P::DXT1), 0u);
}

// The width field has six bits and so ends at 63, one short of these formats. Their values are
// non-zero but decode as invalid.
TEST(PixelFormatTest, SixtyFourBitFloatFormatsDecodeAsInvalid) {
    for (const PixelFormat& format : {P::R64f, P::G64fR64f, P::R64fG64f}) {
        PixelFormatDescriptor descriptor;
        EXPECT_NE(format.value, 0u);
        EXPECT_FALSE(DecodePixelFormat(format, &descriptor));
        EXPECT_EQ(GetPixelFormatName(format), "INVALID_PIXEL_FORMAT");
    }
    // Both print the same invalid name, yet the values still tell them apart.
    EXPECT_NE(P::G64fR64f, P::R64fG64f);
}

// Parsing accepts only the exact printed spelling. Refused here are a zero width, a leading zero,
// a width of 64, a fifth channel, lower case, trailing characters and the prefixes in the order
// u_s_.
TEST(PixelFormatTest, TextThatNoFormatPrintsParsesAsInvalid) {
    for (const char* text : {"", "s_", "u_", "R", "R0", "R08", "R64", "R8G8B8A8X8", "Q8", "R8x", "DXT6", "u_s_R8",
                             "dxt1", "INVALID_PIXEL_FORMAT", "R8 "}) {
        EXPECT_EQ(PixelFormatFromName(text), PixelFormat()) << text;
    }
}

// The fixed seed gives the same descriptors on each run, so a failure can be repeated.
TEST(PixelFormatTest, RandomDescriptorsRoundTripThroughValueAndName) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 5000; ++round) {
        PixelFormatDescriptor descriptor;
        // Channels past the chosen count stay all zero, which is what decoding produces for them,
        // so the comparison holds.
        std::memset(&descriptor, 0, sizeof(descriptor));
        descriptor.srgb = random() % 2;
        descriptor.integer = random() % 2;
        if (random() % 4 == 0) {
            descriptor.compressed = true;
            // Yields 1 to 49, the indices that decode; 0 and 50 would fail the assertion below.
            descriptor.compressedIndex = 1 + random() % 49;
        } else {
            const unsigned count = 1 + random() % 4;
            for (unsigned i = 0; i < count; ++i) {
                // Kinds run from 1 to 20 and widths from 1 to 63, so no channel is empty or
                // invalid. Braces evaluate their items from left to right, which keeps the order
                // of random draws fixed.
                descriptor.channels[i] = {1 + static_cast<uint32_t>(random() % 20),
                                          1 + static_cast<uint32_t>(random() % 63), random() % 2 == 0,
                                          random() % 2 == 0};
            }
        }
        const PixelFormat format = EncodePixelFormat(descriptor);
        PixelFormatDescriptor decoded;
        ASSERT_TRUE(DecodePixelFormat(format, &decoded));
        EXPECT_TRUE(SameDescriptor(decoded, descriptor)) << std::hex << format.value;
        const std::string name = GetPixelFormatName(format);
        EXPECT_EQ(PixelFormatFromName(name), format) << name;
    }
}

}  // namespace
}  // namespace zubo::image
