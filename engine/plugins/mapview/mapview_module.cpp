/*
 * Enters the module in the client's table during static initialization and forwards the table's
 * two entry points to Module.
 */
#include "engine/plugins/mapview/mapview_module.h"

#include "engine/client/module_table.h"

namespace zubo::mapview {

namespace {

[[maybe_unused]] const bool g_inTable = client::EnterModule("zbmapview.dll", &GetIntf, &InitPlugin);

}  // namespace

IModule* GetIntf() { return Module::GetIntf(); }

void* InitPlugin(game::ScriptApiFunction api) { return Module::InitPlugin(api); }

}  // namespace zubo::mapview
