/*
 * Drives the socket debugger over real TCP connections, with peers in processes of their own.
 * Peers send framed bytes, the tests poll the debugger directly or through the C_debug script
 * module, and then compare its state, the log and the peers' answers. The debugger is a single
 * shared instance, so each fixture shuts its harness down after a test. The later tests cover slow
 * peers, the listening address and the port taken from the configuration.
 */
#include <Python.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/python/debugger/debugger_host.h"
#include "engine/python/debugger/py_socket_debugger.h"
#include "engine/python/host_extensions.h"
#include "engine/python/python.h"
#include "tests/engine/python/debugger/debug_client.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/command_run.h"

namespace zubo::python::testing {
namespace {

using State = common::SocketDebugger::State;

// A minimal jdb module: start() appends the next number, so started reads [1] after one connection
// and [1, 2] after two.
constexpr const char* kJdb =
    "import sys\n"
    "started = []\n"
    "def start():\n"
    "    started.append(len(started) + 1)\n";

class SocketDebuggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listen depends on this file: with it removed after Start, Listen returns kJdbMissing.
        harness.files.Add("jdb.py", kJdb);
        ASSERT_TRUE(harness.Start());
    }
    void TearDown() override { harness.Shutdown(); }

    // Listens, then takes the Python peer in with the next update.
    void Connect(DebugClient& client) {
        // The port must listen before the client can report "connected". That line only shows the
        // TCP connection; the debugger takes the peer in during Update, which gets up to 200 tries
        // of 10 ms. A fatal assertion here ends this helper alone, not the calling test.
        ASSERT_EQ(debugger.Listen(port), 0);
        ASSERT_EQ(client.ReadLine(), "connected");
        for (int i = 0; i < 200 && debugger.GetState() != State::kConnected; ++i) {
            debugger.Update();
            usleep(10000);
        }
        ASSERT_EQ(debugger.GetState(), State::kConnected);
    }

    // Polls until something other than "no message yet" comes, or a second has passed.
    int32_t Read(std::string& message) {
        const uint8_t* data = nullptr;
        size_t length = 0;
        int32_t result = 0;
        for (int i = 0; i < 100 && (result = debugger.ReadMessage(data, length)) == 0; ++i) {
            usleep(10000);
        }
        // The bytes are copied out at once, because data points to memory this helper does not
        // own. A result of 1 is a message, 0 is none yet and -1 is a lost peer.
        message = result == 1 ? std::string(reinterpret_cast<const char*>(data), length) : "";
        return result;
    }
    // A single poll without waiting, for tests that expect no message or only want queued output
    // sent.
    int32_t ReadOnce() {
        const uint8_t* data = nullptr;
        size_t length = 0;
        return debugger.ReadMessage(data, length);
    }

    HostHarness harness;
    PySocketDebugger& debugger = PySocketDebugger::Instance();
    uint16_t port = FreePort();
};

TEST_F(SocketDebuggerTest, SplitFramesComeWholeAndEmptyFramesCome) {
    DebugClient client(port);
    Connect(client);
    EXPECT_EQ(Eval("__import__('jdb').started"), "[1]");
    std::string message;
    // The frame 05 00 "hello" arrives in three pieces: half the length, then the other half with
    // "h", then "ello". The pauses let each piece arrive, so a result of 0 means an incomplete
    // frame and not a late one.
    EXPECT_EQ(client.Command("send 05"), "sent");
    usleep(50000);
    EXPECT_EQ(ReadOnce(), 0);
    EXPECT_EQ(client.Command("send 0068"), "sent");
    usleep(50000);
    EXPECT_EQ(ReadOnce(), 0);
    EXPECT_EQ(client.Command("send 656c6c6f"), "sent");
    EXPECT_EQ(Read(message), 1);
    EXPECT_EQ(message, "hello");
    // Two frames in one send: length 0, then length 2 with "ok". The empty one must return 1,
    // which sets it apart from no message.
    EXPECT_EQ(client.Command("send 0000"
                             "0200"
                             "6f6b"),
              "sent");
    EXPECT_EQ(Read(message), 1);
    EXPECT_EQ(message, "");
    EXPECT_EQ(Read(message), 1);
    EXPECT_EQ(message, "ok");
}

TEST_F(SocketDebuggerTest, ScriptsTalkThroughTheDebugConsole) {
    DebugClient client(port);
    Connect(client);
    EXPECT_EQ(client.Command("send 0300"
                             "616263"),
              "sent");
    usleep(50000);
    EXPECT_EQ(Eval("__import__('C_debug').wait_command()"), "'abc'");
    // None means a connected peer with nothing waiting; without a peer the same call returns 'e'.
    EXPECT_EQ(Eval("__import__('C_debug').process_command()"), "None");
    ASSERT_TRUE(Exec("import C_debug\nC_debug.tell('reply')"));
    // This poll finds no message but also gives queued output a chance to go out. The peer then
    // reads 7 bytes, two of length and five of "reply".
    EXPECT_EQ(ReadOnce(), 0);
    EXPECT_EQ(client.Command("recv 7"),
              "0500"
              "7265706c79");
}

TEST_F(SocketDebuggerTest, PeerCloseDisconnectsAndStopsTracing) {
    DebugClient client(port);
    Connect(client);
    ASSERT_TRUE(Exec("import sys\ndef tracer(*args):\n    return tracer\nsys.settrace(tracer)"));
    EXPECT_NE(Eval("sys.gettrace()"), "None");
    EXPECT_EQ(client.Command("close"), "closed");
    std::string message;
    // The loss of the peer is noticed by the read, which also ends tracing and puts the debugger
    // back to listening, ready for another client.
    EXPECT_EQ(Read(message), -1);
    EXPECT_EQ(debugger.GetState(), State::kListening);
    EXPECT_EQ(Eval("sys.gettrace()"), "None");
    EXPECT_EQ(Eval("__import__('C_debug').process_command()"), "'e'");
}

TEST_F(SocketDebuggerTest, DisconnectClosesTheOldClientSocket) {
    DebugClient client(port);
    Connect(client);
    debugger.Disconnect();
    EXPECT_EQ(debugger.GetState(), State::kListening);
    // The old client answers "-" where it would otherwise give received bytes as hex, so its
    // connection has ended.
    EXPECT_EQ(client.Command("recv 1"), "-");
    DebugClient second(port);
    ASSERT_EQ(second.ReadLine(), "connected");
    for (int i = 0; i < 200 && debugger.GetState() != State::kConnected; ++i) {
        debugger.Update();
        usleep(10000);
    }
    EXPECT_EQ(debugger.GetState(), State::kConnected);
    EXPECT_EQ(Eval("__import__('jdb').started"), "[1, 2]");
}

TEST_F(SocketDebuggerTest, APortInUseLeavesTheDebuggerIdle) {
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // The holder takes the port on all addresses before Listen tries it, which makes the bind
    // fail.
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(holder, 1), 0);
    EXPECT_EQ(debugger.Listen(port), common::SocketDebugger::kBindFailed);
    EXPECT_EQ(debugger.GetState(), State::kIdle);
    close(holder);
}

TEST_F(SocketDebuggerTest, AWaitingClientIsTakenInWhileListening) {
    // socat keeps trying to connect until the engine listens; its standard input stays open.
    const std::string command =
        "socat -T 20 STDIO TCP:127.0.0.1:" + std::to_string(port) + ",retry=500,interval=0.01 > /dev/null";
    // Opened for writing, the pipe keeps socat's input open until pclose, which closes it and
    // waits for the process to end.
    FILE* socat = popen(command.c_str(), "w");
    ASSERT_NE(socat, nullptr);
    usleep(100000);
    EXPECT_EQ(debugger.Listen(port), 0);
    // No Update runs in between, so Listen itself must have taken the waiting client in.
    EXPECT_EQ(debugger.GetState(), State::kConnected);
    EXPECT_EQ(Eval("__import__('jdb').started"), "[1]");
    pclose(socat);
}

TEST_F(SocketDebuggerTest, WithoutJdbTheDebuggerStaysIdle) {
    harness.files.Remove("jdb.py");
    EXPECT_EQ(debugger.Listen(port), PySocketDebugger::kJdbMissing);
    EXPECT_EQ(debugger.GetState(), State::kIdle);
    EXPECT_EQ(harness.log.Count("SCRIPT ERROR ****"), 1u);
    // With no peer, the waiting call has to return None rather than block.
    EXPECT_EQ(Eval("__import__('C_debug').wait_command()"), "None");
}

TEST_F(SocketDebuggerTest, StartAndStopInOneUpdate) {
    // A file left by an earlier run would satisfy the existence check below.
    std::filesystem::remove("profiler.dat");
    ASSERT_EQ(debugger.Listen(port), 0);
    // Both requests are made before the update, which must serve them in order and not let the
    // later one cancel the first.
    ASSERT_TRUE(Exec("import C_debug\nC_debug.set_profile_active(1)\nC_debug.set_profile_active(0)"));
    debugger.Update();
    std::vector<std::string> profiling;
    for (const std::string& text : harness.log.Texts()) {
        if (text.find("profile") != std::string::npos) {
            profiling.push_back(text);
        }
    }
    EXPECT_EQ(profiling, (std::vector<std::string>{"profile start", "profile stop"}));
    EXPECT_TRUE(std::filesystem::exists("profiler.dat"));
    debugger.Update();
    // The text "profile st" matches both the start and the stop line, so 2 means the second update
    // repeated neither.
    EXPECT_EQ(harness.log.Count("profile st"), 2u);
}

TEST_F(SocketDebuggerTest, APeerThatStopsReadingIsDropped) {
    DebugClient client(port);
    Connect(client);
    // Far more than the system's buffers hold while nobody reads.
    const std::string block(60000, 'x');
    for (int i = 0; i < 600; ++i) {
        debugger.GetSendQueue().AppendFramed(block.data(), block.size());
    }
    // The poll tries to send and drops the peer, yet returns 0; the loss shows only in the state
    // and the log.
    EXPECT_EQ(ReadOnce(), 0);
    EXPECT_EQ(debugger.GetState(), State::kListening);
    EXPECT_EQ(harness.log.Count("the peer takes nothing; disconnected"), 1u);
}

// A peer in a process of its own that reads 256 bytes every 20 ms through a small receive buffer.
class TricklePeer {
public:
    // The script connects once without retrying, so the port must already be listening. The small
    // receive buffer is set before connecting, to keep the system from absorbing much of the
    // output.
    explicit TricklePeer(uint16_t port) {
        const std::string script =
            "import socket, sys, time\n"
            "s = socket.socket()\n"
            "s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)\n"
            "s.connect(('127.0.0.1', " +
            std::to_string(port) +
            "))\n"
            "while s.recv(256):\n"
            "    time.sleep(0.02)\n";
        child = zubo::testing::StartCommand({"/usr/bin/python3", "-c", script}, {}).pid;
    }
    ~TricklePeer() {
        if (child > 0) {
            // The peer reads until its connection ends, so it is killed first; waiting alone could
            // last as long as the connection.
            kill(child, SIGKILL);
            zubo::testing::WaitCommand(child);
        }
    }

private:
    pid_t child = -1;
};

TEST_F(SocketDebuggerTest, APeerThatReadsATrickleHoldsThePollNoLongerThanTheStallLimit) {
    ASSERT_EQ(debugger.Listen(port), 0);
    TricklePeer peer(port);
    for (int i = 0; i < 500 && debugger.GetState() != State::kConnected; ++i) {
        debugger.Update();
        usleep(10000);
    }
    ASSERT_EQ(debugger.GetState(), State::kConnected);
    // At the peer's pace these 8 MB would take minutes to go out.
    const std::string block(60000, 'x');
    // 140 frames of 60002 bytes are about 8.4 MB, and 256 bytes every 20 ms is about 12.8 KB a
    // second, or some eleven minutes.
    for (int i = 0; i < 140; ++i) {
        debugger.GetSendQueue().AppendFramed(block.data(), block.size());
    }
    EXPECT_EQ(ReadOnce(), 0);
    EXPECT_EQ(debugger.GetState(), State::kConnected);
    // More than 1 MB left over shows that the poll returned without waiting for the queue to
    // empty, while the slow but moving peer stayed connected.
    EXPECT_GT(debugger.GetSendQueue().Size(), size_t{1} << 20);
    EXPECT_EQ(harness.log.Count("the peer takes nothing; disconnected"), 0u);
}

TEST_F(SocketDebuggerTest, OutputForAPeerThatFallsBehindIsBoundedOldestFirst) {
    DebugClient client(port);
    Connect(client);
    // 42 MB of output while the peer reads nothing: the queue keeps the newest within its limit.
    std::string block(60000, 'x');
    for (int i = 0; i < 700; ++i) {
        // The first payload byte carries the block's number modulo 256, so the newest block can be
        // recognised.
        block[0] = static_cast<char>(i);
        debugger.GetSendQueue().AppendFramed(block.data(), block.size());
    }
    const ByteQueue& queue = debugger.GetSendQueue();
    EXPECT_LE(queue.Size(), common::SocketDebugger::kSendQueueLimit);
    // The storage may exceed the limit by up to two framed blocks.
    EXPECT_LE(queue.GetStorageSize(), common::SocketDebugger::kSendQueueLimit + 2 * (block.size() + 2));
    EXPECT_GT(queue.GetDroppedBytes(), 0u);
    EXPECT_GE(harness.log.Count("bytes of the oldest output were dropped"), 1u);
    // The newest message is the last one queued, whole.
    ASSERT_GE(queue.Size(), block.size() + 2);
    // Counting back one payload from the end lands on the last block's first byte: 699 - 512 =
    // 187.
    EXPECT_EQ(static_cast<uint8_t>(queue.Data()[queue.Size() - block.size()]), static_cast<uint8_t>(699 & 0xFF));
}

TEST_F(SocketDebuggerTest, OnlyTheLoopbackAddressListens) {
    ASSERT_EQ(debugger.Listen(port), 0);
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    int tried = 0;
    for (ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // An interface may come without an address, so the null check has to stand before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        sockaddr_in address = *reinterpret_cast<sockaddr_in*>(entry->ifa_addr);
        if ((ntohl(address.sin_addr.s_addr) >> 24) == 127) {
            continue;
        }
        address.sin_port = htons(port);
        const int peer = socket(AF_INET, SOCK_STREAM, 0);
        // Each address outside 127.x.x.x must turn the connection away while the debugger is
        // listening.
        EXPECT_NE(connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        close(peer);
        ++tried;
    }
    freeifaddrs(interfaces);
    // An update would take in any peer that had got through, so the state must still be listening
    // afterwards.
    debugger.Update();
    EXPECT_EQ(debugger.GetState(), State::kListening);
    if (tried == 0) {
        GTEST_SKIP() << "this machine has no address besides the loopback one";
    }
}

// Leaves listening to the host's own start, steered by the port option.
class DebugPortTest : public ::testing::Test {
protected:
    void TearDown() override {
        harness.Shutdown();
        // The option outlives the test, so it goes back to 0, the value with which the host opens
        // no port.
        DebugPortOption().value = 0;
    }

    HostHarness harness;
};

TEST_F(DebugPortTest, TheHostListensOnTheConfiguredPortAndUpdatesEveryFrame) {
    const uint16_t port = FreePort();
    DebugPortOption().value = port;
    harness.files.Add("jdb.py", kJdb);
    // The module's logic() stores one command per call, so ['q'] also shows that it ran exactly
    // once.
    harness.files.Add("render.py",
                      "import C_debug\nseen = []\ndef logic():\n    seen.append(C_debug.process_command())\n");
    DebugClient client(port);
    // Port, scripts and client are all in place before the start, since the peer must be connected
    // without a further update.
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(client.ReadLine(), "connected");
    EXPECT_EQ(PySocketDebugger::Instance().GetState(), State::kConnected);
    EXPECT_EQ(Eval("__import__('jdb').started"), "[1]");
    EXPECT_EQ(client.Command("send 0100"
                             "71"),
              "sent");
    usleep(50000);
    Python::Instance().TickLogic();
    EXPECT_EQ(Eval("__import__('render').seen"), "['q']");
    // Shut down here to see the peer lose its connection; TearDown then calls Shutdown a second
    // time.
    harness.Shutdown();
    EXPECT_EQ(PySocketDebugger::Instance().GetState(), State::kIdle);
    EXPECT_EQ(client.Command("recv 1"), "-");
}

TEST_F(DebugPortTest, WithoutAPortNothingListensButProfilingRequestsAreServed) {
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(PySocketDebugger::Instance().GetState(), State::kIdle);
    EXPECT_EQ(Eval("__import__('C_debug').process_command()"), "'e'");
    ASSERT_TRUE(Exec("import C_debug\nC_debug.set_profile_active(1)"));
    // A frame tick serves the profiling request although the debugger is idle.
    Python::Instance().TickLogic();
    EXPECT_EQ(harness.log.Count("profile start"), 1u);
}

}  // namespace
}  // namespace zubo::python::testing
