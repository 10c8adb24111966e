/*
 * Drives one event of the sound service through the effect's life. Activation makes the event,
 * takes the life span from its length and starts it if the effect is visible; the frame update
 * then moves it, and stops it once the effect is no longer active. Shutdown releases the event, so
 * the methods that can run without one test the pointer first.
 */
#include "engine/world/effects/fx_sound_fmod.h"

#include "engine/audio/i_audio.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/sfx/sfx_camera_sound_data.h"

namespace zubo::world {
namespace {

constexpr const char* kPersonParameter = "3rd";
constexpr float kEmptyEventLifeSpan = 0.1f;

}  // namespace

bool FxSoundFmod::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!FxSound::InitFromData(data, flags))
        return false;
    const auto& fmod = static_cast<const SoundFmodFxData&>(*data);
    if (!AcceptName(fmod.eventName, "event"))
        return false;
    eventName = fmod.eventName;
    useFmodSetting = fmod.useFmodSetting;
    overlapping = false;
    volumeCurve = fmod.volume;
    minDistance = fmod.minDis;
    maxDistance = fmod.maxDis;
    lifeSpan = fmod.fxLifeSpan;
    return true;
}

// The new event is made before the old one is released. When a name is unusable or the service is
// not ready, the method returns early and the event held so far stays.
void FxSoundFmod::PrepareEvent() {
    if (fileName.empty() || eventName.empty() || fileName.find('.') == std::string::npos)
        return;
    audio::IAudio* audio = ReadyAudio();
    if (audio == nullptr)
        return;
    audio::IAudioEvent* made = audio->CreateEvent(eventName.c_str(), 0, false);
    if (event != nullptr)
        event->Release();
    event = made;
    if (event == nullptr)
        return;
    if (!useFmodSetting)
        event->SetMinMaxDistance(minDistance, maxDistance);
    ApplyPerson();
    // A positive length replaces the described life span and a length of exactly 0 gives 0.1
    // seconds; a negative one leaves the described span in force.
    const float length = event->GetLengthSeconds();
    if (length > 0.0f)
        lifeSpan = length;
    else if (length == 0.0f)
        lifeSpan = kEmptyEventLifeSpan;
}

// Needs an event: callers test the pointer first.
void FxSoundFmod::ApplyPerson() {
    const ISfxHostModel* owner = FindHostModel();
    const bool firstPersonView = owner != nullptr ? owner->IsFirstPerson() : IsFirstPerson();
    event->SetParameter(kPersonParameter, firstPersonView ? 1.0f : 0.0f);
}

void FxSoundFmod::PlaceEvent() {
    Vector3 position;
    if (GetSoundPosition(position))
        event->Set3DAttributes(&position.x, &velocity.x);
}

void FxSoundFmod::StopEvent() {
    event->Stop();
    event->SetAutoPlay(false);
}

void FxSoundFmod::SetActive(bool on) {
    SfxBase::SetActive(on);
    if (on) {
        // Comes before the visibility test, so a hidden effect still gets its event and life span
        // but does not start it.
        PrepareEvent();
        if (!IsVisible())
            return;
    }
    if (event == nullptr)
        return;
    if (!on) {
        StopEvent();
        return;
    }
    PlaceEvent();
    if (!event->IsPlaying()) {
        event->Start();
        ApplyPerson();
        event->SetVolume(volume);
    }
    if (loop)
        event->SetAutoPlay(true);
}

void FxSoundFmod::UpdateFrame() {
    SfxBase::UpdateFrame();
    if (state == kShuttingDown) {
        if (event != nullptr && event->IsPlaying())
            StopEvent();
        ChangeState(kShutdown);
    }
    if (event == nullptr || !event->IsPlaying())
        return;
    // The curve runs over the life span: at 1 second of 4 it is read at 0.25. Its value replaces
    // the volume set earlier on the event.
    if (!useFmodSetting)
        event->SetVolume(volumeCurve.Evaluate(lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f));
    if (state == kActive)
        PlaceEvent();
    else
        StopEvent();
}

void FxSoundFmod::Shutdown(bool directly) {
    FxSound::Shutdown(directly);
    if (event == nullptr)
        return;
    event->Stop();
    event->Release();
    event = nullptr;
}

void FxSoundFmod::SetVolume(float value) {
    FxSound::SetVolume(value);
    if (event != nullptr)
        event->SetVolume(value);
}

void FxSoundFmod::ReleaseResources() {
    // Walks the addresses of the pointers so that each member itself becomes null and a second
    // call releases nothing.
    for (audio::IAudioEvent** held : {&event, &overlappingEvent}) {
        if (*held != nullptr)
            (*held)->Release();
        *held = nullptr;
    }
}

uint32_t FxSoundFmod::GetMemSize() const {
    return FxSound::GetMemSize() + 124 + static_cast<uint32_t>(eventName.capacity()) +
           8 * static_cast<uint32_t>(volumeCurve.GetKeys().capacity());
}

}  // namespace zubo::world
