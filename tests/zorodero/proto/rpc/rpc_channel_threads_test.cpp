#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/zorodero/proto/rpc/recording_owner.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/rpc/rpc_channel.h"

namespace {

using namespace mobile::server;
using zorodero::testing::RecordingOwner;

// The main thread switches a sub-channel's stages, sets the receive limit and sends while an I/O thread
// converts received blocks with the same convertor: the stages' handles and the streams each
// direction owns must never be touched by both at once.
TEST(RpcChannelThreadsTest, StageSwitchesAndSendsRaceReceivedBlocksSafely) {
    RecordingOwner<IGateService> owner;
    async::rpc_channel channel(owner);
    IGateClient_Stub toClient(&channel);
    channel.enable_compressor(true, 0);
    channel.enable_encrypter("key", 0);

    // What a peer with the same stages sends: some blocks decode, the rest fail once stages move.
    std::vector<std::string> blocks;
    {
        RecordingOwner<IGateClient> peerOwner;
        async::rpc_channel peer(peerOwner);
        IGateService_Stub toGate(&peer);
        peer.enable_compressor(true, 0);
        peer.enable_encrypter("key", 0);
        PingTimestamp ping;
        for (uint32_t i = 0; i < 200; ++i) {
            ping.set_ts(i);
            toGate.ping_gate(nullptr, &ping, nullptr, nullptr);
        }
        for (const auto& sent : peerOwner.sent) {
            blocks.push_back(sent.bytes);
        }
    }

    std::atomic<bool> done = false;
    std::atomic<bool> running = false;
    std::thread io([&] {
        running = true;
        while (!done.load()) {
            for (const std::string& block : blocks) {
                channel.handle_data(reinterpret_cast<const uint8_t*>(block.data()), static_cast<uint32_t>(block.size()),
                                    true, 0);
            }
        }
    });
    while (!running.load()) {
        std::this_thread::yield();
    }
    PingTimestamp ping;
    ping.set_ts(1);
    for (int i = 0; i < 300; ++i) {
        channel.enable_compressor(i % 2 == 0, 0);
        channel.enable_encrypter(i % 3 == 0 ? "" : "key", 0);
        channel.set_limit_size(i % 2 == 0 ? async::kFrameLimit : 64);
        toClient.ping_gate_ack(nullptr, &ping, nullptr, nullptr);
    }
    done = true;
    io.join();
    std::lock_guard<std::mutex> guard(owner.mutex);
    EXPECT_EQ(owner.sent.size(), 300u);
}

}  // namespace
