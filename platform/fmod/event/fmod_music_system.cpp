/*
 * Keeps the cues and music parameters of the loaded projects in one MusicCore and plays cues
 * through prompts. AddProjectMusic and RemoveProjectMusic fill and empty the lists as projects
 * come and go, and callers walk them with iterators or address entries by id. prepareCue turns a
 * cue id into a MusicPrompt, whose begin makes the sound and starts it in the music channel group,
 * and whose end undoes that. The public calls take the library lock, and some call each other
 * while holding it, so that lock has to be re-entrant on one thread.
 */
#include "platform/fmod/event/fmod_music_system.h"

#include <algorithm>
#include <cmath>

#include "platform/fmod/event/event_core.h"
#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/library_lock.h"

namespace fmodstandin {
namespace {

// Returns a pointer to the entity inside the entry. Entries are held by unique_ptr, so the address
// stays good while the vector grows and ends only when the entry is erased.
template <typename Entry>
const FMOD_MUSIC_ENTITY* FirstMatch(const std::vector<std::unique_ptr<Entry>>& entries, size_t from,
                                    const char* filter) {
    for (size_t i = from; i < entries.size(); ++i)
        if (NameMatches(entries[i]->name, filter))
            return &entries[i]->entity;
    return nullptr;
}

template <typename Entry>
FMOD_RESULT Next(const std::vector<std::unique_ptr<Entry>>& entries, FMOD_MUSIC_ITERATOR* it) {
    // A null value means the walk is over, so a caller tests value before asking for the next one;
    // asking past the end is an error.
    if (it == nullptr || it->value == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // The iterator keeps no index. Its place is found again by address, so entries added or
    // removed between two calls do not shift it.
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [it](const std::unique_ptr<Entry>& entry) { return &entry->entity == it->value; });
    // A match at index 2 resumes the search at 3. If the current entry has been erased meanwhile,
    // the walk ends with a null value and still reports FMOD_OK.
    it->value =
        at == entries.end() ? nullptr : FirstMatch(entries, static_cast<size_t>(at - entries.begin()) + 1, it->filter);
    return FMOD_OK;
}

CueEntry* FindCue(MusicCore& music, FMOD_MUSIC_CUE_ID id) {
    for (const auto& cue : music.cues)
        if (cue->entity.id == id)
            return cue.get();
    return nullptr;
}

}  // namespace

// Needs system.music to exist already, unlike RemoveProjectMusic, which accepts its absence.
void AddProjectMusic(EventSystemCore& system, ProjectCore& project) {
    MusicCore& music = system.music->Core();
    for (const CueModel& cue : project.model->cues) {
        auto entry = std::make_unique<CueEntry>();
        entry->name = cue.name;
        entry->project = &project;
        // Points into the project's own model, so the cues vector there must not change or go away
        // while this entry lives.
        entry->model = &cue;
        entry->entity.id = music.nextId++;
        music.cues.push_back(std::move(entry));
        // The C string belongs to the entry's name, so the name must not be altered after this.
        music.cues.back()->entity.name = music.cues.back()->name.c_str();
    }
    for (const MusicParameterModel& parameter : project.model->musicParameters) {
        // Parameters are shared by name across projects. If one project brought "tension" and its
        // value is now 0.2, a second project's "tension" of 0.8 is skipped, and the id and the 0.2
        // stay.
        const bool known = std::any_of(music.parameters.begin(), music.parameters.end(),
                                       [&](const auto& entry) { return entry->name == parameter.name; });
        if (known)
            continue;
        auto entry = std::make_unique<MusicParameterEntry>();
        entry->name = parameter.name;
        entry->value = parameter.value;
        // Cues and parameters draw on the same counter, so a cue and a parameter do not get the
        // same number.
        entry->entity.id = music.nextId++;
        music.parameters.push_back(std::move(entry));
        music.parameters.back()->entity.name = music.parameters.back()->name.c_str();
    }
}

void RemoveProjectMusic(EventSystemCore& system, ProjectCore& project) {
    if (system.music == nullptr)
        return;
    MusicCore& music = system.music->Core();
    // Prompts are ended before the cues are erased, because FindCue needs the entries to tell
    // which project a prompt belongs to. end leaves the prompts list alone, which keeps this loop
    // valid; release would erase from it.
    for (FMOD::MusicPrompt* prompt : music.prompts) {
        const CueEntry* cue = FindCue(music, prompt->State().cue);
        if (cue != nullptr && cue->project == &project) {
            prompt->end();
            // The prompt itself stays, for its holder to release; only its sound and its cue are
            // gone.
            prompt->State().cue = 0;
        }
    }
    music.cues.erase(std::remove_if(music.cues.begin(), music.cues.end(),
                                    [&project](const auto& cue) { return cue->project == &project; }),
                     music.cues.end());
}

}  // namespace fmodstandin

namespace FMOD {

using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;

MusicSystem::MusicSystem(std::unique_ptr<fmodstandin::MusicCore> core) : core(std::move(core)) {}

MusicSystem::~MusicSystem() {
    // release takes the prompt out of the list, so the loop shrinks it to nothing. Prompt pointers
    // that callers still hold end here.
    while (!core->prompts.empty())
        core->prompts.back()->release();
}

// Volume, mute and pause act on the channel group that begin puts each prompt's channel into, so
// one call reaches all the playing cues.
FMOD_RESULT MusicSystem::setVolume(float volume) {
    LibraryGuard guard(LibraryLock());
    return core->group != nullptr ? core->group->setVolume(volume) : FMOD_ERR_MUSIC_UNINITIALIZED;
}

FMOD_RESULT MusicSystem::getVolume(float* volume) {
    LibraryGuard guard(LibraryLock());
    return core->group != nullptr ? core->group->getVolume(volume) : FMOD_ERR_MUSIC_UNINITIALIZED;
}

FMOD_RESULT MusicSystem::setMute(bool mute) {
    LibraryGuard guard(LibraryLock());
    return core->group != nullptr ? core->group->setMute(mute) : FMOD_ERR_MUSIC_UNINITIALIZED;
}

FMOD_RESULT MusicSystem::getMute(bool* mute) {
    LibraryGuard guard(LibraryLock());
    return core->group != nullptr ? core->group->getMute(mute) : FMOD_ERR_MUSIC_UNINITIALIZED;
}

FMOD_RESULT MusicSystem::setPaused(bool paused) {
    LibraryGuard guard(LibraryLock());
    return core->group != nullptr ? core->group->setPaused(paused) : FMOD_ERR_MUSIC_UNINITIALIZED;
}

FMOD_RESULT MusicSystem::getPaused(bool* paused) {
    LibraryGuard guard(LibraryLock());
    return core->group != nullptr ? core->group->getPaused(paused) : FMOD_ERR_MUSIC_UNINITIALIZED;
}

FMOD_RESULT MusicSystem::getCues(FMOD_MUSIC_ITERATOR* it, const char* filter) {
    LibraryGuard guard(LibraryLock());
    if (it == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Only the pointer is kept, so the caller's filter string must outlive the whole walk.
    it->filter = filter;
    it->value = fmodstandin::FirstMatch(core->cues, 0, filter);
    return FMOD_OK;
}

FMOD_RESULT MusicSystem::getNextCue(FMOD_MUSIC_ITERATOR* it) {
    LibraryGuard guard(LibraryLock());
    return fmodstandin::Next(core->cues, it);
}

FMOD_RESULT MusicSystem::prepareCue(FMOD_MUSIC_CUE_ID id, MusicPrompt** prompt) {
    LibraryGuard guard(LibraryLock());
    if (prompt == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *prompt = nullptr;
    // The id is checked now, but no sound is made until begin.
    if (fmodstandin::FindCue(*core, id) == nullptr)
        return FMOD_ERR_MUSIC_NOTFOUND;
    auto state = std::make_unique<fmodstandin::PromptState>();
    state->music = core.get();
    state->cue = id;
    *prompt = new MusicPrompt(std::move(state));
    // The list lets the destructor and RemoveProjectMusic reach the prompt; the caller frees it
    // through release, not delete.
    core->prompts.push_back(*prompt);
    return FMOD_OK;
}

FMOD_RESULT MusicSystem::getParameters(FMOD_MUSIC_ITERATOR* it, const char* filter) {
    LibraryGuard guard(LibraryLock());
    if (it == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    it->filter = filter;
    it->value = fmodstandin::FirstMatch(core->parameters, 0, filter);
    return FMOD_OK;
}

FMOD_RESULT MusicSystem::getNextParameter(FMOD_MUSIC_ITERATOR* it) {
    LibraryGuard guard(LibraryLock());
    return fmodstandin::Next(core->parameters, it);
}

FMOD_RESULT MusicSystem::setParameterValue(FMOD_MUSIC_PARAM_ID id, float parameter) {
    LibraryGuard guard(LibraryLock());
    // NaN and infinities are refused before the lookup, so a stored value is not replaced by one.
    if (!std::isfinite(parameter))
        return FMOD_ERR_INVALID_FLOAT;
    for (const auto& entry : core->parameters) {
        if (entry->entity.id == id) {
            entry->value = parameter;
            return FMOD_OK;
        }
    }
    return FMOD_ERR_MUSIC_NOTFOUND;
}

FMOD_RESULT MusicSystem::getParameterValue(FMOD_MUSIC_PARAM_ID id, float* parameter) {
    LibraryGuard guard(LibraryLock());
    if (parameter == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    for (const auto& entry : core->parameters) {
        if (entry->entity.id == id) {
            *parameter = entry->value;
            return FMOD_OK;
        }
    }
    return FMOD_ERR_MUSIC_NOTFOUND;
}

MusicPrompt::MusicPrompt(std::unique_ptr<fmodstandin::PromptState> state) : state(std::move(state)) {}

MusicPrompt::~MusicPrompt() = default;

FMOD_RESULT MusicPrompt::release() {
    LibraryGuard guard(LibraryLock());
    end();
    // Refers to the list in the music core, not to anything owned by the prompt, which is deleted
    // below. Nothing after the delete may touch a member.
    auto& prompts = state->music->prompts;
    prompts.erase(std::remove(prompts.begin(), prompts.end(), this), prompts.end());
    delete this;
    return FMOD_OK;
}

FMOD_RESULT MusicPrompt::begin() {
    LibraryGuard guard(LibraryLock());
    // Looked up by id at each begin, since the cue may have been unloaded after the prompt was
    // prepared.
    fmodstandin::CueEntry* cue = fmodstandin::FindCue(*state->music, state->cue);
    if (cue == nullptr)
        return FMOD_ERR_MUSIC_NOTFOUND;
    // A second begin keeps the running music and does not start another channel.
    if (state->active)
        return FMOD_OK;
    // A cue's music loops, read as it plays.
    const FMOD_RESULT made = fmodstandin::MakeProjectSound(
        *cue->project, cue->model->sound, FMOD_CREATESTREAM | FMOD_2D | FMOD_LOOP_NORMAL, &state->sound);
    if (made != FMOD_OK)
        return made;
    FMOD::System& system = *state->music->system->system;
    // Started paused, so that the channel is in the music group, under its volume and mute, before
    // anything is heard.
    const FMOD_RESULT played = system.playSound(FMOD_CHANNEL_FREE, state->sound, true, &state->channel);
    if (played != FMOD_OK) {
        // Without this the sound would be left over, and active stays false so begin can be tried
        // again.
        state->sound->release();
        state->sound = nullptr;
        return played;
    }
    state->channel->setChannelGroup(state->music->group);
    state->channel->setPaused(false);
    state->active = true;
    return FMOD_OK;
}

FMOD_RESULT MusicPrompt::end() {
    LibraryGuard guard(LibraryLock());
    // The channel stops before its sound is released. Clearing both pointers makes a repeated end,
    // or one without a begin, harmless.
    if (state->channel != nullptr)
        state->channel->stop();
    state->channel = nullptr;
    if (state->sound != nullptr)
        state->sound->release();
    state->sound = nullptr;
    state->active = false;
    return FMOD_OK;
}

FMOD_RESULT MusicPrompt::isActive(bool* active) {
    LibraryGuard guard(LibraryLock());
    if (active == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *active = state->active;
    return FMOD_OK;
}

}  // namespace FMOD
