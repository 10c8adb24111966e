#include "tests/engine/python_game/stand_ins.h"

#include "engine/game/i_record_data.h"
#include "engine/game/interface_mgr.h"
#include "engine/python/python_module.h"

namespace zubo::pyclient::testing {

void ModeRecorder::Record(uint32_t, common::IRecordData* data, intptr_t flag) {
    if (data == nullptr)
        return;
    data->Apply(flag);
    data->Release();
}

bool ScriptModuleLoader::Start() {
    IModule* module = python::GetIntf();
    // A failed Init skips Start, and Stop then does nothing.
    started = module->Init(&registry) && module->Start(&registry);
    return started;
}

void ScriptModuleLoader::Stop() {
    if (!started)
        return;
    started = false;
    IModule* module = python::GetIntf();
    module->Prerelease();
    module->Release();
}

}  // namespace zubo::pyclient::testing
