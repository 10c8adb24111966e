/*
 * Implements the tree node shared by the levels of an effect: it owns its children and its render
 * and sampler state blocks, and refers to its annotation. Whole blocks are set on one node only,
 * whereas SetRenderState, SetSamplerState and SetSamplerBinding also go down through the children.
 * Sampler blocks start from a clone of the device's defaults, so changing one leaves the defaults
 * and other nodes alone. Children and annotation entries are numbered from 1, with 0 for none.
 */
#include "engine/fx/base_effect.h"

#include <bit>

#include "engine/fx/annotation.h"
#include "engine/fx/i_applied.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/param.h"
#include "engine/fx/states.h"

namespace zubo::fx {

namespace {
// One value belongs to each set bit, so this is the length the values array must have: masks 0b101
// and 0b1 need 2 + 1 = 3 values.
unsigned CountOf(uint32_t maskLow, uint32_t maskHigh) {
    return static_cast<unsigned>(std::popcount(maskLow) + std::popcount(maskHigh));
}
}  // namespace

BaseEffect::BaseEffect(IApplied* device) : device(device) {}

BaseEffect::~BaseEffect() = default;

void BaseEffect::SetAnnotation(std::shared_ptr<Annotation> newAnnotation) { annotation = std::move(newAnnotation); }

uint32_t BaseEffect::GetMemSize() const {
    uint32_t bytes = 84 + States::GetSerializedSize(renderStates.get());
    // Vectors and the name count by capacity, not size, so the sum can change when they are
    // reallocated. Children add their own totals recursively.
    bytes += static_cast<uint32_t>(4 * samplerStates.capacity());
    for (const auto& block : samplerStates) {
        bytes += States::GetSerializedSize(block.get());
    }
    bytes += static_cast<uint32_t>(name.capacity());
    if (annotation) {
        bytes += annotation->GetMemSize();
    }
    bytes += static_cast<uint32_t>(8 * children.capacity());
    for (const auto& child : children) {
        bytes += child->GetMemSize();
    }
    return bytes;
}

bool BaseEffect::AddChild(std::shared_ptr<BaseEffect> child) {
    if (child->parent != nullptr) {
        LogError("BaseEffect::AddChild failed! Child already has parent.");
        return false;
    }
    // The child takes over the bindings made so far; later ones reach it through
    // SetSamplerBinding.
    child->samplerBindings = samplerBindings;
    child->parent = this;
    children.push_back(std::move(child));
    return true;
}

uint32_t BaseEffect::FindChild(const std::string& childName) const {
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->name == childName) {
            return static_cast<uint32_t>(i + 1);
        }
    }
    return 0;
}

BaseEffect* BaseEffect::GetChild(uint32_t index) const {
    return index == 0 || index > children.size() ? nullptr : children[index - 1].get();
}

uint32_t BaseEffect::FindAnnotation(const std::string& entryName) const {
    return annotation ? annotation->Find(entryName) : 0;
}

Param* BaseEffect::GetAnnotationEntry(uint32_t index) const { return annotation ? annotation->Get(index) : nullptr; }

void BaseEffect::SetRenderStates(uint32_t maskLow, uint32_t maskHigh, const uint32_t* values) {
    // The old block goes first, so two zero masks end with no block, and values is not read in
    // that case.
    renderStates.reset();
    if (maskLow != 0 || maskHigh != 0) {
        renderStates =
            States::CreateWithValues(StatesKind::Render, maskLow, maskHigh, 0, values, CountOf(maskLow, maskHigh));
    }
}

void BaseEffect::ResetRenderStates(uint32_t maskLow, uint32_t maskHigh) {
    // The block then holds the masked states with value 0; it does not drop them.
    const std::vector<uint32_t> zeros(CountOf(maskLow, maskHigh), 0);
    SetRenderStates(maskLow, maskHigh, zeros.data());
}

std::unique_ptr<States>& BaseEffect::SamplerEntry(uint32_t sampler) {
    // Grows the table up to the sampler, leaving skipped entries null. A later growth moves the
    // table, so the returned reference must not be kept across calls.
    if (sampler >= samplerStates.size()) {
        samplerStates.resize(size_t{sampler} + 1);
    }
    return samplerStates[sampler];
}

void BaseEffect::SetSamplerStates(uint32_t sampler, uint32_t maskLow, uint32_t maskHigh, const uint32_t* values) {
    // Does two jobs: it discards the states set earlier, and it makes the table long enough for
    // the index on the next line.
    ResetSamplerStates(sampler);
    std::unique_ptr<States>& entry = samplerStates[sampler];
    std::unique_ptr<States> given =
        States::CreateWithValues(StatesKind::Sampler, maskLow, maskHigh, 0, values, CountOf(maskLow, maskHigh));
    if (entry) {
        States::Assign(*entry, *given);
    } else {
        // A device without defaults: the given states alone.
        entry = std::move(given);
    }
}

void BaseEffect::ResetSamplerStates(uint32_t sampler) {
    const States* defaults = device != nullptr ? device->GetDefaultSamplerStates() : nullptr;
    // Cloned because SetSamplerState writes into the entry. Without a device or defaults the entry
    // becomes null.
    SamplerEntry(sampler) = defaults != nullptr ? defaults->Clone() : nullptr;
}

const States* BaseEffect::GetSamplerStates(uint32_t sampler) const {
    return sampler < samplerStates.size() ? samplerStates[sampler].get() : nullptr;
}

bool BaseEffect::SetRenderState(unsigned state, uint32_t value) {
    bool held = renderStates && renderStates->Set(state, value);
    for (const auto& child : children) {
        // The call stands left of the ||, so each child is visited even when a block already held
        // the state; the other way round the rest would be skipped.
        held = child->SetRenderState(state, value) || held;
    }
    return held;
}

bool BaseEffect::SetSamplerState(uint32_t sampler, unsigned state, uint32_t value) {
    // A sampler beyond this node's table is no error: the children may still have a block for it.
    const std::unique_ptr<States>* entry = sampler < samplerStates.size() ? &samplerStates[sampler] : nullptr;
    bool held = entry != nullptr && *entry && (*entry)->Set(state, value);
    for (const auto& child : children) {
        held = child->SetSamplerState(sampler, state, value) || held;
    }
    return held;
}

void BaseEffect::SetSamplerBinding(uint32_t sampler, uint32_t paramIndex) {
    if (sampler >= samplerBindings.size()) {
        // Skipped samplers get 0, which means unbound: binding sampler 2 on an empty list gives 0,
        // 0, paramIndex.
        samplerBindings.resize(size_t{sampler} + 1, 0);
    }
    samplerBindings[sampler] = paramIndex;
    for (const auto& child : children) {
        child->SetSamplerBinding(sampler, paramIndex);
    }
}

}  // namespace zubo::fx
