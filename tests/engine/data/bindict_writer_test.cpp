// The encoder's output side without the interpreter: the memory writer's bounds and a node tree
// read from a buffer and written again.
#include "engine/data/bindict_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/bindict_tree_builder.h"
#include "engine/utils/byte_cursor.h"

namespace zubo::data::bindict {
namespace {

// [1, [2]]: the inner list at 4, the root list with its element table at 8.
const std::string kNestedLists(
    "\x00\x00\x00\x00"
    "\x00\x00\x00\x00"
    "\x08\x00\x00\x00"
    "\xa7\x01\x01\x02"
    "\xc7\x02\x12\x00\x00\x00\x14\x00\x00\x00"
    "\x01\x01\x0b\x04",
    30);

// Seek takes an offset and an origin: 0 counts from the start, 1 from the current position. After
// "XY" the position is 3, so one step reaches the end at 4 and a second would pass what has been
// written.
TEST(BindictWriterTest, MemoryWriterOverwritesAfterSeekAndStopsAtItsLimit) {
    MemoryWriter writer(6);
    EXPECT_TRUE(writer.Write("abcd", 4));
    EXPECT_TRUE(writer.Seek(1, 0));
    EXPECT_TRUE(writer.Write("XY", 2));
    EXPECT_EQ(writer.Bytes(), "aXYd");
    EXPECT_TRUE(writer.Seek(1, 1));
    EXPECT_FALSE(writer.Seek(1, 1));
    EXPECT_FALSE(writer.Seek(-1, 0));
    // Three bytes at position 4 would need 7 and the limit is 6. The refused write leaves nothing
    // behind, so two bytes still fit exactly.
    EXPECT_FALSE(writer.Write("xyz", 3));
    EXPECT_TRUE(writer.Write("xy", 2));
    EXPECT_EQ(writer.Bytes(), "aXYdxy");
}

// Seven bits go into a byte, lowest first, with the top bit set while more follow: 300 is 2 * 128
// + 44, giving 0xAC, 0x02. 64 bits need at most ten bytes.
TEST(BindictWriterTest, VarintsAreShortestAndElevenBytesNeverRead) {
    const struct {
        uint64_t value;
        std::string bytes;
    } cases[] = {{0, std::string(1, '\0')},
                 {127, "\x7f"},
                 {128, "\x80\x01"},
                 {300, "\xac\x02"},
                 {UINT64_MAX, "\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01"}};
    for (const auto& c : cases) {
        MemoryWriter writer;
        ASSERT_TRUE(WriteVarint(writer, c.value));
        EXPECT_EQ(writer.Bytes(), c.bytes) << c.value;
        common::ByteCursor cursor(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        uint64_t read = 0;
        EXPECT_TRUE(cursor.ReadVarint(read));
        EXPECT_EQ(read, c.value);
    }
    const std::string eleven(11, '\x80');
    common::ByteCursor cursor(reinterpret_cast<const uint8_t*>(eleven.data()), eleven.size());
    uint64_t read = 0;
    EXPECT_FALSE(cursor.ReadVarint(read));
    // A refused read leaves the cursor where it was.
    EXPECT_EQ(cursor.Position(), 0u);
}

TEST(BindictWriterTest, TreeReadFromABufferIsWrittenAgainByteForByte) {
    TreeBuilder builder(64);
    ASSERT_TRUE(builder.BuildFromBuffer(reinterpret_cast<const uint8_t*>(kNestedLists.data()), kNestedLists.size()));
    builder.RunPasses();
    std::string out;
    ASSERT_TRUE(builder.Serialize(out));
    // Equality of the whole text also covers the order of the nodes and their offsets.
    EXPECT_EQ(out, kNestedLists);
}

TEST(BindictWriterTest, BodyPastTheOffsetLimitFailsInsteadOfWrapping) {
    TreeBuilder builder(64);
    ASSERT_TRUE(builder.BuildFromBuffer(reinterpret_cast<const uint8_t*>(kNestedLists.data()), kNestedLists.size()));
    builder.RunPasses();
    std::string out;
    // The text needs 30 bytes, so a limit of 12 can't hold it, and the output must stay empty and
    // not half written.
    EXPECT_FALSE(builder.Serialize(out, 12));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace zubo::data::bindict
