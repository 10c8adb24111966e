#include "engine/log/log_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/console_command.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/shared_string.h"
#include "tests/engine/log/support/log_test_support.h"
#include "tests/support/recording_log.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count; this compiler ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zubo::common {
namespace {

std::vector<std::string> g_commands;
void RecordCommand(const SharedString& command) { g_commands.push_back(command.c_str()); }

// A real TCP viewer on this machine's loopback interface.
class Viewer {
public:
    explicit Viewer(uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~Viewer() { Close(); }
    void Close() {
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }
    bool Connected() const { return connected_; }
    void Send(const std::string& text) {
        ASSERT_EQ(::send(socket_, text.data(), text.size(), 0), (ssize_t)text.size());
    }
    // As much of the text as the connection takes now; 0 once the client has closed it.
    size_t SendSome(const std::string& text) {
        const ssize_t n = ::send(socket_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
    // Whether the client closed the connection (after whatever it sent before).
    bool SeesClose(int waitMs) {
        pollfd poller{socket_, POLLIN, 0};
        while (::poll(&poller, 1, waitMs) > 0) {
            char chunk[65536];
            const ssize_t n = ::recv(socket_, chunk, sizeof(chunk), 0);
            if (n <= 0) {
                return true;
            }
        }
        return false;
    }
    // Whatever has arrived, waiting a little for the first byte.
    std::string ReceiveAvailable(int waitMs) {
        std::string received;
        pollfd poller{socket_, POLLIN, 0};
        while (::poll(&poller, 1, received.empty() ? waitMs : 0) > 0) {
            char chunk[4096];
            const ssize_t n = ::recv(socket_, chunk, sizeof(chunk), 0);
            if (n <= 0) {
                break;
            }
            received.append(chunk, static_cast<size_t>(n));
        }
        return received;
    }

private:
    int socket_;
    bool connected_ = false;
};

// Runs the output's steps until the condition holds (bounded).
template <typename Condition>
bool PumpUntil(LogSocket& output, Condition condition) {
    for (int i = 0; i < 2000; ++i) {
        output.Update();
        if (condition()) {
            return true;
        }
        SleepMs(2);
    }
    return false;
}

class LogSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_commands.clear();
        SetConsoleCommandHandler(&RecordCommand);
        output.SetOption("Port", "0");
        output.SetOption("DeviceSyncSpan", "0");
        ASSERT_EQ(output.Open(), 0);
        ASSERT_EQ(output.GetState(), LogSocket::kListening);
        port = output.ListeningPort();
        ASSERT_NE(port, 0);
    }
    void TearDown() override { SetConsoleCommandHandler(nullptr); }

    LogSocket output;
    uint16_t port = 0;
};

TEST_F(LogSocketTest, ViewerReceivesLinesWrittenWhileConnected) {
    output.Write(0, "[early] ", "dropped: nobody is connected");
    Viewer viewer(port);
    ASSERT_TRUE(viewer.Connected());
    ASSERT_TRUE(PumpUntil(output, [&] { return output.GetState() == LogSocket::kConnected; }));
    output.Write(0, "[12:00:00.000] M ", "first");
    output.Write(0, "", "second");
    const std::string expected = "[12:00:00.000] M first\nsecond\n";
    std::string received;
    ASSERT_TRUE(PumpUntil(output, [&] {
        received += viewer.ReceiveAvailable(1);
        return received.size() >= expected.size();
    }));
    EXPECT_EQ(received, expected);
}

TEST_F(LogSocketTest, CommandRunsOnlyOnceItsLineEndArrives) {
    Viewer viewer(port);
    ASSERT_TRUE(PumpUntil(output, [&] { return output.GetState() == LogSocket::kConnected; }));
    viewer.Send("print(1");
    for (int i = 0; i < 50; ++i) {
        output.Update();
        SleepMs(1);
    }
    EXPECT_TRUE(g_commands.empty());
    viewer.Send(")\nsecond\n");
    ASSERT_TRUE(PumpUntil(output, [&] { return g_commands.size() == 2; }));
    EXPECT_EQ(g_commands, (std::vector<std::string>{"print(1)", "second"}));
    for (int i = 0; i < 20; ++i) {
        output.Update();
    }
    EXPECT_EQ(g_commands.size(), 2u);
}

TEST_F(LogSocketTest, ALostViewerReturnsTheOutputToListening) {
    {
        Viewer viewer(port);
        ASSERT_TRUE(PumpUntil(output, [&] { return output.GetState() == LogSocket::kConnected; }));
    }
    ASSERT_TRUE(PumpUntil(output, [&] { return output.GetState() == LogSocket::kListening; }));
    Viewer again(port);
    ASSERT_TRUE(PumpUntil(output, [&] { return output.GetState() == LogSocket::kConnected; }));
}

TEST_F(LogSocketTest, CloseCodes) {
    EXPECT_EQ(output.Close(), 0);
    EXPECT_EQ(output.GetState(), LogSocket::kClosed);
    EXPECT_EQ(output.Close(), -1);
    EXPECT_EQ(output.ListeningPort(), 0);
}

// What the allocator holds for the program: its own count under AddressSanitizer, glibc's otherwise.
size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// A viewer that never reads, while the log writes many times the limit: the client's memory stays
// near the limit and the viewer is dropped with a log line.
TEST_F(LogSocketTest, AViewerThatStopsReadingIsDropped) {
    ::zubo::testing::EngineWideLog log;
    Viewer viewer(port);
    ASSERT_TRUE(PumpUntil(output, [&] { return output.GetState() == LogSocket::kConnected; }));
    const std::string line(64 * 1024, 'x');
    const size_t before = AllocatedBytes();
    size_t peak = before;
    size_t written = 0;
    while (output.GetState() == LogSocket::kConnected && written < 16 * LogSocket::kBufferLimit) {
        output.Write(0, "", line.c_str());
        written += line.size();
        output.Update();
        peak = std::max(peak, AllocatedBytes());
    }
    EXPECT_EQ(output.GetState(), LogSocket::kListening);
    EXPECT_LT(peak - before, 3 * LogSocket::kBufferLimit);
    ASSERT_TRUE(PumpUntil(output, [&] { return log.Contains("Log viewer dropped: it stopped reading the log"); }));
    EXPECT_TRUE(viewer.SeesClose(1000));
}

TEST_F(LogSocketTest, APeerSendingAnEndlessLineIsDropped) {
    ::zubo::testing::EngineWideLog log;
    Viewer viewer(port);
    ASSERT_TRUE(PumpUntil(output, [&] { return output.GetState() == LogSocket::kConnected; }));
    const std::string chunk(64 * 1024, 'y');
    size_t sent = 0;
    ASSERT_TRUE(PumpUntil(output, [&] {
        sent += viewer.SendSome(chunk);
        return output.GetState() == LogSocket::kListening || sent > 4 * LogSocket::kBufferLimit;
    }));
    EXPECT_EQ(output.GetState(), LogSocket::kListening);
    EXPECT_TRUE(log.Contains("Log viewer dropped: it sent more than the log keeps without a line end"));
    EXPECT_TRUE(g_commands.empty());
    EXPECT_TRUE(viewer.SeesClose(1000));
}

TEST(LogSocketPeers, OnlyLoopbackViewersAreAccepted) {
    struct Case {
        const char* address;
        bool accepted;
    };
    for (const Case& c : {Case{"127.0.0.1", true}, Case{"127.255.3.4", true}, Case{"10.0.0.1", false},
                          Case{"128.0.0.1", false}, Case{"192.168.1.127", false}}) {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        ASSERT_EQ(inet_pton(AF_INET, c.address, &peer.sin_addr), 1);
        EXPECT_EQ(IsLoopbackPeer(peer), c.accepted) << c.address;
    }
    sockaddr_in other{};
    other.sin_family = AF_INET6;
    EXPECT_FALSE(IsLoopbackPeer(other));
}

TEST(LogSocketOptions, BadNumbersAreIgnored) {
    LogSocket output;
    output.SetOption("Port", "not a number");
    output.SetOption("Port", "70000");
    output.SetOption("Port", "");
    ASSERT_EQ(output.Open(), 0);
    // the default port 0 stayed: the system chose one
    EXPECT_NE(output.ListeningPort(), 0);
    EXPECT_EQ(output.Open(), 0);  // already listening
}

}  // namespace
}  // namespace zubo::common
