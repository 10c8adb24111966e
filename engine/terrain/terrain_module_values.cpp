/*
 * Holds the one record that the module's start fills, and small lookups that ask for an engine
 * service on each call. A missing service gives a neutral answer instead of a failure.
 */
#include "engine/terrain/terrain_module_values.h"

#include "engine/device/i_d3d_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/world/interface/i_world.h"

namespace zubo::terrain {

TerrainModuleValues& GetTerrainModuleValues() {
    // Built on the first call and handed out by reference, so what Start writes is what later
    // callers read.
    static TerrainModuleValues values;
    return values;
}

device::ZuboDevice* GetTerrainDevice() {
    auto* service = GetEngineInterface<device::ID3DDevice>(EngineInterface::kD3DDevice);
    return service == nullptr ? nullptr : service->GetDevice();
}

render::IRenderer* GetTerrainRenderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

bool ResourceExists(const char* path) {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    return files != nullptr && files->Exists(path);
}

uint32_t ChunkRevisionLimit() {
    auto* world = GetEngineInterface<world::IWorld>(EngineInterface::kWorld);
    // Without a world there is no limit, so no chunk is refused for its revision.
    return world == nullptr ? world::IWorld::kNoRevisionLimit : world->GetChunkRevisionLimit();
}

}  // namespace zubo::terrain
