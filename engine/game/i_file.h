#pragma once

#include <cstdint>
#include <memory>

namespace zubo::game {

// A file the game's file systems hand out; given back with Release.
class IFile {
public:
    virtual const uint8_t* GetBuffer() = 0;
    virtual std::shared_ptr<uint8_t[]> GetBufferShared() = 0;
    virtual uint32_t GetSize() = 0;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Tell() = 0;
    virtual bool IsStream() = 0;
    virtual bool IsEOF() = 0;
    // Origins 0 (start), 1 (current) and 2 (end); any other counts as 0. 0 on success.
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    // Drops the file and the object.
    virtual void Release() = 0;

protected:
    virtual ~IFile() = default;
};

}  // namespace zubo::game
