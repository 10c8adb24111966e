/*
 * Creates DSP units and carries out the public calls on them. MakeDsp gives a unit its state and
 * processor and lists it in the system's core; release takes it out of its group's chain and that
 * list before deleting it. The network itself is not stored: Inputs works it out afresh from the
 * groups' chains and children whenever getNumInputs or getInput asks. The calls on a unit hold the
 * library lock, and group heads and the system head refuse remove and release because their owners
 * free them.
 */
#include "platform/fmod/fmod_dsp.h"

#include <algorithm>
#include <cstdio>

#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/library_lock.h"
#include "platform/fmod/system_core.h"

namespace fmodstandin {

// Takes no lock itself, so the caller holds the library lock while the list grows. The list holds
// plain pointers, and the unit lives until release deletes it.
FMOD::DSP* MakeDsp(SystemCore& core, FMOD_DSP_TYPE type) {
    auto state = std::make_unique<DspState>();
    state->core = &core;
    state->type = type;
    state->processor = MakeDspProcessor(type, kMixRate);
    // The state is about to move into the DSP, so its address is kept to set the back pointer that
    // Inputs searches for in a chain.
    DspState* raw = state.get();
    auto* dsp = new FMOD::DSP(std::move(state));
    raw->api = dsp;
    core.dsps.push_back(dsp);
    return dsp;
}

}  // namespace fmodstandin

namespace FMOD {
namespace {

using fmodstandin::DspState;
using fmodstandin::GroupState;
using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;

// A unit's inputs in the network: the system's head takes the master group's head; a group's
// head the unit nearest it, or its child groups' heads; a chain unit the next one down, the last
// the child groups' heads.
std::vector<DSP*> Inputs(const DspState& unit) {
    std::vector<DSP*> inputs;
    const auto childHeads = [&inputs](const GroupState& group) {
        for (const GroupState* child : group.children)
            inputs.push_back(child->head.get());
    };
    if (unit.isSystemHead) {
        if (unit.core->master != nullptr)
            inputs.push_back(unit.core->master->State().head.get());
        return inputs;
    }
    // A unit that sits in no group has nothing feeding it.
    if (unit.owner == nullptr)
        return inputs;
    const GroupState& group = *unit.owner;
    if (unit.isGroupHead) {
        // The back of the chain is nearest the head. With a chain of A, B, C the head takes C, C
        // takes B, B takes A, and A takes the child groups' heads.
        if (!group.chain.empty())
            inputs.push_back(group.chain.back());
        else
            childHeads(group);
        return inputs;
    }
    const auto at = std::find(group.chain.begin(), group.chain.end(), unit.api);
    if (at == group.chain.begin())
        childHeads(group);
    else if (at != group.chain.end())
        inputs.push_back(*(at - 1));
    return inputs;
}

}  // namespace

DSP::DSP(std::unique_ptr<DspState> state) : state(std::move(state)) {}

// Defined here, where DspState is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
DSP::~DSP() = default;

FMOD_RESULT DSP::remove() {
    LibraryGuard guard(LibraryLock());
    if (state->isGroupHead || state->isSystemHead)
        return FMOD_ERR_INVALID_PARAM;
    if (state->owner != nullptr) {
        auto& chain = state->owner->chain;
        chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
        state->owner = nullptr;
    }
    return FMOD_OK;
}

FMOD_RESULT DSP::release() {
    LibraryGuard guard(LibraryLock());
    if (state->isGroupHead || state->isSystemHead)
        return FMOD_ERR_INVALID_PARAM;
    // Takes the library lock a second time on this thread, so that lock has to be re-entrant.
    remove();
    auto& dsps = state->core->dsps;
    dsps.erase(std::remove(dsps.begin(), dsps.end(), this), dsps.end());
    delete this;
    return FMOD_OK;
}

FMOD_RESULT DSP::setActive(bool active) {
    LibraryGuard guard(LibraryLock());
    state->active = active;
    return FMOD_OK;
}

FMOD_RESULT DSP::getActive(bool* active) {
    LibraryGuard guard(LibraryLock());
    if (active == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *active = state->active;
    return FMOD_OK;
}

FMOD_RESULT DSP::setBypass(bool bypass) {
    LibraryGuard guard(LibraryLock());
    state->bypass = bypass;
    return FMOD_OK;
}

FMOD_RESULT DSP::getBypass(bool* bypass) {
    LibraryGuard guard(LibraryLock());
    if (bypass == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *bypass = state->bypass;
    return FMOD_OK;
}

FMOD_RESULT DSP::setParameter(int index, float value) {
    LibraryGuard guard(LibraryLock());
    // Heads are made without a processor, so they have no parameters to set.
    if (state->processor == nullptr || !state->processor->SetParameter(index, value))
        return FMOD_ERR_INVALID_PARAM;
    return FMOD_OK;
}

FMOD_RESULT DSP::getParameter(int index, float* value, char* valuestr, int valuestrlen) {
    LibraryGuard guard(LibraryLock());
    if (state->processor == nullptr || index < 0 || index >= state->processor->ParameterCount())
        return FMOD_ERR_INVALID_PARAM;
    const float current = state->processor->Parameter(index);
    if (value != nullptr)
        *value = current;
    // The text is cut to fit and still ends in a null: 0.5 gives "0.50", or "0.5" in a buffer of
    // four bytes.
    if (valuestr != nullptr && valuestrlen > 0)
        std::snprintf(valuestr, static_cast<size_t>(valuestrlen), "%.2f", current);
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumParameters(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = state->processor != nullptr ? state->processor->ParameterCount() : 0;
    return FMOD_OK;
}

FMOD_RESULT DSP::getType(FMOD_DSP_TYPE* type) {
    LibraryGuard guard(LibraryLock());
    if (type == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *type = state->type;
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumInputs(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(Inputs(*state).size());
    return FMOD_OK;
}

FMOD_RESULT DSP::getInput(int index, DSP** input, DSPConnection** connection) {
    LibraryGuard guard(LibraryLock());
    const std::vector<DSP*> inputs = Inputs(*state);
    if (input == nullptr || index < 0 || static_cast<size_t>(index) >= inputs.size())
        return FMOD_ERR_INVALID_PARAM;
    *input = inputs[static_cast<size_t>(index)];
    // The connection handed out belongs to the input unit's state, so it lasts no longer than that
    // unit.
    if (connection != nullptr)
        *connection = &(*input)->State().connection;
    return FMOD_OK;
}

}  // namespace FMOD
