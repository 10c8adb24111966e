// The TCP connection against a Python socket peer on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>

#include "tests/support/network_test_loop.h"
#include "zorodero/net/connection_manager.h"
#include "zorodero/net/connection_strand.h"
#include "zorodero/net/tcp/async_connection.h"

namespace {

using namespace std::chrono_literals;
using zubo::testing::send_buffer_of;
using zubo::testing::wait_until;
using loop = zubo::testing::network_test_loop;
using boost::asio::ip::tcp;

// The Python sink: its port, then one line per connection once every connection has ended.
class sink {
public:
    // Starts the script and blocks until it prints its port, so the port is known before a test
    // connects. The script is told how many connections to expect.
    explicit sink(int connections = 1) {
        const std::string command = std::string(ZUBO_PYTHON3) + " " + ZUBO_TCP_SINK + " " + std::to_string(connections);
        pipe_ = popen(command.c_str(), "r");
        if (pipe_ == nullptr) {
            throw std::runtime_error("cannot start the sink");
        }
        // stoi stops at the newline that fgets keeps. A script that ends without printing gives
        // "0", hence port 0.
        port_ = static_cast<uint16_t>(std::stoi(line()));
    }
    ~sink() {
        // results() closes the pipe and clears the pointer, so it is not closed twice.
        if (pipe_ != nullptr) {
            pclose(pipe_);
        }
    }
    uint16_t port() const { return port_; }
    // (byte count, hexadecimal head) of each connection, in accept order.
    std::vector<std::pair<uint32_t, std::string>> results(int connections) {
        std::vector<std::pair<uint32_t, std::string>> out;
        for (int i = 0; i < connections; ++i) {
            // A line "5 68656c6c6f" gives (5, "68656c6c6f"). A line with a count alone leaves the
            // text empty, as for a connection that sent nothing.
            std::istringstream fields(line());
            uint32_t count = 0;
            std::string hex;
            fields >> count >> hex;
            out.emplace_back(count, hex);
        }
        // pclose waits for the script to end and returns its wait status. The pipe is gone
        // afterwards, so results() can be called once per sink.
        exitCode_ = pclose(pipe_);
        pipe_ = nullptr;
        return out;
    }
    // Stays -1 until results() has run.
    int exit_code() const { return exitCode_; }

private:
    std::string line() {
        char text[1024] = {};
        if (std::fgets(text, sizeof text, pipe_) == nullptr) {
            return "0";
        }
        return text;
    }

    FILE* pipe_ = nullptr;
    uint16_t port_ = 0;
    int exitCode_ = -1;
};

std::string hex_of(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned because a negative char would index in front of the digit
    // table. 'h' is 0x68, so it yields digits[6] and then digits[8], "68".
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A connection whose resolver answers with chosen endpoints, counting what its hooks hear.
class seamed_connection : public async::async_connection {
public:
    seamed_connection(boost::asio::io_context& io, endpoints answer)
        : async_connection(io), answer_(std::move(answer)) {}

    std::atomic<int> connectFailures{0};
    std::atomic<int> resolveFailures{0};
    std::atomic<int> closeNotices{0};

    void write_on_strand(std::vector<std::string> texts) {
        auto self = std::static_pointer_cast<seamed_connection>(shared_from_this());
        // All the texts are written inside one handler, so no completion handler of the same
        // strand can run between them. That is what makes the writes truly back to back.
        boost::asio::post(strand(), [self, texts] {
            for (const std::string& text : texts) {
                self->do_async_write_data(send_buffer_of(text));
            }
        });
    }
    // Reads the counter on the strand and waits for the answer, so it also runs behind whatever
    // the caller posted before. Do not call it from the strand itself: the posted handler could
    // not run while the caller waits there.
    uint32_t pending_on_strand() {
        // Starts at -1 so that a true count of 0 can be told from no answer yet; the wider signed
        // type leaves room for both.
        std::atomic<int64_t> seen{-1};
        boost::asio::post(strand(), [this, &seen] { seen.store(pending_bytes()); });
        wait_until([&] { return seen.load() >= 0; });
        return static_cast<uint32_t>(seen.load());
    }
    bool closed() const { return is_closed(); }

protected:
    void start_resolve() override {
        auto self = std::static_pointer_cast<seamed_connection>(shared_from_this());
        // The answer is posted rather than given at once, so it arrives on the strand after
        // connect() has gone on, as a real lookup's would. The default error code means success,
        // so an empty answer_ is a lookup that worked but found nothing.
        boost::asio::post(strand(), [self] { self->handle_resolve({}, self->answer_); });
    }
    void on_connect_failed() override { connectFailures.fetch_add(1); }
    void on_resolve_failed() override { resolveFailures.fetch_add(1); }
    void post_close_notification() override {
        closeNotices.fetch_add(1);
        remove_from_manager();
    }

private:
    endpoints answer_;
};

tcp::endpoint loopback(uint16_t port) { return {boost::asio::ip::make_address("127.0.0.1"), port}; }

// Binding to port 0 lets the system pick a free port. The acceptor closes on return, so nothing
// listens there and a connect is refused.
uint16_t refused_port() {
    boost::asio::io_context io;
    tcp::acceptor acceptor(io, loopback(0));
    return acceptor.local_endpoint().port();
}

TEST(TcpConnectionTest, TheFirstAddressRefusingTheNextIsTried) {
    sink peer;
    loop io;
    auto link = std::make_shared<seamed_connection>(
        io.io(), async::async_connection::endpoints{loopback(refused_port()), loopback(peer.port())});
    // The name and port do not matter, since start_resolve() answers with the endpoints given to
    // the constructor.
    link->connect("seam", 0);
    ASSERT_TRUE(wait_until([&] { return link->connected(); }));
    // One refused address is not reported while another is left to try.
    EXPECT_EQ(link->connectFailures.load(), 0);
    EXPECT_EQ(link->remote_port(), peer.port());
    EXPECT_EQ(link->remote_addr(), "127.0.0.1");
    EXPECT_EQ(link->local_addr(), "127.0.0.1");
    link->async_write_data(send_buffer_of("hello"));
    // The disconnect is asked for straight after the write, yet the peer must still receive all
    // five bytes before the connection ends.
    link->async_disconnect();
    const auto got = peer.results(1);
    EXPECT_EQ(got[0], std::make_pair(5u, hex_of("hello")));
    ASSERT_TRUE(wait_until([&] { return link->closeNotices.load() == 1; }));
}

TEST(TcpConnectionTest, EveryAddressRefusingFailsTheConnectAndClosesOnce) {
    loop io;
    auto link = std::make_shared<seamed_connection>(
        io.io(), async::async_connection::endpoints{loopback(refused_port()), loopback(refused_port())});
    link->connect("seam", 0);
    ASSERT_TRUE(wait_until([&] { return link->closeNotices.load() == 1; }));
    // Two refusals make one failure: the hook is called when the list is used up, not once per
    // address.
    EXPECT_EQ(link->connectFailures.load(), 1);
    EXPECT_FALSE(link->connected());
    EXPECT_TRUE(link->closed());
    EXPECT_FALSE(link->close());
}

TEST(TcpConnectionTest, NoEndpointsIsAResolveFailure) {
    loop io;
    // The lookup succeeds with an empty list, which must count as a failed resolve and not as a
    // failed connect.
    auto link = std::make_shared<seamed_connection>(io.io(), async::async_connection::endpoints{});
    link->connect("seam", 0);
    ASSERT_TRUE(wait_until([&] { return link->closeNotices.load() == 1; }));
    EXPECT_EQ(link->resolveFailures.load(), 1);
    EXPECT_EQ(link->connectFailures.load(), 0);
}

TEST(TcpConnectionTest, CloseTwiceTearsDownOnceAndTheRegistryStopNotifies) {
    sink peer;
    loop io;
    auto link = std::make_shared<seamed_connection>(io.io(), async::async_connection::endpoints{loopback(peer.port())});
    link->connect("seam", 0);
    ASSERT_TRUE(wait_until([&] { return link->connected(); }));
    // The test never calls add_to_manager(), so the entry comes from connect() itself.
    EXPECT_EQ(async::connection_manager::instance().size(), 1u);
    async::connection_manager::instance().stop_all();
    // stop_all() has already closed the connection, so this second close is refused even if the
    // teardown has not yet run.
    EXPECT_FALSE(link->close());
    ASSERT_TRUE(wait_until([&] { return link->closeNotices.load() == 1; }));
    EXPECT_EQ(async::connection_manager::instance().size(), 0u);
    EXPECT_EQ(peer.results(1)[0].first, 0u);
    // A write after the close is dropped and counts nothing.
    link->write_on_strand({"late"});
    // The query is posted to the same strand after the write, so the write has been handled by the
    // time the counter is read.
    EXPECT_EQ(link->pending_on_strand(), 0u);
    // A second notice that must not come cannot be waited for, so it is given a little time to
    // show itself.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(link->closeNotices.load(), 1);
}

TEST(TcpConnectionTest, AConnectAfterTheCloseNeitherRegistersNorOpensTheSocket) {
    loop io;
    auto link =
        std::make_shared<seamed_connection>(io.io(), async::async_connection::endpoints{loopback(refused_port())});
    // Registering first gives the close an entry to remove. A size of 0 at the end then shows that
    // the later connect() did not put it back.
    link->add_to_manager();
    ASSERT_TRUE(link->close());
    ASSERT_TRUE(wait_until([&] { return link->closeNotices.load() == 1; }));
    link->connect("seam", 0);
    // The resolve (were it started) would answer on the strand: a write queued after it waits behind it.
    link->write_on_strand({"late"});
    EXPECT_EQ(link->pending_on_strand(), 0u);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(async::connection_manager::instance().size(), 0u);
    EXPECT_EQ(link->connectFailures.load() + link->resolveFailures.load(), 0);
    EXPECT_EQ(link->closeNotices.load(), 1);
}

TEST(TcpConnectionTest, BackToBackWritesLeaveInOrderAndPendingBytesReturnToZero) {
    sink peer;
    loop io;
    auto link = std::make_shared<seamed_connection>(io.io(), async::async_connection::endpoints{loopback(peer.port())});
    link->connect("seam", 0);
    ASSERT_TRUE(wait_until([&] { return link->connected(); }));
    link->write_on_strand({"one", "two", "three", "four"});
    // Waiting for 0 shows that every byte added to the counter is taken off again once sent: 3 + 3
    // + 5 + 4 = 15 bytes, the count the sink reports below.
    EXPECT_TRUE(wait_until([&] { return link->pending_on_strand() == 0; }));
    link->async_disconnect();
    EXPECT_EQ(peer.results(1)[0], std::make_pair(15u, hex_of("onetwothreefour")));
}

TEST(TcpConnectionTest, AddressesOfAnUnconnectedSocketAreEmpty) {
    loop io;
    auto link = std::make_shared<async::async_connection>(io.io());
    EXPECT_EQ(link->remote_addr(), "");
    EXPECT_EQ(link->remote_port(), 0);
    EXPECT_EQ(link->local_addr(), "");
    EXPECT_EQ(link->local_port(), 0);
}

// The main thread asks for addresses and sets options while the I/O thread connects and closes the
// socket: it sees the connected addresses or none, never a descriptor the close has given back.
TEST(TcpConnectionTest, AddressesAndOptionsFromTheMainThreadMeetTheIoThreadsConnectAndClose) {
    // The sink takes its number of connections up front, so each round must make exactly one.
    constexpr int kRounds = 20;
    sink peer(kRounds);
    loop io;
    for (int round = 0; round < kRounds; ++round) {
        auto link =
            std::make_shared<seamed_connection>(io.io(), async::async_connection::endpoints{loopback(peer.port())});
        link->connect("seam", 0);
        bool closeAsked = false;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // The deadline turns a close notice that never comes into a failed assertion below instead
        // of a hang.
        while (link->closeNotices.load() == 0 && std::chrono::steady_clock::now() < deadline) {
            const std::string remote = link->remote_addr();
            const uint16_t remotePort = link->remote_port();
            const std::string local = link->local_addr();
            const uint16_t localPort = link->local_port();
            // The socket may open or close between two of these calls, so each value is judged
            // alone: an address may be present while the port read after it is already 0.
            EXPECT_TRUE(remote.empty() || remote == "127.0.0.1") << remote;
            EXPECT_TRUE(remotePort == 0 || remotePort == peer.port()) << remotePort;
            EXPECT_TRUE(local.empty() || local == "127.0.0.1") << local;
            EXPECT_TRUE(localPort == 0 || localPort != peer.port()) << localPort;
            // Must succeed in every state the loop meets: before the socket is open, while it is
            // connected and after it is closed.
            EXPECT_TRUE(link->setsockopt(false));
            // Here the main thread alone asks for the close, so once connected() is true and no
            // close was asked, the addresses must be there and an empty answer is no longer
            // allowed.
            if (!closeAsked && link->connected()) {
                EXPECT_EQ(link->remote_port(), peer.port());
                EXPECT_NE(link->local_port(), 0);
                // The first close() returns true, which keeps later passes from asking again while
                // the teardown is on its way.
                closeAsked = link->close();
            }
        }
        ASSERT_EQ(link->closeNotices.load(), 1);
        EXPECT_TRUE(closeAsked);
        EXPECT_EQ(link->remote_addr(), "");
        EXPECT_EQ(link->remote_port(), 0);
        EXPECT_EQ(link->local_addr(), "");
        EXPECT_EQ(link->local_port(), 0);
    }
    EXPECT_EQ(peer.results(kRounds).size(), static_cast<std::size_t>(kRounds));
}

TEST(TcpConnectionTest, AReadBufferOfZeroBytesIsRefused) {
    loop io;
    auto link = std::make_shared<async::async_connection>(io.io());
    EXPECT_THROW(link->set_buffer_size(0), std::invalid_argument);
    // The refused call must leave the default size in place.
    EXPECT_EQ(link->buffer_size(), 1024u);
    link->set_buffer_size(4096);
    EXPECT_EQ(link->buffer_size(), 4096u);
}

// Each connection sends 1000 frames of 32 bytes, 32,000 bytes, so the sink takes in 3,200,000 in
// all. Connections close without waiting for their writes, so a disconnect that overtook queued
// frames would show as a short count.
TEST(TcpConnectionLoad, AHundredConnectionsOfAThousandFramesEachEndByThemselves) {
    constexpr int kConnections = 100;
    constexpr int kFrames = 1000;
    sink peer(kConnections);
    loop io;
    std::vector<std::shared_ptr<seamed_connection>> links;
    for (int i = 0; i < kConnections; ++i) {
        links.push_back(
            std::make_shared<seamed_connection>(io.io(), async::async_connection::endpoints{loopback(peer.port())}));
        links.back()->connect("seam", 0);
    }
    const std::string frame(32, 'f');
    for (auto& link : links) {
        ASSERT_TRUE(wait_until([&] { return link->connected(); }));
        for (int i = 0; i < kFrames; ++i) {
            link->async_write(frame);
        }
        link->async_disconnect();
    }
    // Results come in accept order, which need not be the order of links. The counts are all the
    // same, so no matching is needed.
    for (const auto& [count, head] : peer.results(kConnections)) {
        EXPECT_EQ(count, static_cast<uint32_t>(kFrames * frame.size()));
    }
    // Valid only after results(), which collects the script's exit status.
    EXPECT_EQ(peer.exit_code(), 0);
    for (auto& link : links) {
        EXPECT_TRUE(wait_until([&] { return link->closeNotices.load() == 1; }));
    }
}

// Run by the test below under strace: connects (setting the three options), then issues two writes
// back to back and, once they are out, four more in one strand pass.
TEST(TcpTraced, DISABLED_Child) {
    // The port comes through the environment because the parent starts this test as a separate
    // process under the tracer.
    const char* port = std::getenv("ZUBO_TRACED_PORT");
    ASSERT_NE(port, nullptr);
    loop io;
    auto link = std::make_shared<seamed_connection>(
        io.io(), async::async_connection::endpoints{loopback(static_cast<uint16_t>(std::atoi(port)))});
    link->connect("seam", 0);
    ASSERT_TRUE(wait_until([&] { return link->connected(); }));
    // The first write goes out at once and the second queues behind it. It is alone in the queue,
    // so it leaves in a send of its own.
    link->write_on_strand({"first", "second"});
    // The queue must be empty before the next batch, or "A" could be gathered with what is left
    // instead of starting a new send.
    ASSERT_TRUE(wait_until([&] { return link->pending_on_strand() == 0; }));
    std::this_thread::sleep_for(100ms);
    // "A" is sent at once; the other three queue up behind it and leave together in one gathered
    // send.
    link->write_on_strand({"A", "BB", "CCC", "DDDD"});
    ASSERT_TRUE(wait_until([&] { return link->pending_on_strand() == 0; }));
    link->async_disconnect();
    ASSERT_TRUE(wait_until([&] { return link->closeNotices.load() == 1; }));
}

// Turns the trace into one list per send call, holding the text of each buffer passed to it. A
// call with iov_base="BB" and iov_base="CCC" gives {"BB", "CCC"}, so gathered writes can be told
// from separate ones.
std::vector<std::vector<std::string>> sent_pieces(const std::string& trace) {
    std::vector<std::vector<std::string>> out;
    std::istringstream lines(trace);
    // The text ends at the next quote, so the traced child's payloads must not contain one.
    const std::regex piece("iov_base=\"([^\"]*)\"");
    for (std::string line; std::getline(lines, line);) {
        // The setsockopt lines are in the same trace and carry no payload.
        if (line.find("sendmsg(") == std::string::npos && line.find("writev(") == std::string::npos) {
            continue;
        }
        std::vector<std::string> pieces;
        for (std::sregex_iterator it(line.begin(), line.end(), piece), end; it != end; ++it) {
            pieces.push_back((*it)[1]);
        }
        out.push_back(pieces);
    }
    return out;
}

TEST(TcpTraced, OptionsBackToBackAndGatheredWritesAsStraceShowsThem) {
    if (std::string(ZUBO_STRACE).empty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    sink peer;
    // The process id keeps the files of test runs going on at the same time apart.
    const std::string trace = testing::TempDir() + "tcp_traced_" + std::to_string(getpid()) + ".txt";
    // The leak checker cannot work under a tracer.
    const std::string command =
        "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ZUBO_TRACED_PORT=" + std::to_string(peer.port()) + " " +
        ZUBO_STRACE + " -f -qq -s 64 -e trace=setsockopt,sendmsg,writev -o " + trace +
        " /proc/self/exe --gtest_also_run_disabled_tests"
        " --gtest_filter=TcpTraced.DISABLED_Child > " +
        trace + ".out 2>&1";
    // /proc/self/exe is the shell's own; name this program instead.
    std::string self(4096, '\0');
    // readlink returns the length and writes no terminator, so the string is cut to that length.
    self.resize(static_cast<std::size_t>(readlink("/proc/self/exe", self.data(), self.size())));
    const std::string run = std::regex_replace(command, std::regex("/proc/self/exe"), self);
    // Returns once the traced child has ended, so both files are complete when they are read.
    const int status = std::system(run.c_str());
    std::ifstream outFile(trace + ".out");
    const std::string output((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    std::ifstream traceFile(trace);
    const std::string traced((std::istreambuf_iterator<char>(traceFile)), std::istreambuf_iterator<char>());
    // Both files are already in memory and are removed before the first assertion or skip, which
    // would return and leave them behind.
    std::remove(trace.c_str());
    std::remove((trace + ".out").c_str());
    // Only a failure whose output names one of these two causes is skipped; any other nonzero
    // status goes on to fail the assertion below.
    if (status != 0 &&
        (output.find("Operation not permitted") != std::string::npos || output.find("PTRACE") != std::string::npos)) {
        GTEST_SKIP() << "tracing is denied here: " << output;
    }
    ASSERT_EQ(status, 0) << output;
    // 5 + 6 + 1 + 2 + 3 + 4 = 21 bytes, in the order they were written.
    EXPECT_EQ(peer.results(1)[0], std::make_pair(21u, hex_of("firstsecondABBCCCDDDD")));

    const std::vector<std::vector<std::string>> expected{{"first"}, {"second"}, {"A"}, {"BB", "CCC", "DDDD"}};
    EXPECT_EQ(sent_pieces(traced), expected) << traced;
    // Offsets in the trace stand for time, as the calls are logged in order; "[1]" means the
    // option was switched on.
    const auto reuse = traced.find("SO_REUSEADDR, [1]");
    const auto keepAlive = traced.find("SO_KEEPALIVE, [1]");
    const auto noDelay = traced.find("TCP_NODELAY, [1]");
    // npos is the largest value, so a missing TCP_NODELAY would pass the order check below. Each
    // option must therefore be found first.
    ASSERT_NE(reuse, std::string::npos) << traced;
    ASSERT_NE(keepAlive, std::string::npos) << traced;
    ASSERT_NE(noDelay, std::string::npos) << traced;
    EXPECT_LT(reuse, keepAlive);
    EXPECT_LT(keepAlive, noDelay);
}

}  // namespace
