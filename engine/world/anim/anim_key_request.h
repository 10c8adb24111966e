#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/trans_info.h"
#include "engine/world/anim/bones_anim_data.h"

namespace zubo::world {

// What the key loader needs to read one animation's keys away from its data object.
struct AnimKeyRequest {
    static constexpr size_t kMaxPathLength = 259;
    static constexpr size_t kMaxStoredPoses = 255;

    std::string fileName;  // the animation file
    std::string animName;
    // Handed back with the keys.
    uint16_t animIndex = 0;
    // Which of the data objects filed under the file's path asked.
    uint32_t dataKey = 0;
    uint16_t boneCount = 0;
    uint8_t keyTimeMode = 1;
    uint8_t loop = 1;
    uint32_t interpMode = TransformKeyBlock::kCurve;
    uint32_t keyOffset = 0;
    uint32_t version = 0;
    uint8_t compression = 6;
    // The keys live in "<file without its extension>_gis\\<animation name>.gis".
    bool separateFiles = false;
    // With applyPoses, each result bone takes the first stored pose of its hash.
    bool applyPoses = false;
    std::vector<uint32_t> boneHashes;
    std::vector<uint32_t> poseHashes;
    std::vector<math3d::TransInfo> storedPoses;
};

// The file a request reads; empty when it cannot be built: a key-folder request whose file has no
// '.', or whose name would lead out of the folder, or a path longer than 259 characters.
std::string KeyFilePath(const AnimKeyRequest& request);

// Reads, merges and resamples the keys the request names, then applies the stored poses when
// asked; any thread. Logs "load [%s] failed".
bool ExecuteAnimKeyRequest(const AnimKeyRequest& request, AnimKeys& out);

// A stored pose fills the components that a key block holds as one constant value.
void ApplyStoredPose(TransformKeyBlock& block, const math3d::TransInfo& pose);

// The file of a separately stored animation: "<folder>/<name>.gis"; empty for a name that would
// lead out of the folder.
std::string SeparateAnimFileName(const std::string& folder, const char* animName);

}  // namespace zubo::world
