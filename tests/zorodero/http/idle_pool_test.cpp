// The pool of idle kept-alive connections, on a clock the test moves, and the manager's pool with
// real connections to a scripted peer.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/zorodero/http/http_test_support.h"
#include "zorodero/http/http_client_manager.h"
#include "zorodero/http/idle_pool.h"
#include "zorodero/net/connection_manager.h"

namespace {

using namespace std::chrono_literals;
using async::http::http_client_manager;
using zubo::testing::http_peer;
using zubo::testing::outcome_log;
using zubo::testing::send_step;
using zubo::testing::wait_until;
using clock_type = std::chrono::steady_clock;

// Gives the pool template the host, port and close() it works with, without a socket. The count of
// closes shows whether the pool closed an entry or handed it out untouched.
struct fake_client {
    fake_client(std::string h, uint16_t p) : host_(std::move(h)), port_(p) {}
    const std::string& host() const { return host_; }
    uint16_t port() const { return port_; }
    bool close() {
        ++closes;
        return true;
    }
    std::string host_;
    uint16_t port_;
    int closes = 0;
};

using pool = async::http::idle_pool<fake_client>;

// A clock that stands where the test puts it.
struct test_clock {
    clock_type::time_point now{};
    // The function holds a pointer to this clock and reads it at each call, so moving now takes
    // effect at once. The clock must outlive the pool, which is why the tests declare it first.
    pool::clock_function function() {
        return [this] { return now; };
    }
};

// The limit itself is already too old: at 999 ms the connection is handed out, at 1000 ms it is
// closed.
TEST(IdlePoolTest, AgeDecidesBetweenReuseAndClose) {
    struct age_case {
        std::chrono::milliseconds age;
        bool reused;
    };
    for (const age_case c :
         {age_case{0ms, true}, age_case{999ms, true}, age_case{1000ms, false}, age_case{5000ms, false}}) {
        test_clock clock;
        pool idle(clock.function());
        auto client = std::make_shared<fake_client>("h", 80);
        idle.put(client);
        clock.now += c.age;
        const auto taken = idle.take("h", 80);
        // For a stale entry take() gives null, which is not equal to client. The test keeps its
        // own reference, so the closes can still be read after the pool has let go.
        EXPECT_EQ(taken == client, c.reused) << c.age.count();
        EXPECT_EQ(client->closes, c.reused ? 0 : 1) << c.age.count();
        // Empty either way: a reused entry belongs to the caller, and a stale one is dropped as
        // well as closed.
        EXPECT_EQ(idle.size(), 0u);
    }
}

TEST(IdlePoolTest, NewestFirstAndStaleOnesOnTheWayAreClosed) {
    test_clock clock;
    pool idle(clock.function());
    auto oldest = std::make_shared<fake_client>("h", 80);
    auto middle = std::make_shared<fake_client>("h", 80);
    auto newest = std::make_shared<fake_client>("h", 80);
    idle.put(oldest);
    clock.now += 100ms;
    idle.put(middle);
    clock.now += 100ms;
    idle.put(newest);
    clock.now += 100ms;
    // At 300 ms the entries are 300, 200 and 100 ms old. All could be reused, so the order alone
    // decides, and the other two stay without being closed.
    EXPECT_EQ(idle.take("h", 80), newest);
    EXPECT_EQ(idle.size(), 2u);
    // The middle one is 1000 ms old and goes; the oldest goes after it; nothing is left.
    clock.now += 800ms;
    // The search does not stop at the first stale entry: it closes each one it passes and gives
    // null when none is left.
    EXPECT_EQ(idle.take("h", 80), nullptr);
    EXPECT_EQ(middle->closes, 1);
    EXPECT_EQ(oldest->closes, 1);
    EXPECT_EQ(idle.size(), 0u);
}

TEST(IdlePoolTest, KeysAreExactHostAndPort) {
    pool idle;
    idle.put(std::make_shared<fake_client>("h", 80));
    idle.put(std::make_shared<fake_client>("example.test", 443));
    // A failed lookup leaves the entries in place, since the exact keys still find both below.
    // Host names are compared letter by letter, without folding case.
    EXPECT_EQ(idle.take("h", 8080), nullptr);
    EXPECT_EQ(idle.take("H", 80), nullptr);
    EXPECT_EQ(idle.take("Example.test", 443), nullptr);
    EXPECT_NE(idle.take("h", 80), nullptr);
    EXPECT_NE(idle.take("example.test", 443), nullptr);
}

// The entries go in at 0, 600, 600 and 100 ms, and the clock ends at 1200 ms. Their ages are then
// 1200, 600, 600 and 1100 ms.
TEST(IdlePoolTest, RemoveClosesStaleEntriesBeforeIt) {
    test_clock clock;
    pool idle(clock.function());
    auto stale = std::make_shared<fake_client>("h", 80);
    auto young = std::make_shared<fake_client>("h", 80);
    auto leaving = std::make_shared<fake_client>("h", 80);
    auto after = std::make_shared<fake_client>("h", 80);
    idle.put(stale);
    clock.now += 600ms;
    idle.put(young);
    idle.put(leaving);
    // Turning the clock back gives the last entry an age over the limit although it stands behind
    // the one to be removed. That shows where remove() stops looking.
    clock.now -= 500ms;
    idle.put(after);
    clock.now += 1100ms;
    idle.remove(leaving.get());
    EXPECT_EQ(stale->closes, 1);
    EXPECT_EQ(young->closes, 0);
    // It is 1100 ms old and still open: only entries in front of the removed one are checked for
    // age. So two remain, the young one and this one.
    EXPECT_EQ(after->closes, 0);
    EXPECT_EQ(idle.size(), 2u);
}

// The length tells the client where the reply ends without a close, and the header lets the
// connection be used again.
const std::string kKeptReply = "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\nok";

TEST(HttpClientPoolTest, TwoKeepAliveRequestsShareOneConnection) {
    zubo::testing::network_test_loop loop;
    // One connection only: a second one would never be accepted.
    http_peer peer({"R," + send_step(kKeptReply) + ",R," + send_step(kKeptReply) + ",W"});
    http_peer other({"R," + send_step("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n") + ",W"});
    // Made after the peers, so that its pooled connection is closed before they wait for the close.
    http_client_manager manager(loop.io());
    outcome_log first;
    manager.request("127.0.0.1", peer.port(), "/1", "", 5000ms, first.handler(), true, "GET");
    // Waits for the pool and not just for the handler: a request made before the connection is
    // back in the pool would find none and open another.
    ASSERT_TRUE(wait_until([&] { return manager.idle_count() == 1; }));
    EXPECT_EQ(first.count.load(), 1);
    outcome_log second;
    manager.request("127.0.0.1", peer.port(), "/2", "", 5000ms, second.handler(), true, "GET");
    ASSERT_TRUE(wait_until([&] { return second.count.load() >= 1; }));
    EXPECT_EQ(second.at(0).code, async::http::http_no_error);
    EXPECT_EQ(second.at(0).reply->content, "ok");
    // Both requests arrive at the peer that takes one connection, in the order they were made, so
    // the second one went over the first one's connection.
    EXPECT_EQ(peer.request().substr(0, 6), "GET /1");
    EXPECT_EQ(peer.request().substr(0, 6), "GET /2");
    ASSERT_TRUE(wait_until([&] { return manager.idle_count() == 1; }));
    // A request without keep-alive connects anew even with one pooled.
    outcome_log third;
    manager.request("127.0.0.1", other.port(), "/3", "", 5000ms, third.handler(), false, "GET");
    ASSERT_TRUE(wait_until([&] { return third.count.load() >= 1; }));
    EXPECT_EQ(other.request().substr(0, 6), "GET /3");
    // The connection to the first peer is still there, and the one made without keep-alive was not
    // added.
    EXPECT_EQ(manager.idle_count(), 1u);
}

TEST(HttpClientPoolTest, AServerClosedConnectionLeavesThePool) {
    zubo::testing::network_test_loop loop;
    http_client_manager manager(loop.io());
    http_peer peer({"R," + send_step(kKeptReply) + ",P100,C"});
    outcome_log log;
    manager.request("127.0.0.1", peer.port(), "/", "", 5000ms, log.handler(), true, "GET");
    ASSERT_TRUE(wait_until([&] { return log.count.load() >= 1; }));
    // No request is made here that could discover the close, so the pool has to learn of it from
    // the idle connection itself.
    ASSERT_TRUE(wait_until([&] { return manager.idle_count() == 0; }));
    EXPECT_TRUE(wait_until([] { return async::connection_manager::instance().size() == 0; }));
    // The close comes after the reply was delivered and must not reach the handler as a second
    // outcome.
    EXPECT_EQ(log.count.load(), 1);
}

TEST(HttpClientPoolTest, AChunkedReplysLastLineInALaterReadKeepsTheConnection) {
    zubo::testing::network_test_loop loop;
    // Holds one chunk of 5 bytes and the zero-size chunk that ends the data, but not the trailer
    // lines or the blank line after them. Those follow 100 ms later.
    const std::string chunkedHead =
        "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n";
    http_peer peer({"R," + send_step(chunkedHead) + ",P100," + send_step("X-Trailer: 1\r\n\r\n") + ",R," +
                    send_step(kKeptReply) + ",W"});
    http_client_manager manager(loop.io());
    outcome_log first;
    manager.request("127.0.0.1", peer.port(), "/1", "", 5000ms, first.handler(), true, "GET");
    ASSERT_TRUE(wait_until([&] { return first.count.load() >= 1; }));
    EXPECT_EQ(first.at(0).reply->content, "hello");
    EXPECT_EQ(peer.request().substr(0, 6), "GET /1");
    // The trailer arrives while the connection is idle.
    std::this_thread::sleep_for(300ms);
    // The sleep outlasts the peer's 100 ms pause but stays under the 1000 ms at which an entry is
    // too old. The late trailer must count as the rest of the reply, not as stray bytes that cost
    // the connection its place.
    ASSERT_EQ(manager.idle_count(), 1u);
    outcome_log second;
    manager.request("127.0.0.1", peer.port(), "/2", "", 5000ms, second.handler(), true, "GET");
    ASSERT_TRUE(wait_until([&] { return second.count.load() >= 1; }));
    EXPECT_EQ(second.at(0).code, async::http::http_no_error);
    EXPECT_EQ(second.at(0).reply->content, "ok");
}

// Unlike a late trailer, these bytes belong to no reply. If the connection were reused, the next
// reply would seem to begin with them.
TEST(HttpClientPoolTest, BytesWhileIdleTakeTheConnectionOut) {
    zubo::testing::network_test_loop loop;
    http_client_manager manager(loop.io());
    http_peer peer({"R," + send_step(kKeptReply) + ",P100," + send_step("junk") + ",W"});
    outcome_log log;
    manager.request("127.0.0.1", peer.port(), "/", "", 5000ms, log.handler(), true, "GET");
    ASSERT_TRUE(wait_until([&] { return log.count.load() >= 1; }));
    ASSERT_TRUE(wait_until([&] { return manager.idle_count() == 0; }));
    // Leaving the pool is not enough: the connection must also be gone from the connection
    // manager.
    EXPECT_TRUE(wait_until([] { return async::connection_manager::instance().size() == 0; }));
}

}  // namespace
