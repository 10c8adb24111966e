#include "engine/utils/byte_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zubo::common {
namespace {

// Each read from a cursor at offset 1 of the same nine bytes: what it yields and where it leaves the
// cursor; a read that would pass the end fails and stays where it was.
TEST(ByteCursorTest, ReadsFieldsAndStaysPutAtTheEnd) {
    const std::vector<uint8_t> bytes{0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    const struct {
        const char* name;
        bool (*read)(ByteCursor&, uint64_t&);
        bool ok;
        uint64_t value;
        size_t position;
    } kCases[] = {
        {"u8",
         [](ByteCursor& c, uint64_t& v) {
             uint8_t x = 0;
             const bool ok = c.ReadU8(x);
             v = x;
             return ok;
         },
         true, 0x01, 2},
        {"u16 le",
         [](ByteCursor& c, uint64_t& v) {
             uint16_t x = 0;
             const bool ok = c.ReadU16LE(x);
             v = x;
             return ok;
         },
         true, 0x0201, 3},
        {"u16 be",
         [](ByteCursor& c, uint64_t& v) {
             uint16_t x = 0;
             const bool ok = c.ReadU16BE(x);
             v = x;
             return ok;
         },
         true, 0x0102, 3},
        {"u24 le",
         [](ByteCursor& c, uint64_t& v) {
             uint32_t x = 0;
             const bool ok = c.ReadU24LE(x);
             v = x;
             return ok;
         },
         true, 0x030201, 4},
        {"u32 le",
         [](ByteCursor& c, uint64_t& v) {
             uint32_t x = 0;
             const bool ok = c.ReadU32LE(x);
             v = x;
             return ok;
         },
         true, 0x04030201, 5},
        {"u32 be",
         [](ByteCursor& c, uint64_t& v) {
             uint32_t x = 0;
             const bool ok = c.ReadU32BE(x);
             v = x;
             return ok;
         },
         true, 0x01020304, 5},
        {"u64 le", [](ByteCursor& c, uint64_t& v) { return c.ReadU64LE(v); }, true, 0x0807060504030201, 9},
        {"u32 at 5",
         [](ByteCursor& c, uint64_t& v) {
             uint32_t x = 0;
             const bool ok = c.ReadU32LEAt(5, x);
             v = x;
             return ok;
         },
         true, 0x08070605, 9},
        {"u32 at 6 passes the end",
         [](ByteCursor& c, uint64_t& v) {
             uint32_t x = 0;
             return c.ReadU32LEAt(6, x);
         },
         false, 0, 6},
        {"skip 9 passes the end", [](ByteCursor& c, uint64_t&) { return c.Skip(9); }, false, 0, 1},
        {"skip 8", [](ByteCursor& c, uint64_t&) { return c.Skip(8); }, true, 0, 9},
        {"seek past the end", [](ByteCursor& c, uint64_t&) { return c.SeekTo(10); }, false, 0, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ByteCursor cursor(bytes.data(), bytes.size(), 1);
        uint64_t value = 0;
        EXPECT_EQ(c.read(cursor, value), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(cursor.Position(), c.position);
        EXPECT_EQ(cursor.Remaining(), bytes.size() - c.position);
    }
}

TEST(ByteCursorTest, EveryWideReadFailsOnTheLastByte) {
    const uint8_t last[] = {0x7F};
    ByteCursor cursor(last, 1);
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    const uint8_t* view = nullptr;
    uint8_t out[2] = {};
    EXPECT_FALSE(cursor.ReadU16LE(u16) || cursor.ReadU16BE(u16) || cursor.ReadU24LE(u32) || cursor.ReadU32LE(u32) ||
                 cursor.ReadU32BE(u32) || cursor.ReadU64LE(u64) || cursor.ReadView(2, view) ||
                 cursor.ReadBytes(out, 2));
    EXPECT_EQ(cursor.Position(), 0u);
    EXPECT_TRUE(cursor.ReadView(1, view));
    EXPECT_EQ(view, last);
}

TEST(ByteCursorTest, AStartPastTheEndOrANullBufferReadsNothing) {
    const uint8_t bytes[] = {1, 2};
    EXPECT_EQ(ByteCursor(bytes, 2, 5).Position(), 2u);
    ByteCursor empty(nullptr, 100);
    uint8_t value = 0;
    EXPECT_EQ(empty.Remaining(), 0u);
    EXPECT_FALSE(empty.ReadU8(value));
}

// Base-128 numbers as protobuf writes them; the tenth byte may only hold bit 63.
TEST(ByteCursorTest, ReadsVarintsUpToTenBytes) {
    const struct {
        std::vector<uint8_t> bytes;
        bool ok;
        uint64_t value;
        size_t position;
    } kCases[] = {
        {{0x00}, true, 0, 1},
        {{0x7F, 0xFF}, true, 127, 1},
        {{0xAC, 0x02}, true, 300, 2},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, true, UINT64_MAX, 10},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02}, false, 0, 0},
        {{0x80, 0x80}, false, 0, 0},
        {{}, false, 0, 0},
    };
    for (const auto& c : kCases) {
        ByteCursor cursor(c.bytes.data(), c.bytes.size());
        uint64_t value = 0;
        EXPECT_EQ(cursor.ReadVarint(value), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(cursor.Position(), c.position);
    }
}

// The bytes are Python's struct.pack('<f', -1.5) and struct.pack('<d', 0.1).
TEST(ByteCursorTest, ReadsLittleEndianFloatsAndStopsShortOfTheEnd) {
    const uint8_t bytes[] = {0x00, 0x00, 0xC0, 0xBF, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F};
    ByteCursor cursor(bytes, sizeof(bytes));
    float single = 0;
    double value = 0;
    EXPECT_TRUE(cursor.ReadF32LE(single));
    EXPECT_EQ(single, -1.5f);
    EXPECT_TRUE(cursor.ReadF64LE(value));
    EXPECT_EQ(value, 0.1);
    ByteCursor shorter(bytes, 7);
    EXPECT_TRUE(shorter.ReadF32LE(single));
    EXPECT_FALSE(shorter.ReadF64LE(value) || shorter.ReadF32LE(single));
    EXPECT_EQ(shorter.Position(), 4u);
}

TEST(ByteCursorTest, SkipsZeroTerminatedStringsThatEndInside) {
    const char text[] = {'a', 'b', '\0', 'c', '\0', 'd'};
    ByteCursor cursor(reinterpret_cast<const uint8_t*>(text), sizeof(text));
    size_t start = 99;
    EXPECT_TRUE(cursor.SkipString(start));
    EXPECT_EQ(start, 0u);
    EXPECT_TRUE(cursor.SkipString(start));
    EXPECT_EQ(start, 3u);
    EXPECT_FALSE(cursor.SkipString(start));
    EXPECT_EQ(cursor.Position(), 5u);
}

TEST(ByteCursorTest, TheWriterPutsWhatTheCursorReads) {
    std::vector<uint8_t> out;
    ByteWriter writer(out);
    uint16_t a = 0x1234;
    uint32_t b = 0x89ABCDEF;
    char tag[3] = {'x', 'y', 'z'};
    ASSERT_TRUE(FieldsLE(writer, a, b, tag));
    writer.PutU16BE(0x0102);
    writer.PutU32BE(0x03040506);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 'x', 'y', 'z', 1, 2, 3, 4, 5, 6}));

    ByteCursor cursor(out.data(), out.size());
    uint16_t a2 = 0;
    uint32_t b2 = 0;
    char tag2[3] = {};
    ASSERT_TRUE(FieldsLE(cursor, a2, b2, tag2));
    EXPECT_EQ(a2, a);
    EXPECT_EQ(b2, b);
    EXPECT_EQ(std::string(tag2, 3), "xyz");
    EXPECT_EQ(LoadU32LE(out.data() + 2), b);
}

}  // namespace
}  // namespace zubo::common
