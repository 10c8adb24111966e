// The morph timing of early mesh files in both forms, written byte by byte as those files hold it.
#include "engine/world/model/mesh_morph_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/utils/byte_cursor.h"

namespace zubo::world {
namespace {

// Builds a record field by field, with calls chained through the returned reference. Numbers are
// split by shifts, low byte first, so the bytes are the same on any host: u32(40) appends 28 00 00
// 00 in hexadecimal.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& u8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    Bytes& u32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            data.push_back(static_cast<uint8_t>(v >> shift));
        }
        return *this;
    }
    Bytes& f32(float v) {
        uint32_t bits = 0;
        // Copies the bit pattern instead of converting the value: 0.5f becomes 0x3F000000 and is
        // stored as 00 00 00 3F.
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
};

// The rows sit on both sides of each change of form: integer times give way to floats at 0x20005,
// a leading flag byte is there by 0x20011, and the word is gone at 0x20013. Fields a form lacks
// keep their defaults, flag 1 and word 0.
TEST(MeshMorphKeysTest, OlderFormsByVersion) {
    const struct {
        const char* name;
        uint32_t version;
        Bytes bytes;
        uint8_t flag;
        uint16_t word;
        std::vector<float> times;
    } cases[] = {
        // Integer times, the first taken as 0; the word but no flag.
        {"0x20004", 0x20004, Bytes().u16(9).u16(3).u32(5).u32(10).u32(40), 1, 9, {0, 10, 40}},
        {"0x20005", 0x20005, Bytes().u16(9).u16(2).f32(0.5f).f32(1.5f), 1, 9, {0.5f, 1.5f}},
        {"0x20011", 0x20011, Bytes().u8(0).u16(7).u16(1).f32(2.0f), 0, 7, {2.0f}},
        {"0x20012", 0x20012, Bytes().u8(3).u16(8).u16(2).f32(0.0f).f32(4.0f), 3, 8, {0.0f, 4.0f}},
        {"0x20013 reads no word", 0x20013, Bytes().u8(2).u16(2).f32(1.0f).f32(3.0f), 2, 0, {1.0f, 3.0f}},
        {"no keys", 0x20013, Bytes().u8(5).u16(0), 5, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshMorphKeys keys;
        common::ByteCursor cursor(c.bytes.data.data(), c.bytes.data.size());
        ASSERT_TRUE(keys.Read(cursor, c.version));
        // Reading a row in the wrong form would leave bytes over or run short, so this pins the
        // length of the form too.
        EXPECT_EQ(cursor.Remaining(), 0u);
        EXPECT_EQ(keys.flag, c.flag);
        EXPECT_EQ(keys.word, c.word);
        ASSERT_EQ(keys.keys.count, c.times.size());
        for (size_t i = 0; i < c.times.size(); ++i) {
            EXPECT_EQ(keys.keys.times[i], c.times[i]);
        }
        EXPECT_EQ(keys.buffer, nullptr);
    }
}

// The current form has a flag byte, a count and float times but no word, so word stays 0. The
// duration comes out as 1.0, equal to the last time.
TEST(MeshMorphKeysTest, TheCurrentForm) {
    const Bytes bytes = Bytes().u8(4).u16(3).f32(0.0f).f32(0.25f).f32(1.0f);
    MeshMorphKeys keys;
    common::ByteCursor cursor(bytes.data.data(), bytes.data.size());
    ASSERT_TRUE(keys.ReadCurrent(cursor));
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(keys.flag, 4);
    EXPECT_EQ(keys.word, 0);
    ASSERT_EQ(keys.keys.count, 3);
    EXPECT_EQ(keys.keys.times[1], 0.25f);
    EXPECT_EQ(keys.keys.duration, 1.0);
}

// A count of more times than the bytes hold, and a record cut anywhere, are refused before
// anything is made; the record and the cursor stay as they were.
TEST(MeshMorphKeysTest, ShortRecordsAreRefused) {
    const Bytes whole = Bytes().u8(3).u16(8).u16(2).f32(0.0f).f32(4.0f);
    // The whole record has 1 + 2 + 2 + 8 = 13 bytes, so the cuts run from 0 to 12 and the complete
    // record is left out.
    for (size_t size = 0; size < whole.data.size(); ++size) {
        SCOPED_TRACE(size);
        MeshMorphKeys keys;
        common::ByteCursor cursor(whole.data.data(), size);
        EXPECT_FALSE(keys.Read(cursor, 0x20012));
        EXPECT_EQ(cursor.Position(), 0u);
        EXPECT_EQ(keys.keys.count, 0);
        EXPECT_EQ(keys.keys.times, nullptr);
        // The default, not the record's 3: the flag byte must not be stored before the rest is
        // known to fit.
        EXPECT_EQ(keys.flag, 1);
    }
    // The count asks for 65535 times, or 262140 bytes, while 4 remain.
    const Bytes huge = Bytes().u8(1).u16(0xFFFF).f32(1.0f);
    MeshMorphKeys keys;
    common::ByteCursor cursor(huge.data.data(), huge.data.size());
    EXPECT_FALSE(keys.ReadCurrent(cursor));
    EXPECT_EQ(keys.keys.times, nullptr);
}

}  // namespace
}  // namespace zubo::world
