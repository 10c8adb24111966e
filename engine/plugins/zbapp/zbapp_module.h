#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"
#include "engine/plugins/plugin_module.h"
#include "engine/plugins/zbapp/zbapp_log.h"
#include "engine/plugins/zbapp/zbapp_script_module.h"

namespace zubo::app {

struct ModuleParts {
    static plugins::PluginLog& Log() { return AppLog(); }
    static bool SetUpScriptSide() { return SetUpZBAppScriptSide(); }
    static void DeliverEvents() { ProcessAppEvents(); }
    static void ReleaseScriptObjects() { ReleaseOrientCallback(); }
};

// The engine module "zbapp.dll", with the script module `zbapp` that hears the host plug-in "app". It
// enters itself in the client's module table.
using Module = plugins::PluginModule<ModuleParts>;

// The module table's entries: "GetIntf", and "init_plugin", which answers null until GetIntf has made
// the module. Defined beside the table entry, so that whoever calls them has the module entered.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::app
