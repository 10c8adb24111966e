/*
 * Reads and writes the length-prefixed RPC frame. Parsing is a two-state machine that alternates
 * between the length field and the rest of the frame, keeping its progress in the parser and the
 * bytes in the caller's request_buffer, so a frame may arrive cut at any point. Writing builds the
 * whole frame in one string and fills in the length last.
 */
#include "zorodero/proto/rpc/rpc_request_parser.h"

#include <google/protobuf/message.h>

#include <cstring>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/common/message_writer.h"

namespace async {

// Each byte is widened to unsigned before its shift, which keeps the top byte out of a signed
// int's sign bit. Bytes 02 01 00 00 give 2 + 256 = 258.
uint32_t request_buffer::length() const {
    return uint32_t{length_word[0]} | uint32_t{length_word[1]} << 8 | uint32_t{length_word[2]} << 16 |
           uint32_t{length_word[3]} << 24;
}

void request_buffer::clear() {
    std::memset(length_word, 0, sizeof(length_word));
    body.clear();
}

// need_bytes_ is what the current part still lacks. For a frame of length 5 arriving as 3 bytes
// and then 6: the first call takes 3 and leaves 1 needed; the second takes 1 and sets 5 needed;
// the third, offered the remaining 5, completes the frame.
parse_result rpc_request_parser::parse(request_buffer& buffer, const uint8_t* data, uint32_t size) {
    // Copied because need_bytes_ is overwritten before the consumed count is returned.
    const uint32_t need = need_bytes_;
    if (state == 0) {
        const uint32_t at = kFrameLengthSize - need;
        if (need > size) {
            std::memcpy(buffer.length_word + at, data, size);
            need_bytes_ -= size;
            return {parse_result::parse_need_more, size};
        }
        std::memcpy(buffer.length_word + at, data, need);
        state = 1;
        need_bytes_ = buffer.length();
        const uint32_t limit = get_limit_size();
        if (need_bytes_ == 0 || need_bytes_ > limit) {
            ZORODERO_LOG("ERROR") << "async::rpc_request_parser::parse"
                                  << " bad size(): " << need_bytes_ << " limit_size: " << limit;
            return {parse_result::parse_error, need};
        }
        // The frame's bytes come with the caller's next call, even when more were offered.
        return {parse_result::parse_need_more, need};
    }
    if (state == 1) {
        if (need > size) {
            buffer.body.append(reinterpret_cast<const char*>(data), size);
            need_bytes_ -= size;
            return {parse_result::parse_need_more, size};
        }
        // The body is only ever appended to here, so the caller must clear the buffer after
        // parse_complete, or the next frame would land behind this one.
        buffer.body.append(reinterpret_cast<const char*>(data), need);
        state = 0;
        need_bytes_ = kFrameLengthSize;
        return {parse_result::parse_complete, need};
    }
    ZORODERO_LOG("ERROR") << "async::rpc_request_parser::parse"
                          << " bad state: " << state << " need_bytes_: " << need_bytes_;
    return {parse_result::parse_error, 0};
}

bool write_request_frame(std::string& out, uint16_t methodIndex, const google::protobuf::Message& request) {
    // Room for the length, then the index and the body; the length is known once the body is written.
    out.assign(kFrameLengthSize, '\0');
    out.push_back(static_cast<char>(methodIndex & 0xff));
    out.push_back(static_cast<char>(methodIndex >> 8));
    // The size check keeps the cast below from truncating. With a 5-byte body, out holds 11 bytes
    // and the length written is 7.
    if (!append_message(request, out) || out.size() - kFrameLengthSize > UINT32_MAX) {
        out.clear();
        return false;
    }
    const uint32_t length = static_cast<uint32_t>(out.size() - kFrameLengthSize);
    for (uint32_t i = 0; i < kFrameLengthSize; ++i) {
        out[i] = static_cast<char>(length >> (8 * i) & 0xff);
    }
    return true;
}

}  // namespace async
