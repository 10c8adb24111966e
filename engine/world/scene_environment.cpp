#include "engine/world/scene_environment.h"

namespace zubo::world {

void FogInfo::SetColor(uint32_t argb) {
    colors[0] = ColorF(argb);
    if (colorControl <= 0.0f) {
        colors.fill(colors[0]);
    }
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
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return mapPath.substr(0, dot) + "_irrad.sh";
}

}  // namespace zubo::world
