/*
 * Connects collision to the engine at two points. The module object forwards its life cycle to the
 * native collision module and publishes the script bridge, while the plug-in entry creates the
 * Python module and returns a static record whose two callbacks do nothing.
 */
#include "engine/collision/python/collision_plugin.h"

#include <Python.h>

#include <cstdint>

#include "engine/collision/bullet/collision_module.h"
#include "engine/collision/python/collision_python_bridge.h"
#include "engine/collision/python/collision_script_module.h"
#include "engine/game/engine_interfaces.h"
#include "engine/python/plugins/python_api.h"
#include "engine/utils/i_interface_mgr.h"

namespace zubo::collision {
namespace {

void Frame(intptr_t) {}
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};

class CollisionScriptModule final : public IModule {
public:
    bool Init(IInterfaceMgr* registry) override {
        if (!Module::Instance().Init(registry))
            return false;
        // Published after the native Init has succeeded, so a failed start leaves no bridge in the
        // registry.
        registry->RegisterInterface("ICollision_Python_1_0",
                                    static_cast<ICollisionPython*>(&CollisionPythonBridge::Instance()));
        return true;
    }
    bool Start(IInterfaceMgr* registry) override { return Module::Instance().Start(registry); }
    void Prerelease() override { Module::Instance().Prerelease(); }
    void Release() override { Module::Instance().Release(); }
};

}  // namespace

IModule* GetCollisionScriptModule() {
    static CollisionScriptModule module;
    return &module;
}

void* InitCollisionPlugin(game::ScriptApiFunction) {
    if (GetEngineInterface(EngineInterface::kPython) == nullptr)
        return nullptr;
    if (!InitCollisionScriptModule()) {
        // The caller learns of the failure from the null; an exception left pending would surface
        // in some unrelated Python call.
        PyErr_Clear();
        return nullptr;
    }
    return &g_record;
}

}  // namespace zubo::collision
