#pragma once

#include <cstdint>

namespace zubo::collision {
class ICollision;
}
namespace zubo::device {
class ZuboDevice;
}
namespace zubo::render {
class IRenderer;
}

namespace zubo::terrain {

// What the terrain module found at its start, read by chunks on loader workers too (written only
// while the module starts, before any chunk loads).
struct TerrainModuleValues {
    collision::ICollision* collision = nullptr;
    // Chunks give the collision system height fields instead of triangle meshes.
    bool heightFieldCollision = false;
};

TerrainModuleValues& GetTerrainModuleValues();

// The device of the device service, null without one.
device::ZuboDevice* GetTerrainDevice();
// The engine's renderer, null without one.
render::IRenderer* GetTerrainRenderer();
// Whether the resource file system finds the file; false without one.
bool ResourceExists(const char* path);
// The world's chunk revision limit: chunks that need a later revision are refused.
uint32_t ChunkRevisionLimit();

}  // namespace zubo::terrain
