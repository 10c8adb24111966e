/*
 * Checks how CCBReader decodes the primitive values of a ccbi document, how it reports input that
 * ends too soon, and how it treats the header, file names and path helpers. The primitive tests
 * hand raw bytes to the fixture's over(), which gives the one shared reader a new document, then
 * read a value and ask hasFailed() or bytesLeft() how the read ended. The header and suffix tests
 * go through the calls that read a whole node graph, and tell the outcomes apart by the returned
 * node and the captured log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader_library.h"
#include "engine/mirel2d/mirel/nodes/layer.h"
#include "tests/engine/mirel2d/mirel/mirelbuilder/builder_fixture.h"

namespace mirelbuilder {
namespace {

// Declared ahead of ccbi_cases.inc, because the integer test walks kIntCases as rows of this type.
struct IntCase {
    std::vector<uint8_t> bytes;
    bool isSigned;
    int32_t value;
};

struct FloatCase {
    std::vector<uint8_t> bytes;
    float value;
};

#include "ccbi_cases.inc"

class MirelCcbPrimitivesTest : public zubo::testing::BuilderTest {
protected:
    // A reader over the bytes, past nothing yet.
    CCBReader* over(const std::vector<uint8_t>& bytes) {
        // Every call works on the same reader, so a pointer kept from an earlier call now reads
        // the new bytes. The tests rely on setDocument() to start again at the first byte and to
        // drop an earlier failure.
        reader->setDocument(dataOf(bytes));
        return reader.reader;
    }
    zubo::testing::ReaderHolder reader{new CCBReader(NodeLoaderLibrary::getInstance())};
};

TEST_F(MirelCcbPrimitivesTest, IntegersReadAsTheEncoderWroteThem) {
    for (const IntCase& c : kIntCases) {
        CCBReader* r = over(c.bytes);
        EXPECT_EQ(r->readInt(c.isSigned), c.value) << (c.isSigned ? "sint " : "uint ") << c.value;
        EXPECT_FALSE(r->hasFailed());
        // The unused bits of the last byte have to be consumed too, or the next value would start
        // in the middle of a byte.
        EXPECT_EQ(r->bytesLeft(), 0u) << "an integer takes whole bytes";
    }
    // The Part's own bytes, both ways.
    const std::vector<std::pair<uint8_t, std::pair<int32_t, int32_t>>> single = {
        {0x01, {0, 0}}, {0x02, {1, -1}}, {0x06, {2, 1}}, {0x0C, {5, -3}}};
    // The pairs fit a code read from the low bit up: n zero bits, a one, then n value bits. 0x0C
    // gives two zeros, the one, then 1 and 0, which makes binary 110, or 6. Unsigned that is 6 - 1
    // = 5; signed it is halved, and even numbers turn negative, so -3. 0x06 makes 3, hence 2 and
    // 1.
    for (const auto& [byte, values] : single) {
        EXPECT_EQ(over({byte})->readInt(false), values.first);
        EXPECT_EQ(over({byte})->readInt(true), values.second);
    }
}

TEST_F(MirelCcbPrimitivesTest, FloatsByTheirTags) {
    for (const FloatCase& c : kFloatCases) {
        CCBReader* r = over(c.bytes);
        EXPECT_FLOAT_EQ(r->readFloat(), c.value);
        EXPECT_FALSE(r->hasFailed());
        EXPECT_EQ(r->bytesLeft(), 0u);
    }
    // The integer behind the tag is read as signed: an unsigned read of 0x02 would give 1.
    EXPECT_FLOAT_EQ(over({0x04, 0x02})->readFloat(), -1.0f) << "tag 4 and the sint -1";
}

TEST_F(MirelCcbPrimitivesTest, StringsStopAtAZeroByteButTheReadGoesOnPastTheirLength) {
    // The length takes two bytes, high byte first: 5 covers a, b, the zero, c and d. The text ends
    // at the zero, but the position moves over all five, so the final 0x02 is read as the unsigned
    // 1.
    CCBReader* r = over({0x00, 0x05, 'a', 'b', 0x00, 'c', 'd', 0x02});
    EXPECT_EQ(r->readUTF8(), "ab");
    EXPECT_EQ(r->readInt(false), 1);
    EXPECT_EQ(over({0x00, 0x00, 0x01})->readUTF8(), "");
    // The length counts bytes, not characters: 3 is a two-byte character and the x.
    EXPECT_EQ(over({0x00, 0x03, 0xC3, 0xA9, 'x'})->readUTF8(), "\xC3\xA9x");
}

// Every read past the end, or beyond what the document can hold, fails the read and answers 0.
TEST_F(MirelCcbPrimitivesTest, ReadsPastTheBytesFail) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int kind;  // 0 uint, 1 float, 2 string, 3 cached string, 4 count, 5 byte
    };
    const std::vector<Case> cases = {
        {"no bytes", {}, 0},
        {"a prefix of zero bits with no end", {0x00, 0x00}, 0},
        {"64 zero bits before the one", {0, 0, 0, 0, 0, 0, 0, 0, 0x01}, 0},
        {"the value bits cut short", {0x00, 0x01}, 0},
        {"a single's bytes cut short", {0x05, 0x00, 0x00}, 1},
        {"a tag-4 float without its integer", {0x04}, 1},
        {"a string longer than the bytes", {0x00, 0x09, 'a'}, 2},
        {"a string without its length", {0x00}, 2},
        {"a string index past an empty cache", {0x01}, 3},
        {"a count beyond the bytes left", {0x80, 0x40}, 4},
        {"a byte past the end", {}, 5},
    };
    for (const Case& c : cases) {
        CCBReader* r = over(c.bytes);
        switch (c.kind) {
            case 0:
                EXPECT_EQ(r->readInt(false), 0) << c.what;
                break;
            case 1:
                EXPECT_EQ(r->readFloat(), 0.0f) << c.what;
                break;
            case 2:
                EXPECT_EQ(r->readUTF8(), "") << c.what;
                break;
            case 3:
                EXPECT_EQ(r->readCachedString(), "") << c.what;
                break;
            case 4:
                // The two bytes decode to 128: seven zero bits, the one, then 0000001 make 129,
                // less 1. Nothing is left to read by then, so a count of 128 cannot be met.
                EXPECT_EQ(r->readCount(), 0u) << c.what;
                break;
            default:
                EXPECT_EQ(r->readByte(), 0) << c.what;
        }
        // Zero and the empty string are also valid results, so the flag is what tells a failed
        // read from a real one.
        EXPECT_TRUE(r->hasFailed()) << c.what;
    }
    // 63 zero bits still fit the accumulator.
    std::vector<uint8_t> longest(8, 0x00);
    // Seven zero bytes and the seven low bits of 0x80 make 63 zeros before the one. Another 63
    // value bits must follow, 127 bits in all, hence the 16 bytes.
    longest[7] = 0x80;
    longest.resize(16, 0x00);
    CCBReader* r = over(longest);
    EXPECT_EQ(r->readInt(false), -1) << "2^63 - 1 cut to 32 bits";
    EXPECT_FALSE(r->hasFailed());
}

TEST_F(MirelCcbPrimitivesTest, TheHeaderNeedsTheMagicAndVersionFive) {
    // Header, an empty string cache and no sequences would still need a node; the header alone
    // decides what the log says.
    const std::vector<uint8_t> four = {'i', 'b', 'c', 'c', 0x14, 0x00, 0x01, 0x01, 0x02};
    EXPECT_EQ(reader->readGraphFromData(dataOf(four), nullptr, mirel2d::Size(10, 10)), nullptr);
    EXPECT_TRUE(log.Contains("WARNING! Incompatible ccbi file version (file: 4 reader: 5)"));
    // The version warning would otherwise still be in the log and break the check below that a
    // wrong magic logs no warning.
    log.Clear();
    const std::vector<uint8_t> wrongMagic = {'i', 'b', 'c', 'd', 0x0C, 0x00};
    EXPECT_EQ(reader->readGraphFromData(dataOf(wrongMagic), nullptr, mirel2d::Size(10, 10)), nullptr);
    EXPECT_FALSE(log.Contains("WARNING"));
    EXPECT_EQ(reader->readGraphFromData(dataOf({}), nullptr, mirel2d::Size(10, 10)), nullptr);
    // Version 5, not script-controlled: the smallest document reads.
    mirel2d::Node* root = reader->readGraphFromData(bytesOf("suffix.ccbi"), nullptr, mirel2d::Size(10, 10));
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(reader->isScriptControlled());
    // The byte behind the four magic bytes is the version; 0x0C is the unsigned 5, as in the
    // integer test.
    EXPECT_EQ(bytesOf("suffix.ccbi")->getBytes()[4], 0x0C);
}

TEST_F(MirelCcbPrimitivesTest, TheSuffixIsAddedUnlessTheNameEndsWithItExactly) {
    const std::string base = zubo::testing::BuilderTest::fixture("");
    EXPECT_NE(reader->readNodeGraphFromFile((base + "suffix").c_str()), nullptr);
    EXPECT_NE(reader->readNodeGraphFromFile((base + "suffix.ccbi").c_str()), nullptr);
    mirel2d::Node* upper = reader->readNodeGraphFromFile((base + "upper.CCBI").c_str());
    EXPECT_NE(dynamic_cast<mirel2d::Layer*>(upper), nullptr) << "upper.CCBI.ccbi, the case kept";
    EXPECT_EQ(reader->readNodeGraphFromFile(""), nullptr);
    EXPECT_EQ(reader->readNodeGraphFromFile(nullptr), nullptr);
}

TEST_F(MirelCcbPrimitivesTest, PathHelpers) {
    EXPECT_TRUE(CCBReader::endsWith("a.ccbi", ".ccbi"));
    EXPECT_FALSE(CCBReader::endsWith("a.CCBI", ".ccbi"));
    // Here the text is shorter than the suffix, so a comparison from the end has to check the
    // lengths first.
    EXPECT_FALSE(CCBReader::endsWith("bi", ".ccbi"));
    EXPECT_EQ(CCBReader::lastPathComponent("a/b/c.png"), "c.png");
    EXPECT_EQ(CCBReader::lastPathComponent("c.png"), "c.png");
    // The cut is at the last dot, so inner dots stay, and a name without a dot comes back whole.
    EXPECT_EQ(CCBReader::deletePathExtension("a/b.c.ccb"), "a/b.c");
    EXPECT_EQ(CCBReader::deletePathExtension("abc"), "abc");
    EXPECT_EQ(CCBReader::toLowerCase("CCSprite"), "ccsprite");
}

}  // namespace
}  // namespace mirelbuilder
