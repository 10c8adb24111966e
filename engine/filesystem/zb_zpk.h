#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/filesystem/zb_package.h"
#include "engine/filesystem/zpk_format.h"

namespace zubo::filesystem {

// Reader of one zpk package. Entries are found by the hash of their name in the sorted index.
class ZBZpk : public ZBPackage {
public:
    void Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) override;
    bool Exists(const std::string& name) override;
    void SetCache(bool enable) override;
    bool IsCached() override;
    bool LoadIndex(const std::shared_ptr<ZBRealFile>& file) override;

    // size bytes at a file offset of the package; false unless all of them came.
    virtual bool ReadRaw(void* buffer, uint32_t offset, uint32_t size);
    virtual void GetVersion(std::vector<uint32_t>& versions);
    virtual void GetIds(std::vector<uint32_t>& ids);
    // A linear search; null when absent.
    virtual const zpk::IndexEntry* FindEntry(uint32_t id);

    void OpenById(std::shared_ptr<ZBFile>& file, uint32_t id, bool stream);

private:
    std::mutex lock;
    std::vector<zpk::IndexEntry> index;
    // shared so that a file decoding from the copy keeps it while the copy is dropped
    std::shared_ptr<const uint8_t[]> cache;
    zpk::Header header;
};

}  // namespace zubo::filesystem
