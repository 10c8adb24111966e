#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/client/win32_window.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/log/debug_output.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_icons.h"
#include "platform/win32/win32_messages.h"

// The window's icon and cursor files.
namespace zubo::toolkit {

using namespace winapi;

bool Win32Window::SetIcon(const char* path) {
    if (window == nullptr) {
        return false;
    }
    // Not shared: the window owns its icon and gives the one before back.
    auto icon = static_cast<HICON>(LoadImageA(nullptr, path, IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    if (icon == nullptr) {
        char line[64];
        std::snprintf(line, sizeof(line), "load icon image error: %d", errno);
        common::OutputDebugText(line);
        return false;
    }
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    DestroyIcon(this->icon);
    this->icon = icon;
    return true;
}

void Win32Window::SetCursorFile(const char* path) {
    auto* res = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    if (window == nullptr || path == nullptr || path[0] == '\0' || res == nullptr) {
        return;
    }
    std::string normalized;
    res->NormalizePath(normalized, path);
    const uint32_t hash = common::HashString(normalized.c_str());
    auto found = cursors.find(hash);
    if (found == cursors.end()) {
        HCURSOR cursor = LoadCursorResource(path);
        if (cursor == nullptr) {
            common::LogWarning("Failed to load cursor file %s.", path);
            return;
        }
        found = cursors.emplace(hash, cursor).first;
    }
    customCursor = found->second;
    RefreshCursor();
}

HCURSOR Win32Window::LoadCursorResource(const char* path) {
    auto* res = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    game::IFile* file = res->Open(path, false);
    if (file == nullptr) {
        return nullptr;
    }
    // The system loads cursors from files only: the resource may sit in a package.
    std::string name = (std::filesystem::temp_directory_path() / "zubo_cursorXXXXXX").string();
    const int descriptor = mkstemp(name.data());
    bool written = descriptor >= 0;
    const uint8_t* bytes = file->GetBuffer();
    size_t left = bytes != nullptr ? file->GetSize() : 0;
    while (written && left > 0) {
        const ssize_t count = write(descriptor, bytes, left);
        written = count > 0;
        bytes += written ? count : 0;
        left -= written ? static_cast<size_t>(count) : 0;
    }
    file->Release();
    if (descriptor >= 0) {
        close(descriptor);
    }
    HCURSOR cursor = written ? LoadCursorFromFileA(name.c_str()) : nullptr;
    if (descriptor >= 0) {
        unlink(name.c_str());
    }
    return cursor;
}

}  // namespace zubo::toolkit
