#pragma once

#include <cstdio>

#include "engine/filesystem/zb_real_file.h"

namespace zubo::filesystem {

// A real file read through a C runtime stream.
class ZBRealFileCFile : public ZBRealFile {
public:
    ZBRealFileCFile(std::string path, std::string openerTag, std::FILE* stream, uint32_t size);
    ~ZBRealFileCFile() override;

    uint32_t Read(void* buffer, uint32_t count) override;
    uint64_t Tell() override;
    int32_t Seek(int64_t offset, int32_t origin) override;
    uint32_t GetSize() override { return size; }
    bool IsEOF() override;
    void Close() override;
    bool IsClosed() override { return stream == nullptr; }
    bool GetHandle(intptr_t& handle, uint64_t& offset) override;
    // Straight from the descriptor: a seek on the stream would read a whole block into its
    // buffer before the read proper.
    bool ReadRange(uint64_t offset, void* buffer, uint32_t count) override;

private:
    std::FILE* stream;
    uint32_t size;
};

}  // namespace zubo::filesystem
