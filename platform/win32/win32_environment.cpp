/*
 * Looks up environment variables for Win32-style callers, with APPDATA, in any letter case,
 * answered from UserConfigFolder instead of the environment.
 */
#include "platform/win32/win32_environment.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/win32/win32_errors.h"

namespace winapi {

std::string UserConfigFolder() {
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    // A relative path is passed over, and HOME decides.
    if (configured != nullptr && configured[0] == '/') {
        return configured;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        return {};
    }
    std::string folder = home;
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder + ".config";
}

namespace {

bool ReadEnvironmentVariable(const char* name, std::string* value) {
    if (name == nullptr) {
        return false;
    }
    if (strcasecmp(name, "APPDATA") == 0) {
        *value = UserConfigFolder();
        return !value->empty();
    }
    const char* found = std::getenv(name);
    if (found == nullptr) {
        return false;
    }
    *value = found;
    return true;
}

}  // namespace

DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size) {
    std::string value;
    if (!ReadEnvironmentVariable(name, &value)) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    // The closing zero needs room too: "/home" with size 5 copies nothing and returns 6, while
    // size 6 copies six bytes and returns 5. A null buffer thus asks for the size.
    if (buffer == nullptr || value.size() >= size) {
        return static_cast<DWORD>(value.size() + 1);
    }
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return static_cast<DWORD>(value.size());
}

}  // namespace winapi
