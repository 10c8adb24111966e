#include "engine/game/library_loader2.h"

#include <dlfcn.h>

#include "engine/game/builtin_libraries.h"
#include "engine/utils/string_utils.h"
#include "platform/win32/win32_library.h"

namespace zubo::game {
namespace {

LibraryProc ToProc(void* symbol) { return reinterpret_cast<LibraryProc>(symbol); }

}  // namespace

LibraryLoader2::LibraryLoader2(uint32_t id, GetIntfFunction getIntf, InitPluginFunction initPlugin) : id(id) {
    exports[kGetIntfEntry] = reinterpret_cast<LibraryProc>(getIntf);
    exports[kInitPluginEntry] = reinterpret_cast<LibraryProc>(initPlugin);
}

LibraryProc LibraryLoader2::GetProc(const char* name) {
    if (name == nullptr)
        return nullptr;
    auto found = exports.find(name);
    if (found != exports.end())
        return found->second;
    // Entries other than the two kept ones ("Init", "Start") are asked of the system library.
    return handle != nullptr ? ToProc(dlsym(handle, name)) : nullptr;
}

bool LibraryLoader2::LoadFromFile(const char* fileName, uint32_t newId) {
    Unload();
    id = newId;
    exports.clear();
    handle = nullptr;
    const std::string name(fileName == nullptr ? "" : fileName);
    GetIntfFunction builtin = nullptr;
    bool isBuiltin = false;
    if (common::IStartsWith(name, "utils.dll")) {
        builtin = GetBuiltinLibrary(BuiltinLibrary::kUtils);
        isBuiltin = true;
    } else if (common::IStartsWith(name, "log.dll")) {
        builtin = GetBuiltinLibrary(BuiltinLibrary::kLog);
        isBuiltin = true;
    }
    if (isBuiltin) {
        if (builtin == nullptr) {
            Unload();
            return false;
        }
        exports[kGetIntfEntry] = reinterpret_cast<LibraryProc>(builtin);
        exports[kInitPluginEntry] = nullptr;
        return true;
    }
    void* opened = name.empty() ? nullptr : dlopen(SystemFileName(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
        Unload();
        return false;
    }
    handle = opened;
    exports[kGetIntfEntry] = ToProc(dlsym(handle, kGetIntfEntry));
    exports[kInitPluginEntry] = ToProc(dlsym(handle, kInitPluginEntry));
    return true;
}

std::string LibraryLoader2::SystemFileName(const char* name) { return winapi::SharedObjectName(name); }

}  // namespace zubo::game
