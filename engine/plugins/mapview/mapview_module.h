#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"
#include "engine/plugins/mapview/mapview_log.h"
#include "engine/plugins/mapview/mapview_script_module.h"
#include "engine/plugins/plugin_module.h"

namespace zubo::mapview {

struct ModuleParts {
    static plugins::PluginLog& Log() { return MapViewLog(); }
    static bool SetUpScriptSide() { return SetUpMapViewScriptSide(); }
    static void DeliverEvents() { ProcessMapViewEvents(); }
    static void ReleaseScriptObjects() { ReleaseMapViewCallbacks(); }
};

// The engine module "zbmapview.dll", with the script module `mapview` that drives the host plug-in
// "mapview". It enters itself in the client's module table.
using Module = plugins::PluginModule<ModuleParts>;

// The module table's entries: "GetIntf", and "init_plugin", which answers null until GetIntf has made
// the module. Defined beside the table entry, so that whoever calls them has the module entered.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::mapview
