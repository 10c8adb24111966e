#pragma once

#include <cstddef>

namespace zubo::common {

// The stream records travel through. One operation moves bytes: on a stream being written it
// takes them from the pointer, on a stream being read it fills the pointer.
class IRecordStream {
public:
    virtual ~IRecordStream() = default;
    // False when not every byte could be moved; a failed read leaves the pointer's bytes alone.
    virtual bool Transfer(void* bytes, size_t size) = 0;
    virtual bool IsReading() const = 0;
};

}  // namespace zubo::common
