// The ARQ core over a simulated link (virtual clock, seeded loss, 10 ms each way) beside ENet's
// reliable channel through a UDP relay on 127.0.0.1 that drops the same share of datagrams and
// holds each for the same 10 ms. Counters: goodput, delivery latency (mean, 99th percentile,
// maximum) and, for the core, allocations per segment sent.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "zorodero/net/arq.h"

namespace {

// Sends numbered bursts of equal messages over two reliable transports and measures how fast and
// how late they arrive. Both benchmarks keep at most 64 messages on the way, stamp each with its
// send time in make_message, and let MessageStream cut them out of the received bytes and record
// the latency in Latencies. The ARQ run moves a virtual clock in steps of 1 ms, so its results
// don't depend on the machine's speed; the ENet run uses real sockets and wall time. Timestamps
// and arrival times within one run must come from the same clock, in milliseconds.
constexpr uint32_t kDelayMs = 10;
constexpr std::size_t kMessageSize = 1000;
constexpr int kInFlightMessages = 64;

struct Latencies {
    std::vector<double> samples;
    void report(benchmark::State& state) const {
        // Sorts a copy, since the samples themselves are const here.
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : sorted) {
            sum += v;
        }
        state.counters["lat_mean_ms"] = sorted.empty() ? 0 : sum / static_cast<double>(sorted.size());
        // The index stays below the size for any sample count: 2000 samples give 1980, a single
        // one gives 0. An empty set reports zeros.
        state.counters["lat_p99_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
        state.counters["lat_max_ms"] = sorted.empty() ? 0 : sorted.back();
    }
};

// Messages carry their number and send time; the reader cuts them back out of the byte stream.
struct MessageStream {
    std::string pending;
    void take(const char* data, std::size_t size, double now, Latencies& latencies, int& received) {
        pending.append(data, size);
        // A read may end in the middle of a message. With 1500 bytes pending, one message is taken
        // and 500 bytes wait for the next call.
        while (pending.size() >= kMessageSize) {
            double sent;
            // The send time is in the first eight bytes. It is copied out because the string's
            // data need not be aligned for a double.
            std::memcpy(&sent, pending.data(), sizeof(sent));
            latencies.samples.push_back(now - sent);
            ++received;
            pending.erase(0, kMessageSize);
        }
    }
};

std::string make_message(double now) {
    std::string message(kMessageSize, 'm');
    // Stamped when the message is handed to the transport, so time spent in its send queue counts
    // as latency.
    std::memcpy(message.data(), &now, sizeof(now));
    return message;
}

// --- the core over the simulated link ---

struct CountingAllocator {
    // Static because the core takes plain function pointers, which leaves no object to hold the
    // count.
    static inline long allocations = 0;
    static void* allocate(std::size_t size) {
        ++allocations;
        return std::malloc(size);
    }
};

struct SimEndpoint {
    async::arq_cb* block;
    // Keyed by the time of arrival. Datagrams due in the same millisecond keep the order they were
    // sent in, as a multimap inserts equal keys at the end of their range.
    std::multimap<uint32_t, std::string>* wire;  // towards the peer
    // Shared by both endpoints, so which datagrams are lost depends on the order of all the sends.
    std::mt19937* random;
    double loss;
    uint32_t now = 0;
};

int sim_output(const char* data, int length, async::arq_cb*, void* user) {
    auto* endpoint = static_cast<SimEndpoint*>(user);
    // The draw is in [0, 1), so a loss of 0 drops nothing. A dropped datagram also returns 0, so
    // the sender learns of it only through the protocol.
    if (std::uniform_real_distribution<double>(0, 1)(*endpoint->random) >= endpoint->loss) {
        endpoint->wire->emplace(endpoint->now + kDelayMs, std::string(data, static_cast<std::size_t>(length)));
    }
    return 0;
}

void BM_ArqSimulatedLink(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    const bool redundancy = state.range(1) != 0;
    const int messages = static_cast<int>(state.range(2));
    Latencies latencies;
    double virtual_seconds = 0;
    long segments_sent = 0;
    long allocations = 0;
    for (auto _ : state) {
        // Seeded inside the loop, so each iteration starts from the same sequence of losses.
        std::mt19937 random(7);
        std::multimap<uint32_t, std::string> to_b, to_a;
        // Set before the blocks are created and put back after they are released, so that memory
        // is freed by the partner of the function that allocated it.
        async::arq_allocator(&CountingAllocator::allocate, &std::free);
        SimEndpoint a{async::arq_create(1, nullptr), &to_b, &random, loss};
        SimEndpoint b{async::arq_create(1, nullptr), &to_a, &random, loss};
        for (SimEndpoint* e : {&a, &b}) {
            // The core hands this pointer back to sim_output, so both endpoints have to stay in
            // place until their blocks are released.
            e->block->user = e;
            e->block->output = &sim_output;
            async::arq_set_nodelay(e->block, 1, 10, 2, 1);
            async::arq_set_windows(e->block, 128, 128);
            e->block->ack_merge = 1;
            e->block->redundancy_check = redundancy ? 1 : 0;
            e->block->first_send_delay = redundancy ? 1 : 0;
        }
        // Read after the set-up, so creating and configuring the two blocks isn't counted.
        const long allocations_before = CountingAllocator::allocations;
        int sent = 0, received = 0;
        MessageStream stream;
        char buffer[4096];
        uint32_t now = 0;
        // One pass is one virtual millisecond. The limit is an hour of virtual time, so a stalled
        // transfer still ends.
        for (; received < messages && now < 3600000; ++now) {
            // sim_output computes arrival times from these copies, so they have to be current
            // before the core can send.
            a.now = b.now = now;
            // Each wire goes with the endpoint that reads it. Whatever is sent during this step is
            // due 10 ms later, so the inner loop comes to an end.
            for (auto [wire, to] : {std::pair{&to_b, &b}, std::pair{&to_a, &a}}) {
                while (!wire->empty() && wire->begin()->first <= now) {
                    async::arq_input(to->block, wire->begin()->second.data(),
                                     static_cast<long>(wire->begin()->second.size()));
                    wire->erase(wire->begin());
                }
            }
            while (sent < messages && sent - received < kInFlightMessages) {
                const std::string message = make_message(now);
                async::arq_send(a.block, message.data(), static_cast<int>(message.size()));
                ++sent;
            }
            async::arq_update(a.block, now);
            async::arq_update(b.block, now);
            int size;
            while ((size = async::arq_recv(b.block, buffer, sizeof(buffer))) > 0) {
                stream.take(buffer, static_cast<std::size_t>(size), now, latencies, received);
            }
        }
        virtual_seconds += now / 1000.0;
        // Counts the segments of the sending side, while the allocations below are those of both
        // endpoints.
        segments_sent += a.block->send_next - 1;
        allocations += CountingAllocator::allocations - allocations_before;
        async::arq_release(a.block);
        async::arq_release(b.block);
        async::arq_allocator(nullptr, nullptr);
    }
    // Based on virtual time: 2000 messages are 2 MB, so 4 virtual seconds would give 0.5, however
    // long the simulation took to run.
    state.counters["goodput_MBps"] =
        static_cast<double>(state.iterations()) * messages * kMessageSize / 1e6 / virtual_seconds;
    state.counters["allocs_per_segment"] = static_cast<double>(allocations) / static_cast<double>(segments_sent);
    latencies.report(state);
}

// --- ENet through a lossy relay ---

double wall_ms() {
    // A steady clock never goes back, so no latency comes out negative.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Forwards datagrams between one client and the server, dropping a share and holding the rest.
class UdpRelay {
public:
    UdpRelay(uint16_t server_port, double loss) : loss(loss), random(7) {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero here, so the system picks a free one, which getsockname then
        // reads back for the client to connect to.
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Copies family and loopback address from the relay's own; the port is all that differs.
        server = address;
        server.sin_port = htons(server_port);
    }
    ~UdpRelay() { close(fd); }

    // Runs on the benchmark's own thread and never blocks, so it has to be called again and again
    // for anything to move.
    void pump() {
        char data[4096];
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        ssize_t size;
        while ((size = recvfrom(fd, data, sizeof(data), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length)) >
               0) {
            // Everything is on loopback, so the port alone tells the sides apart. Any other sender
            // is taken as the client, whose address is known in time because it speaks first.
            const bool from_server = from.sin_port == server.sin_port;
            if (!from_server) {
                client = from;
            }
            if (std::uniform_real_distribution<double>(0, 1)(random) >= loss) {
                held.push_back({wall_ms() + kDelayMs, from_server ? client : server, std::string(data, size)});
            }
            // recvfrom overwrites the length, so it is set again before the next call.
            length = sizeof(from);
        }
        const double now = wall_ms();
        // With one delay for all datagrams and a steady clock, the front of the queue is due
        // first. A delay that varied would need a sorted container, as an early one could wait
        // behind a late one.
        while (!held.empty() && held.front().due <= now) {
            sendto(fd, held.front().data.data(), held.front().data.size(), 0,
                   reinterpret_cast<const sockaddr*>(&held.front().to), sizeof(sockaddr_in));
            held.pop_front();
        }
    }

    uint16_t port = 0;

private:
    struct Held {
        double due;
        sockaddr_in to;
        std::string data;
    };
    int fd;
    double loss;
    std::mt19937 random;
    sockaddr_in server{}, client{};
    std::deque<Held> held;
};

void BM_EnetReliableRelay(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    // The second argument, redundancy, has no meaning for ENet and isn't read; it is there so both
    // benchmarks share one argument layout.
    const int messages = static_cast<int>(state.range(2));
    enet_initialize();
    Latencies latencies;
    double seconds = 0;
    for (auto _ : state) {
        ENetAddress server_address{};
        enet_address_set_host(&server_address, "127.0.0.1");
        server_address.port = 0;
        ENetHost* server = enet_host_create(&server_address, 1, 1, 0, 0);
        ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
        // The server was bound to port 0, so its real port is taken from the host ENet created.
        UdpRelay relay(server->address.port, loss);
        ENetAddress relay_address{};
        enet_address_set_host(&relay_address, "127.0.0.1");
        relay_address.port = relay.port;
        ENetPeer* peer = enet_host_connect(client, &relay_address, 1, 0);
        // Raises the timeouts to 600 s, the limit of the loop below, so heavy loss doesn't end the
        // connection in the middle of a run. The server does the same for its peer on connect.
        enet_peer_timeout(peer, 0, 600000, 600000);
        bool connected = false;
        int sent = 0, received = 0;
        MessageStream stream;
        // The clock starts before the handshake, so connecting counts against goodput, though not
        // against latency.
        const double start = wall_ms();
        ENetEvent event;
        while (received < messages && wall_ms() - start < 600000) {
            relay.pump();
            while (enet_host_service(client, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    connected = true;
                }
            }
            while (enet_host_service(server, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    stream.take(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength, wall_ms(),
                                latencies, received);
                    // A received packet belongs to the caller, who has to destroy it.
                    enet_packet_destroy(event.packet);
                } else if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    enet_peer_timeout(event.peer, 0, 600000, 600000);
                }
            }
            while (connected && sent < messages && sent - received < kInFlightMessages) {
                const std::string message = make_message(wall_ms());
                // ENet copies the bytes into the packet, so the local string may go away after
                // this line.
                enet_peer_send(peer, 0, enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
                ++sent;
            }
            // Sends what was just queued now; otherwise it would wait for the next service call,
            // after the sleep.
            enet_host_flush(client);
            usleep(200);
        }
        seconds += (wall_ms() - start) / 1000.0;
        enet_host_destroy(client);
        enet_host_destroy(server);
    }
    state.counters["goodput_MBps"] = static_cast<double>(state.iterations()) * messages * kMessageSize / 1e6 / seconds;
    latencies.report(state);
    enet_deinitialize();
}

void link_arguments(benchmark::internal::Benchmark* bench) {
    for (const int loss : {0, 5, 20}) {
        for (const int redundancy : {0, 1}) {
            // Six runs: three loss rates, each without and with redundancy. The benchmarks read
            // these values by position, so their order has to match the ArgNames.
            bench->Args({loss, redundancy, 2000});
        }
    }
    bench->ArgNames({"loss_pct", "redundancy", "messages"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_ArqSimulatedLink)->Apply(link_arguments);
// Fewer messages than the simulated runs because this one takes real time. Real time is also what
// is reported, since the loop sleeps between passes and its CPU time would say little.
BENCHMARK(BM_EnetReliableRelay)
    ->Args({0, 0, 500})
    ->Args({5, 0, 500})
    ->Args({20, 0, 500})
    ->ArgNames({"loss_pct", "redundancy", "messages"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
