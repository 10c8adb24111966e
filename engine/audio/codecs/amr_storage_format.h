#pragma once

// The AMR and AMR-WB file storage format of RFC 4867: a magic line, then frames of one
// table-of-contents byte (the frame type in bits 3 to 6) and the frame's payload.
#include <cstdint>
#include <string_view>

namespace zubo::audio::amr {

inline constexpr std::string_view kNarrowMagic{"#!AMR\n", 6};
inline constexpr std::string_view kWideMagic{"#!AMR-WB\n", 9};

inline constexpr int32_t kNarrowRate = 8000;
inline constexpr int32_t kWideRate = 16000;
// Samples of one 20 ms frame.
inline constexpr uint32_t kNarrowFrameSamples = 160;
inline constexpr uint32_t kWideFrameSamples = 320;

// Payload bytes after the table-of-contents byte, by frame type; a size that is not positive
// ends a message.
inline constexpr int8_t kNarrowPayloadSizes[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 6, 5, 5, 0, 0, 0, 0};
inline constexpr int8_t kWidePayloadSizes[16] = {17, 23, 32, 36, 40, 46, 50, 58, 60, 5, -1, -1, -1, -1, -1, -1};

// The largest frame, table-of-contents byte included.
inline constexpr uint32_t kLargestWideFrame = 61;

inline uint32_t FrameType(uint8_t tableOfContents) { return (tableOfContents >> 3) & 0x0f; }

}  // namespace zubo::audio::amr
