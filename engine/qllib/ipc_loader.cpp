#include <limits.h>

#include <cstdio>
#include <string>

#include "engine/qllib/ipc_binding.h"
#include "engine/qllib/qllib.h"
#include "engine/qllib/qllib_log.h"
#include "platform/win32/win32_environment.h"
#include "platform/win32/win32_errors.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_library.h"

namespace zubo::qllib {

namespace {

constexpr const char* kRuntimeFiles[] = {
    "msvcp100.dll", "msvcr100.dll", "Microsoft.VC80.CRT.manifest", "Microsoft.VC80.MFC.manifest",
    "msvcp80.dll",  "msvcr80.dll",
};

// The per-user folder and the copy of the library in it.
struct IpcPaths {
    std::string folder;
    std::string target;
};

// Empty when APPDATA is not set.
std::string ApplicationDataFolder() {
    const winapi::DWORD size = winapi::GetEnvironmentVariableA("APPDATA", nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::string value(size, '\0');
    const winapi::DWORD length = winapi::GetEnvironmentVariableA("APPDATA", value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

// A path the system cannot take at all fails the load before any file is touched.
bool Fits(const std::string& path) {
    if (path.size() < PATH_MAX) {
        return true;
    }
    QLLibLogPrint(kMessageLevel, "[QLLib] path too long, %zu characters", path.size());
    return false;
}

void CopyRuntimeFiles(const std::string& sourceDir, const std::string& targetDir) {
    for (const char* name : kRuntimeFiles) {
        QLLibCopyRuntimeFile(sourceDir, targetDir, name);
    }
}

// Replaces the copy of the library with the source's.
void CopyLibrary(const std::string& source, const std::string& target) {
    winapi::DeleteFileA(target.c_str());
    winapi::SetLastError(winapi::ERROR_SUCCESS);
    winapi::CopyFileA(source.c_str(), target.c_str(), 0);
}

winapi::HMODULE LoadCopy(const IpcPaths& paths) {
    winapi::SetDllDirectoryA(paths.folder.c_str());
    winapi::SetLastError(winapi::ERROR_SUCCESS);
    return winapi::LoadLibraryA(paths.target.c_str());
}

// From the mini application's folder.
winapi::HMODULE LoadFromMiniFolder(const std::string& dir, const IpcPaths& paths) {
    const std::string source = dir + winapi::SharedObjectName(kIpcLibraryName);
    if (!Fits(source)) {
        return nullptr;
    }
    if (!QLLibFileExists(paths.folder)) {
        QLLibLogPrint(kMessageLevel, "[QLLib] create ipc directory path: %s", paths.folder.c_str());
        if (paths.folder.empty() || winapi::CreateDirectoryA(paths.folder.c_str(), nullptr) == 0) {
            QLLibLogPrint(kMessageLevel, "[QLLib] create ipc directory failed, path: %s", paths.folder.c_str());
            std::printf("create appdata dir fail %s\n", paths.folder.c_str());
            return nullptr;
        }
    }
    CopyLibrary(source, paths.target);
    QLLibLogPrint(kMessageLevel, "[QLLib] copy qlipc from --%s-- to --%s-- ret: %d", source.c_str(),
                  paths.target.c_str(), static_cast<int>(winapi::GetLastError()));
    CopyRuntimeFiles(dir, paths.folder);
    winapi::HMODULE module = LoadCopy(paths);
    QLLibLogPrint(kMessageLevel, "[QLLib] load library path %s, ret: %d", paths.target.c_str(),
                  static_cast<int>(winapi::GetLastError()));
    if (module == nullptr) {
        module = winapi::LoadLibraryA(kIpcLibraryName);
    }
    if (module == nullptr) {
        QLLibLogPrint(kMessageLevel, "[QLLib] load library fail");
    }
    return module;
}

// From the installed application.
winapi::HMODULE LoadFromInstallation(const IpcPaths& paths) {
    std::string install;
    if (QLLibFindInstallDir(&install, PATH_MAX) != 0) {
        return nullptr;
    }
    const std::string source = install + winapi::SharedObjectName(kIpcLibraryName);
    if (!Fits(source)) {
        return nullptr;
    }
    if (!QLLibFileExists(paths.folder) &&
        (paths.folder.empty() || winapi::CreateDirectoryA(paths.folder.c_str(), nullptr) == 0)) {
        QLLibLogPrint(kMessageLevel, "[QLLib] create directory failed, path: %s", paths.folder.c_str());
        return nullptr;
    }
    CopyLibrary(source, paths.target);
    CopyRuntimeFiles(install, paths.folder);
    winapi::HMODULE module = LoadCopy(paths);
    if (module == nullptr) {
        QLLibLogPrint(kMessageLevel, "[QLLib] load library failed, path: %s", paths.target.c_str());
        module = winapi::LoadLibraryA(kIpcLibraryName);
        if (module == nullptr) {
            QLLibLogPrint(kMessageLevel, "[QLLib] load library in current path failed");
        }
    }
    return module;
}

}  // namespace

bool QLLibFileExists(const std::string& path) {
    return winapi::GetFileAttributesA(path.c_str()) != winapi::INVALID_FILE_ATTRIBUTES;
}

void QLLibCopyRuntimeFile(const std::string& sourceDir, const std::string& targetDir, const char* name) {
    const std::string source = sourceDir + "\\" + name;
    const std::string target = targetDir + "\\" + name;
    winapi::CopyFileA(source.c_str(), target.c_str(), 0);
}

bool QLLibLoadIpc(const std::string& dir) {
    QLLibLogPrint(kMessageLevel, "[QLLib] load qlipc %s", dir.c_str());
    IpcBinding& binding = Binding();
    if (binding.loaded == 1) {
        return true;
    }
    // Without APPDATA there is no per-user folder to make: the folder stays empty and fails.
    const std::string appData = ApplicationDataFolder();
    IpcPaths paths;
    if (!appData.empty()) {
        paths.folder = appData + "\\QL";
        paths.target = paths.folder + "\\" + winapi::SharedObjectName(kIpcLibraryName);
    }
    if (!Fits(paths.target)) {
        return false;
    }
    winapi::HMODULE module = dir.empty() ? LoadFromInstallation(paths) : LoadFromMiniFolder(dir, paths);
    if (module == nullptr) {
        return false;
    }
    binding.module = module;
    if (!BindEntries(binding)) {
        return false;
    }
    binding.loaded = 1;
    QLLibLogPrint(kMessageLevel, "[QLLib] load library success");
    return true;
}

}  // namespace zubo::qllib
