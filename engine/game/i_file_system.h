#pragma once

#include <cstdint>
#include <string>

namespace zubo::game {

class IFile;
class IFileSystemListener;

// One of the game's named file systems ("IFileSystem_1.8" is "res", "IScriptFileSystem_1.3"
// is "script"). Every name is normalised first (parts joined with '\'); an invalid name, or a
// file system that was never set up, answers false, null or an empty result.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Null when no loader has the file.
    virtual IFile* Open(const char* name, bool stream) = 0;
    virtual bool Exists(const char* name) = 0;
    // Empty when no loader has the file.
    virtual void GetRealPath(std::string& out, const char* name) = 0;
    // Seconds since 1970; -1 when no loader has the file.
    virtual int64_t GetLastWriteTime(const char* name) = 0;
    virtual void SetCacheEnabled(bool enabled) = 0;
    // Removes the cached file dir\name.
    virtual void EvictFromCache(const char* dir, const char* name) = 0;
    // Drops every cached file nobody else holds.
    virtual void ClearUnusedCache() = 0;
    virtual void PurgeCache(int32_t minutes, int32_t megabytes) = 0;
    // Reloads the loaders under the path (a path with an extension stands for its folder).
    virtual void RefreshLoaders(const char* path) = 0;
    // Unloads the packages of the loaders under the path.
    virtual void ReloadPackages(const char* path) = 0;
    // The working folder when the file system was made.
    virtual const char* GetRoot() = 0;
    virtual void AddListener(IFileSystemListener* listener) = 0;
    virtual void RemoveListener(IFileSystemListener* listener) = 0;
    virtual void SetPackageCache(const char* path, bool enable) = 0;
    // A copy of the root taken at the first call and kept for the process's lifetime.
    virtual const char* GetRootCopy() = 0;
    virtual void SetCczDecryptKey(const uint32_t key[4]) = 0;
    // The normalised name, or the name itself when it is refused.
    virtual void NormalizePath(std::string& out, const char* name) = 0;
    virtual bool Register(const char* name) = 0;
    // True when any loader takes the name.
    virtual bool Probe(const char* name) = 0;
    virtual bool IndexDirectory(const char* dir, bool recursive) = 0;
    virtual bool WriteFile(const char* name, const void* data, uint32_t size) = 0;
    // How many loaders removed it.
    virtual uint32_t Remove(const char* name) = 0;
    virtual uint32_t RemoveAll(const char* name) = 0;
};

}  // namespace zubo::game
