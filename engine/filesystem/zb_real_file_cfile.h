#pragma once

#include <cstdio>

#include "engine/filesystem/zb_real_file.h"

namespace zubo::filesystem {

// A real file read through a C runtime stream. The stream is made on the first streamed read,
// seek or tell: most files are only read by range, straight from the descriptor.
class ZBRealFileCFile : public ZBRealFile {
public:
    // Takes the open descriptor.
    ZBRealFileCFile(std::string path, std::string openerTag, int descriptor, uint32_t size);
    ~ZBRealFileCFile() override;

    uint32_t Read(void* buffer, uint32_t count) override;
    uint64_t Tell() override;
    int32_t Seek(int64_t offset, int32_t origin) override;
    uint32_t GetSize() override { return size; }
    bool IsEOF() override;
    void Close() override;
    bool IsClosed() override { return descriptor == -1; }
    bool GetHandle(intptr_t& handle, uint64_t& offset) override;
    // Straight from the descriptor: a seek on the stream would read a whole block into its
    // buffer before the read proper.
    bool ReadRange(uint64_t offset, void* buffer, uint32_t count) override;

private:
    // The stream over the descriptor, made when first needed; null when closed or out of memory.
    std::FILE* Stream();

    int descriptor;
    std::FILE* stream = nullptr;
    uint32_t size;
};

}  // namespace zubo::filesystem
