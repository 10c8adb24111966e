#include "engine/world/sfx/track_data.h"

#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {

int32_t TrackData::Load() {
    ResFile file = OpenResFile(GetName().c_str());
    if (file == nullptr)
        return -1;
    common::ByteCursor cursor(file->GetBuffer(), file->GetSize());
    return Read(cursor) ? 0 : -1;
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
    if (!cursor.ReadBytes(name, sizeof name) || !cursor.ReadBytes(flags, 4) || !cursor.ReadU16LE(mask) ||
        !cursor.ReadU16LE(keyCount) || uint64_t{keyCount} * 4 > cursor.Remaining()) {
        return false;
    }
    name[31] = '\0';
    loop = flags[0];
    tranType = flags[1];
    rotationByTangent = flags[2];
    keepUp = flags[3];
    // The first version kept no axes; any carry-over meant every axis.
    accumulateMask = (version == kFirstVersion && mask != 0) ? 0xB007 : mask;
    std::vector<float> times(keyCount);
    cursor.ReadBytes(times.data(), times.size() * sizeof(float));
    keyTimes.SetTimes(times.data(), keyCount);
    uint16_t nodeCount = 0;
    // Each node holds at least its four flag bytes.
    if (!cursor.ReadU16LE(nodeCount) || uint64_t{nodeCount} * 4 > cursor.Remaining()) {
        return false;
    }
    nodes.assign(nodeCount, TransformKeyBlock{});
    for (TransformKeyBlock& node : nodes) {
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
    size_t bytes = sizeof(*this) + keyTimes.GetDataSize();
    for (const TransformKeyBlock& node : nodes) {
        bytes += sizeof node + node.GetDataSize();
    }
    return static_cast<uint32_t>(bytes);
}

}  // namespace zubo::world
