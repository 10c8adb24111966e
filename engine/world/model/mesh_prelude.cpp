/*
 * Walks the variable-length start of a mesh file to find where its next section stands. The blocks
 * have no offsets of their own, so each must be read or skipped in file order, and one misread
 * length would shift everything after it. ReadMeshPrelude does not judge the version it extracts;
 * that is left to CheckMeshVersion.
 */
#include "engine/world/model/mesh_prelude.h"

#include <algorithm>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_file_format.h"

namespace zubo::world {

namespace format = mesh_format;

bool CheckMeshVersion(uint32_t version) {
    if (version > format::kNewestVersion) {
        common::LogError("gim file version is too new");
        return false;
    }
    if (version < format::kOldestVersion) {
        common::LogError("gim file version is too old");
        return false;
    }
    return true;
}

// Expects a fresh out: frameCount is written only when there are tracks, and kept tracks are
// appended. On failure out may be partly filled, and end is not set.
bool ReadMeshPrelude(const uint8_t* data, size_t size, uint32_t subMeshCount, bool keepTracks, MeshPrelude& out) {
    common::ByteCursor cursor(data, size);
    uint8_t morph = 0;
    uint8_t hasTracks = 0;
    if (!cursor.SeekTo(format::kHeaderWordOffset) || !cursor.ReadU32LE(out.headerWord) ||
        !cursor.ReadU16LE(out.meshType) || !cursor.ReadU8(morph) || !cursor.ReadU8(hasTracks)) {
        common::LogError("mesh file header is cut short (%zu bytes)", size);
        return false;
    }
    // A header word of 0x01050002 gives version 0x50002 with half precision on.
    out.version = out.headerWord & format::kVersionMask;
    out.halfPrecision = (out.headerWord >> format::kHalfFlagShift) != 0;
    out.hasMorph = morph != 0;
    if (out.hasMorph) {
        // Morph data is logged but does not fail the file; its block is stepped over by its stored
        // length.
        common::LogError("we do not support morph anymore!!!!");
        uint32_t morphSize = 0;
        if (!cursor.ReadU32LE(morphSize) || !cursor.Skip(morphSize)) {
            common::LogError("mesh file morph block does not fit the file");
            return false;
        }
    }
    if (hasTracks != 0) {
        ITrackReader* reader = GetTrackReader();
        if (reader == nullptr) {
            common::LogError("mesh file has sub-mesh tracks and no track reader is installed");
            return false;
        }
        // Every track takes at least one byte: a count beyond the bytes left cannot be met.
        if (!cursor.ReadU32LE(out.trackCommonValue) || subMeshCount > cursor.Remaining()) {
            common::LogError("mesh file sub-mesh tracks do not fit the file");
            return false;
        }
        uint32_t frames = 1;
        for (uint32_t i = 0; i < subMeshCount; ++i) {
            // Tracks are read even when they are not kept, since only reading one moves the cursor
            // to the next.
            std::unique_ptr<ITrackData> track = reader->ReadSubMeshTrack(cursor);
            if (track == nullptr) {
                common::LogError("mesh file sub-mesh track %u cannot be read", i);
                return false;
            }
            frames = std::max(frames, track->GetFrameCount());
            if (keepTracks) {
                out.tracks.push_back(std::move(track));
            }
        }
        // The longest track sets the frame count, at least 1 and capped at 65535 to fit the field.
        out.frameCount = static_cast<uint16_t>(std::min<uint32_t>(frames, UINT16_MAX));
    }
    if (out.version < format::kNoLegacyKeysVersion && (out.hasMorph || hasTracks != 0)) {
        // Runs after the tracks because it needs their frame count, which stays 1 for a file with
        // morph data alone. Two sub-meshes and 5 frames give (2 + 1) * 5 * 28 = 420 bytes. The
        // 64-bit product cannot wrap around, so an oversized count fails the skip.
        const uint64_t legacy = (uint64_t{subMeshCount} + 1) * out.frameCount * format::kLegacyKeyRecordSize;
        if (!cursor.Skip(legacy)) {
            common::LogError("mesh file legacy keys do not fit the file");
            return false;
        }
    }
    out.end = cursor.Position();
    return true;
}

}  // namespace zubo::world
