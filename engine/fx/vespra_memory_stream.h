#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fx/vespra_stream.h"

namespace Vespra {

// A stream over its own copy of some bytes.
class MemoryStream : public IStream {
public:
    MemoryStream(const void* bytes, uint32_t size, std::string name);

    // Empty: the stream does not report its name.
    std::string GetName() const override { return {}; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t GetSize() const override { return static_cast<uint32_t>(data.size()); }
    // The position stays within [0, size]; always true.
    bool Seek(int32_t offset, int origin) override;
    int32_t Tell() const override { return position; }

    virtual bool IsEof() const { return static_cast<uint32_t>(position) >= data.size(); }
    virtual void Clear();
    virtual bool IsValid() const { return !data.empty(); }

private:
    // The bytes the signed position can reach.
    uint32_t Extent() const;

    std::string name;
    std::vector<uint8_t> data;
    int32_t position = 0;
};

}  // namespace Vespra
