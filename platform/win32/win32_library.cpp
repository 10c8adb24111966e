#include "platform/win32/win32_library.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

namespace winapi {

namespace {

constexpr const char kWindowsSuffix[] = ".dll";
constexpr size_t kWindowsSuffixLength = sizeof(kWindowsSuffix) - 1;

}  // namespace

std::string SharedObjectName(const char* name) {
    std::string file = name != nullptr ? name : "";
    std::replace(file.begin(), file.end(), '\\', '/');
    if (file.size() >= kWindowsSuffixLength &&
        strcasecmp(file.c_str() + file.size() - kWindowsSuffixLength, kWindowsSuffix) == 0) {
        file.replace(file.size() - kWindowsSuffixLength, kWindowsSuffixLength, ".so");
    }
    return file;
}

HMODULE LoadLibraryA(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    return static_cast<HMODULE>(dlopen(SharedObjectName(name).c_str(), RTLD_NOW | RTLD_LOCAL));
}

FARPROC GetProcAddress(HMODULE library, const char* entry) {
    if (library == nullptr || entry == nullptr) {
        return nullptr;
    }
    void* found = dlsym(library, entry);
    // A data pointer and a function pointer have one size on this platform.
    FARPROC procedure = nullptr;
    static_assert(sizeof(procedure) == sizeof(found));
    std::memcpy(&procedure, &found, sizeof(procedure));
    return procedure;
}

BOOL FreeLibrary(HMODULE library) { return library != nullptr && dlclose(library) == 0 ? 1 : 0; }

}  // namespace winapi
