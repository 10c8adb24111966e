#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/game/record_kinds.h"

namespace zubo::python {

// What a hooked function returns, and so how its record holds the value.
enum class ScriptValueKind { kFloat, kInteger, kFlag, kString, kTime };

// Which calls are recorded: every call, only calls without arguments (a call given a time is
// deterministic), or only calls with exactly one argument.
inline constexpr int32_t kAnyArguments = -1;
inline constexpr int32_t kNoArguments = 0;
inline constexpr int32_t kOneArgument = 1;

struct HookedFunction {
    uint32_t code;
    const char* module;
    // Attribute path inside the module, components separated by '.'.
    const char* path;
    ScriptValueKind kind;
    int32_t argumentCondition;
};

// One entry per script value record kind, in kind order.
inline constexpr std::array<HookedFunction, 18> kHookedFunctions = {{
    {0x100, "random", "random", ScriptValueKind::kFloat, kAnyArguments},
    {0x101, "random", "Random.random", ScriptValueKind::kFloat, kAnyArguments},
    {0x102, "random", "getrandbits", ScriptValueKind::kInteger, kAnyArguments},
    {0x103, "os", "urandom", ScriptValueKind::kString, kAnyArguments},
    {0x104, "__builtin__", "id", ScriptValueKind::kInteger, kAnyArguments},
    {0x105, "game3d", "is_key_down", ScriptValueKind::kFlag, kAnyArguments},
    {0x106, "game3d", "is_key_on", ScriptValueKind::kFlag, kAnyArguments},
    {0x107, "__builtin__", "hash", ScriptValueKind::kInteger, kAnyArguments},
    {0x108, "time", "time", ScriptValueKind::kFloat, kAnyArguments},
    {0x109, "time", "clock", ScriptValueKind::kFloat, kAnyArguments},
    {0x10A, "time", "ctime", ScriptValueKind::kString, kNoArguments},
    {0x10B, "time", "asctime", ScriptValueKind::kString, kNoArguments},
    {0x10C, "time", "strftime", ScriptValueKind::kString, kOneArgument},
    {0x10D, "time", "localtime", ScriptValueKind::kTime, kNoArguments},
    {0x10E, "time", "gmtime", ScriptValueKind::kTime, kNoArguments},
    {0x10F, "profiling", "get_render_rate", ScriptValueKind::kFloat, kAnyArguments},
    {0x110, "profiling", "get_logic_rate", ScriptValueKind::kFloat, kAnyArguments},
    {0x111, "profiling", "get_special_vram_size", ScriptValueKind::kFloat, kAnyArguments},
}};

static_assert(kHookedFunctions.front().code == game::kRecordKindScriptValueFirst &&
              kHookedFunctions.back().code == game::kRecordKindScriptValueLast);

// The entry of a script value kind; null for any other kind.
inline const HookedFunction* FindHookedFunction(uint32_t code) {
    if (code < game::kRecordKindScriptValueFirst || code > game::kRecordKindScriptValueLast)
        return nullptr;
    return &kHookedFunctions[code - game::kRecordKindScriptValueFirst];
}

}  // namespace zubo::python
