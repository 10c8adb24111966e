// The audio object's reverbs (placed, global by preset name or number) and group DSP effects.
#include <functional>
#include <string>

#include "engine/audio/module/audio.h"
#include "engine/audio/module/fmod_check.h"
#include "engine/audio/module/reverb.h"
#include "engine/utils/log_front.h"
#include "platform/fmod/event/fmod_event_category.h"
#include "platform/fmod/event/fmod_event_reverb.h"
#include "platform/fmod/event/fmod_event_system.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_dsp.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/reverb_presets.h"

namespace zubo::audio {

int32_t Audio::GetReverbCount() {
    Guard guard(lock);
    int count = 0;
    // A failed query answers 0 like an empty list, so a caller looping up to the count simply does
    // nothing.
    if (eventSystem == nullptr || eventSystem->getNumReverbPresets(&count) != FMOD_OK)
        return 0;
    return count;
}

void Audio::GetReverbName(int32_t index, const char** name) {
    Guard guard(lock);
    char* found = nullptr;
    // On failure the caller's pointer is left untouched, so it should be given a known value
    // before the call. The text belongs to the library and is not copied.
    if (eventSystem != nullptr && name != nullptr &&
        FmodOk("Audio::GetReverbName", eventSystem->getReverbPresetByIndex(index, nullptr, &found)))
        *name = found;
}

IReverb* Audio::CreateReverb(const char* preset) {
    Guard guard(lock);
    if (eventSystem == nullptr || preset == nullptr)
        return nullptr;
    FMOD_REVERB_PROPERTIES properties{};
    FMOD::EventReverb* made = nullptr;
    // The preset is looked up first, so an unknown name returns before a library reverb has been
    // made and there is nothing to give back.
    if (!FmodOk("Audio::CreateReverb", eventSystem->getReverbPreset(preset, &properties, nullptr)) ||
        !FmodOk("Audio::CreateReverb", eventSystem->createEventReverb(&made)))
        return nullptr;
    // A failure here is only reported; the caller still gets a reverb, without the preset's
    // properties.
    CheckFmod("Audio::CreateReverb", made->setProperties(&properties));
    auto* reverb = new Reverb(*this, made);
    // Entered while the lock is held, so the set knows the reverb before the caller can release
    // it.
    reverbs.insert(reverb);
    return reverb;
}

void Audio::ForgetReverb(Reverb* reverb) {
    Guard guard(lock);
    reverbs.erase(reverb);
}

bool Audio::SetGlobalReverb(const char* name) {
    Guard guard(lock);
    if (eventSystem == nullptr)
        return false;
    // Starts from the settings for no reverb, which are applied as they stand when no name is
    // given.
    FMOD_REVERB_PROPERTIES properties = fmodstandin::ReverbOff();
    if (name != nullptr && name[0] != '\0') {
        const FMOD_RESULT found = eventSystem->getReverbPreset(name, &properties, nullptr);
        // Returns before anything is applied, so a misspelt name does not cut off the reverb now
        // in use.
        if (found != FMOD_OK) {
            common::LogError("%s", FMOD_ErrorString(found));
            return false;
        }
    }
    // Set after the lookup because getReverbPreset fills the whole structure, this field included.
    // Instance 0 is the one the global reverb uses here, in both functions.
    properties.Instance = 0;
    const FMOD_RESULT applied = eventSystem->setReverbProperties(&properties);
    if (applied != FMOD_OK)
        common::LogError("%s", FMOD_ErrorString(applied));
    return applied == FMOD_OK;
}

bool Audio::SetGlobalReverbPreset(int32_t preset) {
    Guard guard(lock);
    // The number is checked before it reaches the preset table: with a count of 10, for example, 0
    // to 9 pass while -1 and 10 are refused.
    if (eventSystem == nullptr || preset < 0 || preset >= fmodstandin::kReverbPresetCount)
        return false;
    FMOD_REVERB_PROPERTIES properties = fmodstandin::ReverbPreset(preset);
    properties.Instance = 0;
    const FMOD_RESULT applied = eventSystem->setReverbProperties(&properties);
    if (applied != FMOD_OK)
        common::LogError("%s", FMOD_ErrorString(applied));
    return applied == FMOD_OK;
}

// Goes from a category's name to the channel group that mixes it, or null if either step fails.
// The label names the calling function in the log. It takes no lock itself, so the caller must
// hold it.
FMOD::ChannelGroup* Audio::CategoryGroup(const char* name, const char* label) {
    FMOD::EventCategory* category = nullptr;
    FMOD::ChannelGroup* group = nullptr;
    if (eventSystem == nullptr || name == nullptr || !FmodOk(label, eventSystem->getCategory(name, &category)) ||
        !FmodOk(label, category->getChannelGroup(&group)))
        return nullptr;
    return group;
}

// Makes one unit of the given type for each named category. A category that fails is logged and
// skipped, so of three names with one unknown the new id drives two units.
int32_t Audio::CreateGroupDsp(const std::vector<std::string>& groups, int32_t dspType) {
    Guard guard(lock);
    if (eventSystem == nullptr)
        return -1;
    std::vector<FMOD::DSP*> made;
    for (const std::string& name : groups) {
        FMOD::EventCategory* category = nullptr;
        if (eventSystem->getCategory(name.c_str(), &category) != FMOD_OK) {
            common::LogWarning("[createGroupDsp]FMOD getCategory failed, category name: %s", name.c_str());
            continue;
        }
        FMOD::ChannelGroup* group = nullptr;
        if (category->getChannelGroup(&group) != FMOD_OK) {
            common::LogWarning("[createGroupDsp]FMOD getChannelGroup failed, category name: %s", name.c_str());
            continue;
        }
        FMOD::DSP* dsp = nullptr;
        if (system->createDSPByType(static_cast<FMOD_DSP_TYPE>(dspType), &dsp) != FMOD_OK) {
            common::LogWarning("[createGroupDsp]FMOD createDSPByType failed, dsp type: %d", dspType);
            continue;
        }
        // The unit is switched on and taken out of bypass, so it is heard as soon as it joins the
        // group, without a call to SetGroupDspActive.
        dsp->setActive(true);
        dsp->setBypass(false);
        group->addDSP(dsp, nullptr);
        made.push_back(dsp);
    }
    // An empty list is not stored, so each id given out stands for at least one unit when it is
    // made.
    if (made.empty())
        return -1;
    groupDsps.push_back(std::move(made));
    // The list was just appended, so its position is the size less one: the first call gives 0,
    // the second 1.
    return static_cast<int32_t>(groupDsps.size() - 1);
}

bool Audio::SetGroupDspParameter(int32_t id, int32_t parameter, float value) {
    Guard guard(lock);
    if (id < 0 || static_cast<size_t>(id) >= groupDsps.size()) {
        common::LogWarning("[setGroupDspParameter] invalid group_dsp_id: %d", id);
        return false;
    }
    for (FMOD::DSP* dsp : groupDsps[static_cast<size_t>(id)]) {
        // The loop ends at the first unit that refuses; those before it keep the new value. The
        // result is still true, as it only tells that the id was known.
        if (dsp->setParameter(parameter, value) != FMOD_OK) {
            common::LogWarning("[setGroupDspParameter] invalid param_id, param_value: %f", value);
            break;
        }
    }
    return true;
}

void Audio::SetGroupActive(const char* name, bool active) {
    Guard guard(lock);
    FMOD::ChannelGroup* group = CategoryGroup(name, "Audio::SetGroupActive");
    FMOD::DSP* head = nullptr;
    // The head unit is the last in the group's chain, and an inactive unit is not processed, so
    // switching it off silences the whole group.
    if (group != nullptr && FmodOk("Audio::SetGroupActive", group->getDSPHead(&head)))
        CheckFmod("Audio::SetGroupActive", head->setActive(active));
}

bool Audio::SetGroupDspActive(int32_t id, bool active) {
    Guard guard(lock);
    if (id < 0 || static_cast<size_t>(id) >= groupDsps.size()) {
        common::LogWarning("[setGroupDspActive] invalid group_dsp_id: %d", id);
        return false;
    }
    for (FMOD::DSP* dsp : groupDsps[static_cast<size_t>(id)]) {
        // Active is the opposite of bypassed: active set to false gives bypass true, and the sound
        // runs through the unit unchanged instead of falling silent.
        if (dsp->setBypass(!active) != FMOD_OK) {
            common::LogWarning("[setGroupDspActive] group_dsp_id: %d failed", id);
            break;
        }
    }
    return true;
}

bool Audio::ReleaseAllDsp() {
    Guard guard(lock);
    for (std::vector<FMOD::DSP*>& entry : groupDsps) {
        while (!entry.empty()) {
            // Each unit leaves the list only after its release succeeded. If one fails, the lists
            // hold just the units still to be released, and a later call goes on from there.
            if (entry.back()->release() != FMOD_OK) {
                common::LogWarning("[releaseAllDsp] failed");
                return false;
            }
            entry.pop_back();
        }
    }
    // Numbering starts again at 0 after this, so an old id may come to name a newer set of units.
    groupDsps.clear();
    FMOD::DSP* head = nullptr;
    if (system == nullptr || system->getDSPHead(&head) != FMOD_OK)
        return true;
    // Every unit of the network below the head, depth first, passes its sound through unchanged.
    std::function<void(FMOD::DSP*)> bypass = [&bypass](FMOD::DSP* unit) {
        unit->setBypass(true);
        int inputs = 0;
        unit->getNumInputs(&inputs);
        for (int i = 0; i < inputs; ++i) {
            FMOD::DSP* input = nullptr;
            if (unit->getInput(i, &input, nullptr) == FMOD_OK)
                bypass(input);
        }
    };
    // The walk starts at the inputs of the head, so the system's head unit itself is never
    // bypassed.
    int inputs = 0;
    head->getNumInputs(&inputs);
    for (int i = 0; i < inputs; ++i) {
        FMOD::DSP* input = nullptr;
        if (head->getInput(i, &input, nullptr) == FMOD_OK)
            bypass(input);
    }
    return true;
}

}  // namespace zubo::audio
