/*
 * Reads the fog block as raw words, spreads a band's first value over the whole band and derives
 * the name of a map's irradiance file.
 */
#include "engine/world/space/scene_environment.h"

#include <cstring>

namespace zubo::world {

// Word finds its data by byte offset, so a field added, moved or resized must not shift the layout
// unnoticed.
static_assert(offsetof(FogInfo, density) == 20 * 4);
static_assert(offsetof(FogInfo, end) == 28 * 4);
static_assert(offsetof(FogInfo, skyFog) == 43 * 4);
static_assert(offsetof(FogInfo, culling) == FogInfo::kWordCount * 4);

uint32_t FogInfo::Word(size_t index) const {
    uint32_t word = 0;
    if (index < kWordCount)
        std::memcpy(&word, reinterpret_cast<const char*>(this) + index * sizeof(word), sizeof(word));
    return word;
}

void FogInfo::SetStart(float start) {
    starts[0] = start;
    if (startControl <= 0.0f) {
        starts.fill(start);
    }
}

void FogInfo::SetHeight(float height) {
    heights[0] = height;
    if (heightControl <= 0.0f) {
        heights.fill(height);
    }
}

std::string IrradianceFileName(const std::string& mapPath) {
    const size_t dot = mapPath.rfind('.');
    const size_t slash = mapPath.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "env.v2/sky" gives an empty name.
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return mapPath.substr(0, dot) + "_irrad.sh";
}

}  // namespace zubo::world
