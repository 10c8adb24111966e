#include "engine/plugins/qllive/player_library.h"

#include <string>

#include "engine/plugins/qllive/qllive_log.h"
#include "engine/utils/paths.h"
#include "platform/qlplayer/zaviz_ozidezir.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_library.h"
#include "platform/win32/win32_text.h"

namespace zubo::qllive {

namespace {

constexpr winapi::DWORD kModulePathCharacters = 261;

struct PlayerLibrary {
    std::string path;
    winapi::HMODULE module = nullptr;
    CreateZAvizOZIdezirFunction create = nullptr;
};

PlayerLibrary& Library() {
    static PlayerLibrary library;
    return library;
}

// The program's path, empty when it cannot be told.
std::string ProgramPath() {
    winapi::WCHAR wide[kModulePathCharacters] = {};
    const winapi::DWORD length = winapi::GetModuleFileNameW(nullptr, wide, kModulePathCharacters);
    if (length == 0 || length >= kModulePathCharacters) {
        return {};
    }
    const int32_t size = winapi::WideCharToMultiByte(winapi::CP_UTF8, 0, wide, static_cast<int32_t>(length), nullptr, 0,
                                                     nullptr, nullptr);
    std::string path(static_cast<size_t>(size > 0 ? size : 0), '\0');
    winapi::WideCharToMultiByte(winapi::CP_UTF8, 0, wide, static_cast<int32_t>(length), path.data(), size, nullptr,
                                nullptr);
    return path;
}

bool FindPath(PlayerLibrary& library) {
    if (!library.path.empty()) {
        return true;
    }
    const std::string program = ProgramPath();
    if (program.empty()) {
        QLLiveLog().Error("Failed to get module file name.");
        return false;
    }
    const std::string path =
        common::JoinPath(common::JoinPath(common::GetParentPath(program), "qllive_bin"), "ZAvizOZIdezir.dll");
    if (!common::PathExists(winapi::SharedObjectName(path.c_str()))) {
        QLLiveLog().Error("Can't find ZAvizOZIdezir.dll");
        return false;
    }
    library.path = path;
    return true;
}

bool FindEntry(PlayerLibrary& library) {
    if (library.create != nullptr) {
        return true;
    }
    if (library.module == nullptr) {
        library.module = winapi::LoadLibraryA(library.path.c_str());
        if (library.module == nullptr) {
            QLLiveLog().Error("Failed to load %s", library.path.c_str());
            return false;
        }
    }
    library.create = reinterpret_cast<CreateZAvizOZIdezirFunction>(
        winapi::GetProcAddress(library.module, kCreateZAvizOZIdezirEntry));
    if (library.create == nullptr) {
        QLLiveLog().Error("%s has no %s", library.path.c_str(), kCreateZAvizOZIdezirEntry);
        return false;
    }
    return true;
}

}  // namespace

LibraryPlayer CreateLibraryPlayer(TAMLORN_QL::ZAvizOZIdezirCallback* callback) {
    PlayerLibrary& library = Library();
    if (!FindPath(library) || !FindEntry(library)) {
        return {};
    }
    return {true, library.create(callback)};
}

}  // namespace zubo::qllive
