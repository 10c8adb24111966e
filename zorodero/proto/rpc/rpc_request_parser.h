#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace google::protobuf {
class Message;
}

namespace async {

// The RPC frame, all integers little-endian:
//   length (u32)  bytes that follow the length field: 2 + the body's size
//   method (u16)  the called method's place in its service's declaration
//   body          the request message's protobuf bytes
constexpr uint32_t kFrameLengthSize = 4;
constexpr uint32_t kFrameMethodIndexSize = 2;
// The largest length a receiver takes by default, and the largest converted frame a sender sends.
constexpr uint32_t kFrameLimit = 16777216;

// One sub-channel's frame in the making: the length field as it arrives, then the method index and
// body. The channel reads the finished frame and empties it.
struct request_buffer {
    uint8_t length_word[kFrameLengthSize] = {};
    std::string body;

    uint32_t length() const;
    void clear();
};

struct parse_result {
    enum status_type : uint32_t { parse_error = 0, parse_complete = 1, parse_need_more = 2 };
    uint32_t status;
    uint32_t consumed;
};

// Cuts frames out of one sub-channel's plain byte stream. Each call takes bytes for at most one
// part (the rest of the length field, or the rest of the frame) and says how many it took; the
// caller comes back with the rest. A length of 0 or above the limit ends the stream.
class rpc_request_parser {
public:
    parse_result parse(request_buffer& buffer, const uint8_t* data, uint32_t size);
    // The limit may be set from the scripts' thread while the I/O thread parses.
    void set_limit_size(uint32_t limit) { limit_size.store(limit, std::memory_order_relaxed); }
    uint32_t get_limit_size() const { return limit_size.load(std::memory_order_relaxed); }

private:
    uint32_t state = 0;  // 0: reading the length field; 1: reading the rest of the frame
    uint32_t need_bytes_ = kFrameLengthSize;
    std::atomic<uint32_t> limit_size = kFrameLimit;
};

// Replaces out with the frame of one call; false (out empty) when the request cannot be written.
bool write_request_frame(std::string& out, uint16_t methodIndex, const google::protobuf::Message& request);

}  // namespace async
