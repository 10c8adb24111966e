#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace zubo::fx {

class IApplied;

// Kind of a state block: which width table bounds its values.
enum class StatesKind : uint32_t { Render = 0, Sampler = 1 };

inline constexpr unsigned kRenderStateCount = 35;
inline constexpr unsigned kSamplerStateCount = 9;
// Mask of all render states, in its low and high words.
inline constexpr uint32_t kFullRenderMaskLow = 0xFFFFFFFFu;
inline constexpr uint32_t kFullRenderMaskHigh = 0x7u;

// A compact set of render states or of one sampler's states: a 64-bit presence mask and the present
// states' 32-bit values in ascending state order. Every state has a bit width that bounds its values
// and its room in the packed keys state caches compare.
class States {
public:
    static std::unique_ptr<States> Create(StatesKind kind, uint32_t maskLow, uint32_t maskHigh, uint32_t owner);
    // Each index sets its bit once; indices of 64 or more are ignored.
    static std::unique_ptr<States> Create(std::span<const unsigned> indices, StatesKind kind, uint32_t owner);
    // Copies the first count values (at most the number of present states).
    static std::unique_ptr<States> CreateWithValues(StatesKind kind, uint32_t maskLow, uint32_t maskHigh,
                                                    uint32_t owner, const uint32_t* values, unsigned count);
    std::unique_ptr<States> Clone() const;

    StatesKind GetKind() const { return kind; }
    uint32_t GetOwner() const { return owner; }
    unsigned GetCount() const { return static_cast<unsigned>(values.size()); }
    uint64_t GetMask() const { return static_cast<uint64_t>(maskHigh) << 32 | maskLow; }
    std::span<const uint32_t> GetValues() const { return values; }
    // Bit position of each present state in the packed key.
    std::span<const uint8_t> GetOffsets() const { return offsets; }
    unsigned GetTotalBits() const { return totalBits; }
    // Differs for every block made and after every change of a value, process-wide: a walk that has
    // applied a block knows it unchanged by its address and stamp.
    uint64_t GetStamp() const { return stamp; }
    // 0 for no block.
    static unsigned GetSerializedSize(const States* block);

    // Whether the state is present, and the slot its value would occupy.
    std::pair<bool, unsigned> Find(unsigned state) const;
    bool Get(unsigned state, uint32_t* value) const;
    // A block never grows: an absent state is refused.
    bool Set(unsigned state, uint32_t value);
    // Blocks of different kinds are left alone. Returns whether a value of the destination changed.
    static bool Assign(States& destination, const States& source);

    static bool IsValidRenderValue(unsigned state, uint32_t value);
    static bool IsValidSamplerValue(unsigned state, uint32_t value);
    // Bit widths of the two tables; 0 beyond them.
    static unsigned RenderStateBits(unsigned state);
    static unsigned SamplerStateBits(unsigned state);

    // Packed keys: OR of each present value shifted to its offset (in 64 bits, nothing past bit 63), to
    // its offset modulo 32, or as the latter with the key cut to 8 bits after every step.
    uint64_t Hash() const { return HashValues(values.data()); }
    uint64_t HashValues(const uint32_t* outside) const;
    uint32_t Hash32() const;
    uint8_t Hash8() const;

    // Every present state, ascending, through ApplyRenderState.
    void ApplyRenderStates(IApplied& device) const;
    // Every present state of the block, ascending, through ApplySamplerState of the sampler.
    static void ApplySamplerStates(unsigned sampler, const States& block, IApplied& device);

    // Calls visit(state, value) for every present state in ascending order.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        uint64_t rest = GetMask();
        for (size_t slot = 0; rest != 0; ++slot, rest &= rest - 1) {
            visit(static_cast<unsigned>(std::countr_zero(rest)), values[slot]);
        }
    }

private:
    States(StatesKind kind, uint32_t maskLow, uint32_t maskHigh, uint32_t owner);

    uint32_t maskLow;
    uint32_t maskHigh;
    StatesKind kind;
    uint32_t owner;
    std::vector<uint32_t> values;
    std::vector<uint8_t> offsets;
    unsigned totalBits = 0;
    uint64_t stamp;
};

}  // namespace zubo::fx
