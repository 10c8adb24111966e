// Seeded mutations of plain, compressed and encrypted blocks go through a receiving channel,
// which must decode what it can and refuse the rest cleanly. Run under AddressSanitizer with a
// memory ceiling, this is the corpus the receiving side is held to.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/zorodero/proto/rpc/recording_owner.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/mobile/common.pb.h"
#include "zorodero/proto/rpc/rpc_channel.h"

namespace {

using namespace mobile::server;
using zorodero::testing::RecordingOwner;

constexpr int kMutations = 1500;

void Stages(async::rpc_channel& channel, bool compress, bool encrypt) {
    if (compress) {
        channel.enable_compressor(true, 0);
    }
    if (encrypt) {
        channel.enable_encrypter("fuzzing key", 0);
    }
}

std::string Sample(bool compress, bool encrypt) {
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
    ping.set_ts(5);
    toGate.ping_gate(nullptr, &ping, nullptr, nullptr);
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

std::string Mutate(std::string bytes, std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 3);
    const int count = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < count && !bytes.empty(); ++i) {
        const size_t at = random() % bytes.size();
        switch (kind(random)) {
            case 0:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                break;
            case 1:
                bytes[at] = static_cast<char>(random());
                break;
            case 2:
                bytes.resize(at);
                break;
            default:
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
    std::mt19937 random(20261218);
    for (const auto& mix : mixes) {
        const std::string sample = Sample(mix.compress, mix.encrypt);
        for (int i = 0; i < kMutations; ++i) {
            const std::string mutated = Mutate(sample, random);
            RecordingOwner<IGateService> owner;
            async::rpc_channel channel(owner);
            Stages(channel, mix.compress, mix.encrypt);
            const size_t block = 1 + random() % 600;
            for (size_t at = 0; at < mutated.size(); at += block) {
                const std::string_view piece = std::string_view(mutated).substr(at, block);
                if (!channel.handle_data(reinterpret_cast<const uint8_t*>(piece.data()),
                                         static_cast<uint32_t>(piece.size()), true, 0)) {
                    break;
                }
            }
            EXPECT_LE(owner.calls.size(), 3u);
        }
    }
}

}  // namespace
