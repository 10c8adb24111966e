// Two cores over a simulated link on a virtual clock: seeded loss, duplication and delay (which
// reorders), each direction carrying its own byte stream that must arrive whole and in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "arq_test_support.h"
#include "zorodero/net/arq.h"

namespace async {
namespace {

using testing::ArqEndpoint;

struct LinkSettings {
    const char* name;
    // Probability per datagram. Draws fall in [0, 1), so 0.0 never drops and 1.0 would drop all.
    double loss;
    double duplication;
    uint32_t delay;   // ms, each way
    uint32_t jitter;  // ms, added at random: datagrams overtake each other
    bool redundancy;
    bool ack_merge;
    bool nocwnd;
    int stream;
};

// Datagrams in flight towards one endpoint, keyed by arrival time.
class Wire {
public:
    Wire(const LinkSettings& settings, uint32_t seed) : settings(settings), random(seed) {}

    // Loss is drawn once per datagram, before duplication, so a lost one leaves no copy. With the
    // fixed seed, the same traffic meets the same fate on each run.
    void carry(const std::string& datagram, uint32_t now) {
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        if (chance(random) < settings.loss) {
            return;
        }
        const int copies = chance(random) < settings.duplication ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            // Each copy draws its own jitter, so duplicates can arrive apart. Delay 20 and jitter
            // 30 give arrival at now + 20 to now + 49; the zero test avoids a modulo by zero.
            const uint32_t jitter = settings.jitter ? random() % settings.jitter : 0;
            in_flight.emplace(now + settings.delay + jitter, datagram);
        }
    }

    // Takes from the front, the earliest arrival; equal times keep their sending order. A failed
    // assertion leaves only this function, and the caller's loop runs on.
    void deliver_due(ArqEndpoint& to, uint32_t now) {
        while (!in_flight.empty() && in_flight.begin()->first <= now) {
            ASSERT_EQ(to.input(in_flight.begin()->second), 0);
            in_flight.erase(in_flight.begin());
        }
    }

private:
    // Held by reference, so the settings must outlive the wire.
    const LinkSettings& settings;
    std::mt19937 random;
    std::multimap<uint32_t, std::string> in_flight;
};

void configure(ArqEndpoint& block, const LinkSettings& settings) {
    arq_set_nodelay(block.get(), 1, 10, 2, settings.nocwnd ? 1 : 0);
    arq_set_windows(block.get(), 128, 128);
    block->ack_merge = settings.ack_merge ? 1 : 0;
    block->stream = settings.stream;
    if (settings.redundancy) {
        block->redundancy_check = 1;
        block->first_send_delay = 1;
    }
}

std::string random_stream(uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out) {
        c = static_cast<char>(random());
    }
    return out;
}

// Feeds `data` in messages of random size while the sender has room, and drains what arrives.
struct Direction {
    std::string data;
    std::size_t sent = 0;
    std::string received;
    std::mt19937 sizes;

    void feed(ArqEndpoint& sender) {
        // The backlog is checked before each message, so the 1 MB stream goes in piece by piece as
        // acknowledgements free room.
        while (sent < data.size() && arq_wait_count(sender.get()) < 256) {
            // Sizes run from 1 to 3000, cut to what is left: with 999000 of 1000000 sent, a draw
            // of 2500 becomes 1000.
            const std::size_t size = std::min<std::size_t>(1 + sizes() % 3000, data.size() - sent);
            ASSERT_EQ(arq_send(sender.get(), data.data() + sent, static_cast<int>(size)), 0);
            sent += size;
        }
    }
    void drain(ArqEndpoint& receiver) {
        // Must stay larger than the 3000 bytes feed() may put in one message, so that a whole
        // message fits.
        char buffer[4096];
        int size;
        while ((size = arq_recv(receiver.get(), buffer, sizeof(buffer))) > 0) {
            received.append(buffer, static_cast<std::size_t>(size));
        }
    }
};

class ArqLinkTest : public ::testing::TestWithParam<LinkSettings> {};

TEST_P(ArqLinkTest, EveryByteArrivesOnceInOrder) {
    const LinkSettings& settings = GetParam();
    ArqEndpoint a(0x5a5a), b(0x5a5a);
    configure(a, settings);
    configure(b, settings);
    // Separate seeds give the two directions independent losses and delays.
    Wire to_b(settings, 11), to_a(settings, 12);
    Direction ab{random_stream(1, 1000000), 0, {}, std::mt19937(3)};
    Direction ba{random_stream(2, 300000), 0, {}, std::mt19937(4)};

    uint32_t now = 0;
    const uint32_t limit = 1200000;
    // One pass is one virtual millisecond. Arrivals go in before the updates, so a core can answer
    // them in the same tick; output is collected after the updates, and since every link has a
    // delay of at least 10 ms it arrives in a later tick.
    for (; now < limit; ++now) {
        to_b.deliver_due(b, now);
        to_a.deliver_due(a, now);
        ab.feed(a);
        ba.feed(b);
        arq_update(a.get(), now);
        arq_update(b.get(), now);
        for (const std::string& datagram : a.take_datagrams()) {
            to_b.carry(datagram, now);
        }
        for (const std::string& datagram : b.take_datagrams()) {
            to_a.carry(datagram, now);
        }
        ab.drain(b);
        ba.drain(a);
        // Compares sizes for equality: surplus bytes from a repeated delivery would overshoot,
        // never match again and run into the limit.
        if (ab.received.size() == ab.data.size() && ba.received.size() == ba.data.size()) {
            break;
        }
    }
    ASSERT_LT(now, limit) << "a->b " << ab.received.size() << " b->a " << ba.received.size();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing up to a megabyte of random
    // bytes.
    EXPECT_TRUE(ab.received == ab.data);
    EXPECT_TRUE(ba.received == ba.data);
    EXPECT_EQ(a->state, 0u);
    EXPECT_EQ(b->state, 0u);
}

// Names become test name suffixes, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Links, ArqLinkTest,
    ::testing::Values(LinkSettings{"clean", 0.0, 0.0, 20, 0, false, false, true, 0},
                      LinkSettings{"lossy", 0.1, 0.05, 20, 30, false, false, true, 0},
                      LinkSettings{"lossy_merged_acks", 0.1, 0.05, 20, 30, false, true, true, 0},
                      LinkSettings{"lossy_redundant", 0.1, 0.05, 20, 30, true, false, true, 0},
                      LinkSettings{"lossy_redundant_merged", 0.2, 0.05, 15, 40, true, true, true, 0},
                      LinkSettings{"congestion_window", 0.05, 0.02, 25, 20, false, true, false, 0},
                      LinkSettings{"stream", 0.1, 0.1, 10, 50, true, true, true, 1}),
    [](const ::testing::TestParamInfo<LinkSettings>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace async
