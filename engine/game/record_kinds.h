#pragma once

#include <cstdint>

namespace zubo::game {

// Record kinds are unique across the program; other modules register kinds of their own.
inline constexpr uint32_t kRecordKindInput = 1;
inline constexpr uint32_t kRecordKindAsyncRequest = 0x200;
inline constexpr uint32_t kRecordKindAsyncReply = 0x201;
inline constexpr uint32_t kRecordKindRenderFrame = 0x500;
inline constexpr uint32_t kRecordKindRenderTime = 0x501;
inline constexpr uint32_t kRecordKindDword = 0x601;

// What the event recorder does with the run.
enum RecordMode : int32_t {
    kRecordModeNone = 0,
    kRecordModeRecording = 1,
    kRecordModeReplaying = 2,
};

}  // namespace zubo::game
