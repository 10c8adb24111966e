/*
 * Connects the voice object to the engine's module life cycle and to the script side. Init
 * publishes the object, Start gives it the audio module, and the plug-in record's hooks then
 * update it each frame and tear the script side down. Prerelease ends recording and playback
 * before Release deletes the recognizers.
 */
#include "engine/voice/module/voice_module.h"

#include <Python.h>

#include <cstdint>

#include "engine/audio/i_audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/python/plugins/python_api.h"
#include "engine/utils/exception_handlers.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/voice/module/voice.h"
#include "engine/voice/module/voice_script_module.h"

namespace zubo::voice {
namespace {

void Frame(intptr_t) { Voice::Instance().Update(); }
void Shutdown(intptr_t) { TearDownVoiceScriptSide(); }

PluginRecord g_record = {Frame, Shutdown};

}  // namespace

bool Module::Init(IInterfaceMgr* registry) {
    common::AttachExceptDumper(registry);
    if (registry != nullptr)
        registry->RegisterInterface(kVoiceInterfaceName, static_cast<IVoice*>(&Voice::Instance()));
    return true;
}

bool Module::Start(IInterfaceMgr* registry) {
    if (registry != nullptr)
        FetchEngineInterfaces(registry);
    Voice::Instance().SetAudio(GetEngineInterface<audio::IAudio>(EngineInterface::kAudio));
    return true;
}

void Module::Prerelease() {
    // StopRecording completes the file's header; the destructor's DropRecording would close the
    // file without it.
    Voice::Instance().StopRecording();
    Voice::Instance().Prerelease();
}

void Module::Release() { Voice::Instance().Release(); }

IModule* GetIntf() {
    static Module module;
    return &module;
}

void* InitPlugin(game::ScriptApiFunction) {
    // Without the script module the record is still returned, so frames keep updating the voice
    // object. The exception is cleared so that it does not surface in a later script call.
    if (!SetUpVoiceScriptSide())
        PyErr_Clear();
    return &g_record;
}

}  // namespace zubo::voice
