#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/filesystem/zb_file_loader.h"

namespace zubo::filesystem {

class ZBFile;
class ZBFileCache;
class ZBFileSystemLogInterface;
class ZBPackage;

// One named file system: an ordered stack of loaders asked in turn for every name. Names are
// normalised names (NormalizeName); callers normalise before they ask.
class ZBFileSystem {
public:
    ZBFileSystem();
    ZBFileSystem(const std::string& listFilePath, const std::vector<ZBFileLoaderDesc>& descs);
    ~ZBFileSystem();
    ZBFileSystem(const ZBFileSystem&) = delete;
    ZBFileSystem& operator=(const ZBFileSystem&) = delete;

    // Once only; true when at least one loader was made.
    bool Init(const std::string& listFilePath, const std::vector<ZBFileLoaderDesc>& descs);
    void Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream);
    bool Exists(const std::string& name);
    std::string GetRealPath(const std::string& name);
    int64_t GetLastWriteTime(const std::string& name);
    bool Register(const std::string& name);
    bool Unregister(const std::string& name);
    bool IndexDirectory(const std::string& folder, bool recursive);
    bool WriteFile(const std::string& name, const void* data, uint32_t size);
    uint32_t Remove(const std::string& name);
    uint32_t RemoveAll(const std::string& name);
    ZBPackage* GetPackage(const std::string& rootPath, const std::string& relativeName);
    void SetPackageCache(const std::string& path, bool enable);
    void ReloadRoot(const std::string& path);
    void UnloadRoot(const std::string& path);
    void EnableCache(bool enable);
    void PurgeCache(float minutes, uint32_t megabytes);
    void ReleaseUnusedCache();
    bool EvictFromCache(const std::string& name);

    bool IsInitialised() const { return initialised; }
    const std::vector<std::shared_ptr<ZBFileLoader>>& GetLoaders() const { return loaders; }
    ZBFileCache* GetCache() const { return cache.get(); }

    static void SetLogInterface(std::shared_ptr<ZBFileSystemLogInterface> hook);
    static void SetCczDecryptKey(const uint32_t key[4]);

private:
    bool initialised = false;
    std::vector<std::shared_ptr<ZBFileLoader>> loaders;
    std::unique_ptr<ZBFileCache> cache;
};

}  // namespace zubo::filesystem
