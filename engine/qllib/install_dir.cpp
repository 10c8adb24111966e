#include <string>

#include "engine/qllib/ipc_binding.h"
#include "engine/qllib/qllib.h"
#include "platform/win32/win32_errors.h"
#include "platform/win32/win32_library.h"
#include "platform/win32/win32_registry.h"

namespace zubo::qllib {

namespace {

constexpr const char* kInstallKey = "Software\\Tamlorn\\QL";
constexpr const char* kInstallValue = "InstallLocation";
// The registry buffer of the lookup.
constexpr winapi::DWORD kValueCapacity = 1024;
// A value this short names no installation.
constexpr size_t kShortestValue = 3;

// The value as a plain string; false when it is none or does not fit the buffer.
bool ReadInstallLocation(winapi::HKEY key, std::string* value) {
    char buffer[kValueCapacity] = {};
    winapi::DWORD type = winapi::REG_NONE;
    winapi::DWORD size = sizeof(buffer);
    const winapi::LONG result =
        winapi::RegQueryValueExA(key, kInstallValue, nullptr, &type, reinterpret_cast<winapi::BYTE*>(buffer), &size);
    if (result != static_cast<winapi::LONG>(winapi::ERROR_SUCCESS) || type != winapi::REG_SZ) {
        return false;
    }
    buffer[kValueCapacity - 1] = '\0';
    *value = buffer;
    return true;
}

// The folder the value names, with one trailing backslash; empty for none. Quotes around the
// path are taken off, and only when both are there.
std::string FolderOf(std::string value) {
    if (value.size() < kShortestValue) {
        return {};
    }
    if (value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    if (value.back() != '\\') {
        value += '\\';
    }
    return value;
}

}  // namespace

int QLLibFindInstallDir(std::string* out, size_t capacity) {
    winapi::HKEY key = nullptr;
    if (winapi::RegOpenKeyExA(winapi::HKEY_CURRENT_USER, kInstallKey, 0, winapi::KEY_READ, &key) !=
        static_cast<winapi::LONG>(winapi::ERROR_SUCCESS)) {
        return kNotInstalled;
    }
    std::string value;
    const std::string folder = ReadInstallLocation(key, &value) ? FolderOf(value) : std::string();
    const std::string files[] = {"Start.exe", "QL.exe", "UpdateExec.exe", winapi::SharedObjectName(kIpcLibraryName)};
    bool installed = !folder.empty();
    for (const std::string& file : files) {
        installed = installed && QLLibFileExists(folder + file);
    }
    winapi::RegCloseKey(key);
    if (!installed) {
        return kNotInstalled;
    }
    if (folder.size() >= capacity) {
        return kDirectoryTooLong;
    }
    *out = folder;
    return 0;
}

}  // namespace zubo::qllib
