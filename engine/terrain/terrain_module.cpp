/*
 * Ties the terrain to the engine in two steps. Init publishes the terrain system and, when one was
 * set, the script factory; Start then looks up what other modules published and records it in the
 * shared TerrainModuleValues. World and renderer are required and their absence fails the start,
 * while collision and the log may be missing.
 */
#include "engine/terrain/terrain_module.h"

#include <string>

#include "engine/collision/interface/i_collision.h"
#include "engine/game/engine_interfaces.h"
#include "engine/terrain/terrain_module_values.h"
#include "engine/terrain/terrain_options.h"
#include "engine/terrain/terrain_system.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::terrain {
namespace {

constexpr int32_t kTerrainChannel = 26;

}  // namespace

Module& Module::Instance() {
    static Module module;
    return module;
}

bool Module::Init(IInterfaceMgr* registry) {
    // The cast fixes which base's address is registered; a user that casts the pointer back must
    // get an ITerrainModule.
    registry->RegisterInterface("Terrain_2.5", static_cast<world::ITerrainModule*>(&TerrainSystem::Instance()));
    // The factory is read here once, so one set after Init isn't registered.
    if (scriptFactory != nullptr)
        registry->RegisterInterface("TerrainPython_1_0", scriptFactory);
    return true;
}

bool Module::Start(IInterfaceMgr* registry) {
    TerrainModuleValues& values = GetTerrainModuleValues();
    values.heightFieldCollision = ReadUseHeightFieldTerrainShape();
    FetchEngineInterfaces(registry);
    if (GetEngineInterface(EngineInterface::kWorld) == nullptr) {
        common::LogError("world.dll(version %s) is needed !", "IWorld_1.51");
        return false;
    }
    if (GetEngineInterface(EngineInterface::kRenderer) == nullptr) {
        common::LogError("render.dll(version %s) is needed !", "IRenderer_1.49");
        return false;
    }
    values.collision = static_cast<collision::ICollision*>(registry->GetInterface("ICollision_1_9"));
    if (values.collision == nullptr) {
        const std::string dashes(79, '-');
        common::LogMessage(-20, "%s", dashes.c_str());
        common::LogMessage(-20, "collision.dll is not initialized, we won't have collision detection for terrain");
        common::LogMessage(-20, "%s", dashes.c_str());
    }
    if (auto* log = GetEngineInterface<common::ILog>(EngineInterface::kLog))
        log->SetChannelName(kTerrainChannel, "TERRAIN");
    // The configured wish from above holds only with a PhysX collision system: true without
    // collision, or with another backend, becomes false. The null test must stay ahead of IsPhysx.
    values.heightFieldCollision =
        values.heightFieldCollision && values.collision != nullptr && values.collision->IsPhysx();
    return true;
}

// The system is a static that lives until the process exits and would hold its sampler blocks that
// long without this.
void Module::Prerelease() { TerrainSystem::Instance().ReleaseSamplerStates(); }

void Module::Release() {}

}  // namespace zubo::terrain
