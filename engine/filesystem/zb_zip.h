#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/filesystem/zb_package.h"

namespace zubo::filesystem {

// Reader of one zip archive from its local headers: stored and deflated entries by name. Entries
// whose sizes follow their data take them from the central directory.
class ZBZip : public ZBPackage {
public:
    void Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) override;
    bool Exists(const std::string& name) override;
    void SetCache(bool enable) override;
    bool IsCached() override;
    bool LoadIndex(const std::shared_ptr<ZBRealFile>& file) override;

private:
    struct Entry {
        uint32_t offset;
        uint32_t compressedSize;
        uint32_t uncompressedSize;
        uint16_t method;
        uint16_t flags;
    };

    // Indexes the entries whose local headers start at from or later; refuses the archive with an
    // error line when their sizes cannot be established.
    bool IndexFromCentralDirectory(ZBRealFile& file, uint64_t from);
    // The first entry of a name stays.
    void Add(const std::string& name, const Entry& entry);

    std::mutex lock;
    std::unordered_map<std::string, Entry> entries;
    std::shared_ptr<const uint8_t[]> cache;
};

}  // namespace zubo::filesystem
