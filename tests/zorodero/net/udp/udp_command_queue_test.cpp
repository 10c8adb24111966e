// Commands left in the queue when the server stops are freed with their packets (the leak checker
// watches the packets ENet allocated); a push wakes the host thread's wait.
#include <gtest/gtest.h>
#include <poll.h>

#include <memory>

#include "zorodero/net/udp/udp_command_queue.h"

namespace {

std::unique_ptr<async::udp_command> send_command(uint32_t index) {
    auto command = std::make_unique<async::udp_command>();
    command->packet = enet_packet_create("left", 4, ENET_PACKET_FLAG_RELIABLE);
    command->index = index;
    command->channel = 1;
    return command;
}

TEST(UdpCommandQueueTest, CommandsComeOutInOrderAndThoseLeftAreFreedWithTheirPackets) {
    auto queue = std::make_unique<async::udp_command_queue>();
    for (uint32_t index = 1; index <= 150; ++index) {
        ASSERT_TRUE(queue->push(send_command(index)));
    }
    auto first = queue->pop();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 1u);
    EXPECT_EQ(first->packet->dataLength, 4u);
    first.reset();
    auto disconnect = std::make_unique<async::udp_command>();
    disconnect->kind = async::udp_command::disconnect;
    ASSERT_TRUE(queue->push(std::move(disconnect)));
    queue.reset();
}

bool readable(int descriptor) {
    pollfd watched{descriptor, POLLIN, 0};
    return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

// The host thread polls the descriptor beside its socket: every push makes it readable until the
// thread clears it, pushes from several connections included.
TEST(UdpCommandQueueTest, APushWakesTheWaitUntilItIsCleared) {
    async::udp_command_queue queue;
    ASSERT_GE(queue.wake_descriptor(), 0);
    EXPECT_FALSE(readable(queue.wake_descriptor()));
    ASSERT_TRUE(queue.push(send_command(1)));
    ASSERT_TRUE(queue.push(send_command(2)));
    EXPECT_TRUE(readable(queue.wake_descriptor()));
    queue.clear_wake();
    EXPECT_FALSE(readable(queue.wake_descriptor()));
    EXPECT_EQ(queue.pop()->index, 1u);
    ASSERT_TRUE(queue.push(send_command(3)));
    EXPECT_TRUE(readable(queue.wake_descriptor()));
}

}  // namespace
