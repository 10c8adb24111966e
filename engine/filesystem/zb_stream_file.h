/*
 * Declares a file that holds no bytes in memory, only a shared real file and the bounds of a
 * window in it. Both buffer getters therefore return null, and callers have to use Read.
 */
#pragma once

#include <memory>

#include "engine/filesystem/zb_file.h"

namespace zubo::filesystem {

class ZBRealFile;

// The window [offset, offset + length) of a real file, read on demand.
class ZBStreamFile : public ZBFile {
public:
    // length 0 means the real file's whole size.
    void Init(std::shared_ptr<ZBRealFile> realFile, uint32_t windowOffset, uint32_t windowLength);

    bool IsStream() const override { return true; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Tell() override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    bool IsEOF() override;
    // Drops only this object's reference; the real file stays open while someone else holds it.
    void Close() override { file.reset(); }
    bool IsClosed() const override;
    uint32_t GetSize() const override { return length; }
    uint8_t* GetBuffer() override { return nullptr; }
    std::shared_ptr<uint8_t[]> GetBufferShared() override { return nullptr; }
    std::string GetName() const override { return name; }
    void SetName(const std::string& text) override { name = text; }
    bool GetHandle(intptr_t& handle, uint64_t& offset) override;

private:
    // Widened before adding: offset 4000000000 plus length 500000000 is 4500000000, which does not
    // fit in 32 bits.
    uint64_t End() const { return uint64_t{offset} + length; }

    std::string name;
    // Null before Init and after Close; both count as closed.
    std::shared_ptr<ZBRealFile> file;
    uint32_t length = 0;
    uint32_t offset = 0;
};

}  // namespace zubo::filesystem
