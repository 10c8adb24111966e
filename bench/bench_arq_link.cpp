// Round trips of small RPC frames over a lossy link with 20 ms of delay each way: the library's ARQ
// connections beside its TCP connections and ENet's reliable channel. The link is real: two
// network namespaces the benchmark makes, each with a TUN device, joined by a relay of ours that
// drops a seeded share of packets and holds every packet for the delay, so all three transports
// cross the same link. Counters: mean and maximum round-trip time, rounds done and rounds lost
// (no answer within the round limit; the point ends there). Each point is bounded in rounds and in
// time. Transports: 0 ARQ, 3 ARQ with fast flush, 1 TCP, 2 ENet. Without the
// rights to make namespaces and TUN devices, every point reports itself skipped.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <net/if.h>
#include <linux/if_tun.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/arq_benchmark_server.h"
#include "zorodero/net/arq/arq_datagrams.h"
#include "zorodero/net/arq/async_arq_connection.h"
#include "zorodero/common/net_settings.h"
#include "zorodero/net/tcp_listen_connection.h"
#include "zorodero/net/tcp_server.h"

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

// Times frames one after another: each is sent only once the echo of the one before it has come
// back. The link is built on first use and shared by all points, and each point reseeds the relay
// and takes a new port. In the ARQ and TCP runs the benchmark thread drives ping_pong, a pinger
// and an echo connection work on the two namespace_loop threads, and bytes counted in echo_wait
// release the next round. ENet runs on two threads of its own, which enter the same namespaces. A
// socket belongs to the namespace of the thread that opens it, so thread choice matters
// throughout.
constexpr const char* kAddressA = "10.77.0.1";
constexpr const char* kAddressB = "10.77.0.2";
constexpr auto kDelay = 20ms;
constexpr int kRounds = 200;
// Checked only before a round starts, so a round begun just inside it may add up to kRoundLimit. A
// round takes at least 40 ms, so 200 rounds without loss need about 8 s.
constexpr auto kPointLimit = 30s;
constexpr auto kRoundLimit = 3s;
// A small RPC frame: length of the rest, method index, a 32-byte message.
const std::string kFrame = [] {
    // 38 bytes in all. The first four hold 34 = 2 + 32, low byte first, so the length leaves
    // itself out, while echo_wait counts all 38.
    std::string frame(4 + 2 + 32, 'm');
    frame[0] = 34;
    frame[1] = frame[2] = frame[3] = 0;
    frame[4] = 7;
    frame[5] = 0;
    return frame;
}();

// ---- the link ----

struct tun_side {
    // -1 means not opened, which make_side tests at its end. Nothing here closes the descriptors
    // on destruction, so copies of the struct stay usable.
    int tun = -1;
    int ns = -1;
};

// Must run on a thread already inside the target namespace, because the socket is only a handle
// through which the ioctls reach that namespace's devices. Each step runs only if the one before
// it worked, so errno still belongs to the failed step when the message is built.
bool set_address(const char* name, const char* address, std::string& why) {
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    auto* in = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
    in->sin_family = AF_INET;
    inet_pton(AF_INET, address, &in->sin_addr);
    bool ok = ioctl(sock, SIOCSIFADDR, &request) == 0;
    // With this mask both addresses fall in one subnet, so each side reaches the other through its
    // device and no route has to be added.
    inet_pton(AF_INET, "255.255.255.0", &in->sin_addr);
    ok = ok && ioctl(sock, SIOCSIFNETMASK, &request) == 0;
    // ifr_flags shares storage with the address in ifreq, so the address steps must be finished
    // first. Reading the current flags keeps the ones already set when the two new ones are added.
    ok = ok && ioctl(sock, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP | IFF_RUNNING;
    ok = ok && ioctl(sock, SIOCSIFFLAGS, &request) == 0;
    if (!ok) {
        why = std::string("address of ") + name + ": " + std::strerror(errno);
    }
    close(sock);
    return ok;
}

// A thread of its own enters a new network namespace and makes the TUN device there; the
// namespace lives on through the descriptor kept of it.
bool make_side(const char* name, const char* address, tun_side& side, std::string& why) {
    // unshare moves only the calling thread, so the benchmark's other threads stay in the
    // namespace they started in.
    std::thread maker([&] {
        if (unshare(CLONE_NEWNET) != 0) {
            why = std::string("unshare: ") + std::strerror(errno);
            return;
        }
        // Opened after unshare, so the descriptor names the new namespace; before it, the same
        // path would give the old one.
        side.ns = open("/proc/thread-self/ns/net", O_RDONLY);
        // Non-blocking, because the relay reads each device until nothing is left and a blocking
        // read would stall the other direction.
        side.tun = open("/dev/net/tun", O_RDWR | O_NONBLOCK);
        if (side.ns < 0 || side.tun < 0) {
            why = std::string("tun: ") + std::strerror(errno);
            return;
        }
        ifreq request{};
        // IFF_NO_PI leaves out the extra header in front of each packet, so what is read from one
        // device can be written to the other unchanged.
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
        if (ioctl(side.tun, TUNSETIFF, &request) != 0) {
            why = std::string("TUNSETIFF: ") + std::strerror(errno);
            close(side.tun);
            side.tun = -1;
            return;
        }
        set_address(name, address, why);
    });
    maker.join();
    // set_address reports failure only through why, so an empty string is part of the test for
    // success.
    return side.tun >= 0 && side.ns >= 0 && why.empty();
}

// Moves packets between the two TUN devices, dropping the configured share and holding each for
// the delay.
class relay {
public:
    relay(int a, int b) : fds_{a, b}, thread_([this] { run(); }) {}
    // run() sees the flag after its current pass, where poll waits 1 ms at most. Packets still
    // queued are dropped.
    ~relay() {
        stop_.store(true);
        thread_.join();
    }
    // Reseeding restarts the drop sequence, so the nth packet read afterwards meets the nth draw,
    // be it data, an acknowledgement or part of a handshake. Packets already queued keep their due
    // time.
    void configure(int lossPercent, uint32_t seed) {
        std::lock_guard lock(mutex_);
        loss_ = lossPercent;
        random_.seed(seed);
    }

private:
    struct packet {
        clock_type::time_point due;
        // The descriptor to write to, which is the device on the other side from where the packet
        // was read.
        int to;
        std::vector<uint8_t> data;
    };

    void run() {
        std::vector<uint8_t> buffer(65536);
        while (!stop_.load()) {
            pollfd fds[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
            // The 1 ms timeout also paces delivery: with no new traffic the loop still wakes to
            // release due packets, about 1 ms late at worst.
            poll(fds, 2, 1);
            for (int i = 0; i < 2; ++i) {
                for (;;) {
                    const ssize_t got = read(fds_[i], buffer.data(), buffer.size());
                    if (got <= 0) {
                        break;
                    }
                    std::lock_guard lock(mutex_);
                    // Draws run from 0 to 99, so a loss of 0 drops nothing and a loss of 20 drops
                    // the draws 0 to 19.
                    if (std::uniform_int_distribution<int>(0, 99)(random_) < loss_) {
                        continue;
                    }
                    // One thread stamps the packets with a steady clock and a constant delay, so
                    // due times never fall along the queue and looking at the front is enough. A
                    // delay that varied by packet would break this.
                    queue_.push_back({clock_type::now() + kDelay, fds_[1 - i],
                                      std::vector<uint8_t>(buffer.begin(), buffer.begin() + got)});
                }
            }
            const auto now = clock_type::now();
            while (!queue_.empty() && queue_.front().due <= now) {
                const packet& next = queue_.front();
                (void)!write(next.to, next.data.data(), next.data.size());
                queue_.pop_front();
            }
        }
    }

    int fds_[2];
    // Guards loss_ and random_, which the benchmark thread sets through configure(). queue_ is
    // touched by run() alone and needs no lock when it is emptied.
    std::mutex mutex_;
    int loss_ = 0;
    std::mt19937 random_;
    std::deque<packet> queue_;
    std::atomic<bool> stop_{false};
    // Declared last so that the members run() uses are built before the thread starts.
    std::thread thread_;
};

// An Asio loop whose thread lives in one namespace: sockets opened there belong to it.
class namespace_loop {
public:
    // The guard keeps io_.run() from returning while there is no work yet. If setns fails, the
    // thread ends without running the loop.
    explicit namespace_loop(int ns)
        : guard_(io_.get_executor()), thread_([this, ns] {
              if (setns(ns, CLONE_NEWNET) == 0) {
                  io_.run();
              }
          }) {}
    // stop() makes run() return without waiting for pending operations, and the join lets io_ be
    // destroyed only after its thread has ended.
    ~namespace_loop() {
        guard_.reset();
        io_.stop();
        thread_.join();
    }
    boost::asio::io_context& io() { return io_; }
    // Runs the work on the loop's thread and waits for it.
    void run(const std::function<void()>& work) {
        // The posted handler refers to this promise and to the caller's work, which stay alive
        // because the call blocks until set_value. Calling run() from the loop's own thread would
        // deadlock, since that thread would wait for a handler only it can run.
        std::promise<void> done;
        boost::asio::post(io_, [&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    }

private:
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard_;
    std::thread thread_;
};

// Made once and kept to the end of the process: the servers stay in the server registry, so the
// loops their connections are built on must outlive it.
struct link_setup {
    tun_side a, b;
    std::string why;
    // Set only after both sides were made, which is what ok() relies on.
    std::unique_ptr<relay> mover;
    std::unique_ptr<namespace_loop> loopA, loopB;
    bool ok() const { return mover != nullptr; }
};

link_setup& the_link() {
    // The lambda runs on the first call only, so a failed setup is kept too and later points skip
    // with the same reason.
    static link_setup link = [] {
        // The crypto library starts first, so that its end-of-process cleanup follows the loops'.
        async::arq_cookie_prepare();
        link_setup made;
        // If the first side fails the second is not tried, so why keeps the first error.
        if (make_side("zbarq0", kAddressA, made.a, made.why) && make_side("zbarq1", kAddressB, made.b, made.why)) {
            made.mover = std::make_unique<relay>(made.a.tun, made.b.tun);
            made.loopA = std::make_unique<namespace_loop>(made.a.ns);
            made.loopB = std::make_unique<namespace_loop>(made.b.ns);
        }
        return made;
    }();
    return link;
}

// ---- waiting for the echo ----

class echo_wait {
public:
    // The count only grows during a run, so an echo that arrives in several pieces adds up to the
    // same total.
    void add(std::size_t bytes) {
        std::lock_guard lock(mutex_);
        received_ += bytes;
        ready_.notify_all();
    }
    // True when `total` bytes have come within the round limit.
    bool wait_for(std::size_t total) {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so an echo that came between the send and this
        // call is not missed.
        return ready_.wait_for(lock, kRoundLimit, [&] { return received_ >= total; });
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::size_t received_ = 0;
};

// Copies the bytes into a buffer with shared ownership, so the caller's memory need not outlive
// the write.
async::send_buffer buffer_of(const uint8_t* data, std::size_t size) {
    auto buffer = std::make_shared<boost::asio::streambuf>();
    buffer->sputn(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return buffer;
}

struct results {
    std::vector<double> rounds;
    // 0 or 1, since both round loops stop at the first lost round. A point that never connected
    // shows 0 lost and 0 rounds.
    int lost = 0;
    void report(benchmark::State& state) const {
        double sum = 0, most = 0;
        for (double each : rounds) {
            sum += each;
            most = std::max(most, each);
        }
        state.counters["rtt_mean_ms"] = rounds.empty() ? 0 : sum / static_cast<double>(rounds.size());
        state.counters["rtt_max_ms"] = most;
        state.counters["rounds"] = static_cast<double>(rounds.size());
        state.counters["lost"] = lost;
    }
};

// Sends one frame at a time and waits for its echo, within the point's bounds.
template <typename Send>
results ping_pong(echo_wait& wait, Send send) {
    results out;
    const auto end = clock_type::now() + kPointLimit;
    for (int i = 0; i < kRounds && clock_type::now() < end; ++i) {
        const auto start = clock_type::now();
        send();
        // The total covers all rounds so far: the third round, i = 2, waits for 38 * 3 = 114
        // bytes.
        if (!wait.wait_for(kFrame.size() * static_cast<std::size_t>(i + 1))) {
            ++out.lost;
            break;  // the stream is behind; later rounds would measure this one
        }
        out.rounds.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - start).count());
    }
    return out;
}

// ---- ARQ ----

class arq_echo : public async::arq_listen_connection {
public:
    using arq_listen_connection::arq_listen_connection;

protected:
    bool on_message(const uint8_t* data, std::size_t length) override {
        async_write_data(buffer_of(data, length));
        return true;
    }
};

using arq_echo_server = zubo::bench::arq_benchmark_server<arq_echo>;

class arq_pinger : public async::async_arq_connection {
public:
    arq_pinger(boost::asio::io_context& io, echo_wait& wait) : async_arq_connection(io), wait_(wait) {}
    bool ready() const { return connected(); }

protected:
    bool on_message(const uint8_t*, std::size_t length) override {
        wait_.add(length);
        return true;
    }
    void post_close_notification() override {}

private:
    echo_wait& wait_;
};

results run_arq(link_setup& link, uint16_t port) {
    namespace_loop& server = *link.loopB;
    namespace_loop& client = *link.loopA;
    auto listener = std::make_shared<arq_echo_server>(server.io());
    // Binding on the server's loop puts the socket in side B's namespace, and run() returns only
    // when this is done, so the client connects to a listener already set up.
    server.run([&] {
        listener->bind(kAddressB, port);
        listener->listen();
    });
    echo_wait wait;
    auto pinger = std::make_shared<arq_pinger>(client.io(), wait);
    pinger->connect(kAddressB, port);
    // Connecting has its own 10 s bound; the point limit starts later, inside ping_pong.
    const auto end = clock_type::now() + 10s;
    while (!pinger->ready() && clock_type::now() < end) {
        std::this_thread::sleep_for(1ms);
    }
    results out;
    if (pinger->ready()) {
        out = ping_pong(wait, [&] {
            pinger->async_write_data(buffer_of(reinterpret_cast<const uint8_t*>(kFrame.data()), kFrame.size()));
        });
    }
    pinger->close();
    // Runs on the loop's single thread, so it cannot overlap a connection handler running there.
    server.run([&] {
        listener->stop();
        listener->close_all();
    });
    return out;
}

// ---- TCP ----

class tcp_echo : public async::tcp_listen_connection {
public:
    using tcp_listen_connection::tcp_listen_connection;

protected:
    // Echoes whatever bytes arrived, whole frame or not, as TCP keeps no message borders. The copy
    // is taken before the base class handles the read.
    void handle_read(const boost::system::error_code& error, std::size_t bytes) override {
        if (!error && bytes > 0) {
            async_write_data(buffer_of(read_data(), bytes));
        }
        tcp_listen_connection::handle_read(error, bytes);
    }
};

class tcp_echo_server : public async::tcp_server {
public:
    using tcp_server::tcp_server;
    void reset_connection() override { set_pending(std::make_shared<tcp_echo>(get_io_service())); }
};

class tcp_pinger : public async::tcp_listen_connection {
public:
    tcp_pinger(boost::asio::io_context& io, echo_wait& wait) : tcp_listen_connection(io), wait_(wait) {}

protected:
    void handle_read(const boost::system::error_code& error, std::size_t bytes) override {
        if (!error) {
            wait_.add(bytes);
        }
        tcp_listen_connection::handle_read(error, bytes);
    }

private:
    echo_wait& wait_;
};

results run_tcp(link_setup& link, uint16_t port) {
    namespace_loop& server = *link.loopB;
    namespace_loop& client = *link.loopA;
    auto listener = std::make_shared<tcp_echo_server>(server.io());
    server.run([&] {
        listener->set_reuse_addr(true);
        listener->bind(kAddressB, port);
        listener->listen(8);
    });
    echo_wait wait;
    auto pinger = std::make_shared<tcp_pinger>(client.io(), wait);
    bool connected = false;
    // The blocking connect opens the socket on the client loop's thread, hence in side A's
    // namespace. run() waits for the end, so connected can be a plain bool.
    client.run([&] {
        boost::system::error_code error;
        const boost::asio::ip::tcp::endpoint to(boost::asio::ip::make_address(kAddressB), port);
        pinger->socket().connect(to, error);
        if (!error) {
            // Without this, Nagle's algorithm may hold a small frame back while earlier data is
            // unacknowledged, which would count as round-trip time.
            pinger->socket().set_option(boost::asio::ip::tcp::no_delay(true), error);
            pinger->start();
            connected = true;
        }
    });
    results out;
    if (connected) {
        out = ping_pong(wait, [&] {
            pinger->async_write_data(buffer_of(reinterpret_cast<const uint8_t*>(kFrame.data()), kFrame.size()));
        });
    }
    pinger->close();
    server.run([&] { listener->stop(); });
    return out;
}

// ---- ENet ----

results run_enet(link_setup& link, uint16_t port) {
    std::atomic<bool> serverReady{false}, stop{false};
    std::thread server([&] {
        if (setns(link.b.ns, CLONE_NEWNET) != 0) {
            return;
        }
        ENetAddress address{};
        enet_address_set_host_ip(&address, kAddressB);
        address.port = port;
        // One peer and one channel, with no bandwidth limit in either direction.
        ENetHost* host = enet_host_create(&address, 1, 1, 0, 0);
        serverReady.store(host != nullptr);
        while (host != nullptr && !stop.load()) {
            ENetEvent event{};
            while (enet_host_service(host, &event, 1) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    // enet_packet_create copies the data, so the received packet can be destroyed
                    // right after the echo is queued.
                    ENetPacket* echo =
                        enet_packet_create(event.packet->data, event.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
                    enet_peer_send(event.peer, 0, echo);
                    enet_packet_destroy(event.packet);
                }
            }
        }
        if (host != nullptr) {
            enet_host_destroy(host);
        }
    });
    while (!serverReady.load()) {
        std::this_thread::sleep_for(1ms);
    }
    results out;
    std::thread client([&] {
        if (setns(link.a.ns, CLONE_NEWNET) != 0) {
            return;
        }
        ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, kAddressB);
        address.port = port;
        // This only starts the handshake; the enet_host_service calls below carry it out.
        ENetPeer* peer = enet_host_connect(host, &address, 1, 0);
        ENetEvent event{};
        const auto connectEnd = clock_type::now() + 10s;
        bool connected = false;
        while (!connected && clock_type::now() < connectEnd) {
            connected = enet_host_service(host, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
        }
        const auto end = clock_type::now() + kPointLimit;
        for (int i = 0; connected && i < kRounds && clock_type::now() < end; ++i) {
            const auto start = clock_type::now();
            // Queues the frame. It goes out in the enet_host_service call below, which also
            // handles acknowledgements and resends.
            enet_peer_send(peer, 0, enet_packet_create(kFrame.data(), kFrame.size(), ENET_PACKET_FLAG_RELIABLE));
            bool answered = false;
            while (!answered && clock_type::now() - start < kRoundLimit) {
                if (enet_host_service(host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                    enet_packet_destroy(event.packet);
                    answered = true;
                }
            }
            if (!answered) {
                ++out.lost;
                break;
            }
            out.rounds.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - start).count());
        }
        // Drops the peer at once without a disconnect exchange, so loss on the link cannot delay
        // the end of the run.
        enet_peer_reset(peer);
        enet_host_destroy(host);
    });
    // The client is joined before stop is set, because the server has to keep echoing until the
    // last round is over. The join also makes out complete for this thread.
    client.join();
    stop.store(true);
    server.join();
    return out;
}

// ARQ as built, ARQ with the library's fast-flush switch on, the library's TCP, ENet.
enum transport { arq = 0, tcp = 1, enet = 2, arq_fast_flush = 3 };

void BM_RoundTrips(benchmark::State& state) {
    link_setup& link = the_link();
    if (!link.ok()) {
        state.SkipWithError(("skipped: no network namespace and TUN rights (" + link.why + ")").c_str());
        return;
    }
    static const bool enetReady = enet_initialize() == 0;
    const auto kind = static_cast<transport>(state.range(0));
    const int loss = static_cast<int>(state.range(1));
    // Counts up across points, so late packets from one point are not addressed to the next
    // point's server.
    static uint16_t nextPort = 41000;
    for (auto _ : state) {
        // The seed depends on the loss alone, so at 10 percent loss all four transports start from
        // the same drop sequence.
        link.mover->configure(loss, 20260101u + static_cast<uint32_t>(loss));
        const uint16_t port = nextPort++;
        results got;
        if (kind == arq || kind == arq_fast_flush) {
            // Set before the run creates its connections and turned off afterwards, so that plain
            // ARQ points are not affected.
            async::set_arq_fast_flush(kind == arq_fast_flush);
            got = run_arq(link, port);
            async::set_arq_fast_flush(false);
        } else if (kind == tcp) {
            got = run_tcp(link, port);
        } else if (enetReady) {
            got = run_enet(link, port);
        }
        got.report(state);
    }
}

// Four transports at four loss rates give 16 points.
void points(benchmark::internal::Benchmark* bench) {
    for (int kind : {arq, arq_fast_flush, tcp, enet}) {
        for (int loss : {0, 5, 10, 20}) {
            bench->Args({kind, loss});
        }
    }
}

// One iteration is a whole point of up to 200 rounds. Real time is used because the benchmark
// thread mostly waits, so its CPU time would say little.
BENCHMARK(BM_RoundTrips)
    ->ArgNames({"transport", "loss"})
    ->Apply(points)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
