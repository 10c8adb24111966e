/*
 * Runs event instances from hand-out to teardown. A definition holds an info record, which serves
 * as the template for properties, and a pool of up to maxPlaybacks instances. TakeInstance grows
 * or reuses the pool, StartInstance picks a sound and plays it, and ApplyToChannel combines the
 * settings of model, instance and parameters on the channel. Samples are shared by a definition's
 * instances, while a stream belongs to the one that opened it; stopping and freeing follow that
 * split.
 */
#include "platform/fmod/event/event_core.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/fmod/event/fmod_event.h"
#include "platform/fmod/event/fmod_event_category.h"
#include "platform/fmod/event/fmod_event_project.h"
#include "platform/fmod/event/fmod_event_system.h"
#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/handle_space.h"

namespace fmodstandin {
namespace {

using EventHandles = HandleSpace<FMOD::Event, EventRecord>;

FMOD::Event g_eventCells[EventHandles::kCells];

// One handle space for the whole process, made on first use and shared by the events of all event
// systems.
EventHandles& Handles() {
    static EventHandles handles(g_eventCells);
    return handles;
}

FMOD_EVENT* AsCallbackEvent(FMOD::Event* event) { return reinterpret_cast<FMOD_EVENT*>(event); }

// Rebuilds the parameters at their initial values, so a reused instance keeps nothing from its
// last use. The old EventParameter objects are destroyed, and pointers to them end with them. The
// record's definition must be set beforehand.
void ResetParameters(EventRecord& record) {
    record.parameters.clear();
    const EventModel& model = *record.definition->model;
    for (size_t i = 0; i < model.parameters.size(); ++i) {
        auto state = std::make_unique<ParameterState>();
        state->owner = &record;
        // Points into the model's vector, which therefore must not grow or move while records
        // exist.
        state->model = &model.parameters[i];
        state->value = model.parameters[i].initial;
        state->index = static_cast<int>(i);
        record.parameters.push_back(std::make_unique<FMOD::EventParameter>(std::move(state)));
    }
}

// Volume, pause, mute and position are not among these; TakeInstance sets them itself.
void CopyProperties(const EventRecord& from, EventRecord& to) {
    to.mode = from.mode;
    to.positionMode = from.positionMode;
    to.oneShot = from.oneShot;
    to.priority = from.priority;
    to.minDistance = from.minDistance;
    to.maxDistance = from.maxDistance;
    to.propertyVolume = from.propertyVolume;
    to.propertyPitch = from.propertyPitch;
}

// The factors the parameters' values put on the event's volume and pitch.
void ParameterFactors(const EventRecord& record, float& volume, float& pitch) {
    volume = 1.0f;
    pitch = 1.0f;
    for (const auto& parameter : record.parameters) {
        const ParameterState& state = parameter->State();
        const ParameterModel& model = *state.model;
        if (model.drives == ParameterModel::Drives::Nothing)
            continue;
        const float span = model.maximum - model.minimum;
        // Places the value within its range as 0 to 1. For a range of 0 to 200 driving from 1 to
        // 0.5, a value of 50 gives t = 0.25 and a factor of 0.875. An empty range gives the "from"
        // factor instead of a division by zero. Factors of several parameters multiply.
        const float t = span > 0.0f ? (state.value - model.minimum) / span : 0.0f;
        const float factor = model.from + (model.to - model.from) * t;
        (model.drives == ParameterModel::Drives::Volume ? volume : pitch) *= factor;
    }
}

}  // namespace

std::string ProjectFilePath(const ProjectCore& project, const std::string& file) {
    std::string path = project.folder + file;
    // Just the part after the folder is converted; the folder keeps its separators as given.
    std::replace(path.begin() + static_cast<ptrdiff_t>(project.folder.size()), path.end(),
                 project.separator == '/' ? '\\' : '/', project.separator);
    return path;
}

namespace {

bool SameLetter(char a, char b) {
    if ((a == '/' || a == '\\') && (b == '/' || b == '\\'))
        return true;
    // The cast matters because tolower is undefined for negative char values.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

EventRecord* ResolveEvent(const FMOD::Event* event) { return Handles().Resolve(event); }

void MakeInfoRecord(EventDefinition& definition) {
    auto info = std::make_unique<EventRecord>();
    const EventModel& model = *definition.model;
    info->definition = &definition;
    // StartInstance refuses records with this flag, so the template itself does not play.
    info->infoOnly = true;
    info->mode = model.threeD ? FMOD_3D : FMOD_2D;
    info->positionMode = model.headRelative ? FMOD_3D_HEADRELATIVE : FMOD_3D_WORLDRELATIVE;
    info->oneShot = model.oneShot ? 1 : 0;
    info->priority = model.priority;
    info->minDistance = model.minDistance;
    info->maxDistance = model.maxDistance;
    info->handle = Handles().Issue(info.get());
    // Moving the pointer leaves the record at its address, so the handle issued above stays bound
    // to it.
    definition.info = std::move(info);
    ResetParameters(*definition.info);
}

// Hands out an instance reset to the info record's properties. The result starts as a failure, so
// the early null returns need not set it.
FMOD::Event* TakeInstance(EventDefinition& definition, FMOD_RESULT* result) {
    *result = FMOD_ERR_EVENT_FAILED;
    EventSystemCore& system = *definition.project->system;
    EventRecord* chosen = nullptr;
    // While the pool is below its limit a new instance is made, even when an older one is idle.
    if (definition.instances.size() < static_cast<size_t>(definition.model->maxPlaybacks)) {
        auto record = std::make_unique<EventRecord>();
        record->definition = &definition;
        if (system.system->createChannelGroup(definition.model->name.c_str(), &record->group) != FMOD_OK)
            return nullptr;
        // Placed below the category's group, so that volume and mute set there reach the event.
        if (definition.category != nullptr && definition.category->group != nullptr)
            definition.category->group->addGroup(record->group);
        chosen = record.get();
        definition.instances.push_back(std::move(record));
    } else {
        // An idle instance first, the one handed out longest ago; else the oldest playing one is taken over.
        for (const auto& instance : definition.instances)
            RefreshInstance(*instance);
        // The refresh above has marked instances whose sound ended as idle, so one of them is
        // found before a playing one gets cut off. With hand-out numbers 5 (playing), 7 and 9
        // (both idle), the instance with 7 is taken.
        for (const auto& instance : definition.instances)
            if (!instance->playing && (chosen == nullptr || instance->handedOut < chosen->handedOut))
                chosen = instance.get();
        if (chosen == nullptr)
            for (const auto& instance : definition.instances)
                if (chosen == nullptr || instance->handedOut < chosen->handedOut)
                    chosen = instance.get();
        // The previous use ends fully here, sound and handle; the record carries on under the new
        // handle issued below.
        StopInstance(*chosen);
        Handles().Retire(chosen->handle);
    }
    CopyProperties(*definition.info, *chosen);
    chosen->volume = 1.0f;
    chosen->paused = false;
    chosen->mute = false;
    // The channel group is kept from one use to the next, so the mute must be cleared there as
    // well as in the record.
    chosen->group->setMute(false);
    chosen->callback = nullptr;
    chosen->callbackData = nullptr;
    chosen->userData = nullptr;
    chosen->position = definition.info->position;
    chosen->velocity = definition.info->velocity;
    ResetParameters(*chosen);
    // The rising number is what the search for the instance handed out longest ago compares.
    chosen->handedOut = ++system.handOuts;
    chosen->handle = Handles().Issue(chosen);
    // Without a handle the caller gets FMOD_ERR_EVENT_FAILED, while the record stays in the pool
    // for a later call.
    if (chosen->handle == nullptr)
        return nullptr;
    *result = FMOD_OK;
    return chosen->handle;
}

// A sound is either a file of its own or a named entry within a wave bank. A missing bank or entry
// gives FMOD_ERR_EVENT_NOTFOUND with *out null.
FMOD_RESULT MakeProjectSound(ProjectCore& project, const SoundModel& sound, FMOD_MODE mode, FMOD::Sound** out) {
    *out = nullptr;
    FMOD::System& system = *project.system->system;
    if (!sound.file.empty())
        return system.createSound(ProjectFilePath(project, sound.file).c_str(), mode, nullptr, out);
    const auto bank = project.banks.find(sound.bank);
    if (bank == project.banks.end())
        return FMOD_ERR_EVENT_NOTFOUND;
    const auto& entries = bank->second.entries;
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&sound](const WaveBankEntry& e) { return e.name == sound.entry; });
    if (entry == entries.end())
        return FMOD_ERR_EVENT_NOTFOUND;
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    // Offset and length limit createSound to this entry's bytes within the bank file.
    info.fileoffset = entry->offset;
    info.length = entry->length;
    return system.createSound(bank->second.path.c_str(), mode, &info, out);
}

namespace {

// Whether a sound definition streams: an entry of a bank that streams from disk.
bool Streams(const ProjectCore& project, const SoundModel& sound) {
    if (sound.bank.empty())
        return false;
    // An unknown bank counts as not streaming; MakeProjectSound then reports it as missing.
    const auto bank = project.banks.find(sound.bank);
    return bank != project.banks.end() && bank->second.model->type == 0;
}

// One-shot sounds end by themselves, which RefreshInstance notices later; the others loop until
// they are stopped.
FMOD_MODE SoundMode(const EventDefinition& definition, bool stream) {
    return (stream ? FMOD_CREATESTREAM : FMOD_CREATESAMPLE) | (definition.model->threeD ? FMOD_3D : FMOD_2D) |
           (definition.model->oneShot ? FMOD_LOOP_OFF : FMOD_LOOP_NORMAL);
}

}  // namespace

FMOD_RESULT StartInstance(EventRecord& instance) {
    if (instance.infoOnly)
        return FMOD_ERR_EVENT_INFOONLY;
    // Starting an instance that already plays restarts it: the old channel and an owned stream go
    // first.
    StopInstance(instance);
    EventDefinition& definition = *instance.definition;
    const EventModel& model = *definition.model;
    // An event without sounds starts successfully but is not marked as playing.
    if (model.sounds.empty())
        return FMOD_OK;
    const int count = static_cast<int>(model.sounds.size());
    int index = 0;
    FMOD::Sound* given = nullptr;
    if (instance.callback != nullptr) {
        // The count stands for "no choice made". With 3 sounds the callback sees 3: if it writes
        // 1, the second sound plays, and if it leaves 3 or writes something out of range, the
        // first one does.
        int selected = count;
        instance.callback(AsCallbackEvent(instance.handle), FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_SELECTINDEX,
                          const_cast<char*>(model.sounds[0].name.c_str()), &selected, instance.callbackData);
        if (selected >= 0 && selected < count)
            index = selected;
        // The program may supply a sound of its own here. It is then played as it is, and not
        // released by the instance, since owned stays false.
        instance.callback(AsCallbackEvent(instance.handle), FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE,
                          const_cast<char*>(model.sounds[static_cast<size_t>(index)].name.c_str()), &given,
                          instance.callbackData);
    }
    const SoundModel& soundModel = model.sounds[static_cast<size_t>(index)];
    FMOD::Sound* sound = given;
    bool owned = false;
    if (sound == nullptr) {
        ProjectCore& project = *definition.project;
        // A stream has a single read position and cannot serve two channels at once, so each start
        // opens its own.
        if (Streams(project, soundModel)) {
            const FMOD_RESULT made = MakeProjectSound(project, soundModel, SoundMode(definition, true), &sound);
            if (made != FMOD_OK)
                return made;
            owned = true;
        } else {
            // A reference to the definition's slot, so that a sample loaded now is found by later
            // starts of any instance. The samples list must have a slot for each of the model's
            // sounds.
            FMOD::Sound*& cached = definition.samples[static_cast<size_t>(index)];
            if (cached == nullptr) {
                const FMOD_RESULT made = MakeProjectSound(project, soundModel, SoundMode(definition, false), &cached);
                if (made != FMOD_OK)
                    return made;
            }
            sound = cached;
        }
    }
    FMOD::Channel* channel = nullptr;
    // Started paused, so that volume, pitch and position are in place before anything is heard;
    // the pause is lifted below unless the instance itself is paused.
    const FMOD_RESULT played = definition.project->system->system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel);
    if (played != FMOD_OK) {
        // The instance does not hold the sound yet, so StopInstance could not release it later.
        if (owned)
            sound->release();
        return played;
    }
    instance.channel = channel;
    instance.sound = sound;
    instance.ownsSound = owned;
    instance.playing = true;
    ApplyToChannel(instance);
    channel->setPaused(instance.paused);
    return FMOD_OK;
}

// Stops the channel before releasing the sound it plays. Shared samples and sounds from the
// callback are just let go of. A second call finds null pointers and changes nothing.
void StopInstance(EventRecord& instance) {
    if (instance.channel != nullptr)
        instance.channel->stop();
    instance.channel = nullptr;
    if (instance.ownsSound && instance.sound != nullptr)
        instance.sound->release();
    instance.sound = nullptr;
    instance.ownsSound = false;
    instance.playing = false;
}

void RefreshInstance(EventRecord& instance) {
    if (!instance.playing)
        return;
    bool playing = false;
    if (instance.channel == nullptr || instance.channel->isPlaying(&playing) != FMOD_OK || !playing) {
        // The channel has ended or is no longer this instance's, so it is forgotten before
        // StopInstance could stop it. The call still releases an owned stream.
        instance.channel = nullptr;
        StopInstance(instance);
    }
}

void ApplyToChannel(EventRecord& instance) {
    FMOD::Channel* channel = instance.channel;
    if (channel == nullptr)
        return;
    const EventModel& model = *instance.definition->model;
    float volumeFactor = 1.0f;
    float pitchFactor = 1.0f;
    ParameterFactors(instance, volumeFactor, pitchFactor);
    channel->setChannelGroup(instance.group);
    // The levels multiply: model 0.5, property 1, instance 0.8 and a parameter factor of 0.5 give
    // 0.2.
    channel->setVolume(model.volume * instance.propertyVolume * instance.volume * volumeFactor);
    float frequency = 0.0f;
    // Starts from the sound's default frequency each time, so that repeated calls do not pile up
    // the pitch factors.
    if (instance.sound != nullptr && instance.sound->getDefaults(&frequency, nullptr, nullptr, nullptr) == FMOD_OK)
        channel->setFrequency(frequency * model.pitch * instance.propertyPitch * pitchFactor);
    const bool threeD = (instance.mode & FMOD_3D) != 0;
    FMOD_MODE mode = threeD ? FMOD_3D : FMOD_2D;
    mode |= instance.positionMode == FMOD_3D_HEADRELATIVE ? FMOD_3D_HEADRELATIVE : FMOD_3D_WORLDRELATIVE;
    mode |= instance.oneShot != 0 ? FMOD_LOOP_OFF : FMOD_LOOP_NORMAL;
    // Set ahead of the distances and attributes, which FMOD accepts on 3D channels.
    channel->setMode(mode);
    // FMOD priorities run from 0, the most important, to 256.
    channel->setPriority(std::clamp(instance.priority, 0, 256));
    channel->set3DMinMaxDistance(instance.minDistance, instance.maxDistance);
    if (threeD)
        channel->set3DAttributes(&instance.position, &instance.velocity);
}

void FreeSamples(EventDefinition& definition) {
    // Instances must let go of a shared sample before it is released. Those with their own stream
    // play on, while those with a sound from the callback stop too, as they do not own it.
    for (const auto& instance : definition.instances)
        if (!instance->ownsSound && instance->sound != nullptr)
            StopInstance(*instance);
    for (FMOD::Sound*& sample : definition.samples) {
        if (sample != nullptr)
            sample->release();
        // The empty slot makes the next StartInstance load the sample again.
        sample = nullptr;
    }
}

// Takes the instances down before the samples they may be playing. The info record loses its
// handle here but stays in memory with the definition.
void DestroyDefinition(EventDefinition& definition) {
    for (const auto& instance : definition.instances) {
        StopInstance(*instance);
        Handles().Retire(instance->handle);
        if (instance->group != nullptr)
            instance->group->release();
    }
    definition.instances.clear();
    if (definition.info != nullptr)
        Handles().Retire(definition.info->handle);
    FreeSamples(definition);
}

// The model's own length wins; a looping event without one has no length and gives -1. Otherwise
// the first sound is measured once and the answer kept.
int EventLength(EventDefinition& definition) {
    const EventModel& model = *definition.model;
    if (model.lengthMs >= 0)
        return model.lengthMs;
    if (!model.oneShot)
        return -1;
    // -2 means not measured yet.
    if (definition.lengthMs != -2)
        return definition.lengthMs;
    // Set before the probe, so that a failure is remembered as 0 and the file is not opened again
    // on each call.
    definition.lengthMs = 0;
    if (!model.sounds.empty()) {
        FMOD::Sound* probe = nullptr;
        // Opened as a stream, so that the sound need not be loaded whole just to learn its length.
        if (MakeProjectSound(*definition.project, model.sounds[0], FMOD_CREATESTREAM | FMOD_2D, &probe) == FMOD_OK) {
            unsigned int length = 0;
            // All bits set is FMOD's answer for an unknown length.
            if (probe->getLength(&length, FMOD_TIMEUNIT_MS) == FMOD_OK && length != 0xffffffffu)
                definition.lengthMs = static_cast<int>(length);
            probe->release();
        }
    }
    return definition.lengthMs;
}

bool NameMatches(const std::string& name, const char* filter) {
    // A null or empty filter matches every name. Otherwise the whole name must match, ignoring
    // case and the kind of slash.
    if (filter == nullptr || filter[0] == '\0')
        return true;
    const size_t length = std::strlen(filter);
    if (length != name.size())
        return false;
    for (size_t i = 0; i < length; ++i)
        if (!SameLetter(name[i], filter[i]))
            return false;
    return true;
}

// Accepts a path starting at the master's name, or a bare name found by a depth-first search.
CategoryCore* FindCategory(CategoryCore& master, const char* name) {
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    if (NameMatches(master.name, name))
        return &master;
    const std::string text(name);
    const std::string prefix = master.name + "/";
    // Once the text starts with this category's name and a slash, it is followed strictly as a
    // path, and a missing part gives null without falling back to the search below.
    if (text.size() > prefix.size() && NameMatches(prefix, text.substr(0, prefix.size()).c_str())) {
        CategoryCore* at = &master;
        size_t start = prefix.size();
        while (at != nullptr && start <= text.size()) {
            // The last part has no slash after it; the minimum turns "not found" into the end of
            // the text, which ends the walk below. "master/music/battle" yields "music", then
            // "battle".
            const size_t end = std::min(text.find_first_of("/\\", start), text.size());
            const std::string part = text.substr(start, end - start);
            CategoryCore* next = nullptr;
            // The loop runs through all children, so among children of the same name the last one
            // is taken.
            for (const auto& child : at->children)
                if (NameMatches(child->Core().name, part.c_str()))
                    next = &child->Core();
            at = next;
            if (end == text.size())
                return at;
            start = end + 1;
        }
        return nullptr;
    }
    // Each child is treated as a master in turn, so a path may also start lower down, as in
    // "music/battle". The first match in depth-first order wins.
    for (const auto& child : master.children)
        if (CategoryCore* found = FindCategory(child->Core(), name))
            return found;
    return nullptr;
}

}  // namespace fmodstandin
