#pragma once

#include <cstdint>
#include <memory>

namespace zubo::world {

// counter + 1, less the modulus when that is not below it (16-bit arithmetic).
uint16_t WrapIncrement(uint16_t counter, uint16_t modulus);

// An animation event fired in this update.
struct FiredEvent {
    uint16_t clipId = 0;
    char name[64] = {};
    uint32_t nameHash = 0;
    // The hash of the event's parameter text, or of its name when the text is empty.
    uint32_t parameterHash = 0;
};

// The events of one update, in firing order: a ring that starts with room for 17 and grows,
// keeping the live records in order.
class FiredEventRing {
public:
    static constexpr uint16_t kInitialCapacity = 17;

    FiredEventRing();

    void Clear() { head = tail = count = 0; }
    void Push(const FiredEvent& event);
    uint16_t Size() const { return count; }
    uint16_t Capacity() const { return capacity; }
    // The i-th oldest record.
    const FiredEvent& At(uint16_t i) const;

private:
    void Grow();

    std::unique_ptr<FiredEvent[]> buffer;
    uint16_t head = 0;
    uint16_t tail = 0;
    uint16_t count = 0;
    uint16_t capacity = kInitialCapacity;
};

}  // namespace zubo::world
