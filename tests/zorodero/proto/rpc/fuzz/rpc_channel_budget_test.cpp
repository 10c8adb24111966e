// Blocks that carry far more calls than the main thread runs at once: a 25 KB compressed block of
// 200,000 pings, the same calls without compression, and blocks that arrive while a sub-channel
// holds. The channel queues at most its budget of calls, holds the rest of its input as received,
// and goes on, in order, each time the main thread has run half of what waits.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "tests/zorodero/proto/rpc/recording_owner.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/encrypter/encrypter_algorithm.h"
#include "zorodero/proto/mobile/common.pb.h"
#include "zorodero/proto/rpc/call_budget.h"
#include "zorodero/proto/rpc/rpc_channel.h"

namespace {

using namespace mobile::server;
using async::call_budget;
using zorodero::testing::RecordingOwner;

// The gate's end of a link whose calls wait, their shares kept, until the test runs them.
struct HeldGate {
    RecordingOwner<IGateService> owner;
    async::rpc_channel channel{owner};
    int wakes = 0;

    HeldGate() {
        owner.keepShares = true;
        channel.set_wake([this] { ++wakes; });
    }
    bool Deliver(std::string_view bytes) {
        return channel.handle_data(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                                   true, 0);
    }
    // The main thread runs every call waiting; the channel goes on once it is woken.
    void RunWaitingCalls() { owner.shares.clear(); }
};

void Stage(async::rpc_channel& channel, bool compress, bool encrypt);

constexpr const char* kKey = "0123456789abcdef";
// The pings' time stamps run round this many, so that the calls' order shows and a stream of
// them compresses as a peer's crafted one would.
constexpr uint32_t kStamps = 100;

// The wire of `count` pings sent through a client channel with the given stages: with
// compression, each frame flushed on its own.
std::string Pings(uint32_t count, bool compress, bool encrypt) {
    RecordingOwner<IGateClient> clientOwner;
    async::rpc_channel client(clientOwner);
    Stage(client, compress, encrypt);
    IGateService_Stub toGate(&client);
    for (uint32_t call = 0; call < count; ++call) {
        PingTimestamp ping;
        ping.set_ts(call % kStamps);
        toGate.ping_gate(nullptr, &ping, nullptr, nullptr);
    }
    std::string wire;
    for (const auto& sent : clientOwner.sent) {
        wire += sent.bytes;
    }
    return wire;
}

void Stage(async::rpc_channel& channel, bool compress, bool encrypt) {
    if (compress) {
        channel.enable_compressor(true, 0);
    }
    if (encrypt) {
        channel.enable_encrypter(kKey, 0);
    }
}

// Every call arrives, in order, no more than the budget waiting at a time, each hold answered by
// one wake.
void ExpectAllCallsInBudget(HeldGate& gate, uint32_t count) {
    size_t ran = 0;
    for (int round = 0; gate.channel.holds_input(); ++round) {
        ASSERT_LE(gate.owner.calls.size() - ran, call_budget::kMaxCalls) << round;
        ran = gate.owner.calls.size();
        const int wakes = gate.wakes;
        gate.RunWaitingCalls();
        ASSERT_EQ(gate.wakes, wakes + 1) << round;
        ASSERT_TRUE(gate.channel.resume_input()) << round;
        ASSERT_LT(round, 1000);
    }
    ASSERT_EQ(gate.owner.calls.size(), count);
    for (uint32_t call = 0; call < count; ++call) {
        PingTimestamp ping;
        ASSERT_TRUE(ping.ParseFromString(gate.owner.calls[call].request));
        ASSERT_EQ(ping.ts(), call % kStamps) << call;
    }
}

// The plain frames deflated as one stream, as a peer may send them, flushed once at the end;
// encrypted after, when asked.
std::string OneStream(const std::string& plain, bool encrypt) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 12, 5, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, plain.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_SYNC_FLUSH), Z_OK);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    if (!encrypt) {
        return out;
    }
    async::arc4_crypter crypter(kKey);
    std::string encrypted;
    EXPECT_GT(crypter.encrypt(encrypted, out), 0);
    return encrypted;
}

TEST(RpcChannelBudgetTest, AnInflatingBlockQueuesItsBudgetAndHoldsTheRest) {
    constexpr uint32_t kPings = 400000;
    const std::string plain = Pings(kPings, false, false);
    for (const bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "compressed and encrypted" : "compressed");
        const std::string wire = OneStream(plain, encrypt);
        // 4 MB of frames in 50 KB: without the budget, 400,000 calls (about a gigabyte) before any
        // runs.
        ASSERT_LT(wire.size(), 60000u);
        HeldGate gate;
        Stage(gate.channel, true, encrypt);
        ASSERT_TRUE(gate.Deliver(wire));
        EXPECT_TRUE(gate.channel.holds_input());
        EXPECT_EQ(gate.owner.calls.size(), call_budget::kMaxCalls);
        ExpectAllCallsInBudget(gate, kPings);
        EXPECT_FALSE(gate.channel.holds_input());
    }
}

TEST(RpcChannelBudgetTest, APlainBlockQueuesItsBudgetAndHoldsTheRest) {
    constexpr uint32_t kPings = 20000;
    const std::string wire = Pings(kPings, false, false);
    HeldGate gate;
    ASSERT_TRUE(gate.Deliver(wire));
    EXPECT_EQ(gate.owner.calls.size(), call_budget::kMaxCalls);
    ExpectAllCallsInBudget(gate, kPings);
}

// Blocks received while a sub-channel holds (datagrams keep arriving) wait behind what it holds,
// with the stages they arrived under; calls run as they come leave the channel open throughout.
TEST(RpcChannelBudgetTest, BlocksArrivingWhileHeldWaitBehindInOrder) {
    constexpr uint32_t kPings = 6000;
    const std::string wire = Pings(kPings, true, true);
    HeldGate gate;
    Stage(gate.channel, true, true);
    for (size_t at = 0; at < wire.size(); at += 97) {
        ASSERT_TRUE(gate.Deliver(std::string_view(wire).substr(at, 97)));
    }
    EXPECT_TRUE(gate.channel.holds_input());
    ExpectAllCallsInBudget(gate, kPings);

    // Calls that run as soon as they are queued never fill the budget.
    RecordingOwner<IGateService> quick;
    async::rpc_channel open(quick);
    Stage(open, true, true);
    const std::string again = Pings(kPings, true, true);
    ASSERT_TRUE(
        open.handle_data(reinterpret_cast<const uint8_t*>(again.data()), static_cast<uint32_t>(again.size()), true, 0));
    EXPECT_FALSE(open.holds_input());
    EXPECT_EQ(quick.calls.size(), kPings);
}

// Large requests fill the byte side of the budget first.
TEST(RpcChannelBudgetTest, LargeRequestsHoldByTheirSize) {
    RecordingOwner<IGateClient> clientOwner;
    async::rpc_channel client(clientOwner);
    IGateService_Stub toGate(&client);
    EntityMessage entity;
    entity.set_id("avatar");
    entity.mutable_method()->set_index(5);
    entity.set_parameters(std::string(64 * 1024, 'p'));
    for (int i = 0; i < 200; ++i) {
        toGate.entity_message(nullptr, &entity, nullptr, nullptr);
    }
    std::string wire;
    for (const auto& sent : clientOwner.sent) {
        wire += sent.bytes;
    }
    HeldGate gate;
    ASSERT_TRUE(gate.Deliver(wire));
    EXPECT_TRUE(gate.channel.holds_input());
    const size_t queued = gate.owner.calls.size();
    EXPECT_GE(queued * 64 * 1024, call_budget::kMaxBytes);
    EXPECT_LT(queued, 80u);
    gate.RunWaitingCalls();
    ASSERT_TRUE(gate.channel.resume_input());
    EXPECT_GT(gate.owner.calls.size(), queued);
}

}  // namespace
