#include "engine/social/social_module.h"

#include "engine/client/i_client.h"
#include "engine/client/module_table.h"
#include "engine/python/i_python.h"
#include "engine/python/plugins/idle_plugin_record.h"
#include "engine/social/social_script_module.h"
#include "engine/social/social_services.h"
#include "engine/utils/i_interface_mgr.h"

namespace zubo::social {
namespace {

Module* g_module = nullptr;

[[maybe_unused]] const bool g_inTable = client::EnterModule("social.dll", &GetIntf, &InitPlugin);

}  // namespace

SocialServices& GetSocialServices() {
    static SocialServices services;
    return services;
}

bool Module::Start(IInterfaceMgr* registry) {
    if (registry != nullptr) {
        SocialServices& services = GetSocialServices();
        services.python = static_cast<python::IPython*>(registry->GetInterface(python::kPythonInterfaceName));
        services.client = static_cast<client::IClient*>(registry->GetInterface(client::kClientInterfaceName));
    }
    return true;
}

void Module::Prerelease() { TearDownScriptSide(); }

IModule* GetIntf() {
    static Module module;
    g_module = &module;
    return &module;
}

void* InitPlugin(game::ScriptApiFunction) {
    if (g_module == nullptr) {
        return nullptr;
    }
    SetUpScriptSide();
    return IdlePluginRecord();
}

}  // namespace zubo::social
