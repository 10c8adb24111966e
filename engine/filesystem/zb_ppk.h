#pragma once

#include <mutex>
#include <vector>

#include "engine/filesystem/ppk_format.h"
#include "engine/filesystem/zb_package.h"

namespace zubo::filesystem {

// Reader of one patch package: the merged index of its data files, each read under its own lock
// so that files in different data files are read in parallel. The main file is the real file.
class ZBPpk : public ZBPackage {
public:
    void Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) override;
    bool Exists(const std::string& name) override;
    void SetCache(bool enable) override;
    bool IsCached() override { return false; }
    bool LoadIndex(const std::shared_ptr<ZBRealFile>& file) override;

    uint32_t GetTotalSize() const { return totalSize; }
    uint32_t GetRealSize() const { return realSize; }

private:
    struct Entry {
        uint32_t id;
        ppk::DataEntry data;
        std::shared_ptr<ZBRealFile> file;
        std::shared_ptr<std::mutex> lock;
    };

    std::vector<std::shared_ptr<ZBRealFile>> dataFiles;
    std::vector<Entry> entries;
    uint32_t totalSize = 0;
    uint32_t realSize = 0;
};

}  // namespace zubo::filesystem
