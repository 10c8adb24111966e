#pragma once

#include <memory>
#include <string>

namespace zubo::filesystem {

class ZBFile;
class ZBRealFile;

// One package file that a package loader serves names from: zpk, qvt, zip or ppk.
class ZBPackage {
public:
    virtual ~ZBPackage() = default;
    virtual void Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) = 0;
    virtual bool Exists(const std::string& name) = 0;
    virtual void SetCache(bool enable) = 0;
    virtual bool IsCached() = 0;
    virtual bool LoadIndex(const std::shared_ptr<ZBRealFile>& file) = 0;

    // LoadIndex and, on success, keeps the real file.
    bool Load(const std::shared_ptr<ZBRealFile>& file);
    const std::shared_ptr<ZBRealFile>& GetRealFile() const { return realFile; }

protected:
    std::shared_ptr<ZBRealFile> realFile;
};

}  // namespace zubo::filesystem
