#pragma once

#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"

namespace zubo::voice {

// The engine module "voice.dll": publishes the voice object ("IVoice_1_0") and, through its script
// plug-in entry, the script module `voice`, whose frame hook updates the voice object. One instance
// per process, made on the first GetIntf.
class Module final : public IModule {
public:
    // Registers the voice object; always true.
    bool Init(IInterfaceMgr* registry) override;
    // Looks up the audio module; true whether or not it is there.
    bool Start(IInterfaceMgr* registry) override;
    // Ends the recording and every playback.
    void Prerelease() override;
    void Release() override;
};

// The module table's entries.
IModule* GetIntf();
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::voice
