// Truncated and mutated datagrams, made by real cores, fed to a core in the middle of a
// conversation: every input must fail or succeed cleanly. Run under AddressSanitizer and
// UndefinedBehaviorSanitizer this is the corpus arq_input is held to.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "arq_test_support.h"
#include "zorodero/net/arq.h"

namespace async {
namespace {

using testing::ArqEndpoint;

constexpr int kMutations = 3000;
constexpr uint32_t kConv = 77;

// Datagrams of every command: data with redundancy records, plain and merged acknowledgements,
// probes and window tells.
std::vector<std::string> sample_datagrams() {
    std::vector<std::string> samples;
    ArqEndpoint sender(kConv), receiver(kConv), merged(kConv);
    arq_set_nodelay(sender.get(), 1, 10, 2, 1);
    sender->redundancy_on = 1;
    sender->redundancy_depth = 3;
    for (const int size : {1, 40, 300, 600, 0, 978, 5}) {
        const std::string data(static_cast<std::size_t>(size), static_cast<char>('a' + size % 26));
        arq_send(sender.get(), data.data(), size);
    }
    arq_update(sender.get(), 500);
    merged->ack_merge = 1;
    arq_update(receiver.get(), 500);
    arq_update(merged.get(), 500);
    for (const std::string& datagram : sender.take_datagrams()) {
        samples.push_back(datagram);
        receiver.input(datagram);
        merged.input(datagram);
    }
    arq_flush(receiver.get());
    arq_flush(merged.get());
    for (ArqEndpoint* endpoint : {&receiver, &merged}) {
        for (const std::string& datagram : endpoint->take_datagrams()) {
            samples.push_back(datagram);
        }
    }
    samples.push_back(testing::encode(arq_header{kConv, arq_cmd_window_probe, 0, 1, 0, 1, 0, 0}) +
                      testing::encode(arq_header{kConv, arq_cmd_window_tell, 9, 1, 0, 1, 0, 0}) +
                      testing::encode(arq_header{kConv, arq_cmd_triple_ack, 9, 1, 3, 1, 1, 2}));
    return samples;
}

// A core with data in flight and a few segments received, so input has something to act on.
void feed(const std::string& datagram) {
    ArqEndpoint block(kConv);
    arq_set_nodelay(block.get(), 1, 10, 2, 1);
    block->redundancy_on = 1;
    block->ack_merge = 1;
    for (int i = 0; i < 5; ++i) {
        arq_send(block.get(), "payload", 7);
    }
    arq_update(block.get(), 400);
    const int result = block.input(datagram);
    ASSERT_TRUE(result == 0 || result == -1 || result == -2 || result == -3) << result;
    char buffer[1024];
    while (arq_recv(block.get(), buffer, sizeof(buffer)) > 0) {
    }
    arq_update(block.get(), 410);
    arq_update(block.get(), 2000);
    for (const std::string& out : block.take_datagrams()) {
        ASSERT_LE(out.size(), arq_header_size + 2 * block->mtu);
    }
}

TEST(ArqFuzzTest, TruncatedAndMutatedDatagramsFailCleanly) {
    const std::vector<std::string> samples = sample_datagrams();
    ASSERT_GE(samples.size(), 4u);
    std::mt19937 random(20261218);
    for (const std::string& sample : samples) {
        for (std::size_t length = 0; length <= sample.size(); ++length) {
            feed(sample.substr(0, length));
        }
        for (int i = 0; i < kMutations; ++i) {
            std::string mutated = sample;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                // Length fields and sequence numbers are where a bad peer does most harm.
                const std::size_t at = random() % 2 ? random() % mutated.size() : 10 + random() % 8;
                if (at < mutated.size()) {
                    mutated[at] = static_cast<char>(random());
                }
            }
            if (random() % 8 == 0) {
                mutated.resize(random() % (mutated.size() + 1));
            }
            feed(mutated);
        }
    }
}

}  // namespace
}  // namespace async
