/*
 * Connects the world's scripting to the module system and to the plugin host. The module from
 * GetWorldScriptModule forwards its stages to Module and also registers the script world's
 * interface during Init. InitWorldPlugin needs started world services with Python present, and
 * returns the plugin record only once InitWorldModule has succeeded; otherwise it returns null.
 */
#include "engine/world/python/world_plugin.h"

#include <cstdint>

#include "engine/python/plugins/python_api.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/world/python/py_world.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/service/world_module.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

void Frame(intptr_t) {}
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};

// The world's module, with the script types published after the world.
class WorldScriptModule final : public IModule {
public:
    bool Init(IInterfaceMgr* registry) override {
        const bool published = Module::Instance().Init(registry);
        // Registered after the world's own Init and whatever its outcome, which is still what the
        // caller gets.
        registry->RegisterInterface("IWorldPython_1_0", static_cast<IPyWorld*>(&PyWorld::Instance()));
        return published;
    }
    bool Start(IInterfaceMgr* registry) override { return Module::Instance().Start(registry); }
    void Prerelease() override { Module::Instance().Prerelease(); }
    void Release() override { Module::Instance().Release(); }
};

}  // namespace

IModule* GetWorldScriptModule() {
    static WorldScriptModule module;
    return &module;
}

void* InitWorldPlugin(game::ScriptApiFunction api) {
    const WorldServices& services = GetWorldServices();
    if (!services.started || services.python == nullptr || api == nullptr)
        return nullptr;
    auto* table = static_cast<python_api_2_1*>(api("PythonApi2.1"));
    if (table == nullptr)
        return nullptr;
    if (!InitWorldModule()) {
        // Clears the pending interpreter error, so it does not surface later in unrelated script
        // code.
        table->PyErr_Clear_();
        return nullptr;
    }
    return &g_record;
}

}  // namespace zubo::world
