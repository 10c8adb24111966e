#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/game/i_record_stream.h"

namespace zubo::common {

// A record stream in memory: a writer that appends, or a reader over a copy of given bytes that
// never reads past their end.
class MemoryRecordStream final : public IRecordStream {
public:
    // A stream being written.
    MemoryRecordStream() = default;
    // A stream being read.
    MemoryRecordStream(const void* data, size_t size);

    bool Transfer(void* bytes, size_t size) override;
    bool IsReading() const override { return reading; }

    const std::vector<uint8_t>& Bytes() const { return buffer; }
    size_t Remaining() const { return buffer.size() - position; }

private:
    std::vector<uint8_t> buffer;
    size_t position = 0;
    bool reading = false;
};

}  // namespace zubo::common
