#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"
#include "engine/plugins/plugin_module.h"
#include "engine/plugins/qllive/qllive_log.h"
#include "engine/plugins/qllive/qllive_script_module.h"

namespace zubo::qllive {

struct ModuleParts {
    static plugins::PluginLog& Log() { return QLLiveLog(); }
    static bool SetUpScriptSide() { return SetUpQLLiveScriptSide(); }
    static void DeliverEvents() { DeliverQLLiveEvents(); }
    // Every player's callbacks and provider object.
    static void ReleaseScriptObjects() { ReleaseQLLivePlayers(); }
};

// The engine module "zbqllive.dll", with the script module `qllive`. It enters itself in the client's
// module table.
using Module = plugins::PluginModule<ModuleParts>;

// The module table's entries: "GetIntf", and "init_plugin", which answers null until GetIntf has made
// the module. Defined beside the table entry, so that whoever calls them has the module entered.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::qllive
