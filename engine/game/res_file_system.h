#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/game/i_res_file_system.h"
#include "engine/game/symbol_links.h"

namespace zubo::filesystem {
class ZBPackage;
}

namespace zubo::game {

class FileSystem;
class LoadedPackages;

// The resource facade ("IResFileSystem_1.3"): the resource root and the "res" file system.
class ResFileSystem final : public IResFileSystem {
public:
    // Over FileSystem::Res() and the file-system manager's packages; made on first request.
    static ResFileSystem& Instance();

    // Links reach the packages of the file-system manager.
    explicit ResFileSystem(FileSystem& res);
    ResFileSystem(FileSystem& res, LoadedPackages& packages);

    std::string GetLoaderRoot(int32_t index) override;
    void SetResourceRoot(const char* path) override;
    const char* GetResourceRoot() override { return resourceRoot.c_str(); }
    void MakeAbsolute(std::string& out, const char* path) override;
    void MakeFullPath(std::string& out, const char* path) override;
    bool IsRelativePath(const char* path) override;
    void MakeRelativePath(std::string& out, const char* path) override;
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
    bool AddSymbolLink(const char* link, const char* package) override;
    bool RemoveSymbolLink(const char* link) override { return links.Remove(link); }

private:
    // The package a symbol link gives the name to, with the name inside it; null when no link
    // holds the name.
    std::shared_ptr<filesystem::ZBPackage> LinkedPackage(const char* name, std::string& inner);

    FileSystem& res;
    LoadedPackages& packages;
    SymbolLinks links;
    std::string resourceRoot = "res";
    std::atomic<uint32_t> ownerThread{0};
};

}  // namespace zubo::game
