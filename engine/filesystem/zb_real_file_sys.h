/*
 * Declares a real file that keeps nothing but a descriptor and a size, leaving the read position
 * to the kernel.
 */
#pragma once

#include "engine/filesystem/zb_real_file.h"

namespace zubo::filesystem {

// A real file read through a system file descriptor.
class ZBRealFileSys : public ZBRealFile {
public:
    ZBRealFileSys(std::string path, std::string openerTag, int32_t descriptor, uint32_t size);
    ~ZBRealFileSys() override;

    uint32_t Read(void* buffer, uint32_t count) override;
    uint64_t Tell() override;
    int32_t Seek(int64_t offset, int32_t origin) override;
    uint32_t GetSize() override { return size; }
    bool IsEOF() override;
    void Close() override;
    bool IsClosed() override { return descriptor == -1; }
    bool GetHandle(intptr_t& handle, uint64_t& offset) override;

private:
    // Owned by this object; -1 once closed, which is what every method here tests for.
    int32_t descriptor;
    // Fixed at construction, so it does not follow a file that grows or shrinks while open.
    uint32_t size;
};

}  // namespace zubo::filesystem
