// The UDP server and client connection against peers built on the ENet library alone.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>

#include "tests/support/network_test_loop.h"
#include "zorodero/net/connection_strand.h"
#include "zorodero/net/udp/async_udp_connection.h"
#include "zorodero/net/udp/udp_listen_connection.h"
#include "zorodero/net/udp/udp_server.h"

namespace {

using namespace std::chrono_literals;
using zubo::testing::send_buffer_of;
using zubo::testing::wait_until;
using loop = zubo::testing::network_test_loop;

struct received {
    std::string data;
    uint8_t channel;
    bool reliable;
    bool operator==(const received&) const = default;
};

uint16_t free_udp_port() {
    boost::asio::io_context io;
    boost::asio::ip::udp::socket socket(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return socket.local_endpoint().port();
}

// A server's peer connection that records what the host thread gives it.
class recording_connection : public async::udp_listen_connection {
public:
    using udp_listen_connection::udp_listen_connection;

    void start() override {
        std::lock_guard lock(mutex);
        timing = {peer()->timeoutMinimum, peer()->timeoutMaximum, peer()->pingInterval};
        started = true;
    }
    void handle_packet(const ENetEvent& event) override {
        {
            std::lock_guard lock(mutex);
            packets.push_back({std::string(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength),
                               event.channelID, (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0});
        }
        udp_listen_connection::handle_packet(event);
    }
    void on_closed() override {
        closes.fetch_add(1);
        udp_listen_connection::on_closed();
    }

    std::mutex mutex;
    std::vector<uint32_t> timing;
    bool started = false;
    std::vector<received> packets;
    std::atomic<int> closes{0};
};

class recording_server : public async::udp_server {
public:
    using udp_server::udp_server;

    std::vector<std::shared_ptr<recording_connection>> made() {
        std::lock_guard lock(mutex_);
        return made_;
    }

protected:
    void reset_connection() override {
        auto link = std::make_shared<recording_connection>(get_io_service());
        {
            std::lock_guard lock(mutex_);
            made_.push_back(link);
        }
        set_pending(link);
    }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<recording_connection>> made_;
};

// A client or server built on ENet alone, serviced by the test's thread.
class enet_peer {
public:
    explicit enet_peer(uint16_t listenPort = 0) {
        if (listenPort != 0) {
            ENetAddress address{};
            enet_address_set_host(&address, "127.0.0.1");
            address.port = listenPort;
            host_ = enet_host_create(&address, 4, 2, 0, 0);
        } else {
            host_ = enet_host_create(nullptr, 1, 2, 0, 0);
        }
    }
    ~enet_peer() {
        if (host_ != nullptr) {
            enet_host_destroy(host_);
        }
    }
    ENetHost* host() { return host_; }
    ENetPeer* peer = nullptr;
    std::vector<received> packets;
    bool connected = false;
    bool disconnected = false;

    bool connect(uint16_t port) {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer = enet_host_connect(host_, &address, 2, 0);
        const bool done = service_until([this] { return connected; });
        // The server hears of the peer when it has our acknowledgement.
        enet_host_flush(host_);
        return done;
    }
    void send(const std::string& text, uint8_t channel, bool reliable) {
        enet_peer_send(peer, channel,
                       enet_packet_create(text.data(), text.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
        enet_host_flush(host_);
    }
    template <typename Condition>
    bool service_until(Condition condition, std::chrono::milliseconds limit = 10s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            ENetEvent event{};
            if (enet_host_service(host_, &event, 5) <= 0) {
                continue;
            }
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
                peer = event.peer;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                disconnected = true;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                packets.push_back(
                    {std::string(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength),
                     event.channelID, (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0});
                enet_packet_destroy(event.packet);
            }
        }
        return true;
    }

private:
    ENetHost* host_ = nullptr;
};

class EnetPeerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(enet_initialize(), 0); }
    loop io;
};

TEST_F(EnetPeerTest, TheServerNumbersPeersTimesThemAndCarriesBothChannelsBothWays) {
    const uint16_t port = free_udp_port();
    auto server = std::make_shared<recording_server>(io.io());
    server->bind("127.0.0.1", port);
    server->listen();
    enet_peer first;
    enet_peer second;
    ASSERT_TRUE(first.connect(port));
    ASSERT_TRUE(second.connect(port));
    ASSERT_TRUE(wait_until([&] { return server->made().size() == 3; }));
    const auto links = server->made();
    EXPECT_EQ(links[0]->peer_index(), 1u);
    EXPECT_EQ(links[1]->peer_index(), 2u);
    {
        std::lock_guard lock(links[0]->mutex);
        EXPECT_EQ(links[0]->timing, (std::vector<uint32_t>{10000, 30000, 2000}));
    }
    EXPECT_EQ(links[0]->remote_addr(), "127.0.0.1");
    ENetAddress firstAddress{};
    ASSERT_EQ(enet_socket_get_address(first.host()->socket, &firstAddress), 0);
    EXPECT_EQ(links[0]->remote_port(), firstAddress.port);

    first.send("sure", 1, true);
    first.send("maybe", 1, false);
    first.send("zero", 0, true);
    ASSERT_TRUE(wait_until([&] {
        std::lock_guard lock(links[0]->mutex);
        return links[0]->packets.size() == 3;
    }));
    {
        std::lock_guard lock(links[0]->mutex);
        EXPECT_EQ(links[0]->packets,
                  (std::vector<received>{{"sure", 1, true}, {"maybe", 1, false}, {"zero", 0, true}}));
    }

    links[1]->async_write_data(send_buffer_of("back-reliable"), true, 1);
    links[1]->async_write_data(send_buffer_of("back-unreliable"), false, 1);
    links[1]->async_write_data(send_buffer_of("back-default"));
    ASSERT_TRUE(second.service_until([&] { return second.packets.size() == 3; }));
    EXPECT_EQ(
        second.packets,
        (std::vector<received>{{"back-reliable", 1, true}, {"back-unreliable", 1, false}, {"back-default", 0, true}}));

    // The peer leaves: its connection closes once; a later write finds no peer and is dropped.
    enet_peer_disconnect(first.peer, 0);
    ASSERT_TRUE(first.service_until([&] { return first.disconnected; }));
    ASSERT_TRUE(wait_until([&] { return links[0]->closes.load() == 1; }));
    EXPECT_EQ(links[0]->remote_addr(), "");
    EXPECT_EQ(links[0]->remote_port(), 0);
    links[0]->async_write_data(send_buffer_of("stale"), true, 1);
    EXPECT_FALSE(links[0]->close());

    // The server disconnects the second peer gracefully.
    links[1]->async_disconnect();
    ASSERT_TRUE(second.service_until([&] { return second.disconnected; }));
    ASSERT_TRUE(wait_until([&] { return links[1]->closes.load() == 1; }));
    server->stop();
}

TEST_F(EnetPeerTest, ATimeoutOf45SecondsIsEveryLimitOfNewPeers) {
    const uint16_t port = free_udp_port();
    auto server = std::make_shared<recording_server>(io.io());
    server->set_timeout_ms(45000);
    server->bind("127.0.0.1", port);
    server->listen();
    enet_peer client;
    ASSERT_TRUE(client.connect(port));
    ASSERT_TRUE(wait_until([&] { return server->made().size() == 2; }));
    const auto link = server->made()[0];
    {
        std::lock_guard lock(link->mutex);
        EXPECT_EQ(link->timing, (std::vector<uint32_t>{45000, 45000, 2000}));
    }
    server->stop();
    // Stopping closed the peer's connection.
    EXPECT_TRUE(wait_until([&] { return link->closes.load() == 1; }));
}

TEST_F(EnetPeerTest, BindRefusesTheSameHostAndIsIgnoredOnceStarted) {
    auto server = std::make_shared<recording_server>(io.io());
    server->bind("", 0);  // refused: what a new server stores
    const uint16_t port = free_udp_port();
    server->bind("127.0.0.1", free_udp_port());
    server->bind("127.0.0.1", port);
    server->listen();
    server->bind("127.0.0.1", free_udp_port());
    enet_peer client;
    EXPECT_TRUE(client.connect(port));
    server->stop();
}

TEST_F(EnetPeerTest, StopRacingConnectsLeavesNothingBehind) {
    for (int round = 0; round < 10; ++round) {
        const uint16_t port = free_udp_port();
        auto server = std::make_shared<recording_server>(io.io());
        server->bind("127.0.0.1", port);
        server->listen();
        enet_peer client;
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        client.peer = enet_host_connect(client.host(), &address, 2, 0);
        client.service_until([&] { return client.connected; }, std::chrono::milliseconds(round * 3));
        server->stop();
        EXPECT_EQ(server->get_state(), async::server::stopped);
    }
}

// The client connection, counting its close notifications and recording its packets.
class recording_client : public async::async_udp_connection {
public:
    using async_udp_connection::async_udp_connection;

    std::atomic<int> closes{0};
    std::mutex mutex;
    std::vector<received> packets;

    std::vector<uint32_t> timing_on_strand() {
        std::vector<uint32_t> timing;
        std::atomic<bool> read{false};
        boost::asio::post(strand(), [&] {
            timing = {peer()->timeoutMinimum, peer()->timeoutMaximum, peer()->pingInterval};
            read.store(true);
        });
        wait_until([&] { return read.load(); });
        return timing;
    }

    void handle_packet(const ENetEvent& event) override {
        std::lock_guard lock(mutex);
        packets.push_back({std::string(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength),
                           event.channelID, (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0});
        enet_packet_destroy(event.packet);
    }

protected:
    void post_close_notification() override {
        closes.fetch_add(1);
        remove_from_manager();
    }
};

TEST_F(EnetPeerTest, TheClientConnectsSendsOnBothChannelsAndFlushesItsDisconnect) {
    const uint16_t port = free_udp_port();
    enet_peer gate(port);
    ASSERT_NE(gate.host(), nullptr);
    auto client = std::make_shared<recording_client>(io.io());
    client->connect("127.0.0.1", port);
    ASSERT_TRUE(gate.service_until([&] { return gate.connected; }));
    ASSERT_TRUE(wait_until([&] { return client->connected(); }));
    EXPECT_EQ(client->timing_on_strand(), (std::vector<uint32_t>{10000, 30000, 2000}));

    gate.send("to-client", 1, false);
    ASSERT_TRUE(wait_until([&] {
        std::lock_guard lock(client->mutex);
        return !client->packets.empty();
    }));
    {
        std::lock_guard lock(client->mutex);
        EXPECT_EQ(client->packets, (std::vector<received>{{"to-client", 1, false}}));
    }
    client->async_write("reliable-0", true, 0);
    client->async_write("unreliable-1", false, 1);
    ASSERT_TRUE(gate.service_until([&] { return gate.packets.size() == 2; }));
    EXPECT_EQ(gate.packets, (std::vector<received>{{"reliable-0", 0, true}, {"unreliable-1", 1, false}}));

    client->disconnect();
    ASSERT_TRUE(gate.service_until([&] { return gate.disconnected; }, 3s));
    ASSERT_TRUE(wait_until([&] { return client->closes.load() == 1; }));
}

TEST_F(EnetPeerTest, AClientNobodyAnswersClosesAfterItsTimeoutWithoutHoldingTheLoop) {
    auto client = std::make_shared<recording_client>(io.io());
    client->set_timeout_ms(400);
    const auto began = std::chrono::steady_clock::now();
    client->connect("127.0.0.1", free_udp_port());
    // The loop stays free for other work while the client waits.
    std::this_thread::sleep_for(50ms);
    std::atomic<bool> ran{false};
    const auto posted = std::chrono::steady_clock::now();
    boost::asio::post(io.io(), [&] { ran.store(true); });
    ASSERT_TRUE(wait_until([&] { return ran.load(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - posted, 200ms);
    ASSERT_TRUE(wait_until([&] { return client->closes.load() == 1; }));
    EXPECT_GE(std::chrono::steady_clock::now() - began, 400ms);
    EXPECT_FALSE(client->connected());
}

TEST_F(EnetPeerTest, ConnectWithoutAHostOrPortDoesNothing) {
    auto client = std::make_shared<recording_client>(io.io());
    client->connect("", 5000);
    client->connect("127.0.0.1", 0);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(client->closes.load(), 0);
    EXPECT_FALSE(client->connected());
    EXPECT_EQ(client->remote_addr(), "");
}

}  // namespace
