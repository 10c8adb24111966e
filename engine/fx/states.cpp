/*
 * Keeps a chosen set of render or sampler states as a compact array, applies them to a device and
 * packs them into keys. The constructor fixes the mask, sizes the value array and works out each
 * state's bit offset, so the later steps need no width table. Find turns a state number into an
 * array slot, and Get, Set and Assign rely on it. A change of a stored value draws a new
 * process-wide stamp, while writing an equal value leaves the stamp alone.
 */
#include "engine/fx/states.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>

#include "engine/fx/i_applied.h"

namespace zubo::fx {

namespace {

constexpr std::array<uint8_t, kRenderStateCount> kRenderBits = {1, 3, 1, 32, 32, 8, 8, 8, 1, 3, 3, 3, 3, 8, 8, 8, 1, 3,
                                                                3, 3, 3, 1,  32, 4, 4, 3, 1, 4, 4, 3, 1, 4, 2, 1, 1};
constexpr std::array<uint8_t, kSamplerStateCount> kSamplerBits = {2, 2, 2, 32, 2, 2, 2, 4, 32};

unsigned BitsOf(StatesKind kind, unsigned state) {
    return kind == StatesKind::Render ? States::RenderStateBits(state) : States::SamplerStateBits(state);
}

// Width 32 is tested apart because shifting a 32-bit one by 32 is undefined. A width of 3 accepts
// 0 to 7.
bool FitsWidth(unsigned bits, uint32_t value) { return bits == 32 || value <= (uint32_t{1} << bits) - 1; }

// The first stamp is 1, so 0 is never handed out. Relaxed order is enough, as only the uniqueness
// of the number matters.
uint64_t NextStamp() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

States::States(StatesKind kind, uint32_t maskLow, uint32_t maskHigh, uint32_t owner)
    : maskLow(maskLow), maskHigh(maskHigh), kind(kind), owner(owner), stamp(NextStamp()) {
    const unsigned count = std::popcount(maskLow) + std::popcount(maskHigh);
    // ForEach reads values, so the array must have its full size before the loop below runs.
    values.assign(count, 0);
    offsets.reserve(count);
    ForEach([this](unsigned state, uint32_t) {
        // The offset is the sum of the widths before this state: render states 0, 1 and 2 have
        // widths 1, 3 and 1, hence offsets 0, 1 and 4 and a total of 5. All render widths add up
        // to 208, so an offset fits a byte.
        offsets.push_back(static_cast<uint8_t>(totalBits));
        totalBits += BitsOf(this->kind, state);
    });
}

std::unique_ptr<States> States::Create(StatesKind kind, uint32_t maskLow, uint32_t maskHigh, uint32_t owner) {
    return std::unique_ptr<States>(new States(kind, maskLow, maskHigh, owner));
}

std::unique_ptr<States> States::Create(std::span<const unsigned> indices, StatesKind kind, uint32_t owner) {
    uint64_t mask = 0;
    for (unsigned index : indices) {
        if (index < 64) {
            mask |= uint64_t{1} << index;
        }
    }
    return Create(kind, static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32), owner);
}

std::unique_ptr<States> States::CreateWithValues(StatesKind kind, uint32_t maskLow, uint32_t maskHigh, uint32_t owner,
                                                 const uint32_t* given, unsigned count) {
    std::unique_ptr<States> block = Create(kind, maskLow, maskHigh, owner);
    std::copy_n(given, std::min<size_t>(count, block->values.size()), block->values.begin());
    return block;
}

std::unique_ptr<States> States::Clone() const { return std::unique_ptr<States>(new States(*this)); }

unsigned States::GetSerializedSize(const States* block) { return block == nullptr ? 0 : 32 + 5 * block->GetCount(); }

// The slot is the number of present states below the asked one. With mask 1011 in binary, state 3
// keeps 0011 below it and gets slot 2. The early return keeps the shifts under 64.
std::pair<bool, unsigned> States::Find(unsigned state) const {
    if (state >= 64) {
        return {false, GetCount()};
    }
    const uint64_t mask = GetMask();
    const uint64_t below = mask & ((uint64_t{1} << state) - 1);
    return {(mask >> state & 1) != 0, static_cast<unsigned>(std::popcount(below))};
}

bool States::Get(unsigned state, uint32_t* value) const {
    const auto [present, slot] = Find(state);
    if (present) {
        *value = values[slot];
    }
    return present;
}

bool States::Set(unsigned state, uint32_t value) {
    const auto [present, slot] = Find(state);
    if (present && values[slot] != value) {
        values[slot] = value;
        stamp = NextStamp();
    }
    return present;
}

// Only states present in both blocks are copied, and the whole copy takes a single new stamp.
bool States::Assign(States& destination, const States& source) {
    if (destination.kind != source.kind) {
        return false;
    }
    bool changed = false;
    source.ForEach([&](unsigned state, uint32_t value) {
        const auto [present, slot] = destination.Find(state);
        if (present && destination.values[slot] != value) {
            destination.values[slot] = value;
            changed = true;
        }
    });
    if (changed) {
        destination.stamp = NextStamp();
    }
    return changed;
}

unsigned States::RenderStateBits(unsigned state) { return state < kRenderBits.size() ? kRenderBits[state] : 0; }

unsigned States::SamplerStateBits(unsigned state) { return state < kSamplerBits.size() ? kSamplerBits[state] : 0; }

bool States::IsValidRenderValue(unsigned state, uint32_t value) {
    return state < kRenderStateCount && FitsWidth(kRenderBits[state], value);
}

bool States::IsValidSamplerValue(unsigned state, uint32_t value) {
    return state < kSamplerStateCount && FitsWidth(kSamplerBits[state], value);
}

// The outside array must hold GetCount() values in slot order. Offsets 0, 1 and 4 with values 1, 5
// and 1 give 1 + 10 + 16 = 27.
uint64_t States::HashValues(const uint32_t* outside) const {
    uint64_t key = 0;
    for (size_t slot = 0; slot < offsets.size(); ++slot) {
        if (offsets[slot] < 64) {
            key |= static_cast<uint64_t>(outside[slot]) << offsets[slot];
        }
    }
    return key;
}

// Offsets wrap, so states may share bits: one at offset 37 lands on bit 5.
uint32_t States::Hash32() const {
    uint32_t key = 0;
    for (size_t slot = 0; slot < offsets.size(); ++slot) {
        key |= values[slot] << (offsets[slot] % 32);
    }
    return key;
}

// A state whose wrapped offset is 8 or more adds nothing, as its bits are cut off.
uint8_t States::Hash8() const {
    uint32_t key = 0;
    for (size_t slot = 0; slot < offsets.size(); ++slot) {
        key = (key | values[slot] << (offsets[slot] % 32)) & 0xFF;
    }
    return static_cast<uint8_t>(key);
}

void States::ApplyRenderStates(IApplied& device) const {
    ForEach([&device](unsigned state, uint32_t value) { device.ApplyRenderState(state, value); });
}

// The block calls back into this object once for each present state.
void IApplied::ApplyRenderStateBlock(const States& block) { block.ApplyRenderStates(*this); }

void States::ApplySamplerStates(unsigned sampler, const States& block, IApplied& device) {
    block.ForEach(
        [sampler, &device](unsigned state, uint32_t value) { device.ApplySamplerState(sampler, state, value); });
}

}  // namespace zubo::fx
