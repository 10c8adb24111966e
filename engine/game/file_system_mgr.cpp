/*
 * Finds a file system by name and runs the request on it. Exists and Open normalise the file name
 * first, then look up the file system, and a failure at either step gives false or null. The map
 * is touched only under the lock, while file work runs after it is released, on shared pointers
 * that keep the instances alive.
 */
#include "engine/game/file_system_mgr.h"

#include <vector>

#include "engine/filesystem/normalize_name.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/game/file.h"
#include "engine/game/file_system.h"
#include "engine/game/file_system_logger.h"

namespace zubo::game {

FileSystemMgr& FileSystemMgr::Instance() {
    static FileSystemMgr manager;
    return manager;
}

// The logger is a member made before it is installed, so the manager holds its own share of it.
FileSystemMgr::FileSystemMgr() : logger(std::make_shared<FileSystemLogger>()) {
    filesystem::ZBFileSystem::SetLogInterface(logger);
}

FileSystemMgr::~FileSystemMgr() = default;

void FileSystemMgr::Register(const std::string& name, std::shared_ptr<filesystem::ZBFileSystem> fileSystem) {
    std::lock_guard<std::mutex> guard(lock);
    fileSystems[name] = std::move(fileSystem);
}

// Returns a share of the entry, so a later Register under the same name cannot destroy the
// instance while the caller uses it.
std::shared_ptr<filesystem::ZBFileSystem> FileSystemMgr::Find(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock);
    auto found = fileSystems.find(name);
    return found != fileSystems.end() ? found->second : nullptr;
}

size_t FileSystemMgr::Count() {
    std::lock_guard<std::mutex> guard(lock);
    return fileSystems.size();
}

bool FileSystemMgr::Exists(const char* fileSystem, const char* name) {
    std::string normalized;
    if (fileSystem == nullptr || name == nullptr || !filesystem::NormalizeName(name, normalized))
        return false;
    std::shared_ptr<filesystem::ZBFileSystem> found = Find(fileSystem);
    return found && found->Exists(normalized);
}

IFile* FileSystemMgr::Open(const char* fileSystem, const char* name, bool stream) {
    std::string normalized;
    if (fileSystem == nullptr || name == nullptr || !filesystem::NormalizeName(name, normalized))
        return nullptr;
    std::shared_ptr<filesystem::ZBFileSystem> found = Find(fileSystem);
    if (!found)
        return nullptr;
    std::shared_ptr<filesystem::ZBFile> file;
    found->Open(file, normalized, stream);
    return file ? new File(std::move(file)) : nullptr;
}

void FileSystemMgr::RefreshLoaders(const char* path) {
    if (path == nullptr)
        return;
    std::string shortened = FileSystem::ShortenPackagePath(path);
    // The entries are copied under the lock and reloaded after it. Reloading under the lock would
    // hold up each lookup, and a call back into this manager would deadlock, as the mutex is not
    // recursive.
    std::vector<std::shared_ptr<filesystem::ZBFileSystem>> all;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto& [name, fileSystem] : fileSystems)
            all.push_back(fileSystem);
    }
    for (auto& fileSystem : all)
        fileSystem->ReloadRoot(shortened);
}

void FileSystemMgr::ReloadPackages(const char* path) {
    if (path == nullptr)
        return;
    std::string shortened = FileSystem::ShortenPackagePath(path);
    // Copied out before unloading for the same reason as in RefreshLoaders.
    std::vector<std::shared_ptr<filesystem::ZBFileSystem>> all;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto& [name, fileSystem] : fileSystems)
            all.push_back(fileSystem);
    }
    for (auto& fileSystem : all)
        fileSystem->UnloadRoot(shortened);
}

filesystem::ZBPackage* FileSystemMgr::GetPackage(const char* fileSystem, const char* name) {
    if (fileSystem == nullptr || name == nullptr)
        return nullptr;
    std::shared_ptr<filesystem::ZBFileSystem> found = Find(fileSystem);
    // Here the name is passed on without normalising. The result is a plain pointer and does not
    // keep the file system alive.
    return found ? found->GetPackage("", name) : nullptr;
}

}  // namespace zubo::game
