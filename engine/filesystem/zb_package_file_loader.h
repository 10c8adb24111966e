#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/filesystem/zb_file_loader.h"

namespace zubo::filesystem {

class ZBRealFile;

// Finds package files under a root and serves names from them. A package's name is its path
// relative to the root without the extension; root + extension itself has the empty name.
class ZBPackageFileLoader : public ZBFileLoader {
public:
    virtual std::string GetExtension() const = 0;
    virtual std::shared_ptr<ZBPackage> CreatePackage() = 0;

    bool IsPackageLoader() const override { return true; }
    ZBPackage* FindPackage(const std::string& relativeName) override;
    void Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) override;
    bool Exists(const std::string& name) override;
    bool GetRealPath(const std::string& name, std::string* realPath) override;
    int64_t GetLastWriteTime(const std::string& name) override { return 0; }
    void Reload() override;
    void Unload() override { packages.clear(); }
    void SetPackageCache(const std::string& path, bool enable) override;
    bool Init(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& withRoot,
              int32_t withDepth) override;

private:
    void Discover(const std::shared_ptr<ZBRealFileOpener>& withOpener, int32_t withDepth);
    void TryPackage(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& path,
                    const std::string& relativeName);
    // The package holding the name and the name inside it, by folder prefixes; null when none.
    ZBPackage* Locate(const std::string& name, std::string& prefix, std::string& rest, bool stream,
                      std::shared_ptr<ZBFile>* file);

    std::unordered_map<std::string, std::shared_ptr<ZBPackage>> packages;
};

}  // namespace zubo::filesystem
