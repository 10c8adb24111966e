#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/game/i_file_system.h"

namespace zubo::filesystem {
class ZBFileSystem;
}

namespace zubo::game {

// The facade of one named virtual file system: "res" ("IFileSystem_1.8") and "script"
// ("IScriptFileSystem_1.3").
class FileSystem final : public IFileSystem {
public:
    // Each made on first request and kept for the process's lifetime.
    static FileSystem& Res();
    static FileSystem& Script();

    FileSystem();
    ~FileSystem() override;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // The virtual file system behind the facade; the worker thread may hold an older one while
    // the set-up replaces it.
    std::shared_ptr<filesystem::ZBFileSystem> Get();
    // Starts the facade over a new, empty virtual file system, for a set-up to fill.
    std::shared_ptr<filesystem::ZBFileSystem> Renew();

    IFile* Open(const char* name, bool stream) override;
    bool Exists(const char* name) override;
    void GetRealPath(std::string& out, const char* name) override;
    int64_t GetLastWriteTime(const char* name) override;
    void SetCacheEnabled(bool enabled) override;
    void EvictFromCache(const char* dir, const char* name) override;
    void ClearUnusedCache() override;
    void PurgeCache(int32_t minutes, int32_t megabytes) override;
    void RefreshLoaders(const char* path) override;
    void ReloadPackages(const char* path) override;
    const char* GetRoot() override { return root.c_str(); }
    void AddListener(IFileSystemListener* listener) override;
    void RemoveListener(IFileSystemListener* listener) override;
    void SetPackageCache(const char* path, bool enable) override;
    const char* GetRootCopy() override;
    void SetCczDecryptKey(const uint32_t key[4]) override;
    void NormalizePath(std::string& out, const char* name) override;
    bool Register(const char* name) override;
    bool Probe(const char* name) override;
    bool IndexDirectory(const char* dir, bool recursive) override;
    bool WriteFile(const char* name, const void* data, uint32_t size) override;
    uint32_t Remove(const char* name) override;
    uint32_t RemoveAll(const char* name) override;

    // The text RefreshLoaders and ReloadPackages hand on: a path whose last '.' follows its
    // last separator stands for the folder of that name without its extension.
    static std::string ShortenPackagePath(const char* path);

private:
    // The set-up virtual file system and the normalised name; false when either is missing.
    bool Prepare(const char* name, std::shared_ptr<filesystem::ZBFileSystem>& system, std::string& normalized);

    std::mutex systemLock;
    std::shared_ptr<filesystem::ZBFileSystem> system;
    std::vector<IFileSystemListener*> listeners;
    std::string root;
    std::once_flag rootCopied;
    std::string rootCopy;
};

}  // namespace zubo::game
