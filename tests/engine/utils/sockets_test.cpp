/*
 * Runs the socket wrappers against plain POSIX calls over a loopback TCP connection, so the far
 * end does not depend on the code under test. The fixture builds a new connection for each test
 * and closes it afterwards. The tests cover transfer both ways, a receive with nothing to read,
 * and sending to a closed peer.
 */
#include "engine/utils/sockets.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace zubo::common {
namespace {

// A listening wrapper socket on a free loopback port and a plain POSIX client connected to it.
class SocketPairTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SocketStartup(), 0);
        listener = CreateSocket(AF_INET, SOCK_STREAM, 0);
        ASSERT_NE(listener, kInvalidSocket);
        const int yes = 1;
        EXPECT_EQ(SetSocketOption(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes)), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port. getsockname below writes the chosen one back
        // into address for the client to connect to.
        address.sin_port = 0;
        ASSERT_EQ(BindSocket(listener, address), 0);
        ASSERT_EQ(ListenSocket(listener, 1), 0);
        socklen_t length = sizeof(address);
        ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

        client = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(client, 0);
        // The kernel completes the connection through the listen backlog, so one thread can
        // connect first and accept afterwards.
        ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        sockaddr_in peer{};
        accepted = AcceptSocket(listener, &peer);
        ASSERT_NE(accepted, kInvalidSocket);
        EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    }

    void TearDown() override {
        // TearDown runs even when an ASSERT stops SetUp halfway, so handles that were never opened
        // are skipped.
        for (SocketHandle handle : {accepted, listener}) {
            if (handle != kInvalidSocket) {
                CloseSocket(handle);
            }
        }
        if (client >= 0) {
            close(client);
        }
    }

    SocketHandle listener = kInvalidSocket;
    SocketHandle accepted = kInvalidSocket;
    int client = -1;
};

TEST_F(SocketPairTest, SendAndReceiveBothWays) {
    EXPECT_EQ(SendSocket(accepted, "hello", 5, 0), 5);
    char buffer[16] = {};
    // TCP may deliver the bytes in pieces; MSG_WAITALL waits for all 5.
    ASSERT_EQ(recv(client, buffer, 5, MSG_WAITALL), 5);
    EXPECT_EQ(std::memcmp(buffer, "hello", 5), 0);
    ASSERT_EQ(send(client, "ping", 4, 0), 4);
    EXPECT_EQ(RecvSocket(accepted, buffer, 4, MSG_WAITALL), 4);
    EXPECT_EQ(std::memcmp(buffer, "ping", 4), 0);
}

TEST_F(SocketPairTest, NonBlockingReceiveWouldBlock) {
    uint32_t nonBlocking = 1;
    ASSERT_EQ(IoctlSocket(accepted, FIONBIO, &nonBlocking), 0);
    char buffer[4];
    EXPECT_EQ(RecvSocket(accepted, buffer, sizeof(buffer), 0), -1);
    EXPECT_TRUE(SocketLastErrorWouldBlock());
}

TEST_F(SocketPairTest, SendToAClosedPeerFailsWithoutASignal) {
    close(client);
    // Keeps TearDown from closing the same descriptor number twice.
    client = -1;
    char chunk[4096] = {};
    int result = 0;
    // the first sends may still be accepted by the kernel; a reset follows
    for (int i = 0; i < 64 && result >= 0; ++i) {
        // SIGPIPE would by default end the process, so reaching the checks below also shows that
        // no signal was raised.
        result = SendSocket(accepted, chunk, sizeof(chunk), 0);
    }
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(SocketLastErrorWouldBlock());
}

}  // namespace
}  // namespace zubo::common
