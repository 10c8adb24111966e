#pragma once

#include <vector>

#include "engine/filesystem/package_base.h"
#include "engine/filesystem/zpk_format.h"

namespace zubo::package {

// The package tool's zpk reader.
class ZuboPackage : public PackageBase {
public:
    // A copy is only made of files up to this size.
    static constexpr uint32_t kMaxMemorySize = 0x1400000;

    bool Open(const std::string& path) override;
    bool OpenWithIndex(const std::string& path, const void* index, uint32_t length) override;
    bool ReadFile(const std::string& name, common::ByteBuffer& out) override;
    bool ReadRawFile(const std::string& name, common::ByteBuffer& out) override;
    bool Exists(const std::string& name) override;
    bool GetFileInfo(const std::string& name, uint32_t& offset, uint32_t& originalLength, bool& stored) override;
    bool LoadToMemory() override;
    void ReleaseMemory() override;
    virtual void GetAllIndices(std::vector<filesystem::zpk::IndexEntry>& indices);

private:
    // Opens path + ".zpk" and reads its header; false (and closed) on a wrong header.
    bool OpenHeader(const std::string& withPath);
    bool ReadStored(const filesystem::zpk::IndexEntry& entry, common::ByteBuffer& out);
    void IndexLoaded();
    const filesystem::zpk::IndexEntry* Find(const std::string& name) const;

    std::vector<filesystem::zpk::IndexEntry> index;   // as stored
    std::vector<filesystem::zpk::IndexEntry> lookup;  // sorted by id
    filesystem::zpk::Header header;
    uint64_t fileSize = 0;
};

}  // namespace zubo::package
