/*
 * Decides on each update which of a scene's speakers sound, from the listener's position and their
 * areas. With global audio, each speaker with an area is switched by itself; otherwise one current
 * speaker plays, and the default speaker steps in where no area contains the listener. The manager
 * also keeps the default speaker and the event projects it loaded, and gives both back in Clear.
 */
#include "engine/world/objects/speaker_mgr.h"

#include <cstring>
#include <string>

#include "engine/audio/i_audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/space/i_speaker.h"
#include "engine/world/objects/speaker_factory.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// The scene's default speaker plays its music and effect tracks in this sound mode.
constexpr int32_t kDefaultSoundMode = 5;
constexpr int32_t kNoShape = -1;

audio::IAudio* Audio() { return GetEngineInterface<audio::IAudio>(EngineInterface::kAudio); }

class Collector final : public IObjectQuery {
public:
    explicit Collector(std::vector<ISpeaker*>& speakers) : speakers(speakers) {}
    bool Test(ISpaceObject* object) override {
        // Collects plain pointers without taking a reference, so a list is good only while its
        // speakers stay alive.
        speakers.push_back(static_cast<ISpeaker*>(object));
        return true;
    }

private:
    std::vector<ISpeaker*>& speakers;
};

}  // namespace

SpeakerMgr::SpeakerMgr() : SimpleMgr("Speaker", kSpeakerObject) {}

SpeakerMgr::~SpeakerMgr() { Clear(); }

void SpeakerMgr::ListSpeakers(std::vector<ISpeaker*>& speakers) {
    speakers.clear();
    Collector collector(speakers);
    ForEach(collector, nullptr);
}

void SpeakerMgr::Update() {
    audio::IAudio* audio = Audio();
    if (audio == nullptr || !audio->IsInitialized())
        return;
    float position[3] = {0.0f, 0.0f, 0.0f};
    audio->GetListenerPosition(position);
    const Vector3 listener{position[0], position[1], position[2]};
    // The frame's list reuses its storage; the speakers' own calls below do not list again.
    ListSpeakers(listed);
    const std::vector<ISpeaker*>& speakers = listed;
    if (GetWorldSwitches().useGlobalAudio) {
        for (ISpeaker* speaker : speakers) {
            speaker->RefreshOrientation();
            if (speaker->HasArea()) {
                const bool inside = speaker->AreaContains(listener);
                // Only a change of side is passed on; calling SetActive on every update would
                // restart an auto-playing speaker again and again while the listener stays inside.
                if (inside != speaker->IsActive())
                    speaker->SetActive(inside);
            }
        }
        return;
    }
    ISpeaker* candidate = nullptr;
    for (ISpeaker* speaker : speakers) {
        speaker->RefreshOrientation();
        // The search does not stop at the first hit, so where areas overlap the last speaker in
        // the list wins: with hits at places 0 and 2, the one at 2 is chosen.
        if (speaker->HasArea() && speaker->AreaContains(listener))
            candidate = speaker;
    }
    if (candidate == nullptr)
        candidate = defaultSpeaker;
    // With nothing to fade from, the candidate simply plays.
    if (current == nullptr) {
        if (candidate != nullptr) {
            current = candidate;
            current->Play();
        }
        return;
    }
    if (current != candidate) {
        // Both calls need the other speaker to compare names, so current changes only after them.
        // Without a candidate the old speaker stops entirely and current becomes null.
        current->FadeOutTo(candidate);
        if (candidate != nullptr)
            candidate->FadeInFrom(current);
        current = candidate;
    }
}

bool SpeakerMgr::Remove(ISpaceObject* object) {
    if (!SimpleMgr::Remove(object))
        return false;
    // This pointer is not cleared by the base class; left in place, the next Update would call a
    // speaker that is no longer in the scene.
    if (object == current)
        current = nullptr;
    return true;
}

void SpeakerMgr::DumpStatistics(utils::IXmlDoc& parent) {
    if (utils::IXmlDoc* element = AddCountElement(parent, "SpeakerMgr"))
        element->Release();
}

bool SpeakerMgr::LoadEventProject(const char* path) {
    audio::IAudio* audio = Audio();
    if (audio == nullptr || path == nullptr)
        return false;
    std::string normalised = path;
    // Without a file system the path is used as given. Normalising comes before the comparison so
    // that two spellings of one path count as the same project, and loading it again succeeds
    // without a second entry.
    if (game::IResFileSystem* files = GetWorldServices().resFileSystem)
        files->NormalizePath(normalised, path);
    for (audio::IEventProject* project : projects) {
        if (normalised == project->GetName())
            return true;
    }
    audio::IEventProject* project = audio->LoadEventProject(normalised.c_str());
    if (project == nullptr)
        return false;
    projects.push_back(project);
    return true;
}

bool SpeakerMgr::PlayDefaultSound(int32_t track, const char* name, bool) {
    // The default speaker is made on first use, without auto play and without an area, so it never
    // competes in the area search. If even its first sound fails to load, no speaker is kept.
    if (defaultSpeaker == nullptr) {
        defaultSpeaker = SpeakerFactory::Instance().CreateSpeaker(name, false, kDefaultSoundMode, false);
        if (defaultSpeaker == nullptr)
            return false;
    }
    // A name without an extension after its last separator is an event.
    if (!defaultSpeaker->LoadSound(track, name, kDefaultSoundMode, kNoShape))
        return false;
    // Update starts a speaker only when the choice changes, so a new sound on the one already
    // current has to be started here.
    if (defaultSpeaker == current)
        defaultSpeaker->Play();
    return true;
}

const char* SpeakerMgr::GetDefaultSound(int32_t track, bool* isEvent) {
    // Null means there is no default speaker; an existing one with an empty track answers with an
    // empty string.
    return defaultSpeaker != nullptr ? defaultSpeaker->GetResourceName(track, isEvent) : nullptr;
}

void SpeakerMgr::SetEnabled(bool on) {
    if (defaultSpeaker != nullptr)
        defaultSpeaker->SetActive(on);
    std::vector<ISpeaker*> speakers;
    ListSpeakers(speakers);
    for (ISpeaker* speaker : speakers)
        speaker->SetActive(on);
    // Forgetting the current speaker makes the next Update choose afresh and play its choice from
    // the start.
    current = nullptr;
}

void SpeakerMgr::Clear() {
    if (defaultSpeaker != nullptr) {
        // The current pointer may be the default speaker itself, so it is dropped before the
        // release.
        if (current == defaultSpeaker)
            current = nullptr;
        defaultSpeaker->Release();
        defaultSpeaker = nullptr;
    }
    current = nullptr;
    if (audio::IAudio* audio = Audio()) {
        // Projects are unloaded by name through the audio module; when that is gone, the list is
        // still emptied.
        for (audio::IEventProject* project : projects)
            audio->UnloadEventProject(project->GetName());
    }
    projects.clear();
}

}  // namespace zubo::world
