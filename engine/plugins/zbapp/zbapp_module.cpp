/*
 * Enters the orientation module in the client's table during static initialization and forwards
 * both entries to the shared module template.
 */
#include "engine/plugins/zbapp/zbapp_module.h"

#include "engine/client/module_table.h"

namespace zubo::app {

namespace {

[[maybe_unused]] const bool g_inTable = client::EnterModule("zbapp.dll", &GetIntf, &InitPlugin);

}  // namespace

IModule* GetIntf() { return Module::GetIntf(); }

void* InitPlugin(game::ScriptApiFunction api) { return Module::InitPlugin(api); }

}  // namespace zubo::app
