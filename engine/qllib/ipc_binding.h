#pragma once

// The binding of the IPC library: one per process, never released. Every entry is looked up in
// a fixed order; a missing required one fails the binding and leaves the library loaded but not
// marked, so the next load starts over.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/win32/win32_types.h"

namespace zubo::qllib {

// The library's Windows name; its file here is winapi::SharedObjectName of it.
inline constexpr const char* kIpcLibraryName = "qlipc.dll";

enum class EntryNeed { kRequired, kOptional, kFromVersion500 };

struct IpcEntry {
    const char* name;
    EntryNeed need;
};

inline constexpr IpcEntry kIpcEntries[] = {
    {"IPCGetVersion", EntryNeed::kOptional},
    {"IPCCloseQL", EntryNeed::kRequired},
    {"IPCStartQL", EntryNeed::kRequired},
    {"IPCStartQL_Slient", EntryNeed::kOptional},
    {"IPCLoginQL", EntryNeed::kRequired},
    {"IPCGetQLChannelId", EntryNeed::kRequired},
    {"IPCGetQLLoginStatus", EntryNeed::kRequired},
    {"IPCCreateQLChannel", EntryNeed::kRequired},
    {"IPCCreateQLTeamChannel", EntryNeed::kRequired},
    {"IPCJoinQLChannel", EntryNeed::kRequired},
    {"IPCJoinQLChannelNotAuth", EntryNeed::kOptional},
    {"IPCJoinQLChannelByForceId", EntryNeed::kOptional},
    {"IPCJoinQLChannelByTag", EntryNeed::kOptional},
    {"IPCJoinQLTeamChannel", EntryNeed::kRequired},
    {"IPCCloseQLChannel", EntryNeed::kRequired},
    {"IPCSetTempRoomOwner", EntryNeed::kRequired},
    {"IPCSetDockWnd", EntryNeed::kRequired},
    {"IPCGetOwnRoomBySelf", EntryNeed::kRequired},
    {"IPCIsStartQL", EntryNeed::kRequired},
    {"IPCCheckRoomId", EntryNeed::kRequired},
    {"IPCGetGameUserList", EntryNeed::kRequired},
    {"IPCShowRoomForm", EntryNeed::kRequired},
    {"IPCSetRoomConfig", EntryNeed::kFromVersion500},
    {"IPCGetGameRoomList", EntryNeed::kRequired},
    {"IPCPreStartQL", EntryNeed::kRequired},
    {"IPCQLControl", EntryNeed::kRequired},
    {"IPCResetQL", EntryNeed::kOptional},
    {"IPCStartQLEx", EntryNeed::kOptional},
    {"IPCGetQLStatus", EntryNeed::kOptional},
    {"IPCCheckUpdate", EntryNeed::kOptional},
    {"IPCGetQLNotify", EntryNeed::kOptional},
    {"IPCStartVERivi", EntryNeed::kOptional},
    {"IPCControlMini", EntryNeed::kOptional},
    {"IPCGetJsonData", EntryNeed::kOptional},
    {"IPCCloseVERivi", EntryNeed::kOptional},
    {"IPCGetMiniStartStatus", EntryNeed::kOptional},
};
inline constexpr size_t kIpcEntryCount = sizeof(kIpcEntries) / sizeof(kIpcEntries[0]);

// The entries the program calls, as indices of kIpcEntries.
enum class IpcCall : size_t {
    kGetVersion = 0,
    kStartVERivi = 31,
    kControlMini = 32,
    kGetJsonData = 33,
    kCloseVERivi = 34,
};

static_assert(std::string_view(kIpcEntries[static_cast<size_t>(IpcCall::kStartVERivi)].name) == "IPCStartVERivi");
static_assert(std::string_view(kIpcEntries[static_cast<size_t>(IpcCall::kControlMini)].name) == "IPCControlMini");
static_assert(std::string_view(kIpcEntries[static_cast<size_t>(IpcCall::kGetJsonData)].name) == "IPCGetJsonData");
static_assert(std::string_view(kIpcEntries[static_cast<size_t>(IpcCall::kCloseVERivi)].name) == "IPCCloseVERivi");
static_assert(std::string_view(kIpcEntries[22].name) == "IPCSetRoomConfig");

using GetVersionFunction = int32_t (*)();
using StartVERiviFunction = int32_t (*)(const char* exePath, const char* tag);
using ControlMiniFunction = int32_t (*)(const char* command, int32_t context);
using GetJsonDataFunction = int32_t (*)(char* buffer, int32_t capacity, int32_t* aux);
using CloseVERiviFunction = int32_t (*)();

// The version from which the mini calls go through, and from which IPCSetRoomConfig is needed.
inline constexpr int32_t kMiniVersion = 600;
inline constexpr int32_t kRoomConfigVersion = 500;

struct IpcBinding {
    winapi::HMODULE module = nullptr;
    int32_t loaded = 0;
    winapi::FARPROC entries[kIpcEntryCount] = {};
};

IpcBinding& Binding();

// Looks every entry up in the loaded module; false at the first missing required one.
bool BindEntries(IpcBinding& binding);

// The entry when the mini calls may go through now: loaded, a version of at least
// kMiniVersion, and the entry itself found. Asks the version anew.
template <typename Function>
Function OpenGate(IpcCall call) {
    const IpcBinding& binding = Binding();
    const auto version =
        reinterpret_cast<GetVersionFunction>(binding.entries[static_cast<size_t>(IpcCall::kGetVersion)]);
    winapi::FARPROC entry = binding.entries[static_cast<size_t>(call)];
    if (binding.loaded != 1 || version == nullptr || entry == nullptr || version() < kMiniVersion) {
        return nullptr;
    }
    return reinterpret_cast<Function>(entry);
}

}  // namespace zubo::qllib
