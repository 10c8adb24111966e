/*
 * Brings the collision system up and down in step with the engine's module calls. Init registers
 * the shared ColSystem and sets initialised, which Start requires before it does anything; Release
 * clears it, so a new Init is needed before the next Start. Options are read afresh at each use
 * instead of being kept in the module.
 */
#include "engine/collision/bullet/collision_module.h"

#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/collision_options.h"
#include "engine/collision/bullet/module_values.h"
#include "engine/game/engine_interfaces.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace {

constexpr int32_t kCollisionChannel = 28;
constexpr float kMarginPerTolerance = 0.1f;

// The default tolerance of 10 gives a margin of 10 * 0.1 = 1.
void SetMarginFromOptions() {
    ColSystem::Instance().SetDefaultMargin(ReadCollisionOptions().physxTolerance * kMarginPerTolerance);
}

}  // namespace

Module& Module::Instance() {
    static Module module;
    return module;
}

Module::Module() : seams(ColSystem::Instance()) {}

bool Module::Init(IInterfaceMgr* registry) {
    SetMarginFromOptions();
    // Refusing here leaves nothing registered and initialised false, so a later Start fails too.
    if (ReadCollisionOptions().usePhysx) {
        common::LogError("%s implementation is not supported, please check your cmake flags.", "physx");
        return false;
    }
    registry->RegisterInterface("ICollision_1_9", static_cast<ICollision*>(&ColSystem::Instance()));
    initialised = true;
    return true;
}

bool Module::Start(IInterfaceMgr* registry) {
    if (!initialised)
        return false;
    FetchEngineInterfaces(registry);
    if (auto* log = GetEngineInterface<common::ILog>(EngineInterface::kLog))
        log->SetChannelName(kCollisionChannel, "COLLISION");
    seams.Install();
    ColSystem& system = ColSystem::Instance();
    // The running check keeps a repeated Start from starting a second thread. A thread that fails
    // to start is only logged, and Start still succeeds.
    if (ReadCollisionOptions().enablePhysicsThread && !system.IsPhysicsThreadRunning()) {
        if (system.StartPhysicsThread())
            common::LogMessage(0, "Physics thread started");
        else
            common::LogError("Failed to start the physics thread!");
    }
    // Read again so that a tolerance changed since Init takes effect.
    SetMarginFromOptions();
    return true;
}

void Module::Prerelease() {
    ColSystem::Instance().StopPhysicsThread();
    ColSystem::Instance().RemoveDebugDrawers();
}

void Module::Release() {
    seams.Uninstall();
    ColSystem::Instance().DestroyAllScenes();
    initialised = false;
}

IModule* GetIntf() { return &Module::Instance(); }

}  // namespace zubo::collision
