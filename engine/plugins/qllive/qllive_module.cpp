/*
 * Enters the live-stream module in the client's table during static initialization and forwards
 * both entries to the shared module template.
 */
#include "engine/plugins/qllive/qllive_module.h"

#include "engine/client/module_table.h"

namespace zubo::qllive {

namespace {

[[maybe_unused]] const bool g_inTable = client::EnterModule("zbqllive.dll", &GetIntf, &InitPlugin);

}  // namespace

IModule* GetIntf() { return Module::GetIntf(); }

void* InitPlugin(game::ScriptApiFunction api) { return Module::InitPlugin(api); }

}  // namespace zubo::qllive
