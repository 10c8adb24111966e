#pragma once

#include <cstdint>
#include <string>

namespace Vespra {

// The material library's byte stream.
class IStream {
public:
    virtual ~IStream() = default;
    virtual std::string GetName() const = 0;
    // Bytes copied to buffer, at most count.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t GetSize() const = 0;
    // origin 0 from the start, 1 from the position, anything else from the end.
    virtual bool Seek(int32_t offset, int origin) = 0;
    virtual int32_t Tell() const = 0;
};

}  // namespace Vespra
