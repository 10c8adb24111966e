/*
 * Connects the world to the engine's interface registry in two phases. Init publishes the World
 * singleton and applies the configured switches; Start then looks up the other modules' interfaces
 * and stores them in the shared WorldServices, where World::Init and the rest of the world code
 * find them. Shutdown is passed on to World::Prerelease.
 */
#include "engine/world/service/world_module.h"

#include "engine/game/engine_interfaces.h"
#include "engine/python/align16.h"
#include "engine/utils/exception_handlers.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/i_log.h"
#include "engine/utils/i_utils.h"
#include "engine/world/interface/i_py_world.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

constexpr int32_t kWorldChannel = 18;

}  // namespace

Module& Module::Instance() {
    static Module module;
    return module;
}

bool Module::Init(IInterfaceMgr* registry) {
    common::AttachExceptDumper(registry);
    WorldServices& services = GetWorldServices();
    services.libraryMgr = registry->GetInterface("ILibraryMgr_1.0");
    services.utils = static_cast<utils::IUtils*>(registry->GetInterface("IUtils_1.2"));
    // Without the utilities interface the aligned heap setting is left untouched.
    if (services.utils != nullptr)
        SetAlignedHeap(services.utils->IsSseUsable());
    // World has two interface bases, so the cast makes sure that its IWorld part is what gets
    // registered under this name. Registration happens even without a configuration.
    registry->RegisterInterface("IWorld_1.51", static_cast<IWorld*>(&World::Instance()));
    services.config = static_cast<utils::XmlDocHandle*>(registry->GetInterface("Config"));
    if (services.config != nullptr) {
        WorldSwitches& switches = GetWorldSwitches();
        CopyInitOptions(switches);
        // The unit table exists as soon as World does, so the factory can take these settings
        // before World::Init starts it.
        if (IModelFactory* models = World::Instance().GetUnits().modelFactory) {
            models->SetGpuSkinning(switches.gpuSkinning);
            models->SetUpdateNormal(switches.updateNormal);
        }
        World::Instance().SetIgnoreStaticLight(GetWorldOptions().ignoreStaticLight.value);
    }
    return true;
}

bool Module::Start(IInterfaceMgr* registry) {
    // Copied before the required interfaces are checked, so the switches change even when Start
    // then fails.
    CopyStartOptions(GetWorldSwitches());
    // Must come before the log lookup below, which reads from what this call fetched.
    FetchEngineInterfaces(registry);
    if (auto* log = GetEngineInterface<common::ILog>(EngineInterface::kLog))
        log->SetChannelName(kWorldChannel, "WORLD");
    WorldServices& services = GetWorldServices();
    services.asyncLoader = static_cast<game::IAsyncLoader*>(registry->GetInterface("IAsyncLoader_1.2"));
    services.game = static_cast<game::IGame*>(registry->GetInterface("IGame_1.31"));
    // Records the calling thread as the game thread, so Start has to be called on that thread.
    services.gameThread = std::this_thread::get_id();
    services.resFileSystem = static_cast<game::IResFileSystem*>(registry->GetInterface("IResFileSystem_1.3"));
    // These three are required. On failure the pointers already stored remain, the optional ones
    // below are not looked up and started is not set here.
    if (services.asyncLoader == nullptr || services.game == nullptr || services.resFileSystem == nullptr)
        return false;
    // From here on the interfaces are optional: a null result is stored as it is and does not fail
    // the start, so users must test for it.
    services.python = static_cast<python::IPython*>(registry->GetInterface("IPython_1.15"));
    services.audio = registry->GetInterface("IAudio_1.16");
    services.pyWorld = static_cast<IPyWorld*>(registry->GetInterface("IWorldPython_1_0"));
    services.collision = static_cast<collision::ICollision*>(registry->GetInterface("ICollision_1_9"));
    services.terrain = static_cast<ITerrainModule*>(registry->GetInterface("Terrain_2.5"));
    services.landscape = static_cast<ILandscapeModule*>(registry->GetInterface("Landscape_0.1"));
    services.detour = static_cast<IDetourSystem*>(registry->GetInterface("IDetour_1_4"));
    services.collisionPython = registry->GetInterface("ICollision_Python_1_0");
    services.terrainPython = registry->GetInterface("TerrainPython_1_0");
    services.landscapePython = registry->GetInterface("LandscapePython_0_1");
    services.detourPython = registry->GetInterface("IPyDetour_1_0");
    services.started = true;
    return true;
}

void Module::Prerelease() { World::Instance().Prerelease(); }

void Module::Release() { GetWorldServices().libraryMgr = nullptr; }

IModule* GetWorldModule() { return &Module::Instance(); }

}  // namespace zubo::world
