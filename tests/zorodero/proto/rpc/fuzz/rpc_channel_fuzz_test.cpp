// Seeded mutations of plain, compressed and encrypted blocks go through a receiving channel,
// which must decode what it can and refuse the rest cleanly, holding input past its budget while
// the calls wait. Run under AddressSanitizer with a memory ceiling, this is the corpus the
// receiving side is held to. ZUBO_RPC_MUTATIONS sets the count for each mix of stages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/mutation_run.h"
#include "tests/zorodero/proto/rpc/recording_owner.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/mobile/common.pb.h"
#include "zorodero/proto/rpc/call_budget.h"
#include "zorodero/proto/rpc/rpc_channel.h"

namespace {

using namespace mobile::server;
using zorodero::testing::RecordingOwner;

// Default number of mutated blocks for each stage mix, handed to MutationCount along with the
// variable's name.
constexpr int kMutations = 1500;
// The second sample: more calls than a sub-channel's budget.
constexpr uint32_t kManyPings = 3000;

// Sample() calls this on the sender and the test calls it on the receiver. Both ends must get the
// same stages and key before their first byte, or even an unchanged sample would not decode.
void Stages(async::rpc_channel& channel, bool compress, bool encrypt) {
    if (compress) {
        channel.enable_compressor(true, 0);
    }
    if (encrypt) {
        channel.enable_encrypter("fuzzing key", 0);
    }
}

// Records the wire of one entity message, `pings` pings and one service message, so a sample holds
// pings + 2 calls: 3 by default, 3,002 for kManyPings. The test uses these totals as its upper
// bounds. The channel is new, so its streams begin where those of a new receiver do.
std::string Sample(bool compress, bool encrypt, uint32_t pings = 1) {
    RecordingOwner<IGateClient> owner;
    async::rpc_channel channel(owner);
    Stages(channel, compress, encrypt);
    IGateService_Stub toGate(&channel);
    EntityMessage entity;
    entity.set_id("avatar");
    entity.mutable_method()->set_md5("0123456789abcdef");
    entity.set_parameters(std::string(2000, 'x'));
    toGate.entity_message(nullptr, &entity, nullptr, nullptr);
    PingTimestamp ping;
    for (uint32_t ts = 0; ts < pings; ++ts) {
        // The stamps cycle through 5 to 11.
        ping.set_ts(5 + ts % 7);
        toGate.ping_gate(nullptr, &ping, nullptr, nullptr);
    }
    ServiceMessage service;
    *service.mutable_entity_msg() = entity;
    service.mutable_service_id()->set_service_type("s");
    toGate.service_message(nullptr, &service, nullptr, nullptr);
    std::string wire;
    for (const auto& sent : owner.sent) {
        wire += sent.bytes;
    }
    return wire;
}

// Applies one to four random edits to its own copy of the bytes. A cut may leave nothing, and the
// loop then stops, because the next `random() % bytes.size()` would divide by zero.
std::string Mutate(std::string bytes, std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 3);
    const int count = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < count && !bytes.empty(); ++i) {
        const size_t at = random() % bytes.size();
        switch (kind(random)) {
            case 0:
                // Flips one bit, so this edit changes the byte in every case; the overwrite below
                // may draw the value already there.
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                break;
            case 1:
                bytes[at] = static_cast<char>(random());
                break;
            case 2:
                // Cuts the block at `at`, which may fall inside a frame or at 0.
                bytes.resize(at);
                break;
            default:
                // Inserts one to eight copies of a single random byte, shifting everything behind
                // them.
                bytes.insert(at, 1 + random() % 8, static_cast<char>(random()));
                break;
        }
    }
    return bytes;
}

TEST(RpcChannelFuzzTest, MutatedBlocksOfEveryStageMixFailCleanly) {
    const struct {
        bool compress;
        bool encrypt;
    } mixes[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    const int count = zubo::testing::MutationCount("ZUBO_RPC_MUTATIONS", kMutations);
    // A fixed seed, so the same build goes through the same mutations each run.
    std::mt19937 random(20261218);
    zubo::testing::SlowestCase slowest;
    size_t held = 0;
    for (const auto& mix : mixes) {
        // Built once per mix and copied by Mutate(), so edits do not pile up from one case to the
        // next.
        const std::string samples[] = {Sample(mix.compress, mix.encrypt),
                                       Sample(mix.compress, mix.encrypt, kManyPings)};
        for (int i = 0; i < count; ++i) {
            // About a quarter of the cases use the long sample, since each one costs thousands of
            // calls.
            const bool many = random() % 4 == 0;
            const std::string mutated = Mutate(samples[many ? 1 : 0], random);
            slowest.Start();
            RecordingOwner<IGateService> owner;
            // Half the channels keep their calls waiting, so that they hold their input.
            owner.keepShares = random() % 2 == 0;
            async::rpc_channel channel(owner);
            Stages(channel, mix.compress, mix.encrypt);
            const size_t block = 1 + random() % (many ? 6000 : 600);
            bool open = true;
            // A refused piece ends the delivery, and `open` then also keeps the loop below from
            // resuming a channel that has failed.
            for (size_t at = 0; at < mutated.size() && open; at += block) {
                const std::string_view piece = std::string_view(mutated).substr(at, block);
                open = channel.handle_data(reinterpret_cast<const uint8_t*>(piece.data()),
                                           static_cast<uint32_t>(piece.size()), true, 0);
            }
            for (int round = 0; open && channel.holds_input(); ++round) {
                // Counts rounds of holding, not channels: one channel that holds three times adds
                // three.
                ++held;
                EXPECT_LE(owner.shares.size(), async::call_budget::kMaxCalls);
                // Dropping the shares stands for the main thread having run the calls, which makes
                // room for resume_input() to queue more.
                owner.shares.clear();
                open = channel.resume_input();
                ASSERT_LT(round, 100);
            }
            // Damage may lose calls but must not add to those the sample carried.
            EXPECT_LE(owner.calls.size(), many ? kManyPings + 2 : 3u);
            slowest.Stop(mutated.size());
        }
    }
    std::printf("%d mutated blocks for each of 4 stage mixes: %zu holds; slowest %.3f s (%zu bytes)\n", count, held,
                slowest.seconds, slowest.size);
}

}  // namespace
