/*
 * Sends calls through a client channel, carries the recorded bytes by hand into a gate channel,
 * and checks which calls, log lines and disconnects come out. Link holds both ends; nothing
 * reaches the gate until a test calls Deliver(), so a test can split, damage or withhold the
 * bytes. Stages must be switched at the same point of the stream on both ends, because compression
 * and encryption carry state from one block to the next. The log cache is shared by the whole
 * process, so tests that count lines empty it first with TakeLog().
 */
#include "zorodero/proto/rpc/rpc_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/zorodero/proto/rpc/recording_owner.h"
#include "zorodero/common/log_cache.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/mobile/common.pb.h"

namespace {

using namespace mobile::server;
using zorodero::testing::RecordingOwner;

const std::string kKey = "0123456789abcdef";

// Takes the lines out of the shared cache. Called with its result ignored, it discards what
// earlier steps logged, so that a later count covers only what follows.
std::vector<std::string> TakeLog() {
    std::vector<std::string> lines;
    async::log_cache_instance().take_all(lines);
    return lines;
}

// Counts the lines that contain the text, not its occurrences: a line with two matches counts
// once.
size_t CountLines(const std::vector<std::string>& lines, std::string_view text) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& line) { return line.find(text) != line.npos; }));
}

// A client and a gate over one connection: the client serves IGateClient and calls the gate
// through an IGateService stub; the gate serves IGateService.
struct Link {
    // Each owner is declared before the channel built on it, and the client channel before its
    // stub, since members are constructed in this order and destroyed in reverse.
    RecordingOwner<IGateClient> clientOwner;
    async::rpc_channel client{clientOwner};
    IGateService_Stub toGate{&client};
    RecordingOwner<IGateService> gateOwner;
    async::rpc_channel gate{gateOwner};

    // Gives both ends the same stages on one sub-channel. With both flags false it touches
    // neither, and the frames travel plain.
    void Stages(bool compress, bool encrypt, uint8_t channel = 0) {
        for (async::rpc_channel* end : {&client, &gate}) {
            if (compress) {
                end->enable_compressor(true, channel);
            }
            if (encrypt) {
                end->enable_encrypter(kKey, channel);
            }
        }
    }
    // Every byte the client sent, in order.
    std::string Wire() {
        std::string wire;
        for (const auto& sent : clientOwner.sent) {
            wire += sent.bytes;
        }
        return wire;
    }
    // Hands bytes to the gate and returns what handle_data() says of them. The client's record is
    // left alone, so a test that sends a second round must clear it.
    bool Deliver(std::string_view bytes, uint8_t channel = 0) {
        return gate.handle_data(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                                true, channel);
    }
};

// The filler byte 0x5a would show as a run of 5a in a hex dump, which a later test looks for in
// the log.
EncryptString SessionKeyCall() {
    EncryptString key;
    key.set_encryptstr(std::string(200, '\x5a'));
    return key;
}

PingTimestamp Ping(uint32_t ts) {
    PingTimestamp ping;
    ping.set_ts(ts);
    return ping;
}

EntityMessage Entity() {
    EntityMessage entity;
    entity.set_id("avatar");
    entity.mutable_method()->set_index(5);
    // Sent plain, this frame spans more than 200 blocks of 13 bytes.
    entity.set_parameters(std::string(3000, 'p'));
    return entity;
}

// The three calls every mix sends, and the calls the gate must see: (index, bytes).
void SendThree(Link& link) {
    const EncryptString key = SessionKeyCall();
    const PingTimestamp ping = Ping(77);
    const EntityMessage entity = Entity();
    link.toGate.session_key(nullptr, &key, nullptr, nullptr);
    link.toGate.ping_gate(nullptr, &ping, nullptr, nullptr);
    link.toGate.entity_message(nullptr, &entity, nullptr, nullptr);
}

// The indexes 1, 7 and 4 are the positions of session_key, ping_gate and entity_message in
// IGateService, so reordering its methods breaks these checks. A failed ASSERT leaves only this
// helper; the calling test goes on.
void ExpectThree(const std::vector<RecordingOwner<IGateService>::Call>& calls) {
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].methodIndex, 1);
    EXPECT_EQ(calls[0].request, SessionKeyCall().SerializeAsString());
    EXPECT_EQ(calls[1].methodIndex, 7);
    EXPECT_EQ(calls[1].request, Ping(77).SerializeAsString());
    EXPECT_EQ(calls[2].methodIndex, 4);
    EXPECT_EQ(calls[2].request, Entity().SerializeAsString());
}

TEST(RpcChannelTest, CallsCrossEveryMixOfStagesWhateverTheBlocks) {
    const struct {
        bool compress;
        bool encrypt;
    } mixes[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& mix : mixes) {
        // One byte at a time splits the frames at every possible place, 13 bytes cuts across their
        // boundaries, and 1 MB puts all three calls, about 3 KB plain, into a single block.
        for (size_t block : {size_t{1}, size_t{13}, size_t{1} << 20}) {
            SCOPED_TRACE(std::to_string(mix.compress) + std::to_string(mix.encrypt) + " block " +
                         std::to_string(block));
            Link link;
            link.Stages(mix.compress, mix.encrypt);
            SendThree(link);
            ASSERT_EQ(link.clientOwner.sent.size(), 3u);
            for (const auto& sent : link.clientOwner.sent) {
                EXPECT_TRUE(sent.reliable);
                EXPECT_EQ(sent.channel, 0);
            }
            const std::string wire = link.Wire();
            // The channel has to carry an unfinished frame, and the state of its streams, from one
            // block to the next.
            for (size_t at = 0; at < wire.size(); at += block) {
                ASSERT_TRUE(link.Deliver(std::string_view(wire).substr(at, block)));
            }
            ExpectThree(link.gateOwner.calls);
            EXPECT_EQ(link.gateOwner.disconnects, 0);
        }
    }
}

TEST(RpcChannelTest, WithoutStagesTheWireHoldsThePlainFrames) {
    Link link;
    const PingTimestamp ping = Ping(1);
    link.toGate.ping_gate(nullptr, &ping, nullptr, nullptr);
    ASSERT_EQ(link.clientOwner.sent.size(), 1u);
    // The length 4 as four little-endian bytes covers the two-byte index 7 and the two-byte body:
    // tag 08 for field 1, then the value 1.
    EXPECT_EQ(link.clientOwner.sent[0].bytes, std::string("\x04\x00\x00\x00\x07\x00\x08\x01", 8));
}

TEST(RpcChannelTest, AFrameSplitOverThreeBlocksIsQueuedOnceWithItsLastByte) {
    Link link;
    // 300 takes two varint bytes, so the frame is 4 + 2 + 3 = 9 bytes. The blocks of 3, 4 and 2
    // bytes end inside the length, after the body's first byte, and at the end of the frame.
    const PingTimestamp ping = Ping(300);
    link.toGate.ping_gate(nullptr, &ping, nullptr, nullptr);
    const std::string frame = link.Wire();
    ASSERT_TRUE(link.Deliver(frame.substr(0, 3)));
    ASSERT_TRUE(link.Deliver(frame.substr(3, 4)));
    EXPECT_TRUE(link.gateOwner.calls.empty());
    ASSERT_TRUE(link.Deliver(frame.substr(7)));
    EXPECT_EQ(link.gateOwner.calls.size(), 1u);
}

// Frames made by hand: the length, the index and a body.
std::string Frame(uint16_t index, std::string_view body, uint32_t length = 0) {
    // Zero asks for the true length, the body plus two bytes for the index. A frame that claims a
    // length of zero therefore cannot be made here, and the tests write its four bytes directly.
    if (length == 0) {
        length = static_cast<uint32_t>(body.size() + 2);
    }
    std::string frame;
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: a length of 2 becomes 02 00 00 00.
        frame.push_back(static_cast<char>(length >> (8 * i)));
    }
    frame.push_back(static_cast<char>(index & 0xff));
    frame.push_back(static_cast<char>(index >> 8));
    frame.append(body);
    return frame;
}

TEST(RpcChannelTest, ReceivedFramesAreCheckedBeforeTheyAreQueued) {
    // The expected log texts name index 9 as the last method and 10 as the first bad one, so they
    // hold only while IGateService has ten methods.
    const int count = IGateService::descriptor()->method_count();
    // An empty body is accepted for method 0 but refused for methods 7 and 9, whose requests have
    // required fields. In the one-byte case the length is too short to hold even the index.
    const struct {
        const char* what;
        std::string frame;
        bool accepted;
        // Null where the log is not checked.
        const char* logged;
    } cases[] = {
        {"last method index", Frame(static_cast<uint16_t>(count - 1), ServiceMessage().SerializePartialAsString()),
         false,
         " ParseFromIstream failed. size: 2 method index: 9 -> mobile.server.IGateService.service_message "
         "( mobile.server.ServiceMessage )"},
        {"index and an empty request", Frame(0, ""), true, nullptr},
        {"index past the last method", Frame(static_cast<uint16_t>(count), ""), false, " error method index: 10"},
        {"a frame of one byte", std::string("\x01\x00\x00\x00\x00", 5), false, " error request size: 1"},
        {"a request missing its field", Frame(7, ""), false, " ParseFromIstream failed."},
        {"a request that is no protobuf", Frame(7, "\xff\xff"), false, " ParseFromIstream failed."},
        {"a length of zero", std::string(4, '\0'), false, " bad size(): 0 limit_size: 16777216"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TakeLog();
        // A new link for each case, because a refused frame ends its stream and would spoil the
        // next case.
        Link link;
        EXPECT_EQ(link.Deliver(c.frame), c.accepted);
        EXPECT_EQ(link.gateOwner.calls.size(), c.accepted ? 1u : 0u);
        if (c.logged != nullptr) {
            EXPECT_EQ(CountLines(TakeLog(), c.logged), 1u);
        }
    }
    // The last index with a complete request is taken.
    Link link;
    ServiceMessage call;
    call.mutable_entity_msg()->set_id("e");
    // Touching the sub-message is enough to mark it as present, even with no field set.
    call.mutable_entity_msg()->mutable_method();
    EXPECT_TRUE(link.Deliver(Frame(static_cast<uint16_t>(count - 1), call.SerializeAsString())));
    ASSERT_EQ(link.gateOwner.calls.size(), 1u);
    EXPECT_EQ(link.gateOwner.calls[0].methodIndex, count - 1);
}

// Both calls to Deliver() return false, but only the bad method index makes the gate call its
// owner's disconnect(). A length of zero leaves closing the link to whoever called handle_data().
TEST(RpcChannelTest, RefusedFramesDisconnectButBadLengthsOnlyEndTheStream) {
    Link link;
    EXPECT_FALSE(link.Deliver(Frame(10, "")));
    EXPECT_EQ(link.gateOwner.disconnects, 1);
    Link other;
    EXPECT_FALSE(other.Deliver(std::string(4, '\0')));
    EXPECT_EQ(other.gateOwner.disconnects, 0);
}

TEST(RpcChannelTest, ConvertedFramesUpToTheLimitAreSentAndLongerOnesDropped) {
    for (bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt);
        Link link;
        if (encrypt) {
            link.Stages(false, true);  // RC4 keeps the size
        }
        // Frame: 6 bytes, then field 2's tag, a four-byte length and the id.
        EntityMessage entity;
        // The id is 16777216 - 11 = 16777205 bytes long, so the whole frame is exactly at the
        // limit.
        entity.set_id(std::string(async::kFrameLimit - 11, 'i'));
        link.toGate.entity_message(nullptr, &entity, nullptr, nullptr);
        ASSERT_EQ(link.clientOwner.sent.size(), 1u);
        EXPECT_EQ(link.clientOwner.sent[0].bytes.size(), async::kFrameLimit);

        TakeLog();
        // The id's length still fits in four varint bytes, so the frame grows by exactly one, to
        // the 16777217 named in the log.
        entity.mutable_id()->push_back('i');
        link.toGate.entity_message(nullptr, &entity, nullptr, nullptr);
        EXPECT_EQ(link.clientOwner.sent.size(), 1u);
        EXPECT_EQ(CountLines(TakeLog(),
                             " Abort RPC[entity_message], because of oversize RPC rpc_size: 16777217 "
                             "limit: 16777216"),
                  1u);
    }
}

TEST(RpcChannelTest, AConvertorLeftWithoutStagesPassesBytesThroughAndSaysSoOnce) {
    Link link;
    TakeLog();
    link.client.enable_encrypter("", 0);
    link.gate.enable_encrypter("", 0);
    SendThree(link);
    ASSERT_EQ(link.clientOwner.sent.size(), 3u);
    for (const auto& sent : link.clientOwner.sent) {
        ASSERT_TRUE(link.Deliver(sent.bytes));
    }
    ExpectThree(link.gateOwner.calls);
    const std::vector<std::string> lines = TakeLog();
    // One line in all, though three frames were sent and three blocks received.
    EXPECT_EQ(CountLines(lines, " both m_encrypter_ and m_compressor_ is None size: "), 1u);
    // Received bytes never reach the log.
    EXPECT_EQ(CountLines(lines, "5a5a5a"), 0u);
}

TEST(RpcChannelTest, ASubChannelWithOneStageSaysSoOncePerConvertor) {
    Link link;
    link.Stages(false, true);
    TakeLog();
    SendThree(link);
    for (const auto& sent : link.clientOwner.sent) {
        ASSERT_TRUE(link.Deliver(sent.bytes));
    }
    ExpectThree(link.gateOwner.calls);
    // The numbers answer "is None": 0 for the encrypter, which is set, and 1 for the compressor,
    // which is not. Three sends and three deliveries leave a single such line.
    EXPECT_EQ(CountLines(TakeLog(), " one is None, m_encrypter_?  0 m_compressor_? 1"), 1u);
}

TEST(RpcChannelTest, SubChannelsAreIndependentAndOnlyZeroAndOneExist) {
    Link link;
    // Only sub-channel 1 gets stages, so the same ping leaves converted on 1 and plain on 0, and
    // the two byte strings differ.
    link.Stages(true, true, 1);
    const PingTimestamp ping = Ping(9);
    // The controller picks the sub-channel; a call with a null controller goes out on 0.
    async::rpc_controller one(1);
    link.toGate.ping_gate(&one, &ping, nullptr, nullptr);
    link.toGate.ping_gate(nullptr, &ping, nullptr, nullptr);
    ASSERT_EQ(link.clientOwner.sent.size(), 2u);
    EXPECT_EQ(link.clientOwner.sent[0].channel, 1);
    EXPECT_EQ(link.clientOwner.sent[1].channel, 0);
    EXPECT_NE(link.clientOwner.sent[0].bytes, link.clientOwner.sent[1].bytes);
    EXPECT_TRUE(link.Deliver(link.clientOwner.sent[0].bytes, 1));
    EXPECT_TRUE(link.Deliver(link.clientOwner.sent[1].bytes, 0));
    EXPECT_EQ(link.gateOwner.calls.size(), 2u);

    TakeLog();
    // With id 2, each of the four entry points below must log the bad id once: the call sends
    // nothing and the delivery returns false.
    async::rpc_controller two(2);
    link.toGate.ping_gate(&two, &ping, nullptr, nullptr);
    EXPECT_EQ(link.clientOwner.sent.size(), 2u);
    EXPECT_FALSE(link.Deliver(link.clientOwner.sent[1].bytes, 2));
    link.client.enable_compressor(true, 2);
    link.client.enable_encrypter(kKey, 2);
    const std::vector<std::string> lines = TakeLog();
    for (const char* function : {"async::rpc_channel::CallMethod", "async::rpc_channel::handle_data",
                                 "async::rpc_channel::enable_compressor", "async::rpc_channel::enable_encrypter"}) {
        EXPECT_EQ(CountLines(lines, std::string(function) + " bad channel id(0/1): 2"), 1u) << function;
    }
}

TEST(RpcChannelTest, DamagedCompressedOrEncryptedBlocksFailTheBlock) {
    for (bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt);
        Link link;
        link.Stages(true, encrypt);
        const EntityMessage entity = Entity();
        link.toGate.entity_message(nullptr, &entity, nullptr, nullptr);
        std::string block = link.Wire();
        // Damages two bytes in the middle and one near the start. RC4 is a stream cipher, so
        // flipped bits come out flipped at the same places, and the inflater meets the same kind
        // of damage with or without encryption.
        block[block.size() / 2] ^= 0x55;
        block[block.size() / 2 + 1] ^= 0x55;
        block[2] ^= 0x1f;
        EXPECT_FALSE(link.Deliver(block));
        // No call may be queued from a damaged block, not even one decoded ahead of the damage.
        EXPECT_TRUE(link.gateOwner.calls.empty());
    }
}

TEST(RpcChannelTest, SwitchingAStageRestartsItsStreamsOnBothEnds) {
    Link link;
    link.Stages(true, true);
    // This first round moves all streams away from their start, so the second round decodes only
    // if both ends really begin anew.
    SendThree(link);
    for (const auto& sent : link.clientOwner.sent) {
        ASSERT_TRUE(link.Deliver(sent.bytes));
    }
    // Everything sent under the old stages has been delivered by now. A block still waiting here
    // would meet the new key and a new inflater, and fail.
    link.clientOwner.sent.clear();
    // Both ends switch after the same byte of their streams: compression off and on, a new key.
    for (async::rpc_channel* end : {&link.client, &link.gate}) {
        end->enable_compressor(false, 0);
        end->enable_compressor(true, 0);
        end->enable_encrypter("another key", 0);
    }
    link.gateOwner.calls.clear();
    SendThree(link);
    for (const auto& sent : link.clientOwner.sent) {
        ASSERT_TRUE(link.Deliver(sent.bytes));
    }
    ExpectThree(link.gateOwner.calls);
}

}  // namespace

namespace {

TEST(RpcChannelTest, CompressorsTakeTheWindowAndMemoryLevelSetBeforeTheyAreMade) {
    Link link;
    // Must come before Stages(), since a compressor takes these values when it is made. Only the
    // client is changed. Its window is 2^9 = 512 bytes, so the entity's 3,000 bytes of parameters
    // reach well past it.
    link.client.set_window_bits(9);
    link.client.set_mem_level(1);
    link.Stages(true, false);
    SendThree(link);
    for (const auto& sent : link.clientOwner.sent) {
        ASSERT_TRUE(link.Deliver(sent.bytes));
    }
    ExpectThree(link.gateOwner.calls);

    // Parameters zlib refuses leave a stage that sends nothing.
    Link refused;
    // zlib allows at most 15 window bits, so no deflater can be made.
    refused.client.set_window_bits(99);
    refused.client.enable_compressor(true, 0);
    const PingTimestamp ping = Ping(3);
    refused.toGate.ping_gate(nullptr, &ping, nullptr, nullptr);
    // The ping is dropped rather than sent plain, which a gate expecting compressed bytes could
    // not read.
    EXPECT_TRUE(refused.clientOwner.sent.empty());
}

}  // namespace
