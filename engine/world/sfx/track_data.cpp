/*
 * Parses a binary track into shared key times and node records, and composes the nodes' poses at
 * one key. Load peeks at the magic and version so that it can log the exact reason for a refusal,
 * then rewinds and runs Read, which takes ParseHeader and ParseBody through the same bytes from
 * the start. The body's fields come in a fixed order, and both counts are tested against the bytes
 * left before they size a vector.
 */
#include "engine/world/sfx/track_data.h"

#include <cstring>

#include "engine/math3d/trans_info.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {

int32_t TrackData::Load() {
    const char* path = GetName().c_str();
    ResFile file = OpenResFile(path);
    if (file == nullptr) {
        common::LogWarning("Track file %s is not found!", path);
        return -1;
    }
    common::ByteCursor cursor(file->GetBuffer(), file->GetSize());
    uint32_t magic = 0;
    if (!cursor.ReadU32LE(magic) || magic != kMagic || !cursor.ReadU32LE(version)) {
        common::LogError("Bad format in track file %s!", path);
        return -1;
    }
    if (version < kFirstVersion) {
        common::LogError("Track file %s version too old!", path);
        return -1;
    }
    if (version > kLastVersion) {
        common::LogError("Track file %s version too new!", path);
        return -1;
    }
    // Read parses the magic and version again, so it has to start at the first byte and not behind
    // the peek above.
    cursor.SeekTo(0);
    if (!Read(cursor)) {
        common::LogError("Bad format in track file %s!", path);
        return -1;
    }
    return 0;
}

bool TrackData::ParseHeader(common::ByteCursor& cursor) {
    uint32_t magic = 0;
    uint16_t kind = 0;
    if (!cursor.ReadU32LE(magic) || magic != kMagic || !cursor.ReadU32LE(version) || !cursor.ReadU16LE(kind)) {
        return false;
    }
    return version >= kFirstVersion && version <= kLastVersion && kind == kSampledKind;
}

bool TrackData::ParseBody(common::ByteCursor& cursor) {
    uint8_t flags[4];
    uint16_t mask = 0;
    uint16_t keyCount = 0;
    // Testing the key count here keeps a false count from sizing the vector and guarantees the
    // time loop its bytes, which is why that loop ignores the read results. With 500 keys, 2000
    // bytes must remain.
    if (!cursor.ReadBytes(name, sizeof name) || !cursor.ReadBytes(flags, 4) || !cursor.ReadU16LE(mask) ||
        !cursor.ReadU16LE(keyCount) || uint64_t{keyCount} * 4 > cursor.Remaining()) {
        return false;
    }
    // The 32 bytes come straight from the file and may hold no terminator.
    name[31] = '\0';
    loop = flags[0];
    tranType = flags[1];
    rotationByTangent = flags[2];
    keepUp = flags[3];
    // The first version kept no axes; any carry-over meant every axis.
    accumulateMask = (version == kFirstVersion && mask != 0) ? 0xB007 : mask;
    std::vector<float> times(keyCount);
    for (float& time : times) {
        cursor.ReadF32LE(time);
    }
    keyTimes.SetTimes(times.data(), keyCount);
    uint16_t nodeCount = 0;
    // Each node holds at least its four flag bytes.
    if (!cursor.ReadU16LE(nodeCount) || uint64_t{nodeCount} * 4 > cursor.Remaining()) {
        return false;
    }
    nodes.assign(nodeCount, TransformKeyBlock{});
    for (TransformKeyBlock& node : nodes) {
        // The count is stored once for the whole track, so the node is given it before its own
        // Read.
        node.keyCount = keyCount;
        if (!node.Read(cursor)) {
            nodes.clear();
            return false;
        }
    }
    lastMemorySize.store(GetMemSize());
    return true;
}

bool TrackData::Read(common::ByteCursor& cursor) { return ParseHeader(cursor) && ParseBody(cursor); }

uint32_t TrackData::GetMemSize() const {
    // The added one is the sentinel time: 10 keys count as 44 bytes.
    size_t bytes = sizeof(*this) + (keyTimes.times ? 4 * (size_t{keyTimes.count} + 1) : 0);
    for (const TransformKeyBlock& node : nodes) {
        bytes += node.GetMemSize();
    }
    return static_cast<uint32_t>(bytes);
}

void TrackData::GetTransformAtKey(Matrix& out, uint16_t key) const {
    out = Matrix();
    for (const TransformKeyBlock& node : nodes) {
        math3d::TransInfo pose;
        node.Evaluate(key, 0.0f, pose, loop != 0, TransformKeyBlock::kLinear);
        // Multiplying on the right keeps node 0 first: two nodes give pose 0 * pose 1.
        out = out * pose.ToMatrix();
    }
}

}  // namespace zubo::world
