#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/game/i_file_system_mgr.h"
#include "engine/game/loaded_packages.h"

namespace zubo::filesystem {
class ZBFileSystem;
}

namespace zubo::game {

class FileSystemLogger;

// The game's named file systems by name ("IFileSystemMgr"). Making it installs the game's log
// bridge as the virtual file system's log.
class FileSystemMgr final : public IFileSystemMgr {
public:
    static FileSystemMgr& Instance();

    FileSystemMgr();
    ~FileSystemMgr() override;
    FileSystemMgr(const FileSystemMgr&) = delete;
    FileSystemMgr& operator=(const FileSystemMgr&) = delete;

    bool Exists(const char* fileSystem, const char* name) override;
    IFile* Open(const char* fileSystem, const char* name, bool stream) override;
    void RefreshLoaders(const char* path) override;
    void ReloadPackages(const char* path) override;
    filesystem::ZBPackage* GetPackage(const char* fileSystem, const char* name) override;
    bool LoadPackage(const char* path) override { return loadedPackages.Load(path); }
    bool UnloadPackage(const char* path) override { return loadedPackages.Unload(path); }
    LoadedPackages& Packages() { return loadedPackages; }

    // Adds or replaces the entry.
    void Register(const std::string& name, std::shared_ptr<filesystem::ZBFileSystem> fileSystem);
    // Null for a name it does not hold.
    std::shared_ptr<filesystem::ZBFileSystem> Find(const std::string& name);
    size_t Count();

private:
    std::mutex lock;
    std::map<std::string, std::shared_ptr<filesystem::ZBFileSystem>> fileSystems;
    std::shared_ptr<FileSystemLogger> logger;
    LoadedPackages loadedPackages;
};

}  // namespace zubo::game
