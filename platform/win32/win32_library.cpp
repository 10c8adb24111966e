/*
 * Loads shared objects under Windows library names, looks up their entries and tells the path of
 * the running program. A name first becomes a system path with its suffix exchanged, then is tried
 * in the extra folder and finally handed to the dynamic linker's own search. The extra folder is
 * the only state kept here, and a mutex guards it because it serves all threads.
 */
#include "platform/win32/win32_library.h"

#include <dlfcn.h>
#include <strings.h>

#include <cstring>
#include <mutex>

#include "engine/utils/paths.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_errors.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_text.h"

namespace winapi {

namespace {

constexpr const char kWindowsSuffix[] = ".dll";
constexpr size_t kWindowsSuffixLength = sizeof(kWindowsSuffix) - 1;

std::mutex g_dllFolderLock;
std::string g_dllFolder;

// Returns a copy so that the lock is not held during dlopen, which runs the library's
// initialisers; one of those could call SetDllDirectoryA.
std::string DllFolder() {
    std::lock_guard<std::mutex> guard(g_dllFolderLock);
    return g_dllFolder;
}

// RTLD_NOW makes a library with unresolved functions fail here rather than at a later call;
// RTLD_LOCAL keeps its symbols from resolving those of libraries loaded afterwards.
void* Open(const std::string& file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

BOOL SetDllDirectoryA(const char* folder) {
    std::lock_guard<std::mutex> guard(g_dllFolderLock);
    g_dllFolder = zubo::common::ToSystemPath(folder != nullptr ? folder : "");
    return 1;
}

std::string SharedObjectName(const char* name) {
    std::string file = zubo::common::ToSystemPath(name != nullptr ? name : "");
    // The suffix matches in any letter case: "A.DLL" becomes "A.so". A name without it, such as
    // "A", stays as it is.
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
    // Only a name without a folder part uses the extra folder. If that attempt fails, the plain
    // name is still tried below.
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
    // The bits are copied because C++ does not guarantee a cast between object and function
    // pointers.
    std::memcpy(&procedure, &found, sizeof(procedure));
    return procedure;
}

DWORD GetModuleFileNameW(HMODULE module, WCHAR* buffer, DWORD size) {
    // Libraries loaded at run time have no file name to tell here; the program's own does.
    if (module != nullptr && reinterpret_cast<void*>(module) != reinterpret_cast<void*>(GetModuleHandleA(nullptr))) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const std::string path = zubo::common::GetProgramFilePath();
    const int32_t needed =
        path.empty() ? 0 : MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int32_t>(path.size()), nullptr, 0);
    if (needed <= 0 || buffer == nullptr || size == 0) {
        SetLastError(needed <= 0 ? ERROR_FILE_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int32_t>(path.size()), wide.data(), needed);
    // The terminator needs a place too, hence >= rather than >. A path of 10 characters needs size
    // 11; with size 10, 9 characters and the terminator are written and 10 is answered.
    if (wide.size() >= size) {
        std::memcpy(buffer, wide.data(), (size - 1) * sizeof(WCHAR));
        buffer[size - 1] = u'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, wide.data(), wide.size() * sizeof(WCHAR));
    buffer[wide.size()] = u'\0';
    // Clears any code left by an earlier call, so a complete path is not mistaken for a cut one.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(wide.size());
}

BOOL FreeLibrary(HMODULE library) { return library != nullptr && dlclose(library) == 0 ? 1 : 0; }

}  // namespace winapi
