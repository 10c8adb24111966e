#pragma once

#include "engine/collision/bullet/world_collision_seams.h"
#include "engine/game/i_module.h"

namespace zubo::collision {

// The engine module "collision.dll": Init publishes the collision system as "ICollision_1_9"; Start
// opens the log channel 28 "COLLISION", installs what the world asks of collision and starts the physics
// thread when `world`/`EnablePhysicsThread` asks for it; Prerelease ends the thread; Release destroys
// the scene worlds left. One instance per process.
class Module final : public IModule {
public:
    static Module& Instance();

    bool Init(IInterfaceMgr* registry) override;
    bool Start(IInterfaceMgr* registry) override;
    void Prerelease() override;
    void Release() override;

private:
    Module();

    WorldCollisionSeams seams;
    bool initialised = false;
};

// The module table's "GetIntf" entry.
IModule* GetIntf();

}  // namespace zubo::collision
