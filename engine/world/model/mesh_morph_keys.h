#pragma once

#include <cstdint>
#include <memory>

#include "engine/math3d/key_times.h"

namespace zubo::common {
class ByteCursor;
}

namespace zubo::world {

// The morph-animation timing of early mesh files: their key times with a flag and a word. The mesh
// reader of this engine skips those files' morph blocks, so only a reader of such files meets it.
// Key counts whose times would run past the bytes left are refused before anything is made.
struct MeshMorphKeys {
    static constexpr uint32_t kFlagVersion = 0x20011;
    static constexpr uint32_t kNoWordVersion = 0x20013;
    static constexpr uint32_t kFloatTimesVersion = 0x20005;

    math3d::KeyTimes keys;
    uint8_t flag = 1;
    uint16_t word = 0;
    std::unique_ptr<uint8_t[]> buffer;

    // The older form in a file of that version: the flag from 0x20011, the word before 0x20013,
    // then the key count and times (integers before 0x20005). False for a short record; the
    // record and the cursor are then as they were.
    bool Read(common::ByteCursor& cursor, uint32_t version);
    // The current form: flag, key count, float times; false for a short record, as Read.
    bool ReadCurrent(common::ByteCursor& cursor);
    void FreeBuffer() { buffer.reset(); }
};

}  // namespace zubo::world
