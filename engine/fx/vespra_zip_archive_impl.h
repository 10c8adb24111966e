#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/fx/vespra_zip_archive.h"

namespace Vespra {

class DirectoryInfoImpl;

class ZipArchiveImpl : public ZipArchive, public std::enable_shared_from_this<ZipArchiveImpl> {
public:
    explicit ZipArchiveImpl(std::shared_ptr<IStream> stream);
    ~ZipArchiveImpl() override;

    // Indexes the central directory; false after its message.
    bool Index();

    std::shared_ptr<IStream> OpenFile(const std::string& name) override;
    bool Exists(const std::string& name) const override;
    std::shared_ptr<DirectoryInfo> GetDirectory(const std::string& name) override;
    std::vector<std::string> EntryNames() const override;

private:
    struct Entry {
        uint32_t localHeaderOffset = 0;
        // Entries whose sizes follow their data have them only in the central directory.
        bool sizesFollowData = false;
        uint32_t compressedSize = 0;
        uint32_t uncompressedSize = 0;
    };

    bool IndexEntry(const std::string& archiveName);
    std::shared_ptr<IStream> ReadEntry(const Entry& entry, const std::string& asked);
    // The stream placed at offset, which must lie within it.
    bool SeekWithin(uint64_t offset);

    std::shared_ptr<IStream> stream;
    std::mutex lock;
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<std::string, std::shared_ptr<DirectoryInfoImpl>> directories;
};

}  // namespace Vespra
