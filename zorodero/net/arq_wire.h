#pragma once

#include <cstddef>
#include <cstdint>

namespace async {

// The ARQ segment header: 18 bytes, little-endian, followed by the command's payload.
inline constexpr std::size_t arq_header_size = 18;
// A redundancy record: sequence number and length (2 bytes each), then the copied data.
inline constexpr std::size_t arq_record_head_size = 4;

enum arq_command : uint8_t {
    arq_cmd_data = 81,
    arq_cmd_ack = 82,
    arq_cmd_window_probe = 83,
    arq_cmd_window_tell = 84,
    arq_cmd_ack_list = 85,
    arq_cmd_triple_ack = 86,
};

struct arq_header {
    uint32_t conv = 0;
    uint8_t cmd = 0;
    uint8_t wnd = 0;
    uint32_t ts = 0;
    uint16_t sn = 0;
    uint16_t una = 0;
    uint16_t len = 0;    // a sequence number in the triple acknowledgement
    uint16_t extra = 0;  // a sequence number in the triple acknowledgement
};

inline uint8_t* arq_put_u16(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    return out + 2;
}

inline uint8_t* arq_put_u32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return out + 4;
}

inline uint16_t arq_get_u16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }

inline uint32_t arq_get_u32(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) | (static_cast<uint32_t>(in[2]) << 16) |
           (static_cast<uint32_t>(in[3]) << 24);
}

// Writes the header's 18 bytes; returns the byte after them.
inline uint8_t* arq_encode_header(uint8_t* out, const arq_header& header) {
    out = arq_put_u32(out, header.conv);
    *out++ = header.cmd;
    *out++ = header.wnd;
    out = arq_put_u32(out, header.ts);
    out = arq_put_u16(out, header.sn);
    out = arq_put_u16(out, header.una);
    out = arq_put_u16(out, header.len);
    return arq_put_u16(out, header.extra);
}

// Reads 18 bytes the caller has checked are there.
inline arq_header arq_decode_header(const uint8_t* in) {
    arq_header header;
    header.conv = arq_get_u32(in);
    header.cmd = in[4];
    header.wnd = in[5];
    header.ts = arq_get_u32(in + 6);
    header.sn = arq_get_u16(in + 10);
    header.una = arq_get_u16(in + 12);
    header.len = arq_get_u16(in + 14);
    header.extra = arq_get_u16(in + 16);
    return header;
}

// 16-bit serial order: a is after b when it lies less than half the number space ahead; at exactly
// half the space the numerically larger one is after.
inline bool arq_seq_after(uint16_t a, uint16_t b) { return (a > b && a - b <= 32768) || (a < b && b - a > 32768); }
inline bool arq_seq_after_or_equal(uint16_t a, uint16_t b) { return a == b || arq_seq_after(a, b); }
inline bool arq_seq_before(uint16_t a, uint16_t b) { return !arq_seq_after_or_equal(a, b); }

// Sequence number 0 is never given out.
inline uint16_t arq_seq_next(uint16_t sn) { return sn == 65535 ? 1 : static_cast<uint16_t>(sn + 1); }

}  // namespace async
