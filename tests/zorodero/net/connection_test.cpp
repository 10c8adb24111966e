/*
 * Drives the connection base class and its registry through a transport that does no network I/O.
 * The io_context has no thread of its own: posted work waits until the test calls io.run(), so a
 * test can look at the state before and after it. The registry is one object for the whole
 * process, so its test compares with the size it found and zeroes the byte counters first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>

#include "zorodero/net/connection.h"
#include "zorodero/net/connection_manager.h"
#include "zorodero/net/connection_strand.h"

namespace {

// A transport that records what reaches its strand.
class recording_connection : public async::connection {
public:
    using connection::connection;

    void start() override {}
    bool close() override {
        // mark_closed() lets one caller through. The others leave before the post, so a single
        // teardown is queued however many threads race.
        if (!mark_closed()) {
            return false;
        }
        // The captured self keeps the object alive until the handler has run; this alone would
        // not.
        boost::asio::post(strand(), [self = shared_from_this(), this] { teardowns.fetch_add(1); });
        return true;
    }
    void do_async_write_data(async::send_buffer buffer, bool reliable, uint8_t channel) override {
        // The suffix shows which overload ran: "b" sent unreliable on channel 1 is stored as
        // "b/u1", while the plain overload stores the bare text.
        writes.push_back(text_of(*buffer) + (reliable ? "/r" : "/u") + std::to_string(channel));
    }
    void do_async_write_data(async::send_buffer buffer) override { writes.push_back(text_of(*buffer)); }
    void do_disconnect() override { writes.push_back("disconnect"); }
    std::string remote_addr() override { return {}; }
    uint16_t remote_port() override { return 0; }
    std::string local_addr() override { return {}; }
    uint16_t local_port() override { return 0; }
    void set_nocwnd(bool off) override { nocwnd = off; }

    static std::string text_of(boost::asio::streambuf& buffer) {
        return std::string(static_cast<const char*>(buffer.data().data()), buffer.size());
    }

    std::vector<std::string> writes;  // strand only
    std::atomic<int> teardowns{0};
    bool nocwnd = false;
};

async::send_buffer buffer_of(const std::string& text) {
    auto buffer = std::make_shared<boost::asio::streambuf>();
    buffer->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    return buffer;
}

TEST(ConnectionTest, CloseSucceedsOnceUnderARace) {
    boost::asio::io_context io;
    auto link = std::make_shared<recording_connection>(io);
    std::atomic<int> closedBy{0};
    std::vector<std::thread> racers;
    for (int i = 0; i < 8; ++i) {
        racers.emplace_back([&] { closedBy.fetch_add(link->close() ? 1 : 0); });
    }
    for (std::thread& racer : racers) {
        racer.join();
    }
    // The racers have been joined, so their posts are all queued by now and run() returns once the
    // queue is empty.
    io.run();
    EXPECT_EQ(closedBy.load(), 1);
    EXPECT_EQ(link->teardowns.load(), 1);
    EXPECT_FALSE(link->close());
}

TEST(ConnectionTest, WritesPostedFromOneThreadReachTheStrandInOrder) {
    boost::asio::io_context io;
    auto link = std::make_shared<recording_connection>(io);
    link->async_write_data(buffer_of("a"));
    link->async_write_data(buffer_of("b"), false, 1);
    link->async_disconnect();
    link->async_write_data(buffer_of("c"), true, 0);
    // The async calls have only posted so far; an entry here would mean a write ran on the calling
    // thread.
    EXPECT_TRUE(link->writes.empty());
    io.run();
    EXPECT_EQ(link->writes, (std::vector<std::string>{"a", "b/u1", "disconnect", "c/r0"}));
}

TEST(ConnectionTest, APendingHandlerKeepsTheConnectionAlive) {
    boost::asio::io_context io;
    auto link = std::make_shared<recording_connection>(io);
    std::weak_ptr<recording_connection> watch = link;
    link->async_write_data(buffer_of("late"));
    // This was the test's one owning pointer, so from here the queued write alone holds the
    // connection, until run() destroys that handler.
    link.reset();
    EXPECT_FALSE(watch.expired());
    io.run();
    EXPECT_TRUE(watch.expired());
}

TEST(ConnectionManagerTest, NumbersRegistrationsClosesAllAndCountsBytes) {
    boost::asio::io_context io;
    auto& registry = async::connection_manager::instance();
    auto first = std::make_shared<recording_connection>(io);
    auto second = std::make_shared<recording_connection>(io);
    const std::size_t before = registry.size();
    first->add_to_manager();
    second->add_to_manager();
    first->add_to_manager();
    EXPECT_EQ(registry.size(), before + 2);
    // If first got n and second n+1, registering first again gives it n+2 without adding an entry.
    EXPECT_EQ(second->id() + 1, first->id());  // a new registration gets a new number

    registry.set_nocwnd_rt(true);
    EXPECT_TRUE(first->nocwnd && second->nocwnd);
    registry.stop_all();
    io.run();
    EXPECT_EQ(first->teardowns.load() + second->teardowns.load(), 2);

    // This transport's close() does not leave the registry, so both entries are taken out by hand.
    first->remove_from_manager();
    first->remove_from_manager();  // absent: nothing changes
    second->remove_from_manager();
    EXPECT_EQ(registry.size(), before);

    registry.reset_read_bytes();
    registry.reset_write_bytes();
    async::connection::add_read_bytes(5);
    async::connection::add_read_bytes(7);
    async::connection::add_write_bytes(3);
    EXPECT_EQ(registry.get_read_bytes(), 12u);
    EXPECT_EQ(registry.get_write_bytes(), 3u);
}

}  // namespace
