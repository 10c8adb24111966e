/*
 * Reads the key times of a morph record in its older, version-dependent form or in its current
 * one. Both readers work on a copy of the cursor and on local values, and write to the record and
 * the caller's cursor only after the last read has succeeded. That order is what leaves both
 * untouched on a short record.
 */
#include "engine/world/model/mesh_morph_keys.h"

#include <cstring>
#include <vector>

#include "engine/utils/byte_cursor.h"

namespace zubo::world {
namespace {

// The key count and its four-byte times, as integers or floats; false, reading nothing that
// stays, when the times would run past the bytes left.
bool ReadKeyTimes(common::ByteCursor& cursor, bool integers, math3d::KeyTimes& keys) {
    uint16_t count = 0;
    const uint8_t* bytes = nullptr;
    // A count of 3 needs 12 bytes after the count itself. The cursor may have moved past the count
    // when this fails, which is why callers pass in a copy.
    if (!cursor.ReadU16LE(count) || size_t{count} * 4 > cursor.Remaining() ||
        !cursor.ReadView(size_t{count} * 4, bytes)) {
        return false;
    }
    if (integers) {
        std::vector<uint32_t> times(count);
        if (count > 0) {
            // Copied, because the times may stand at any offset and need not be aligned for a
            // four-byte read. An empty vector may have a null data pointer, hence the test of the
            // count.
            std::memcpy(times.data(), bytes, times.size() * 4);
        }
        keys.SetFromIntegers(times.data(), count);
    } else {
        std::vector<float> times(count);
        if (count > 0) {
            std::memcpy(times.data(), bytes, times.size() * 4);
        }
        keys.SetTimes(times.data(), count);
    }
    return true;
}

}  // namespace

bool MeshMorphKeys::Read(common::ByteCursor& cursor, uint32_t version) {
    common::ByteCursor reading = cursor;
    // Starting from the present flag keeps it for versions that store none, while a missing word
    // becomes 0. Version 0x20010 has only the word, 0x20011 the flag and then the word, 0x20013
    // only the flag.
    uint8_t readFlag = flag;
    uint16_t readWord = 0;
    if ((version >= kFlagVersion && !reading.ReadU8(readFlag)) ||
        (version < kNoWordVersion && !reading.ReadU16LE(readWord))) {
        return false;
    }
    math3d::KeyTimes times;
    if (!ReadKeyTimes(reading, version < kFloatTimesVersion, times)) {
        return false;
    }
    flag = readFlag;
    word = readWord;
    keys.times = std::move(times.times);
    keys.count = times.count;
    keys.duration = times.duration;
    cursor = reading;
    return true;
}

bool MeshMorphKeys::ReadCurrent(common::ByteCursor& cursor) {
    common::ByteCursor reading = cursor;
    uint8_t readFlag = 0;
    math3d::KeyTimes times;
    if (!reading.ReadU8(readFlag) || !ReadKeyTimes(reading, false, times)) {
        return false;
    }
    // The word is left as it was, since this form has none.
    flag = readFlag;
    keys.times = std::move(times.times);
    keys.count = times.count;
    keys.duration = times.duration;
    cursor = reading;
    return true;
}

}  // namespace zubo::world
