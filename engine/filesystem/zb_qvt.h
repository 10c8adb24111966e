#pragma once

#include <mutex>
#include <vector>

#include "engine/filesystem/qvt_format.h"
#include "engine/filesystem/zb_package.h"

namespace zubo::filesystem {

// Reader of one qvt archive: an index of stored files found by the hash of their name.
class ZBQvt : public ZBPackage {
public:
    void Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) override;
    bool Exists(const std::string& name) override;
    void SetCache(bool enable) override;
    bool IsCached() override;
    bool LoadIndex(const std::shared_ptr<ZBRealFile>& file) override;

private:
    const qvt::IndexEntry* Find(const std::string& name) const;

    std::mutex lock;
    std::vector<qvt::IndexEntry> index;
    std::shared_ptr<const uint8_t[]> cache;
};

}  // namespace zubo::filesystem
