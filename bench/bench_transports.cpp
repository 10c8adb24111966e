// Small-frame bursts over loopback TCP: the library's connection (one write in flight, the rest
// gathered) against a plain Asio sender writing once per message; a burst of one is the time from
// a TCP send to its arrival. Then the time from a reliable UDP send to its arrival: the library's
// client to a peer built on ENet alone, and the library's server to an ENet client, against ENet's
// own send and flush; and from an ARQ send to its arrival at the library's ARQ server, as built and
// with the fast-flush switch on.
#include <benchmark/benchmark.h>

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include "tests/support/network_test_loop.h"
#include "bench/arq_benchmark_server.h"
#include "zorodero/net/arq/async_arq_connection.h"
#include "zorodero/net/server_manager.h"
#include "zorodero/common/net_settings.h"
#include "zorodero/net/tcp/async_connection.h"
#include "zorodero/net/udp/async_udp_connection.h"
#include "zorodero/net/udp/udp_server.h"

namespace {

using boost::asio::ip::tcp;
constexpr std::size_t kFrameBytes = 32;

// A loopback listener whose one accepted peer is read to its end on a thread, counting bytes.
class tcp_sink {
public:
    tcp_sink() : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}), peer_(io_) {
        reader_ = std::thread([this] {
            acceptor_.accept(peer_);
            char data[65536];
            boost::system::error_code error;
            while (!error) {
                received.fetch_add(peer_.read_some(boost::asio::buffer(data), error));
            }
        });
    }
    ~tcp_sink() { reader_.join(); }
    uint16_t port() const { return acceptor_.local_endpoint().port(); }
    void wait_for(std::size_t total) const {
        while (received.load() < total) {
        }
    }
    std::atomic<std::size_t> received{0};

private:
    boost::asio::io_context io_;
    tcp::acceptor acceptor_;
    tcp::socket peer_;
    std::thread reader_;
};

async::send_buffer frame() { return zubo::testing::send_buffer_of(std::string(kFrameBytes, 'f')); }

// The library's TCP connection, connected out to the sink.
class bench_connection : public async::async_connection {
public:
    using async_connection::async_connection;

protected:
    void post_close_notification() override { remove_from_manager(); }
};

void BM_TcpBurst_Library(benchmark::State& state) {
    const auto burst = static_cast<std::size_t>(state.range(0));
    zubo::testing::network_test_loop loop;
    tcp_sink sink;
    auto link = std::make_shared<bench_connection>(loop.io());
    link->connect("127.0.0.1", sink.port());
    while (!link->connected()) {
        std::this_thread::yield();
    }
    std::size_t sent = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < burst; ++i) {
            link->async_write_data(frame());
        }
        sent += burst * kFrameBytes;
        sink.wait_for(sent);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * burst));
    link->async_disconnect();
}
BENCHMARK(BM_TcpBurst_Library)->Arg(1)->Arg(16)->Arg(256)->UseRealTime();

// A plain Asio sender: each message is one write, started when the previous one completed.
class plain_sender {
public:
    plain_sender(boost::asio::io_context& io, uint16_t port) : socket_(io) {
        socket_.connect({boost::asio::ip::make_address("127.0.0.1"), port});
        socket_.set_option(tcp::no_delay(true));
    }
    void send(async::send_buffer buffer) {
        boost::asio::post(socket_.get_executor(), [this, buffer] {
            queue_.push_back(buffer);
            if (queue_.size() == 1) {
                write_front();
            }
        });
    }
    // Waits until the loop has closed the socket, so that the sink reads its end.
    void close() {
        std::promise<void> closed;
        boost::asio::post(socket_.get_executor(), [this, &closed] {
            boost::system::error_code ignored;
            socket_.close(ignored);
            closed.set_value();
        });
        closed.get_future().wait();
    }

private:
    void write_front() {
        boost::asio::async_write(socket_, queue_.front()->data(),
                                 [this](const boost::system::error_code&, std::size_t) {
                                     queue_.pop_front();
                                     if (!queue_.empty()) {
                                         write_front();
                                     }
                                 });
    }
    tcp::socket socket_;
    std::deque<async::send_buffer> queue_;
};

void BM_TcpBurst_PlainAsioWritePerMessage(benchmark::State& state) {
    const auto burst = static_cast<std::size_t>(state.range(0));
    zubo::testing::network_test_loop loop;
    tcp_sink sink;
    plain_sender sender(loop.io(), sink.port());
    std::size_t sent = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < burst; ++i) {
            sender.send(frame());
        }
        sent += burst * kFrameBytes;
        sink.wait_for(sent);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * burst));
    sender.close();
}
BENCHMARK(BM_TcpBurst_PlainAsioWritePerMessage)->Arg(1)->Arg(16)->Arg(256)->UseRealTime();

uint16_t free_udp_port() {
    boost::asio::io_context io;
    boost::asio::ip::udp::socket socket(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return socket.local_endpoint().port();
}

// An ENet server on a thread of its own, counting the packets it receives.
class enet_sink {
public:
    enet_sink() : port_(free_udp_port()) {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port_;
        host_ = enet_host_create(&address, 4, 2, 0, 0);
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                ENetEvent event{};
                if (enet_host_service(host_, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                    enet_packet_destroy(event.packet);
                    received.fetch_add(1);
                }
            }
        });
    }
    ~enet_sink() {
        stop_.store(true);
        thread_.join();
        enet_host_destroy(host_);
    }
    uint16_t port() const { return port_; }
    void wait_for(uint64_t count) const {
        while (received.load() < count) {
        }
    }
    std::atomic<uint64_t> received{0};

private:
    uint16_t port_;
    ENetHost* host_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class bench_udp_client : public async::async_udp_connection {
public:
    using async_udp_connection::async_udp_connection;
    std::atomic<bool> closed{false};

protected:
    void post_close_notification() override {
        remove_from_manager();
        closed.store(true);
    }
};

void BM_UdpSendToArrival_Library(benchmark::State& state) {
    enet_initialize();
    enet_sink sink;
    zubo::testing::network_test_loop loop;
    auto client = std::make_shared<bench_udp_client>(loop.io());
    client->connect("127.0.0.1", sink.port());
    while (!client->connected()) {
        std::this_thread::yield();
    }
    uint64_t sent = 0;
    for (auto _ : state) {
        client->async_write("ping", true, 0);
        sink.wait_for(++sent);
    }
    client->disconnect();
    // The disconnect ends on the loop: left to the loop's end, the connection and its host stayed held by
    // each other.
    zubo::testing::wait_until([&] { return client->closed.load(); });
}
BENCHMARK(BM_UdpSendToArrival_Library)->UseRealTime();

void BM_UdpSendToArrival_RawEnet(benchmark::State& state) {
    enet_initialize();
    enet_sink sink;
    ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = sink.port();
    ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
    ENetEvent event{};
    while (enet_host_service(host, &event, 10) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT) {
    }
    enet_host_flush(host);
    uint64_t sent = 0;
    for (auto _ : state) {
        enet_peer_send(peer, 0, enet_packet_create("ping", 4, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
        sink.wait_for(++sent);
        while (enet_host_service(host, &event, 0) > 0) {
        }
    }
    enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(host);
}
BENCHMARK(BM_UdpSendToArrival_RawEnet)->UseRealTime();

// The library's server: the connection its peer got sends, its service thread puts the packet
// on the wire; a raw ENet client counts what arrives.
class held_udp_server : public async::udp_server {
public:
    using udp_server::udp_server;
    std::shared_ptr<async::udp_listen_connection> taken() {
        std::lock_guard lock(mutex_);
        return made_.size() > 1 ? made_.front() : nullptr;
    }

protected:
    void reset_connection() override {
        auto made = std::make_shared<async::udp_listen_connection>(get_io_service());
        {
            std::lock_guard lock(mutex_);
            made_.push_back(made);
        }
        set_pending(made);
    }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<async::udp_listen_connection>> made_;
};

void BM_UdpServerSendToArrival_Library(benchmark::State& state) {
    enet_initialize();
    zubo::testing::network_test_loop loop;
    const uint16_t port = free_udp_port();
    auto listener = std::make_shared<held_udp_server>(loop.io());
    listener->bind("127.0.0.1", port);
    listener->listen();
    ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
    ENetEvent event{};
    while (enet_host_service(host, &event, 10) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT) {
    }
    // The server hears of the peer once the client's acknowledgement goes out.
    std::shared_ptr<async::udp_listen_connection> link;
    while ((link = listener->taken()) == nullptr) {
        enet_host_service(host, &event, 1);
    }
    for (auto _ : state) {
        link->async_write_data(zubo::testing::send_buffer_of("ping"), true, 0);
        bool arrived = false;
        while (!arrived) {
            arrived = enet_host_service(host, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE;
        }
        enet_packet_destroy(event.packet);
    }
    enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(host);
    listener->stop();
}
BENCHMARK(BM_UdpServerSendToArrival_Library)->UseRealTime();

// ---- ARQ ----

class arq_counter : public async::arq_listen_connection {
public:
    using arq_listen_connection::arq_listen_connection;
    static std::atomic<uint64_t> received;

protected:
    bool on_message(const uint8_t*, std::size_t) override {
        received.fetch_add(1);
        return true;
    }
};
std::atomic<uint64_t> arq_counter::received{0};

using arq_counting_server = zubo::bench::arq_benchmark_server<arq_counter>;

class arq_sender : public async::async_arq_connection {
public:
    using async_arq_connection::async_arq_connection;
    bool ready() const { return connected(); }

protected:
    void post_close_notification() override {}
};

// Argument 1: the fast-flush switch on.
void BM_ArqSendToArrival_Library(benchmark::State& state) {
    async::set_arq_fast_flush(state.range(0) != 0);
    zubo::testing::network_test_loop serverLoop;
    zubo::testing::network_test_loop clientLoop;
    const uint16_t port = free_udp_port();
    auto listener = std::make_shared<arq_counting_server>(serverLoop.io());
    std::promise<void> listening;
    boost::asio::post(serverLoop.io(), [&] {
        listener->bind("127.0.0.1", port);
        listener->listen();
        listening.set_value();
    });
    listening.get_future().wait();
    auto sender = std::make_shared<arq_sender>(clientLoop.io());
    sender->connect("127.0.0.1", port);
    if (!zubo::testing::wait_until([&] { return sender->ready(); })) {
        state.SkipWithError("the ARQ connection failed");
    }
    uint64_t sent = arq_counter::received.load();
    for (auto _ : state) {
        sender->async_write_data(zubo::testing::send_buffer_of(std::string(kFrameBytes, 'a')));
        ++sent;
        while (arq_counter::received.load() < sent) {
        }
    }
    sender->close();
    std::promise<void> closed;
    boost::asio::post(serverLoop.io(), [&] {
        listener->stop();
        listener->close_all();
        // The registry of started servers holds this one to the process's end, past its loop, whose timer
        // service its connections' timers need when they go.
        async::server_manager::instance().stop_all();
        closed.set_value();
    });
    closed.get_future().wait();
    async::set_arq_fast_flush(false);
}
BENCHMARK(BM_ArqSendToArrival_Library)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
