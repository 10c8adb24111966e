#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/fmod/event/fmod_event_common.h"
#include "platform/fmod/event/project_model.h"
#include "platform/fmod/event/wave_bank.h"

namespace FMOD {
class Channel;
class ChannelGroup;
class Event;
class EventCategory;
class EventGroup;
class EventParameter;
class EventProject;
class EventReverb;
class EventSystem;
class MusicPrompt;
class MusicSystem;
class Sound;
class System;
}  // namespace FMOD

namespace fmodstandin {

struct EventDefinition;
struct EventRecord;
struct EventSystemCore;
struct ProjectCore;

// The state behind the event system's objects, all under the library lock.

struct CategoryCore {
    EventSystemCore* system = nullptr;
    FMOD::EventCategory* api = nullptr;
    std::string name;
    CategoryCore* parent = nullptr;
    std::vector<std::unique_ptr<FMOD::EventCategory>> children;
    FMOD::ChannelGroup* group = nullptr;
    int index = 0;
};

struct ParameterState {
    EventRecord* owner = nullptr;
    const ParameterModel* model = nullptr;
    float value = 0.0f;
    int index = 0;
};

// The info-only event of a definition, or one of its instances.
struct EventRecord {
    EventDefinition* definition = nullptr;
    bool infoOnly = false;
    FMOD::Event* handle = nullptr;
    // Properties, by the library's numbering.
    int mode = FMOD_2D;
    int positionMode = FMOD_3D_WORLDRELATIVE;
    int oneShot = 1;
    int priority = 128;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float propertyVolume = 1.0f;
    float propertyPitch = 1.0f;
    FMOD_VECTOR position{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR velocity{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR orientation{0.0f, 0.0f, 1.0f};
    float volume = 1.0f;
    bool paused = false;
    bool mute = false;
    FMOD::ChannelGroup* group = nullptr;
    FMOD::Channel* channel = nullptr;
    FMOD::Sound* sound = nullptr;
    // The instance made the sound it plays and releases it when it ends.
    bool ownsSound = false;
    bool playing = false;
    uint64_t handedOut = 0;
    std::vector<std::unique_ptr<FMOD::EventParameter>> parameters;
    FMOD_EVENT_CALLBACK callback = nullptr;
    void* callbackData = nullptr;
    void* userData = nullptr;
};

struct GroupCore;

struct EventDefinition {
    ProjectCore* project = nullptr;
    GroupCore* group = nullptr;
    const EventModel* model = nullptr;
    CategoryCore* category = nullptr;
    int projectIndex = 0;
    std::unique_ptr<EventRecord> info;
    std::vector<std::unique_ptr<EventRecord>> instances;
    // Loaded samples, one per sound definition, null until first played.
    std::vector<FMOD::Sound*> samples;
    // -2 until asked.
    int lengthMs = -2;
};

struct GroupCore {
    ProjectCore* project = nullptr;
    GroupCore* parent = nullptr;
    const GroupModel* model = nullptr;
    std::unique_ptr<FMOD::EventGroup> api;
    std::vector<std::unique_ptr<GroupCore>> groups;
    std::vector<EventDefinition*> events;
    int index = 0;
};

struct LoadedBank {
    const BankModel* model = nullptr;
    std::string path;
    std::vector<WaveBankEntry> entries;
};

struct ProjectCore {
    EventSystemCore* system = nullptr;
    FMOD::EventProject* api = nullptr;
    std::unique_ptr<ProjectModel> model;
    // The project file's folder with its separator, for the files it names.
    std::string folder;
    char separator = '/';
    std::vector<std::unique_ptr<GroupCore>> groups;
    std::vector<std::unique_ptr<EventDefinition>> events;
    std::map<std::string, LoadedBank> banks;
};

struct CueEntry {
    FMOD_MUSIC_ENTITY entity{};
    std::string name;
    ProjectCore* project = nullptr;
    const CueModel* model = nullptr;
};

struct MusicParameterEntry {
    FMOD_MUSIC_ENTITY entity{};
    std::string name;
    float value = 0.0f;
};

struct PromptState {
    struct MusicCore* music = nullptr;
    FMOD_MUSIC_CUE_ID cue = 0;
    FMOD::Sound* sound = nullptr;
    FMOD::Channel* channel = nullptr;
    bool active = false;
};

struct MusicCore {
    EventSystemCore* system = nullptr;
    FMOD::ChannelGroup* group = nullptr;
    std::vector<std::unique_ptr<CueEntry>> cues;
    std::vector<std::unique_ptr<MusicParameterEntry>> parameters;
    std::vector<FMOD::MusicPrompt*> prompts;
    unsigned int nextId = 1;
};

struct EventSystemCore {
    FMOD::EventSystem* api = nullptr;
    FMOD::System* system = nullptr;
    bool initialised = false;
    std::vector<FMOD::EventProject*> projects;
    std::unique_ptr<FMOD::EventCategory> master;
    std::unique_ptr<FMOD::MusicSystem> music;
    std::vector<FMOD::EventReverb*> reverbs;
    uint64_t handOuts = 0;
};

// The record behind an event handle; null once gone.
EventRecord* ResolveEvent(const FMOD::Event* event);
// The definition's info-only event, made with it.
void MakeInfoRecord(EventDefinition& definition);
// A playable instance: a fresh or idle one, else the oldest playing one taken over. Null (with
// FMOD_ERR_EVENT_FAILED) when the definition's project cannot play.
FMOD::Event* TakeInstance(EventDefinition& definition, FMOD_RESULT* result);
FMOD_RESULT StartInstance(EventRecord& instance);
void StopInstance(EventRecord& instance);
// Notices an instance whose sound has ended.
void RefreshInstance(EventRecord& instance);
// Passes volume, pitch, 3D attributes and mode to the playing channel.
void ApplyToChannel(EventRecord& instance);
// Stops every instance, retires every handle and frees the samples of the definition.
void DestroyDefinition(EventDefinition& definition);
// Frees the definition's loaded samples; its instances playing them stop.
void FreeSamples(EventDefinition& definition);
// The event's length in milliseconds: the file's word, -1 for a loop, else its first sound's.
int EventLength(EventDefinition& definition);
// A sound of the project: a file of its own or an entry of a bank, streamed or whole.
FMOD_RESULT MakeProjectSound(ProjectCore& project, const SoundModel& sound, FMOD_MODE mode, FMOD::Sound** out);
// A file the project names, beside the project file.
std::string ProjectFilePath(const ProjectCore& project, const std::string& file);
// Whether a name matches a filter, ignoring case and the kind of slash (null matches all).
bool NameMatches(const std::string& name, const char* filter);
// Finds a category by name or by path from "master"; null when none.
CategoryCore* FindCategory(CategoryCore& master, const char* name);
// The music of a project joins the music system (cues numbered on from the last) or leaves it;
// a prompt of a cue that leaves ends.
void AddProjectMusic(EventSystemCore& system, ProjectCore& project);
void RemoveProjectMusic(EventSystemCore& system, ProjectCore& project);

}  // namespace fmodstandin
