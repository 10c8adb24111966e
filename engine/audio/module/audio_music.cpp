// The audio object's music: the cues of the loaded projects, shared or owned by the scripts, and
// the music system's volume and parameters.
#include <cstring>
#include <string>

#include "engine/audio/module/audio.h"
#include "engine/audio/module/cue_music.h"
#include "engine/audio/module/fmod_check.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "platform/fmod/event/fmod_event_system.h"
#include "platform/fmod/event/fmod_music_system.h"

namespace zubo::audio {
namespace {

// A missing event system and a failed library call both give null, so callers have one pointer to
// test.
FMOD::MusicSystem* Music(FMOD::EventSystem* events) {
    FMOD::MusicSystem* music = nullptr;
    if (events == nullptr || !FmodOk("Audio::getMusicSystem()", events->getMusicSystem(&music)))
        return nullptr;
    return music;
}

// The music parameter of exactly that name.
bool FindParameter(FMOD::MusicSystem& music, const char* name, FMOD_MUSIC_PARAM_ID& id) {
    FMOD_MUSIC_ITERATOR it{};
    if (music.getParameters(&it) != FMOD_OK)
        return false;
    // The library moves the iterator on in place; a null value marks the end of the list.
    for (; it.value != nullptr; music.getNextParameter(&it)) {
        if (it.value->name != nullptr && std::strcmp(it.value->name, name) == 0) {
            id = it.value->id;
            return true;
        }
    }
    return false;
}

}  // namespace

// Only takes the entry out of the map; the cue itself is not deleted here.
void Audio::ForgetCue(uint32_t hash) { cues.erase(hash); }

// Cues are shared by the hash of their normalized name: the first request prepares the cue, and a
// later one adds a use to the same object. Null means no event system, an empty or too long name,
// or a cue the library does not have.
ICueMusic* Audio::GetMusicCue(const char* name) {
    Guard guard(lock);
    if (eventSystem == nullptr || name == nullptr || name[0] == '\0' || std::strlen(name) >= CueMusic::kNameSize)
        return nullptr;
    std::string resolved = name;
    if (auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem))
        files->NormalizePath(resolved, name);
    const uint32_t hash = common::HashString(resolved.c_str());
    if (const auto found = cues.find(hash); found != cues.end()) {
        found->second->AddUse();
        return found->second;
    }
    FMOD::MusicSystem* music = Music(eventSystem);
    FMOD_MUSIC_ITERATOR it{};
    FMOD::MusicPrompt* prompt = nullptr;
    // The prompt stays null whether the lookup finds nothing or the preparation fails, so the one
    // test below covers both.
    if (music != nullptr && FmodOk("Audio::getCues()", music->getCues(&it, resolved.c_str())) && it.value != nullptr)
        CheckFmod("Audio::prepareCue()", music->prepareCue(it.value->id, &prompt));
    if (prompt == nullptr) {
        common::LogError("Cue not found: %s", name);
        return nullptr;
    }
    auto* cue = new CueMusic(*this, hash, resolved.c_str(), prompt);
    cues.emplace(hash, cue);
    return cue;
}

// Holds the lock while GetMusicCue takes it again, so the lock must let its own thread in twice.
bool Audio::PlayCue(const char* name) {
    Guard guard(lock);
    if (eventSystem == nullptr || name == nullptr)
        return false;
    const uint32_t hash = common::HashString(name);
    ICueMusic* cue = nullptr;
    // A cue that is already loaded is only switched on, with no use added. One fetched here brings
    // a use with it, and scriptCues records that so StopCue or StopAllCues can release it.
    if (const auto found = cues.find(hash); found != cues.end()) {
        cue = found->second;
    } else {
        cue = GetMusicCue(name);
        if (cue != nullptr)
            scriptCues[hash] = static_cast<CueMusic*>(cue);
    }
    if (cue == nullptr)
        return false;
    cue->SetOn(true);
    return true;
}

void Audio::StopCue(const char* name) {
    Guard guard(lock);
    if (eventSystem == nullptr || name == nullptr)
        return;
    const uint32_t hash = common::HashString(name);
    if (const auto owned = scriptCues.find(hash); owned != scriptCues.end()) {
        CueMusic* cue = owned->second;
        // The entry goes before the Release, so scriptCues holds no pointer whose use has been
        // given up.
        scriptCues.erase(owned);
        cue->Release();
        return;
    }
    // A cue the scripts do not own is only switched off; its use belongs to whoever fetched it.
    if (const auto shared = cues.find(hash); shared != cues.end())
        shared->second->SetOn(false);
}

void Audio::StopAllCues() {
    Guard guard(lock);
    if (eventSystem == nullptr)
        return;
    // The owned cues move to a local map first, so the loop does not depend on scriptCues while
    // cues are released. The clear makes the member certainly empty, which a move alone does not
    // promise.
    const std::map<uint32_t, CueMusic*> owned = std::move(scriptCues);
    scriptCues.clear();
    for (const auto& [hash, cue] : owned)
        cue->Release();
    // Runs after the releases, so it visits just the cues that are still in the map.
    for (const auto& [hash, cue] : cues)
        cue->SetOn(false);
}

void Audio::EnumCues(ICueVisitor& visitor) {
    Guard guard(lock);
    FMOD::MusicSystem* music = Music(eventSystem);
    FMOD_MUSIC_ITERATOR it{};
    if (music == nullptr || music->getCues(&it) != FMOD_OK)
        return;
    // The visitor ends the walk early by returning false; it runs with the audio lock held.
    for (; it.value != nullptr; music->getNextCue(&it))
        if (!visitor.Visit(it.value->name, it.value->id))
            return;
}

float Audio::GetMusicVolume() {
    Guard guard(lock);
    FMOD::MusicSystem* music = Music(eventSystem);
    float volume = 1.0f;
    // Any failure reads as full volume, whatever the call may have written.
    if (music == nullptr || music->getVolume(&volume) != FMOD_OK)
        return 1.0f;
    return volume;
}

void Audio::SetMusicVolume(float volume) {
    Guard guard(lock);
    if (FMOD::MusicSystem* music = Music(eventSystem))
        CheckFmod("Audio::SetMusicVolume", music->setVolume(volume));
}

void Audio::SetMusicParameter(const char* name, float value) {
    Guard guard(lock);
    FMOD::MusicSystem* music = Music(eventSystem);
    FMOD_MUSIC_PARAM_ID id = 0;
    // The id is looked up by name on each call; an unknown name is ignored without a log line.
    if (music != nullptr && name != nullptr && FindParameter(*music, name, id))
        CheckFmod("Audio::SetCueParameter()", music->setParameterValue(id, value));
}

// Gives 0 for an unknown parameter or a failed read, which a caller cannot tell from a real 0.
float Audio::GetMusicParameter(const char* name) {
    Guard guard(lock);
    FMOD::MusicSystem* music = Music(eventSystem);
    FMOD_MUSIC_PARAM_ID id = 0;
    float value = 0.0f;
    if (music == nullptr || name == nullptr || !FindParameter(*music, name, id) ||
        !FmodOk("Audio::GetCueParameter()", music->getParameterValue(id, &value)))
        return 0.0f;
    return value;
}

}  // namespace zubo::audio
