#include "engine/voice/qavoice/qavoice_module.h"

#include <Python.h>

#include <cstdint>

#include "engine/client/i_client.h"
#include "engine/client/module_table.h"
#include "engine/python/i_python.h"
#include "engine/python/plugins/python_api.h"
#include "engine/voice/qavoice/qa_voice.h"
#include "engine/voice/qavoice/qavoice_script_module.h"
#include "engine/voice/qavoice/qavoice_services.h"
#include "engine/utils/i_interface_mgr.h"

namespace zubo::qavoice {
namespace {

Module* g_module = nullptr;

[[maybe_unused]] const bool g_inTable = client::EnterModule("qavoice.dll", &GetIntf, &InitPlugin);

void Frame(intptr_t) {}
// The interpreter ends: the script callbacks must go before it.
void Shutdown(intptr_t) { TearDownQaVoiceScriptSide(); }

PluginRecord g_record = {Frame, Shutdown};

}  // namespace

QaVoiceServices& GetQaVoiceServices() {
    static QaVoiceServices services;
    return services;
}

bool Module::Init(IInterfaceMgr* registry) {
    if (registry != nullptr)
        registry->RegisterInterface(kQaVoiceInterfaceName, static_cast<IQaVoice*>(&CQaVoice::Instance()));
    return true;
}

bool Module::Start(IInterfaceMgr* registry) {
    if (registry != nullptr) {
        QaVoiceServices& services = GetQaVoiceServices();
        services.python = static_cast<python::IPython*>(registry->GetInterface(python::kPythonInterfaceName));
        services.client = static_cast<client::IClient*>(registry->GetInterface(client::kClientInterfaceName));
    }
    return true;
}

IModule* GetIntf() {
    static Module module;
    g_module = &module;
    return &module;
}

void* InitPlugin(game::ScriptApiFunction) {
    if (g_module == nullptr)
        return nullptr;
    if (!SetUpQaVoiceScriptSide())
        PyErr_Clear();
    return &g_record;
}

}  // namespace zubo::qavoice
