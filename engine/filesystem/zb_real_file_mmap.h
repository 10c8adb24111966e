#pragma once

#include "engine/filesystem/zb_real_file.h"

namespace zubo::filesystem {

// A real file read from a read-only view that every user of the path shares. A file cut short
// under the view ends a read early instead of ending the process.
class ZBRealFileMMap : public ZBRealFile {
public:
    ZBRealFileMMap(std::string path, std::string openerTag, std::shared_ptr<const uint8_t> mapping, uint32_t size);

    uint32_t Read(void* buffer, uint32_t count) override;
    uint64_t Tell() override { return position; }
    int32_t Seek(int64_t offset, int32_t origin) override;
    uint32_t GetSize() override { return size; }
    bool IsEOF() override { return position == size; }
    void Close() override { mapping.reset(); }
    bool IsClosed() override { return mapping == nullptr; }
    bool GetHandle(intptr_t& handle, uint64_t& offset) override { return false; }
    std::shared_ptr<ZBRealFile> Reopen() override;

private:
    std::shared_ptr<const uint8_t> mapping;
    uint32_t size;
    uint32_t position = 0;
};

}  // namespace zubo::filesystem
