/*
 * Ties the audio object to the engine's module life cycle: Init publishes it in the registry,
 * Start fetches the engine interfaces and names the log channel, and the two shut-down calls pass
 * straight on to the audio object.
 */
#include "engine/audio/module/audio_module.h"

#include "engine/audio/module/audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/utils/exception_handlers.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/i_log.h"

namespace zubo::audio {
namespace {

constexpr int32_t kAudioChannel = 21;

}  // namespace

Module& Module::Instance() {
    static Module module;
    return module;
}

bool Module::Init(IInterfaceMgr* registry) {
    registry->GetInterface("Config");
    common::AttachExceptDumper(registry);
    registry->RegisterInterface("IAudio_1.16", static_cast<IAudio*>(&Audio::Instance()));
    return true;
}

bool Module::Start(IInterfaceMgr* registry) {
    FetchEngineInterfaces(registry);
    // Without a log interface the channel stays unnamed and Start still succeeds.
    if (auto* log = GetEngineInterface<common::ILog>(EngineInterface::kLog))
        log->SetChannelName(kAudioChannel, "AUDIO");
    return true;
}

void Module::Prerelease() { Audio::Instance().DetachScriptObjects(); }

void Module::Release() { Audio::Instance().ReleaseAll(); }

IModule* GetAudioModule() { return &Module::Instance(); }

}  // namespace zubo::audio
