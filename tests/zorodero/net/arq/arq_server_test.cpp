// The server's side of the handshake, driven by datagrams the test crafts on a plain UDP socket.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "tests/support/network_test_loop.h"
#include "tests/zorodero/net/arq/arq_test_peer.h"
#include "zorodero/net/arq/arq_datagrams.h"
#include "zorodero/net/arq/arq_listen_connection.h"
#include "zorodero/net/arq/arq_server.h"
#include "zorodero/net/connection_manager.h"

namespace {

using namespace std::chrono_literals;
using zubo::testing::datagram;
using zubo::testing::take_log;
using zubo::testing::udp_test_peer;
using zubo::testing::wait_until;

datagram sync_1(std::size_t size = 18) {
    datagram out(size, 0);
    out[0] = 1;
    return out;
}

datagram as_sync_3(const datagram& sync_2) {
    auto sync = async::decode_sync(sync_2.data());
    sync.kind = 3;
    sync.nonce += async::arq_nonce_adjustment;
    const auto bytes = async::encode_sync(sync);
    return datagram(bytes.begin(), bytes.end());
}

// Hands out plain connections and keeps them for the test to look at.
class counting_server : public async::arq_server {
public:
    using arq_server::arq_server;

    void reset_connection() override {
        arq_server::reset_connection();
        ++prepared;
    }
    std::atomic<int> prepared{0};
};

struct ServerFixture : ::testing::Test {
    void SetUp() override {
        take_log();
        server = std::make_shared<counting_server>(zubo::testing::shared_io());
        server->bind("127.0.0.1", 0);
        server->listen();
        address = server->local_endpoint();
    }
    void TearDown() override {
        server->stop();
        async::connection_manager::instance().stop_all();
    }
    // The sync_2 a fresh sync_1 of the peer brings.
    datagram handshake_reply(udp_test_peer& peer) {
        peer.send(sync_1(), address);
        auto reply = peer.receive();
        EXPECT_TRUE(reply.has_value());
        return reply.value_or(datagram(21, 0));
    }

    std::shared_ptr<counting_server> server;
    boost::asio::ip::udp::endpoint address;
};

TEST_F(ServerFixture, ASync1OfEighteenBytesOrMoreGetsASync2OfTheServerTime) {
    udp_test_peer peer;
    const uint64_t before = async::utc_microseconds();
    peer.send(sync_1(17), address);
    peer.send(sync_1(18), address);
    peer.send(sync_1(40), address);
    std::vector<datagram> replies;
    for (int i = 0; i < 2; ++i) {
        auto reply = peer.receive();
        ASSERT_TRUE(reply.has_value());
        replies.push_back(*reply);
    }
    // The shorter datagram would have been answered first.
    peer.send(datagram{0, 0, 0}, address);
    EXPECT_FALSE(peer.receive(100ms).has_value());
    for (const auto& reply : replies) {
        ASSERT_EQ(reply.size(), 21u);
        const auto sync = async::decode_sync(reply.data());
        EXPECT_EQ(sync.kind, 2);
        EXPECT_GE(sync.time, before);
        EXPECT_LE(sync.time, async::utc_microseconds());
        EXPECT_LE(sync.nonce, 32767u);
        EXPECT_EQ(peer.sender(), address);
    }
    EXPECT_EQ(server->established_peers(), 0u);
}

TEST_F(ServerFixture, Sync3FromAnotherPortOrOutOfTimeIsRefusedWithItsWarning) {
    udp_test_peer peer;
    const datagram reply = handshake_reply(peer);
    udp_test_peer other;
    other.send(as_sync_3(reply), address);
    ASSERT_TRUE(wait_until([&] { return take_log().find(" arq sync mismatch hash value: ") != std::string::npos; }));

    auto future = async::decode_sync(as_sync_3(reply).data());
    future.time += 60'000'000;
    const auto futureBytes = async::encode_sync(future);
    peer.send(datagram(futureBytes.begin(), futureBytes.end()), address);
    ASSERT_TRUE(wait_until([&] { return take_log().find(" arq sync out of time: ") != std::string::npos; }));

    server->set_sync_timeout_us(0);
    std::this_thread::sleep_for(2ms);
    peer.send(as_sync_3(reply), address);
    ASSERT_TRUE(wait_until([&] { return take_log().find(" arq sync out of time: ") != std::string::npos; }));

    auto forged = async::decode_sync(as_sync_3(reply).data());
    forged.cookie ^= 1;
    server->set_sync_timeout_us(10'000'000);
    const auto forgedBytes = async::encode_sync(forged);
    peer.send(datagram(forgedBytes.begin(), forgedBytes.end()), address);
    ASSERT_TRUE(wait_until([&] { return take_log().find(" arq sync mismatch hash value: ") != std::string::npos; }));
    EXPECT_EQ(server->established_peers(), 0u);
    EXPECT_EQ(server->prepared.load(), 1);
}

TEST_F(ServerFixture, AValidSync3GetsTheConnectionWhichAnswersFromItsOwnSocket) {
    udp_test_peer peer;
    const datagram reply = handshake_reply(peer);
    peer.send(as_sync_3(reply), address);
    std::vector<datagram> got;
    while (got.size() < 2) {
        auto next = peer.receive();
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(peer.sender(), address);
        got.push_back(*next);
    }
    EXPECT_EQ(got[0], (datagram{4}));
    EXPECT_EQ(got[1], datagram(async::arq_keep_alive().begin(), async::arq_keep_alive().end()));
    EXPECT_EQ(server->established_peers(), 1u);
    ASSERT_TRUE(wait_until([&] { return server->prepared.load() == 2; }));

    // A probe is answered; a repeated sync_3 (our keep-alive was lost) gets the keep-alive again.
    peer.send(datagram{3}, address);
    EXPECT_EQ(peer.receive(), (datagram{4}));
    peer.send(as_sync_3(reply), address);
    EXPECT_EQ(peer.receive(), datagram(async::arq_keep_alive().begin(), async::arq_keep_alive().end()));
    EXPECT_EQ(take_log().find(" arq input error: "), std::string::npos);
    // A zero-length datagram is reported and reading goes on.
    peer.send(datagram{}, address);
    ASSERT_TRUE(wait_until([&] { return take_log().find("recv bytes should not be zero") != std::string::npos; }));
    peer.send(datagram{3}, address);
    EXPECT_EQ(peer.receive(), (datagram{4}));
}

TEST_F(ServerFixture, AClosedConnectionTakesItsPeerEntryAlong) {
    udp_test_peer peer;
    peer.send(as_sync_3(handshake_reply(peer)), address);
    ASSERT_TRUE(peer.receive().has_value());
    ASSERT_EQ(server->established_peers(), 1u);
    async::connection_manager::instance().stop_all();
    EXPECT_TRUE(wait_until([&] { return server->established_peers() == 0; }));
}

TEST(ArqServer, ListenWithoutBindReceivesNothingAndSaysSo) {
    take_log();
    auto server = std::make_shared<counting_server>(zubo::testing::shared_io());
    server->listen();
    EXPECT_NE(take_log().find(" no socket to receive on "), std::string::npos);
    server->stop();
    async::connection_manager::instance().stop_all();
}

TEST(ArqServer, BindRefusesTheSameHostTwiceAndTextThatIsNoAddress) {
    auto server = std::make_shared<counting_server>(zubo::testing::shared_io());
    EXPECT_THROW(server->bind("localhost", 4000), std::invalid_argument);
    server->bind("127.0.0.1", 0);
    take_log();
    server->bind("127.0.0.1", 0);
    EXPECT_NE(take_log().find(" bind the same host"), std::string::npos);
}

TEST(ArqServer, AReplacedPendingConnectionLeavesTheRegistry) {
    auto& io = zubo::testing::shared_io();
    auto& registry = async::connection_manager::instance();
    const std::size_t before = registry.size();
    auto server = std::make_shared<counting_server>(io);
    server->reset_connection();
    server->reset_connection();
    EXPECT_EQ(registry.size(), before + 1);
}

}  // namespace
