#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zubo::filesystem {

class ZBFile;
class ZBPackage;
class ZBRealFileOpener;

// One loader of a file system: an opener tag, a loader tag, a root (a folder, or a package path
// without its extension) and how many folder levels below the root packages are searched.
struct ZBFileLoaderDesc {
    std::string openerTag;
    std::string loaderTag;
    std::string root;
    int32_t depth = 0;
};

// Serves everything under one root through one real-file opener. Names are normalised names.
class ZBFileLoader {
public:
    virtual ~ZBFileLoader() = default;
    virtual bool IsPackageLoader() const { return false; }
    virtual ZBPackage* FindPackage(const std::string& relativeName) { return nullptr; }
    virtual void Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) = 0;
    virtual bool Exists(const std::string& name) = 0;
    virtual bool GetRealPath(const std::string& name, std::string* realPath) = 0;
    virtual int64_t GetLastWriteTime(const std::string& name) = 0;
    virtual bool Register(const std::string& name) { return false; }
    virtual bool Unregister(const std::string& name) { return false; }
    virtual bool IndexDirectory(const std::string& folder, bool recursive) { return false; }
    virtual bool WriteFile(const std::string& name, const void* data, uint32_t size) { return false; }
    virtual bool Remove(const std::string& name) { return false; }
    virtual uint32_t RemoveAll(const std::string& name) { return 0; }
    virtual void Reload() = 0;
    virtual void Unload() = 0;
    virtual void SetPackageCache(const std::string& path, bool enable) {}
    virtual bool Init(const std::shared_ptr<ZBRealFileOpener>& opener, const std::string& root, int32_t depth) = 0;

    // Sets the root, runs Init and, on success, keeps the opener and the depth.
    bool Setup(const std::shared_ptr<ZBRealFileOpener>& opener, const std::string& root, int32_t depth);

    const std::shared_ptr<ZBRealFileOpener>& GetOpener() const { return opener; }
    const std::string& GetRoot() const { return root; }
    int32_t GetDepth() const { return depth; }
    bool IsInitialised() const { return initialised; }

protected:
    std::shared_ptr<ZBRealFileOpener> opener;
    std::string root;
    int32_t depth = 0;
    bool initialised = false;
};

class ZBFileLoaderCreator {
public:
    virtual ~ZBFileLoaderCreator() = default;
    virtual std::string GetTag() const = 0;
    virtual std::shared_ptr<ZBFileLoader> Create() = 0;
};

}  // namespace zubo::filesystem
