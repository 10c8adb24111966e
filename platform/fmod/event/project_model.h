#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {

// An event project as its file describes it (docs/fmod-projects.md): wave banks, categories below
// "master", groups of events with their sounds and parameters, reverb presets, music cues.

struct BankModel {
    std::string name;
    std::string file;
    // 0 streams from disk, 1 decompresses into memory, 2 loads into memory.
    int type = 0;
};

// One sound definition of an event: a file of its own, or an entry of a wave bank.
struct SoundModel {
    std::string name;
    std::string file;
    std::string bank;
    std::string entry;
};

// What a parameter's value does: scales the event's volume or pitch, linearly from `from` at the
// parameter's minimum to `to` at its maximum.
struct ParameterModel {
    std::string name;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float initial = 0.0f;
    enum class Drives { Nothing, Volume, Pitch } drives = Drives::Nothing;
    float from = 1.0f;
    float to = 1.0f;
};

struct UserPropertyModel {
    std::string name;
    float value = 0.0f;
};

struct EventModel {
    std::string name;
    std::string category = "master";
    bool threeD = false;
    bool headRelative = false;
    bool oneShot = true;
    float volume = 1.0f;
    float pitch = 1.0f;
    int priority = 128;
    int maxPlaybacks = 4;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    // Milliseconds; -1 when the sounds say.
    int lengthMs = -1;
    std::vector<SoundModel> sounds;
    std::vector<ParameterModel> parameters;
    std::vector<UserPropertyModel> properties;
};

struct GroupModel {
    std::string name;
    std::vector<std::unique_ptr<GroupModel>> groups;
    std::vector<std::unique_ptr<EventModel>> events;
};

struct CategoryModel {
    std::string name;
    float volume = 1.0f;
    float pitch = 1.0f;
    std::vector<CategoryModel> categories;
};

struct ReverbModel {
    std::string name;
    FMOD_REVERB_PROPERTIES properties{};
};

struct CueModel {
    std::string name;
    SoundModel sound;
};

struct MusicParameterModel {
    std::string name;
    float value = 0.0f;
};

struct ProjectModel {
    std::string name;
    std::vector<BankModel> banks;
    // The categories below "master".
    std::vector<CategoryModel> categories;
    std::vector<std::unique_ptr<GroupModel>> groups;
    std::vector<ReverbModel> reverbs;
    std::vector<CueModel> cues;
    std::vector<MusicParameterModel> musicParameters;
};

}  // namespace fmodstandin
