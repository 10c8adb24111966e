#pragma once

#include <cstdint>
#include <string>

#include "engine/world/anim/bones_anim_data.h"

namespace zubo::world {

// What the key loader needs to read one animation's keys away from its data object.
struct AnimKeyRequest {
    std::string fileName;  // the animation file, or the folder of separately stored animations
    std::string animName;
    uint16_t animIndex = 0;
    uint16_t boneCount = 0;
    uint8_t keyTimeMode = 1;
    uint8_t loop = 1;
    uint32_t interpMode = TransformKeyBlock::kCurve;
    uint32_t keyOffset = 0;
    uint32_t version = 0;
    uint8_t compression = 6;
    bool separateFiles = false;
};

// Reads, merges and resamples the keys the request names; any thread. Logs "load [%s] failed".
bool ExecuteAnimKeyRequest(const AnimKeyRequest& request, AnimKeys& out);

// The file of a separately stored animation: "<folder>/<name>.gis"; empty for a name that would
// lead out of the folder.
std::string SeparateAnimFileName(const std::string& folder, const char* animName);

}  // namespace zubo::world
