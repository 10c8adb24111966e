/*
 * Checks the byte queue that holds framed messages, each a two-byte length followed by its
 * payload. Bytes enter through Append or AppendFramed and leave through Consume, and the offsets,
 * storage size and unread bytes are compared after each pattern. The last two tests give the queue
 * a limit and watch what it drops.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/python/byte_queue.h"

namespace zubo::python::testing {
namespace {

std::string Queued(const ByteQueue& queue) {
    return std::string(reinterpret_cast<const char*>(queue.Data()), queue.Size());
}

TEST(ByteQueueTest, AnEmptyFramedMessageIsTwoZeroBytes) {
    ByteQueue queue;
    ASSERT_TRUE(queue.AppendFramed("", 0));
    // The explicit length 2 is needed because a string built from the literal alone would end at
    // its first zero.
    EXPECT_EQ(Queued(queue), std::string("\0\0", 2));
}

TEST(ByteQueueTest, TheFrameLengthIsLittleEndian) {
    ByteQueue queue;
    const std::string message(300, 'm');
    ASSERT_TRUE(queue.AppendFramed(message.data(), message.size()));
    // 300 is 0x012C, so the low byte 2C comes first, then 01.
    EXPECT_EQ(Queued(queue), std::string("\x2c\x01", 2) + message);
}

TEST(ByteQueueTest, AMessageTooLongForItsFrameIsRefusedWhole) {
    ByteQueue queue;
    const std::string longest(ByteQueue::kMaxFramedMessage, 'x');
    EXPECT_TRUE(queue.AppendFramed(longest.data(), longest.size()));
    const size_t size = queue.Size();
    const std::string tooLong(ByteQueue::kMaxFramedMessage + 1, 'y');
    EXPECT_FALSE(queue.AppendFramed(tooLong.data(), tooLong.size()));
    EXPECT_EQ(queue.Size(), size);
}

TEST(ByteQueueTest, ACaughtUpQueueStartsAgainAtOffsetZero) {
    ByteQueue queue;
    queue.Append("abcd", 4);
    queue.Consume(4);
    // Consuming everything leaves the offset at 4; only the next append rewinds it, and "ef" then
    // fits into the 4 bytes already allocated.
    EXPECT_EQ(queue.GetReadOffset(), 4u);
    queue.Append("ef", 2);
    EXPECT_EQ(queue.GetReadOffset(), 0u);
    EXPECT_EQ(queue.GetWriteOffset(), 2u);
    EXPECT_EQ(queue.GetStorageSize(), 4u);
    EXPECT_EQ(Queued(queue), "ef");
}

TEST(ByteQueueTest, UnreadBytesMoveToTheFrontAndTheStorageGrowsForTheRest) {
    ByteQueue queue;
    queue.Append("abcdef", 6);
    queue.Consume(2);
    // Four unread bytes plus three new ones need 7, one more than the 6 allocated.
    queue.Append("xyz", 3);
    EXPECT_EQ(queue.GetReadOffset(), 0u);
    EXPECT_EQ(queue.GetWriteOffset(), 7u);
    EXPECT_EQ(queue.GetStorageSize(), 7u);
    EXPECT_EQ(Queued(queue), "cdefxyz");
}

TEST(ByteQueueTest, AnAppendThatFitsStaysBehindTheUnreadBytes) {
    ByteQueue queue;
    queue.Append("abcdef", 6);
    queue.Consume(6);
    queue.Append("gh", 2);
    queue.Consume(1);
    // The write offset is 2 of 6 here, so the byte fits behind "h" and nothing moves.
    queue.Append("i", 1);
    EXPECT_EQ(queue.GetReadOffset(), 1u);
    EXPECT_EQ(Queued(queue), "hi");
}

TEST(ByteQueueTest, ALimitedQueueDropsTheOldestMessagesNotYetBegun) {
    ByteQueue queue(100);
    for (const char letter : {'a', 'b', 'c'}) {
        const std::string message(30, letter);
        ASSERT_TRUE(queue.AppendFramed(message.data(), message.size()));
    }
    // The sender has begun the first message: it goes out whole.
    queue.Consume(10);
    const std::string fresh(30, 'd');
    ASSERT_TRUE(queue.AppendFramed(fresh.data(), fresh.size()));
    // Three frames of 32 bytes less the 10 taken leave 86, and 32 more would make 118. Both
    // waiting frames go, which leaves 22 + 32 = 54.
    EXPECT_EQ(queue.GetDroppedBytes(), 64u);
    EXPECT_EQ(Queued(queue), std::string(22, 'a') + std::string("\x1e\x00", 2) + fresh);
    // Once the begun message is through, whole messages are dropped from the front.
    queue.Consume(22);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(queue.AppendFramed(fresh.data(), fresh.size()));
    }
    EXPECT_LE(queue.Size(), 100u);
    EXPECT_EQ(queue.Size() % 32, 0u);
    // The first byte is the low length byte 30, which shows that the queue begins at a frame and
    // not inside one.
    EXPECT_EQ(queue.Data()[0], 30);
}

TEST(ByteQueueTest, AQueueFilledFasterThanItIsTakenStaysWithinItsLimit) {
    ByteQueue queue(size_t{1} << 20);
    const std::string block(60000, 'y');
    for (int i = 0; i < 1000; ++i) {
        // Each round offers 60002 bytes and takes 1000, often stopping inside a message, so about
        // 59 MB too much arrives over the loop.
        queue.AppendFramed(block.data(), block.size());
        queue.Consume(1000);
    }
    EXPECT_LE(queue.Size(), size_t{1} << 20);
    EXPECT_LE(queue.GetStorageSize(), (size_t{1} << 20) + 2 * (block.size() + 2));
}

}  // namespace
}  // namespace zubo::python::testing
