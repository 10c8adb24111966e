#pragma once

#include <vector>

#include "engine/filesystem/package_base.h"

namespace zubo::package {

// The package tool's reader of patch packages (".ppk"): the merged index of the data files
// serves, for each id, the entry of the last data file that holds it.
class PatchPackage : public PackageBase {
public:
    struct Entry {
        uint32_t id;
        uint32_t offset;
        uint32_t storedLength;
        uint32_t originalLength;
        uint32_t reserved;
        int32_t handle;
    };

    ~PatchPackage() override;

    bool Open(const std::string& path) override;
    bool ReadFile(const std::string& name, common::ByteBuffer& out) override;
    bool ReadRawFile(const std::string& name, common::ByteBuffer& out) override { return false; }
    bool Exists(const std::string& name) override;
    bool GetFileInfo(const std::string& name, uint32_t& offset, uint32_t& originalLength, bool& stored) override {
        return false;
    }
    // Every file of the package is closed through the old callbacks.
    void SetIOProc(IOProc* proc) override;
    virtual bool IsPatchPackage() const { return true; }
    virtual uint32_t GetTotalSize() const { return totalSize; }
    virtual uint32_t GetRealSize() const { return realSize; }
    virtual void GetAllIndices(std::vector<Entry>& indices) { indices = entries; }
    virtual void GetSubFileNames(std::vector<std::string>& names) { names = subFileNames; }
    virtual void GetSubFileHandles(std::vector<int32_t>& handles) { handles = subFileHandles; }

    // Closes every data file and the main file.
    void Close();

private:
    bool BuildIndex();

    std::vector<int32_t> subFileHandles;
    std::vector<std::string> subFileNames;
    std::vector<Entry> entries;
    std::vector<uint64_t> subFileSizes;
    uint32_t totalSize = 0;
    uint32_t realSize = 0;
};

}  // namespace zubo::package
