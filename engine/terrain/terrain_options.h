#pragma once

namespace zubo::terrain {

// world/UseHeightFieldTerrainShape as zubo.xml set it.
bool ReadUseHeightFieldTerrainShape();

}  // namespace zubo::terrain
