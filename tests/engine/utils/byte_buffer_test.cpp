#include "engine/utils/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace zubo::common {
namespace {

TEST(ByteBufferTest, EmptyBuffersShareOneStaticBlock) {
    ByteBuffer a;
    ByteBuffer b;
    EXPECT_EQ(a.size(), 0u);
    EXPECT_NE(a.data(), nullptr);
    EXPECT_EQ(a.data(), b.data());
}

TEST(ByteBufferTest, ResizeKeepsThePrefix) {
    ByteBuffer buffer;
    buffer.Resize(4);
    std::memcpy(buffer.data(), "abcd", 4);
    buffer.Resize(8);
    EXPECT_EQ(buffer.size(), 8u);
    EXPECT_EQ(std::memcmp(buffer.data(), "abcd", 4), 0);
    buffer.Resize(2);
    EXPECT_EQ(buffer.size(), 2u);
    EXPECT_EQ(std::memcmp(buffer.data(), "ab", 2), 0);
    buffer.Resize(0);
    EXPECT_EQ(buffer.data(), ByteBuffer().data());
}

TEST(ByteBufferTest, MoveLeavesTheSourceEmpty) {
    ByteBuffer source;
    source.Resize(3);
    std::memcpy(source.data(), "xyz", 3);
    ByteBuffer moved(std::move(source));
    EXPECT_EQ(moved.size(), 3u);
    EXPECT_EQ(std::memcmp(moved.data(), "xyz", 3), 0);
    EXPECT_EQ(source.size(), 0u);
    EXPECT_EQ(source.data(), ByteBuffer().data());

    ByteBuffer target;
    target.Resize(10);
    target = std::move(moved);
    EXPECT_EQ(target.size(), 3u);
    EXPECT_EQ(moved.size(), 0u);
}

}  // namespace
}  // namespace zubo::common
