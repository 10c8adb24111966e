#include "platform/win32/win32_library.h"

#include <dlfcn.h>
#include <strings.h>

#include <cstring>
#include <mutex>

#include "engine/utils/paths.h"
#include "platform/win32/win32_errors.h"

namespace winapi {

namespace {

constexpr const char kWindowsSuffix[] = ".dll";
constexpr size_t kWindowsSuffixLength = sizeof(kWindowsSuffix) - 1;

std::mutex g_dllFolderLock;
std::string g_dllFolder;

std::string DllFolder() {
    std::lock_guard<std::mutex> guard(g_dllFolderLock);
    return g_dllFolder;
}

void* Open(const std::string& file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

BOOL SetDllDirectoryA(const char* folder) {
    std::lock_guard<std::mutex> guard(g_dllFolderLock);
    g_dllFolder = zubo::common::ToSystemPath(folder != nullptr ? folder : "");
    return 1;
}

std::string SharedObjectName(const char* name) {
    std::string file = zubo::common::ToSystemPath(name != nullptr ? name : "");
    if (file.size() >= kWindowsSuffixLength &&
        strcasecmp(file.c_str() + file.size() - kWindowsSuffixLength, kWindowsSuffix) == 0) {
        file.replace(file.size() - kWindowsSuffixLength, kWindowsSuffixLength, ".so");
    }
    return file;
}

HMODULE LoadLibraryA(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const std::string file = SharedObjectName(name);
    void* library = nullptr;
    const std::string folder = DllFolder();
    if (file.find('/') == std::string::npos && !folder.empty()) {
        library = Open(folder + (folder.back() == '/' ? "" : "/") + file);
    }
    if (library == nullptr) {
        library = Open(file);
    }
    if (library == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
    }
    return static_cast<HMODULE>(library);
}

FARPROC GetProcAddress(HMODULE library, const char* entry) {
    if (library == nullptr || entry == nullptr) {
        return nullptr;
    }
    void* found = dlsym(library, entry);
    if (found == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    // A data pointer and a function pointer have one size on this platform.
    FARPROC procedure = nullptr;
    static_assert(sizeof(procedure) == sizeof(found));
    std::memcpy(&procedure, &found, sizeof(procedure));
    return procedure;
}

BOOL FreeLibrary(HMODULE library) { return library != nullptr && dlclose(library) == 0 ? 1 : 0; }

}  // namespace winapi
