#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::common {

class IRecordStream;

// One thing that makes a run non-repeatable (input, a clock reading, the end of a load), handed
// to the event recorder, which applies it and then releases it.
class IRecordData {
public:
    virtual ~IRecordData() = default;
    // Gives the record back; a record that went into a replay queue or the reply store stays
    // alive until its consumer deletes it.
    virtual void Release() = 0;
    // Writes the record's fields, little-endian and without padding.
    virtual bool Serialize(IRecordStream& stream) = 0;
    // Carries out or queues what the record stands for. The flag is 0 when the recorder applies
    // a replayed record at its frame; some kinds take the address of a result slot instead.
    virtual int32_t Apply(intptr_t flag) = 0;
    // A one-line description, cut to fit the buffer; answers the length written.
    virtual int32_t ToString(char* buffer, size_t size) = 0;
};

}  // namespace zubo::common
