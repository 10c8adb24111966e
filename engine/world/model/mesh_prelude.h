#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/world/model/i_track_reader.h"

namespace zubo::world {

// What stands between the 10-byte header of a mesh file and its skeleton section or
// section-table offset: the legacy morph block, the sub-mesh tracks and the legacy keys.
struct MeshPrelude {
    uint32_t headerWord = 0;
    uint32_t version = 0;
    bool halfPrecision = false;
    uint16_t meshType = 0;
    bool hasMorph = false;
    uint32_t trackCommonValue = 0;
    uint16_t frameCount = 1;
    std::vector<std::unique_ptr<ITrackData>> tracks;
    // Where the skeleton section (skinned files) or the section-table offset stands.
    size_t end = 0;
};

// Reads the prelude of a file for a description of subMeshCount sub-meshes; tracks are kept
// only when keepTracks is set. False, with a log line, when the bytes do not hold it (tracks
// without a track reader among those).
bool ReadMeshPrelude(const uint8_t* data, size_t size, uint32_t subMeshCount, bool keepTracks, MeshPrelude& out);

// The version check shared by the readers: logs "too new" or "too old" and answers false.
bool CheckMeshVersion(uint32_t version);

}  // namespace zubo::world
