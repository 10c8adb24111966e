/*
 * Keeps the way point ring: Push writes at one index and Pop advances the other, both wrapping at
 * kSlots, while a push on a full ring and a pop on an empty one change nothing.
 */
#include "engine/battle/unit_path.h"

namespace zubo::game {

void UnitPath::Push(const Vector2& point) {
    if (Full()) {
        return;
    }
    slots[writeIndex] = point;
    writeIndex = (writeIndex + 1) % kSlots;
}

void UnitPath::Pop() {
    if (!Empty()) {
        readIndex = (readIndex + 1) % kSlots;
    }
}

bool UnitPath::IsWayPointReached(const Vector2& position) const {
    if (Empty()) {
        return false;
    }
    const Vector2 d = Front() - position;
    return d.x * d.x + d.y * d.y < kReachedSquared;
}

// The goal and the cost keep their last values.
void UnitPath::Reset() {
    readIndex = 0;
    writeIndex = 0;
    length = 0.0f;
    cellCount = 0;
    cellCursor = 0;
    points.clear();
}

}  // namespace zubo::game
