/*
 * Gives both sound kinds their common set-up, shutdown and placement. Set-up takes the velocity
 * and a checked file name from the description; playing is left to the kinds, which ask ReadyAudio
 * and GetSoundPosition whenever they need the service or a place.
 */
#include "engine/world/effects/fx_sound.h"

#include "engine/audio/i_audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/math3d/transform.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/sfx/sfx_camera_sound_data.h"

namespace zubo::world {

bool FxSound::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!SfxBase::InitFromData(data, flags))
        return false;
    const auto& sound = static_cast<const SoundBaseFxData&>(*data);
    velocity = sound.velocity;
    if (!AcceptName(sound.fileName, "file"))
        return false;
    SetFileName(sound.fileName);
    return true;
}

void FxSound::Shutdown(bool) { SfxBase::Shutdown(false); }

// SetActive is virtual, so this call reaches the kind's own version and stops its sound.
void FxSound::OnLeaveScene(INodeScene* scene) {
    SfxBase::OnLeaveScene(scene);
    SetActive(false);
}

uint32_t FxSound::GetMemSize() const { return SfxBase::GetMemSize() + 40 + static_cast<uint32_t>(fileName.capacity()); }

audio::IAudio* FxSound::ReadyAudio() {
    audio::IAudio* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio);
    return audio != nullptr && audio->IsInitialized() ? audio : nullptr;
}

// An empty name is refused without a log line, a long one with its first 64 characters: 259
// characters pass, 260 do not.
bool FxSound::AcceptName(const std::string& text, const char* what) {
    if (text.empty())
        return false;
    if (text.size() > kMaxNameLength) {
        common::LogError("Sound effect %s name longer than %u characters: %.64s...", what,
                         static_cast<unsigned>(kMaxNameLength), text.c_str());
        return false;
    }
    return true;
}

// On false the position is left unwritten, so callers must not use it.
bool FxSound::GetSoundPosition(Vector3& position) const {
    const FxGroup* owner = GetGroup();
    const math3d::Transform* entry = owner != nullptr ? owner->GetEntry(GetMemberIndex()) : nullptr;
    if (entry == nullptr)
        return false;
    position = entry->translation;
    return true;
}

}  // namespace zubo::world
