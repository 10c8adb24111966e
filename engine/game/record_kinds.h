#pragma once

#include <cstdint>

namespace zubo::game {

// Record kinds are unique across the program; other modules register kinds of their own.
inline constexpr uint32_t kRecordKindInput = 1;
// One kind per hooked script function, first to last.
inline constexpr uint32_t kRecordKindScriptValueFirst = 0x100;
inline constexpr uint32_t kRecordKindScriptValueLast = 0x111;
inline constexpr uint32_t kRecordKindScriptTrace = 0x1FF;
inline constexpr uint32_t kRecordKindAsyncRequest = 0x200;
inline constexpr uint32_t kRecordKindAsyncReply = 0x201;
inline constexpr uint32_t kRecordKindRenderFrame = 0x500;
inline constexpr uint32_t kRecordKindRenderTime = 0x501;
inline constexpr uint32_t kRecordKindBool = 0x600;
inline constexpr uint32_t kRecordKindDword = 0x601;
inline constexpr uint32_t kRecordKindScriptFile = 0x602;

// What the event recorder does with the run.
enum RecordMode : int32_t {
    kRecordModeNone = 0,
    kRecordModeRecording = 1,
    kRecordModeReplaying = 2,
};

}  // namespace zubo::game
