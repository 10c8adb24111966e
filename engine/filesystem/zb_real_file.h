#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zubo::filesystem {

// One open file on disk, read through one of the real-file openers.
class ZBRealFile {
public:
    ZBRealFile(std::string path, std::string openerTag) : path(std::move(path)), openerTag(std::move(openerTag)) {}
    virtual ~ZBRealFile() = default;

    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint64_t Tell() = 0;
    // 0 on success, -1 on failure; origins as for ZBFile.
    virtual int32_t Seek(int64_t offset, int32_t origin) = 0;
    // The size measured when the file was opened.
    virtual uint32_t GetSize() = 0;
    virtual bool IsEOF() = 0;
    virtual void Close() = 0;
    virtual bool IsClosed() = 0;
    virtual std::string GetPath() const { return path; }
    virtual std::string GetOpenerTag() const { return openerTag; }
    virtual bool GetHandle(intptr_t& handle, uint64_t& offset) = 0;
    // Reads count bytes at offset, true only when every byte came; a seek and a read unless the
    // file can read at an offset directly. The position afterwards is not part of the contract.
    virtual bool ReadRange(uint64_t offset, void* buffer, uint32_t count);
    // A new, independent file on the same path at position 0; by default opened again through
    // the opener registered under this file's tag.
    virtual std::shared_ptr<ZBRealFile> Reopen();

private:
    std::string path;
    std::string openerTag;
};

// Reads count bytes at offset; false unless every byte came.
bool ReadAt(ZBRealFile& file, uint64_t offset, void* buffer, uint32_t count);

// The whole file from offset 0, or null when it cannot be read whole.
std::unique_ptr<uint8_t[]> ReadWhole(ZBRealFile& file);

}  // namespace zubo::filesystem
