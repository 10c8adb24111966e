/*
 * Picks the sound event for each track from the listener's position and keeps the matching event
 * playing. Load fills the levels and default names; Update then refreshes one track at a time,
 * going through GetTrackEvent for the name and EventPathOf for the path. Nothing sounds until the
 * file is loaded, the music enabled and the scene active. Each pointer in the playing and previous
 * slots is a held reference that must be released once.
 */
#include "engine/world/scene/scene_music.h"

#include <cfloat>
#include <cstring>

#include "engine/audio/i_audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/python/i_python.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

constexpr int32_t kRefreshEvery = 10;
// Squared, to spare the root: a move of about 1.41 units or more asks for a new lookup.
constexpr float kSameLookupDistanceSquared = 2.0f;
// Levels are numbered in 16 bits; the last number means none.
constexpr int32_t kMaxLevels = MusicLevel::kNone;
constexpr size_t kMaxAreasPerLevel = MusicLevel::kNone;
// Indexed by track, so the order must match defaultNames: music first, ambience second.
constexpr const char* kTrackAttributes[MusicArea::kTrackCount] = {"musicPath", "ambPath"};

// Shared by every scene's music.
int64_t g_musicSteps = 0;

// A position so far off that its squared distance to a real point overflows to infinity, which
// never passes as near; the next lookup is therefore a fresh one.
Vector3 Unlooked() { return {FLT_MAX, FLT_MAX, FLT_MAX}; }

Vector3 ReadPoint(utils::IXmlDoc& element, const char* name) {
    static constexpr float kOrigin[3] = {0.0f, 0.0f, 0.0f};
    float value[3];
    XmlReadVector3(element, nullptr, name, value, kOrigin);
    return {value[0], value[1], value[2]};
}

// The event path of a track name: the text after its first colon. Empty (silence) without a colon, or
// when the path is longer than the service takes.
std::string EventPathOf(const std::string& name) {
    const size_t colon = name.find(':');
    if (colon == std::string::npos)
        return {};
    // Only the first colon splits: "a:b:c" gives "b:c".
    std::string path = name.substr(colon + 1);
    return path.size() <= SceneMusic::kMaxEventPath ? path : std::string();
}

// Names the service could never play are told once, when the file is read.
void CheckTrackName(const std::string& name, const char* path) {
    // An empty name is a valid way to ask for silence, so it is not reported.
    if (name.empty())
        return;
    if (name.find(':') == std::string::npos)
        common::LogWarning("Scene music %s: track name without an event path: %s", path, name.c_str());
    else if (name.size() - name.find(':') - 1 > SceneMusic::kMaxEventPath)
        common::LogError("Scene music %s: event path longer than %u characters: %.64s...", path,
                         static_cast<unsigned>(SceneMusic::kMaxEventPath), name.c_str());
}

audio::IAudio* ReadyAudio() {
    audio::IAudio* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio);
    // Null also while the service exists but is not initialized.
    return audio != nullptr && audio->IsInitialized() ? audio : nullptr;
}

}  // namespace

SceneMusic::SceneMusic() { lastPositions.fill(Unlooked()); }

SceneMusic::~SceneMusic() {
    for (auto* held : {&playing, &previous}) {
        for (audio::IAudioEvent*& event : *held) {
            if (event != nullptr)
                event->Release();
            event = nullptr;
        }
    }
}

void SceneMusic::Load(const char* path) {
    // Done before the file is opened, so a failed read leaves no areas of the former file and
    // loaded stays false.
    Reset();
    ResFile file = OpenResFile(path);
    utils::XmlDocHandle document;
    if (file == nullptr || !document.LoadBuffer(file->GetBuffer(), file->GetSize()) || document.Get() == nullptr)
        return;
    XmlView music{document->GetNode("SceneMusic")};
    if (music == nullptr) {
        // A file without areas: the default names stay empty.
        loaded = true;
        return;
    }
    music->GetAttrString(nullptr, "defaultMusic", &defaultNames[0], "");
    music->GetAttrString(nullptr, "defaultAmb", &defaultNames[1], "");
    for (const std::string& name : defaultNames)
        CheckTrackName(name, path);
    int32_t levelCount = 0;
    music->GetAttrInt(nullptr, "levels", &levelCount, 0);
    if (levelCount < 0 || levelCount > kMaxLevels) {
        common::LogError("Scene music %s: %d levels, at most %d", path, levelCount, kMaxLevels);
        // Out of range counts are pulled to the nearest limit: -3 becomes 0, and then each area is
        // refused below.
        levelCount = levelCount < 0 ? 0 : kMaxLevels;
    }
    // Sized in advance so that an area can name its level in any order. A level without areas
    // stays as an empty entry.
    levels.resize(static_cast<size_t>(levelCount));
    const int count = music->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView element{music->GetChild(nullptr, i)};
        if (element == nullptr)
            continue;
        int32_t level = -1;
        element->GetAttrInt(nullptr, "level", &level, -1);
        if (level < 0 || level >= levelCount) {
            common::LogError("Scene music %s: area %d of level %d outside the %d levels", path, i, level, levelCount);
            continue;
        }
        MusicLevel& owner = levels[static_cast<size_t>(level)];
        if (owner.areas.size() >= kMaxAreasPerLevel) {
            common::LogError("Scene music %s: more than %u areas in level %d", path,
                             static_cast<unsigned>(kMaxAreasPerLevel), level);
            continue;
        }
        owner.level = static_cast<uint16_t>(level);
        MusicArea& area = owner.areas.emplace_back();
        area.minCorner = ReadPoint(*element, "min");
        area.maxCorner = ReadPoint(*element, "max");
        area.level = static_cast<uint16_t>(level);
        element->GetAttrString(nullptr, "name", &area.name, "");
        for (int32_t track = 0; track < kTrackCount; ++track) {
            std::string& name = area.trackNames[static_cast<size_t>(track)];
            element->GetAttrString(nullptr, kTrackAttributes[track], &name, "");
            CheckTrackName(name, path);
        }
        // The polygon is optional; without one the area has only its two corners.
        if (XmlView polygon{element->GetNode("polygon")}) {
            const int points = polygon->GetChildCount(nullptr);
            for (int p = 0; p < points; ++p) {
                if (XmlView point{polygon->GetChild(nullptr, p)})
                    area.polygon.push_back(ReadPoint(*point, "position"));
            }
        }
    }
    loaded = true;
}

// The stored parameters and both switches survive, so they apply to the next file too.
void SceneMusic::Reset() {
    loaded = false;
    levels.clear();
    defaultNames = {};
    currentArea.clear();
    StopAll();
}

void SceneMusic::StopAll() {
    for (size_t track = 0; track < playing.size(); ++track) {
        if (playing[track] != nullptr) {
            playing[track]->Stop();
            playing[track]->Release();
            playing[track] = nullptr;
        }
        if (previous[track] != nullptr) {
            // Released without a stop, because Update stops an event before it hands it to
            // KeepPrevious.
            previous[track]->Release();
            previous[track] = nullptr;
        }
        lastNames[track].clear();
    }
    // Forgetting the positions along with the names matters: a position left near the listener
    // would make GetTrackEvent return the cleared name, which is silence.
    lastPositions.fill(Unlooked());
}

void SceneMusic::SetEnabled(bool on) {
    enabled = on;
    // Switching on starts nothing by itself; the empty slots are filled by later refreshes in
    // Update.
    if (!on)
        StopAll();
}

void SceneMusic::SetSceneActive(bool on) {
    sceneActive = on;
    if (!on)
        StopAll();
}

void SceneMusic::SetParam(const char* name, float value) {
    if (name == nullptr)
        return;
    parameters[name] = value;
    for (audio::IAudioEvent* event : playing) {
        if (event != nullptr && event->IsPlaying(false))
            event->SetParameter(name, value);
    }
}

const std::string& SceneMusic::GetTrackEvent(const Vector3& point, int32_t track) {
    const auto slot = static_cast<size_t>(track);
    const Vector3 moved = point - lastPositions[slot];
    // A move of 1, 0, 0 gives 1 and reuses the name; 1, 1, 0 gives 2 and looks again. The stored
    // position changes only on a fresh lookup, so small steps add up instead of being ignored
    // forever.
    if (moved.x * moved.x + moved.y * moved.y + moved.z * moved.z < kSameLookupDistanceSquared)
        return lastNames[slot];
    lastPositions[slot] = point;
    bool areaFound = false;
    for (MusicLevel& level : levels) {
        bool inside = false;
        const std::string* name = level.FindTrackEvent(point, track, inside);
        // The first level that contains the point names the current area, even if the track's name
        // comes from a later level. Outside all areas currentArea keeps its last value.
        if (inside && !areaFound) {
            currentArea = level.lastAreaName;
            areaFound = true;
        }
        if (name != nullptr) {
            lastNames[slot] = *name;
            return lastNames[slot];
        }
    }
    lastNames[slot] = defaultNames[slot];
    return lastNames[slot];
}

void SceneMusic::SetDefaultMusic(const std::string& name) {
    // A doubtful name is only reported, and is stored all the same.
    CheckTrackName(name, "default music");
    // The cached lookups are left alone, so the name is taken up by the next fresh lookup that
    // finds no area's name.
    defaultNames[0] = name;
}

void SceneMusic::Update() {
    if (!sceneActive || !loaded || !enabled)
        return;
    // Steps 0 and 20 refresh music, step 10 ambience, so each track has its turn every 20 counted
    // steps.
    const int64_t step = g_musicSteps++;
    if (step % kRefreshEvery != 0)
        return;
    audio::IAudio* audio = ReadyAudio();
    if (audio == nullptr)
        return;
    // Writes the position through the address of x, which relies on y and z following it in
    // memory.
    audio->GetListenerPosition(&listener.x);
    const auto track = static_cast<int32_t>((step / kRefreshEvery) % kTrackCount);
    // A copy, since GetTrackEvent below may overwrite currentArea.
    const std::string remembered = currentArea;
    const std::string path = EventPathOf(GetTrackEvent(listener, track));
    if (currentArea != remembered) {
        if (python::IPython* python = GetWorldServices().python)
            python->CallFunction("game", "onScnAreaChanged", "", nullptr, "(ss)", remembered.c_str(),
                                 currentArea.c_str());
    }
    // A reference to the slot, so the assignments below change what playing holds.
    audio::IAudioEvent*& event = playing[static_cast<size_t>(track)];
    if (path.empty()) {
        if (event != nullptr) {
            event->Stop();
            KeepPrevious(event, track);
            event = nullptr;
        }
        return;
    }
    if (event == nullptr)
        event = audio->CreateEvent(path.c_str(), 0, false);
    if (event == nullptr)
        return;
    // An event of the right name that has ended is started again; one still playing is left
    // undisturbed.
    if (path == event->GetName()) {
        if (!event->IsPlaying(false))
            StartEvent(event);
        return;
    }
    event->Stop();
    KeepPrevious(event, track);
    // If this fails the slot is null, and the track's next turn tries again.
    event = audio->CreateEvent(path.c_str(), 0, false);
    if (event != nullptr)
        StartEvent(event);
}

void SceneMusic::StartEvent(audio::IAudioEvent* event) {
    event->Start();
    event->SetVolume(1.0f);
    // Parameters are sent on each start, so values set before the event existed reach it too.
    for (const auto& [name, value] : parameters)
        event->SetParameter(name.c_str(), value);
}

void SceneMusic::KeepPrevious(audio::IAudioEvent* event, int32_t track) {
    audio::IAudioEvent*& kept = previous[static_cast<size_t>(track)];
    // The caller's reference moves into the slot without a new one being taken, so the caller must
    // then clear or replace its own pointer. The same event is not released against itself.
    if (event == nullptr || event == kept)
        return;
    if (kept != nullptr)
        kept->Release();
    kept = event;
}

}  // namespace zubo::world
