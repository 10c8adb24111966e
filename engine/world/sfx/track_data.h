#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/game/shared_object.h"
#include "engine/math3d/key_times.h"
#include "engine/math3d/matrix4.h"
#include "engine/world/sfx/transform_key_block.h"

namespace zubo::common {
class ByteCursor;
}

namespace zubo::world {

// Sampled motion of one or more nodes over shared key times, from the binary "ZTRK" form.
// Immutable once read and shared by every track that plays it.
class TrackData : public SharedObject {
public:
    static constexpr uint32_t kMagic = 0x4B52545A;  // "ZTRK"
    static constexpr uint32_t kFirstVersion = 0x10000;
    static constexpr uint32_t kLastVersion = 0x10001;
    static constexpr uint16_t kSampledKind = 256;

    TrackData() : SharedObject(0) {}

    // Reads the binary file its name gives, logging why it does not; 0 when it read, -1 when not.
    int32_t Load() override;

    // Magic, version and kind at the cursor; false when they are not a sampled track's.
    virtual bool ParseHeader(common::ByteCursor& cursor);
    // Name, flags, key times and node records; false when they run past the end.
    virtual bool ParseBody(common::ByteCursor& cursor);
    // Bytes held: the object, its key times with their sentinel and its node records.
    virtual uint32_t GetMemSize() const;

    // A whole embedded track (header and body), as animation and mesh files carry them.
    bool Read(common::ByteCursor& cursor);

    // Every node at the key (fraction 0, linear), composed node 0 first; the identity without nodes.
    void GetTransformAtKey(Matrix& out, uint16_t key) const;

    uint32_t version = 0;
    char name[32] = {};
    uint8_t loop = 1;
    uint8_t tranType = 0;
    uint8_t rotationByTangent = 0;
    uint8_t keepUp = 1;
    uint16_t accumulateMask = 0;
    math3d::KeyTimes keyTimes;
    std::vector<TransformKeyBlock> nodes;
};

}  // namespace zubo::world
