#pragma once

#include "engine/world/scene/scene_script.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "tests/support/kept_options.h"

namespace zubo::world::testing {

// The world's units and its process-wide switches, services and options as a test found them, put
// back when the test ends.
class KeptWorldState {
public:
    KeptWorldState()
        : units(World::Instance().GetUnits()), switches(GetWorldSwitches()), services(GetWorldServices()) {}
    ~KeptWorldState() {
        World::Instance().SetUnits(units);
        GetWorldSwitches() = switches;
        GetWorldServices() = services;
    }
    KeptWorldState(const KeptWorldState&) = delete;
    KeptWorldState& operator=(const KeptWorldState&) = delete;

private:
    const WorldUnits units;
    const WorldSwitches switches;
    const WorldServices services;
    ::zubo::testing::KeptOptions options;
};

// The scenes' script maker replaced for a test, the one it found put back when the test ends.
class KeptSceneScriptMaker {
public:
    explicit KeptSceneScriptMaker(SceneScriptMaker replacement) : saved(SetSceneScriptMaker(replacement)) {}
    ~KeptSceneScriptMaker() { SetSceneScriptMaker(saved); }
    KeptSceneScriptMaker(const KeptSceneScriptMaker&) = delete;
    KeptSceneScriptMaker& operator=(const KeptSceneScriptMaker&) = delete;

private:
    const SceneScriptMaker saved;
};

}  // namespace zubo::world::testing
