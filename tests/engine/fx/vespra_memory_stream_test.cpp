/*
 * Checks that MemoryStream keeps its position between 0 and the byte count, whether it is read or
 * sought, and that a cleared or empty stream reports itself invalid.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/fx/vespra_memory_stream.h"

namespace Vespra {
namespace {

std::vector<uint8_t> Bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

TEST(MemoryStream, ReadsStopAtTheEnd) {
    const std::vector<uint8_t> bytes = Bytes(100);
    MemoryStream stream(bytes.data(), 100, "shader.smp");
    EXPECT_TRUE(stream.IsValid());
    EXPECT_EQ(stream.GetName(), "");
    EXPECT_EQ(stream.GetSize(), 100u);
    // Five bytes remain after position 95, so a read of ten returns 5 and the next one returns 0.
    ASSERT_TRUE(stream.Seek(95, 0));
    uint8_t buffer[10] = {};
    EXPECT_EQ(stream.Read(buffer, 10), 5u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), std::vector<uint8_t>(bytes.begin() + 95, bytes.end()));
    EXPECT_EQ(stream.Tell(), 100);
    EXPECT_TRUE(stream.IsEof());
    EXPECT_EQ(stream.Read(buffer, 10), 0u);
    stream.Clear();
    EXPECT_FALSE(stream.IsValid());
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.Tell(), 0);
    EXPECT_EQ(stream.Read(buffer, 10), 0u);
}

TEST(MemoryStream, SeeksAreClampedToTheBytes) {
    const std::vector<uint8_t> bytes = Bytes(10);
    // Origin 0 counts from the start, 1 from the current position and 2 from the end: -3 from the
    // end of ten bytes is 7. 0x7FFFFFFF added to 5 does not fit in 32 signed bits, yet that seek
    // has to end at 10.
    const struct {
        int32_t start;
        int32_t offset;
        int origin;
        int32_t position;
    } cases[] = {
        {5, -22, 2, 0}, {5, 50, 0, 10},         {5, -3, 2, 7},
        {5, 2, 1, 7},   {5, -9, 1, 0},          {5, 3, 7, 10},
        {5, -1, 0, 0},  {5, 0x7FFFFFFF, 1, 10}, {5, -0x7FFFFFFF - 1, 1, 0},
    };
    for (const auto& c : cases) {
        MemoryStream stream(bytes.data(), 10, "");
        stream.Seek(c.start, 0);
        EXPECT_TRUE(stream.Seek(c.offset, c.origin));
        EXPECT_EQ(stream.Tell(), c.position) << c.offset << " from " << c.origin;
    }
    MemoryStream empty(nullptr, 0, "");
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(empty.IsEof());
}

}  // namespace
}  // namespace Vespra
