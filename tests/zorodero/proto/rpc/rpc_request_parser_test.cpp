#include "zorodero/proto/rpc/rpc_request_parser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/mobile/common.pb.h"

namespace {

struct FrameExpectation {
    std::string_view name;
    uint16_t methodIndex;
    std::string_view frame;
};

#include "frame_expectations.inc"

std::unique_ptr<google::protobuf::Message> RequestOf(std::string_view name) {
    if (name == "seed_request") {
        return std::make_unique<mobile::server::Void>();
    }
    if (name == "ping_gate") {
        auto ping = std::make_unique<mobile::server::PingTimestamp>();
        ping->set_ts(123456);
        return ping;
    }
    if (name == "entity_message") {
        auto entity = std::make_unique<mobile::server::EntityMessage>();
        entity->set_id("avatar");
        entity->mutable_method()->set_index(5);
        entity->set_parameters(std::string(300, '\0'));
        return entity;
    }
    auto seed = std::make_unique<mobile::server::SessionSeed>();
    seed->set_seed(-1);
    return seed;
}

const uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }

// Feeds the bytes through the parser as the channel does, in blocks of `block` bytes, and keeps
// each completed frame (method index and body); stops at the first error.
struct Cut {
    std::vector<std::string> frames;
    std::vector<uint32_t> statuses;
    bool failed = false;
};

Cut CutFrames(async::rpc_request_parser& parser, std::string_view bytes, size_t block) {
    Cut cut;
    async::request_buffer buffer;
    for (size_t start = 0; start < bytes.size() && !cut.failed; start += block) {
        std::string_view piece = bytes.substr(start, block);
        while (!piece.empty()) {
            const async::parse_result result = parser.parse(buffer, Bytes(piece), static_cast<uint32_t>(piece.size()));
            cut.statuses.push_back(result.status);
            if (result.status == async::parse_result::parse_error) {
                cut.failed = true;
                break;
            }
            EXPECT_GE(result.consumed, 1u);
            piece.remove_prefix(result.consumed);
            if (result.status == async::parse_result::parse_complete) {
                EXPECT_EQ(buffer.length(), buffer.body.size());
                cut.frames.push_back(buffer.body);
                buffer.clear();
            }
        }
    }
    return cut;
}

TEST(RpcFrameTest, WrittenFramesMatchStructPackedOnes) {
    for (const FrameExpectation& expected : kFrames) {
        SCOPED_TRACE(std::string(expected.name));
        std::string frame = "stale";
        ASSERT_TRUE(async::write_request_frame(frame, expected.methodIndex, *RequestOf(expected.name)));
        EXPECT_EQ(frame, expected.frame);
    }
    EXPECT_EQ(kFrames[0].frame.size(), 6u);  // an empty request: length 2 and the index
}

TEST(RpcFrameTest, FramesAreCutWholeFromAnyBlockSize) {
    std::string stream;
    std::vector<std::string> bodies;
    for (const FrameExpectation& expected : kFrames) {
        stream += expected.frame;
        bodies.emplace_back(expected.frame.substr(async::kFrameLengthSize));
    }
    for (size_t block : {size_t{1}, size_t{3}, size_t{7}, stream.size()}) {
        SCOPED_TRACE(block);
        async::rpc_request_parser parser;
        const Cut cut = CutFrames(parser, stream, block);
        EXPECT_FALSE(cut.failed);
        EXPECT_EQ(cut.frames, bodies);
    }
}

TEST(RpcFrameTest, ByteByByteTheLengthTakesFourCallsAndTheFrameCompletesOnItsLastByte) {
    const std::string_view frame = kFrames[1].frame;  // ten bytes: a six-byte rest after the length
    async::rpc_request_parser parser;
    const Cut cut = CutFrames(parser, frame, 1);
    const std::vector<uint32_t> expected = {2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
    EXPECT_EQ(cut.statuses, expected);
    ASSERT_EQ(cut.frames.size(), 1u);
}

TEST(RpcFrameTest, SeveralFramesInOneBlockComeOutOneAtATimeAfterTheirLength) {
    const std::string block = std::string(kFrames[0].frame) + std::string(kFrames[1].frame);
    async::rpc_request_parser parser;
    async::request_buffer buffer;
    const async::parse_result first = parser.parse(buffer, Bytes(block), static_cast<uint32_t>(block.size()));
    EXPECT_EQ(first.status, async::parse_result::parse_need_more);
    EXPECT_EQ(first.consumed, 4u);
    const async::parse_result second = parser.parse(buffer, Bytes(block) + 4, static_cast<uint32_t>(block.size() - 4));
    EXPECT_EQ(second.status, async::parse_result::parse_complete);
    EXPECT_EQ(second.consumed, 2u);
}

TEST(RpcFrameTest, LengthsFromOneToTheLimitAreTakenAndOthersEndTheStream) {
    for (const auto& head : kLengthHeads) {
        SCOPED_TRACE(head.length);
        async::rpc_request_parser parser;
        EXPECT_EQ(parser.get_limit_size(), async::kFrameLimit);
        async::request_buffer buffer;
        const async::parse_result result = parser.parse(buffer, Bytes(head.head), 4);
        EXPECT_EQ(result.consumed, 4u);
        const bool taken = head.length >= 1 && head.length <= async::kFrameLimit;
        EXPECT_EQ(result.status, taken ? async::parse_result::parse_need_more : async::parse_result::parse_error);
    }
}

TEST(RpcFrameTest, ALengthOfOneCompletesWithItsSingleByte) {
    async::rpc_request_parser parser;
    const Cut cut = CutFrames(parser, std::string_view("\x01\x00\x00\x00\x07", 5), 5);
    ASSERT_EQ(cut.frames.size(), 1u);
    EXPECT_EQ(cut.frames[0], "\x07");
}

TEST(RpcFrameTest, ALowerLimitRefusesLongerFrames) {
    async::rpc_request_parser parser;
    parser.set_limit_size(8);
    EXPECT_FALSE(CutFrames(parser, kFrames[1].frame, 10).failed);  // length 6
    parser.set_limit_size(5);
    EXPECT_TRUE(CutFrames(parser, kFrames[1].frame, 10).failed);
}

}  // namespace
