#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zubo::filesystem {

inline constexpr int32_t kSeekSet = 0;
inline constexpr int32_t kSeekCur = 1;
inline constexpr int32_t kSeekEnd = 2;

// What every loader hands out: a whole-content memory file or an on-demand stream window.
class ZBFile {
public:
    virtual ~ZBFile() = default;
    virtual bool IsStream() const = 0;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Tell() = 0;
    // 0 on success, -1 on failure.
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual bool IsEOF() = 0;
    virtual void Close() = 0;
    virtual bool IsClosed() const = 0;
    virtual uint32_t GetSize() const = 0;
    virtual uint8_t* GetBuffer() = 0;
    virtual std::shared_ptr<uint8_t[]> GetBufferShared() = 0;
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    // The operating-system handle under the file and the offset of the file's first byte in it.
    virtual bool GetHandle(intptr_t& handle, uint64_t& offset) = 0;
};

}  // namespace zubo::filesystem
