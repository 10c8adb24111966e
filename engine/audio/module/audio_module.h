#pragma once

#include "engine/game/i_module.h"

namespace zubo::audio {

// The engine module "audio.dll": publishes the audio object ("IAudio_1.16"), names its log channel
// and lets the library's objects go at shut-down. One instance per process.
class Module final : public IModule {
public:
    static Module& Instance();

    // Always true.
    bool Init(IInterfaceMgr* registry) override;
    bool Start(IInterfaceMgr* registry) override;
    void Prerelease() override;
    void Release() override;

private:
    Module() = default;
};

// The module table's entry.
IModule* GetAudioModule();

}  // namespace zubo::audio
