#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/game/i_res_file_system.h"

namespace zubo::game {

class FileSystem;

// The resource facade ("IResFileSystem_1.3"): the resource root and the "res" file system.
class ResFileSystem final : public IResFileSystem {
public:
    // Over FileSystem::Res(); made on first request.
    static ResFileSystem& Instance();

    explicit ResFileSystem(FileSystem& res);

    std::string GetLoaderRoot(int32_t index) override;
    void SetResourceRoot(const char* path) override;
    const char* GetResourceRoot() override { return resourceRoot.c_str(); }
    void MakeAbsolute(std::string& out, const char* path) override;
    void MakeFullPath(std::string& out, const char* path) override;
    bool IsRelativePath(const char* path) override;
    void NormalizePath(std::string& out, const char* name) override;
    bool Register(const char* name) override;
    bool Probe(const char* name) override;
    bool IndexDirectory(const char* dir, bool recursive) override;
    bool Exists(const char* name) override;
    void GetRealPath(std::string& out, const char* name) override;
    int64_t GetLastWriteTime(const char* name) override;
    IFile* Open(const char* name, bool stream) override;
    void SetCacheEnabled(bool enabled) override;
    void EvictFromCache(const char* dir, const char* name) override;
    void ClearUnusedCache() override;
    bool WriteFile(const char* name, const void* data, uint32_t size) override;
    uint32_t Remove(const char* name) override;
    uint32_t RemoveAll(const char* name) override;
    bool IsRootLengthReached(const char* name) override;
    void AddListener(IFileSystemListener* listener) override;
    void RemoveListener(IFileSystemListener* listener) override;
    void SetOwnerThread(uint32_t threadId) override { ownerThread = threadId; }
    uint32_t GetOwnerThread() override { return ownerThread; }

private:
    FileSystem& res;
    std::string resourceRoot = "res";
    std::atomic<uint32_t> ownerThread{0};
};

}  // namespace zubo::game
