/*
 * Declares the in-memory file, which package readers return for entries they have read in full.
 * The buffer pointer doubles as the open flag, while size and position are kept apart from it and
 * outlive Close.
 */
#pragma once

#include <memory>

#include "engine/filesystem/zb_file.h"

namespace zubo::filesystem {

class ZBMemoryFile : public ZBFile {
public:
    // size bytes, content unspecified; null when the memory cannot be had.
    static std::shared_ptr<ZBMemoryFile> Create(uint32_t size);
    ZBMemoryFile(std::shared_ptr<uint8_t[]> buffer, uint32_t size);

    bool IsStream() const override { return false; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Tell() override { return position; }
    int32_t Seek(int32_t offset, int32_t origin) override;
    // An empty file is at its end from the start.
    bool IsEOF() override { return position == size; }
    // Drops only this object's reference; the bytes live on while a clone or a GetBufferShared
    // result holds them.
    void Close() override { buffer.reset(); }
    bool IsClosed() const override { return buffer == nullptr; }
    uint32_t GetSize() const override { return size; }
    uint8_t* GetBuffer() override { return buffer.get(); }
    std::shared_ptr<uint8_t[]> GetBufferShared() override { return buffer; }
    std::string GetName() const override;
    void SetName(const std::string& text) override;
    bool GetHandle(intptr_t& handle, uint64_t& offset) override { return false; }

    // Shares the bytes and the name; its own position starts at 0.
    std::shared_ptr<ZBMemoryFile> Clone() const;

private:
    // Null until SetName is called, which GetName reports as an empty string.
    std::shared_ptr<const std::string> name;
    uint32_t size;
    uint32_t position = 0;
    std::shared_ptr<uint8_t[]> buffer;
};

}  // namespace zubo::filesystem
