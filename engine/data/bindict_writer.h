#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zubo::data::bindict {

// Where the encoder writes a body.
class IWriter {
public:
    virtual ~IWriter() = default;
    virtual int64_t Tell() const = 0;
    // Origin 0 counts from the start, 1 from the current position; false when the target is
    // negative or beyond the end.
    virtual bool Seek(int64_t offset, int origin) = 0;
    virtual bool Write(const void* bytes, size_t size) = 0;
};

// A growable byte buffer; writing after a backward seek overwrites. Nothing may pass the
// limit, so every position fits the format's 32-bit offsets.
class MemoryWriter : public IWriter {
public:
    explicit MemoryWriter(uint64_t limit = UINT32_MAX) : limit_(limit) {}

    int64_t Tell() const override { return static_cast<int64_t>(cursor_); }
    bool Seek(int64_t offset, int origin) override;
    bool Write(const void* bytes, size_t size) override;

    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    uint64_t limit_;
    uint64_t cursor_ = 0;
};

// Unsigned LEB128, shortest form.
bool WriteVarint(IWriter& writer, uint64_t value);
uint64_t ZigZag(int64_t value);
bool WriteU32(IWriter& writer, uint32_t value);
bool WriteU8(IWriter& writer, uint8_t value);

}  // namespace zubo::data::bindict
