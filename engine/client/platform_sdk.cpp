#include "engine/client/platform_sdk.h"

#include "engine/client/pluvex_memory.h"
#include "platform/win32/win32_library.h"

namespace zubo::client {

namespace {

template <typename Function>
Function Entry(winapi::HMODULE library, const char* name) {
    return reinterpret_cast<Function>(winapi::GetProcAddress(library, name));
}

}  // namespace

PlatformSdk::PlatformSdk(const char* libraryName) : library(winapi::LoadLibraryA(libraryName)) {
    if (library == nullptr) {
        return;
    }
    const auto allocate = Entry<TmPluvex::PluvexMallocFunction>(library, TmPluvex::kMallocEntry);
    const auto release = Entry<TmPluvex::PluvexFreeFunction>(library, TmPluvex::kFreeEntry);
    SetPluvexMemoryFunctions(allocate, release);
    ownsMemoryFunctions = true;
    const auto getInstance = Entry<TmPluvex::GetPluvexInstanceFunction>(library, TmPluvex::kGetInstanceEntry);
    if (getInstance != nullptr) {
        instance = getInstance(0);
    }
}

PlatformSdk::~PlatformSdk() {
    if (instance != nullptr) {
        instance->setDelegate(nullptr);
    }
    if (ownsMemoryFunctions) {
        SetPluvexMemoryFunctions(nullptr, nullptr);
    }
    if (library != nullptr) {
        winapi::FreeLibrary(library);
    }
}

}  // namespace zubo::client
