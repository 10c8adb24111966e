/*
 * Stores events in order in a circular buffer that doubles when full. Push writes at the tail, At
 * counts from the head, and both wrap at the capacity.
 */
#include "engine/world/anim/fired_event_ring.h"

namespace zubo::world {

uint16_t WrapIncrement(uint16_t counter, uint16_t modulus) {
    auto next = static_cast<uint16_t>(counter + 1);
    if (next >= modulus) {
        next = static_cast<uint16_t>(next - modulus);
    }
    return next;
}

FiredEventRing::FiredEventRing() : buffer(std::make_unique<FiredEvent[]>(kInitialCapacity)) {}

void FiredEventRing::Push(const FiredEvent& event) {
    // The ring stops at 16-bit counts; a frame never fires that many events.
    if (count == 0xFFFF) {
        return;
    }
    if (count == capacity) {
        Grow();
    }
    buffer[tail] = event;
    tail = WrapIncrement(tail, capacity);
    ++count;
}

// Added in 32 bits so that head + i cannot overflow before the modulus. The index is not checked
// against count.
const FiredEvent& FiredEventRing::At(uint16_t i) const { return buffer[(static_cast<uint32_t>(head) + i) % capacity]; }

void FiredEventRing::Grow() {
    // Doubles from 17 to 34 and so on; after 34816 the next step is held at 65535, the largest
    // capacity 16 bits can carry.
    const uint32_t grown = capacity * 2u > 0xFFFFu ? 0xFFFFu : capacity * 2u;
    auto next = std::make_unique<FiredEvent[]>(grown);
    uint16_t from = head;
    for (uint16_t i = 0; i < count; ++i) {
        next[i] = buffer[from];
        from = WrapIncrement(from, capacity);
    }
    buffer = std::move(next);
    capacity = static_cast<uint16_t>(grown);
    // The records were copied oldest first, so the ring now starts at index 0 and the next free
    // place follows the last record.
    head = 0;
    tail = static_cast<uint16_t>(count % capacity);
}

}  // namespace zubo::world
