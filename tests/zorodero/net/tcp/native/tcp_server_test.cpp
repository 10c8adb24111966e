// The TCP server's accept loop on loopback: peers accepted into fresh connections that close when
// the peer leaves, also when the pending connection is replaced or its options set while an accept
// waits.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <boost/asio/ip/tcp.hpp>

#include "tests/support/network_test_loop.h"
#include "zorodero/net/connection_manager.h"
#include "zorodero/net/server_manager.h"
#include "zorodero/net/tcp_listen_connection.h"
#include "zorodero/net/tcp_server.h"

namespace {

using boost::asio::ip::tcp;
using zubo::testing::wait_until;

uint16_t free_tcp_port() {
    boost::asio::io_context io;
    tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

std::size_t registered() { return async::connection_manager::instance().size(); }

// Servers and connections leave the registries before the test's loop goes.
class TcpServerTest : public testing::Test {
protected:
    void TearDown() override {
        async::server_manager::instance().stop_all();
        async::connection_manager::instance().stop_all();
        wait_until([] { return registered() == 0; });
    }
    zubo::testing::network_test_loop loop;
};

TEST_F(TcpServerTest, AcceptsPeersIntoFreshConnectionsThatCloseWhenThePeerLeaves) {
    const uint16_t port = free_tcp_port();
    auto server = std::make_shared<async::tcp_server>(loop.io());
    server->bind("127.0.0.1", port);
    server->listen(8);
    EXPECT_EQ(registered(), 1u);  // the pending connection
    boost::asio::io_context io;
    tcp::socket first(io);
    tcp::socket second(io);
    ASSERT_TRUE(wait_until([&] {
        boost::system::error_code error;
        first.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
        return !error;
    }));
    second.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    ASSERT_TRUE(wait_until([] { return registered() == 3; }));
    first.close();
    second.close();
    // A failed read closes the connection, which leaves the registry.
    ASSERT_TRUE(wait_until([] { return registered() == 1; }));
}

// A server whose pending connection the test replaces, as a script's set_connection does.
class replacing_server : public async::tcp_server {
public:
    using tcp_server::tcp_server;
    std::shared_ptr<async::tcp_listen_connection> current_pending() const { return pending(); }
    void replace_pending() {
        auto replacement = std::make_shared<async::tcp_listen_connection>(*io_service);
        set_pending(replacement);
        replacement->add_to_manager();
    }
};

TEST_F(TcpServerTest, APeerAcceptedWhileThePendingConnectionWasReplacedIsServedByTheOneItEntered) {
    const uint16_t port = free_tcp_port();
    auto server = std::make_shared<replacing_server>(loop.io());
    server->bind("127.0.0.1", port);
    server->listen(8);
    boost::asio::io_context io;
    tcp::socket first(io);
    ASSERT_TRUE(wait_until([&] {
        boost::system::error_code error;
        first.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
        return !error;
    }));
    // Once the first peer is in, the next accept waits in the connection pending now.
    ASSERT_TRUE(wait_until([] { return registered() == 2; }));
    const std::weak_ptr<async::tcp_listen_connection> armed = server->current_pending();
    server->replace_pending();
    tcp::socket second(io);
    second.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    second.close();
    // The connection the peer entered reads, so the peer's leaving closes it and it is freed.
    EXPECT_TRUE(wait_until([&] { return armed.expired(); }, std::chrono::seconds(3)));
}

// A pending connection whose socket the main thread looks at under the connection's lock, as a
// script's setsockopt does.
class probed_connection : public async::tcp_listen_connection {
public:
    using tcp_listen_connection::tcp_listen_connection;
    bool probe() {
        const auto lock = lock_socket();
        return socket().is_open();
    }
};

class probed_server : public async::tcp_server {
public:
    using tcp_server::tcp_server;
    std::shared_ptr<probed_connection> waiting() const {
        return std::static_pointer_cast<probed_connection>(pending());
    }

protected:
    void reset_connection() override {
        auto connection = std::make_shared<probed_connection>(*io_service);
        set_pending(connection);
        connection->add_to_manager();
    }
};

TEST_F(TcpServerTest, TheMainThreadMayTouchThePendingConnectionWhileAPeerIsAccepted) {
    const uint16_t port = free_tcp_port();
    auto server = std::make_shared<probed_server>(loop.io());
    server->bind("127.0.0.1", port);
    server->listen(8);
    const std::shared_ptr<probed_connection> armed = server->waiting();
    ASSERT_NE(armed, nullptr);
    std::atomic<bool> accepted = false;
    std::thread peer([&] {
        boost::asio::io_context io;
        tcp::socket socket(io);
        wait_until([&] {
            boost::system::error_code error;
            socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
            return !error;
        });
        wait_until([&] { return accepted.load(); });
    });
    // The probe meets the accept filling the connection's socket on the I/O thread.
    EXPECT_TRUE(wait_until([&] {
        accepted = armed->probe();
        return accepted.load();
    }));
    accepted = true;
    peer.join();
}

}  // namespace
