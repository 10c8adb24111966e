// A client connection and a server's connection carrying streams both ways through a relay of
// the test that loses, repeats and reorders datagrams with a seeded generator.
#include <gtest/gtest.h>

#include <boost/asio/ip/udp.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/network_test_loop.h"
#include "tests/zorodero/net/arq/arq_test_peer.h"
#include "zorodero/net/arq/arq_server.h"
#include "zorodero/net/arq/async_arq_connection.h"
#include "zorodero/common/net_settings.h"
#include "zorodero/net/connection_manager.h"

namespace {

using namespace std::chrono_literals;
using boost::asio::ip::udp;
using zubo::testing::send_buffer_of;
using zubo::testing::take_log;
using zubo::testing::wait_until;

// Collects the stream a connection receives.
template <typename Base>
class recording : public Base {
public:
    using Base::Base;

    std::string received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    bool notified() const { return notified_.load(); }

protected:
    bool on_message(const uint8_t* data, std::size_t length) override {
        std::lock_guard lock(mutex_);
        received_.append(reinterpret_cast<const char*>(data), length);
        return true;
    }
    void post_close_notification() override { notified_.store(true); }

private:
    mutable std::mutex mutex_;
    std::string received_;
    std::atomic<bool> notified_{false};
};

using server_side = recording<async::arq_listen_connection>;

class client_side : public recording<async::async_arq_connection> {
public:
    using recording::recording;
    bool established() const { return connected(); }
};

class test_server : public async::arq_server {
public:
    using arq_server::arq_server;

    void reset_connection() override {
        auto made = std::make_shared<server_side>(get_io_service(), 0);
        {
            std::lock_guard lock(mutex);
            made_.push_back(made);
        }
        set_pending(made);
    }
    std::shared_ptr<server_side> first() {
        std::lock_guard lock(mutex);
        return made_.front();
    }

private:
    std::mutex mutex;
    std::vector<std::shared_ptr<server_side>> made_;
};

// Forwards between one client and the server; each datagram is dropped, doubled or held back to
// go after the next one, as the seeded generator says.
class lossy_relay {
public:
    lossy_relay(const udp::endpoint& server, uint32_t seed, int lossPercent, int duplicatePercent, int reorderPercent)
        : clientSide_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}),
          serverSide_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}),
          server_(server),
          random_(seed),
          loss_(lossPercent),
          duplicate_(duplicatePercent),
          reorder_(reorderPercent) {
        clientSide_.non_blocking(true);
        serverSide_.non_blocking(true);
        thread_ = std::thread([this] { run(); });
    }
    ~lossy_relay() {
        stop_.store(true);
        thread_.join();
    }
    udp::endpoint endpoint() const { return clientSide_.local_endpoint(); }
    void cut() { cut_.store(true); }

private:
    struct held {
        std::vector<uint8_t> data;
        bool toServer;
    };

    void run() {
        std::vector<uint8_t> buffer(2048);
        while (!stop_.load()) {
            bool moved = false;
            udp::endpoint from;
            boost::system::error_code error;
            std::size_t bytes = clientSide_.receive_from(boost::asio::buffer(buffer), from, 0, error);
            if (!error) {
                client_ = from;
                pass({buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(bytes)}, true);
                moved = true;
            }
            bytes = serverSide_.receive_from(boost::asio::buffer(buffer), from, 0, error);
            if (!error) {
                pass({buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(bytes)}, false);
                moved = true;
            }
            if (!moved) {
                std::this_thread::sleep_for(200us);
            }
        }
    }
    void pass(std::vector<uint8_t> data, bool toServer) {
        if (cut_.load()) {
            return;
        }
        std::uniform_int_distribution<int> percent(0, 99);
        if (percent(random_) < loss_) {
            return;
        }
        if (percent(random_) < reorder_ && !held_) {
            held_ = held{std::move(data), toServer};
            return;
        }
        send(data, toServer);
        if (percent(random_) < duplicate_) {
            send(data, toServer);
        }
        if (held_) {
            send(held_->data, held_->toServer);
            held_.reset();
        }
    }
    void send(const std::vector<uint8_t>& data, bool toServer) {
        boost::system::error_code ignored;
        if (toServer) {
            serverSide_.send_to(boost::asio::buffer(data), server_, 0, ignored);
        } else {
            clientSide_.send_to(boost::asio::buffer(data), client_, 0, ignored);
        }
    }

    boost::asio::io_context io_;
    udp::socket clientSide_;
    udp::socket serverSide_;
    udp::endpoint server_;
    udp::endpoint client_;
    std::mt19937 random_;
    int loss_, duplicate_, reorder_;
    std::optional<held> held_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::thread thread_;
};

std::string random_bytes(uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out) {
        c = static_cast<char>(random());
    }
    return out;
}

struct LinkCase {
    const char* name;
    int loss, duplicate, reorder;
    uint32_t stream;
};

class ArqLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ArqLink, StreamsArriveWholeAndInOrderBothWays) {
    const LinkCase& param = GetParam();
    auto server = std::make_shared<test_server>(zubo::testing::shared_io());
    server->bind("127.0.0.1", 0);
    server->set_stream(param.stream);
    server->listen();
    lossy_relay relay(server->local_endpoint(), 1234, param.loss, param.duplicate, param.reorder);
    auto client = std::make_shared<client_side>(zubo::testing::shared_io());
    client->set_stream(param.stream);
    client->connect("127.0.0.1", relay.endpoint().port());
    ASSERT_TRUE(wait_until([&] { return client->established(); }, 20s));
    auto peer = server->first();
    peer->set_stream(param.stream);

    // Pieces around the split limit and past the datagram buffer.
    const std::size_t sizes[] = {1, 977, 978, 979, 4000, 7968, 7969, 20000};
    std::string up, down;
    uint32_t seed = 1;
    for (std::size_t size : sizes) {
        const std::string a = random_bytes(seed++, size);
        const std::string b = random_bytes(seed++, size);
        up += a;
        down += b;
        client->async_write_data(send_buffer_of(a));
        peer->async_write_data(send_buffer_of(b));
    }
    EXPECT_TRUE(wait_until([&] { return peer->received().size() >= up.size(); }, 30s));
    EXPECT_TRUE(wait_until([&] { return client->received().size() >= down.size(); }, 30s));
    EXPECT_TRUE(peer->received() == up);
    EXPECT_TRUE(client->received() == down);
    client->close();
    peer->close();
}

INSTANTIATE_TEST_SUITE_P(Loopback, ArqLink,
                         ::testing::Values(LinkCase{"clean", 0, 0, 0, 1}, LinkCase{"lossy", 20, 0, 0, 1},
                                           LinkCase{"repeated", 0, 30, 0, 1}, LinkCase{"reordered", 0, 0, 30, 1},
                                           LinkCase{"all_messages", 10, 10, 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArqLinkSilence, APeerThatFallsSilentIsClosedAfterTheLimit) {
    async::set_arq_timeout(5500);
    auto server = std::make_shared<test_server>(zubo::testing::shared_io());
    server->bind("127.0.0.1", 0);
    server->listen();
    lossy_relay relay(server->local_endpoint(), 7, 0, 0, 0);
    auto client = std::make_shared<client_side>(zubo::testing::shared_io());
    async::set_arq_timeout(30000);
    EXPECT_EQ(client->silence_timeout(), 5500u);
    client->connect("127.0.0.1", relay.endpoint().port());
    ASSERT_TRUE(wait_until([&] { return client->established(); }));
    take_log();
    relay.cut();
    EXPECT_TRUE(wait_until([&] { return client->notified() && server->first()->notified(); }, 20s));
    const std::string log = take_log();
    EXPECT_NE(log.find("find arq timeout  5500 916 "), std::string::npos) << log;
}

TEST(ArqClient, GivesUpAfterTheConnectTimeout) {
    zubo::testing::udp_test_peer silent;
    auto client = std::make_shared<client_side>(zubo::testing::shared_io());
    client->set_timeout(0);
    client->connect("127.0.0.1", silent.endpoint().port());
    ASSERT_TRUE(silent.receive().has_value());
    ASSERT_TRUE(wait_until([&] { return client->notified(); }));
    // One resend at the first check; the second gives up.
    ASSERT_TRUE(silent.receive(100ms).has_value());
    EXPECT_TRUE(silent.idle());
    EXPECT_NE(take_log().find(" failed to connect: 127.0.0.1:"), std::string::npos);
}

TEST(ArqClient, ConnectRefusesTextThatIsNoAddressAndAClosedConnection) {
    zubo::testing::udp_test_peer peer;
    auto client = std::make_shared<client_side>(zubo::testing::shared_io());
    EXPECT_THROW(client->connect("example.invalid", 4000), std::invalid_argument);
    EXPECT_TRUE(client->close());
    EXPECT_FALSE(client->close());
    client->connect("127.0.0.1", peer.endpoint().port());
    EXPECT_FALSE(peer.receive(200ms).has_value());
}

TEST(ArqClient, ARefusedChunkClosesTheConnection) {
    auto server = std::make_shared<test_server>(zubo::testing::shared_io());
    server->bind("127.0.0.1", 0);
    server->set_stream(0);
    server->listen();
    auto client = std::make_shared<client_side>(zubo::testing::shared_io());
    client->set_stream(0);
    client->connect("127.0.0.1", server->local_endpoint().port());
    ASSERT_TRUE(wait_until([&] { return client->established(); }));
    // More than 255 segments in one piece is more than a message may hold.
    client->set_split_limit(300 * 978);
    client->async_write_data(send_buffer_of(std::string(300 * 978, 'x')));
    EXPECT_TRUE(wait_until([&] { return client->notified(); }));
    EXPECT_NE(take_log().find(" arq send error: -2"), std::string::npos);
}

}  // namespace
