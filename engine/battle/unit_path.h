#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::game {

// A unit's way points: a ring of 256 slots that holds at most 255, with what the grid search and
// its smoothing keep beside them.
class UnitPath {
public:
    static constexpr int32_t kSlots = 256;
    static constexpr int32_t kMaximumCells = 1024;
    // A way point this close (squared) counts as reached.
    static constexpr float kReachedSquared = 2304.0f;

    bool Empty() const { return readIndex == writeIndex; }
    bool Full() const { return (writeIndex + 1) % kSlots == readIndex; }
    int32_t Count() const { return (writeIndex - readIndex + kSlots) % kSlots; }
    // A full ring takes no more points.
    void Push(const Vector2& point);
    void Pop();
    const Vector2& Front() const { return slots[readIndex]; }
    const Vector2& At(int32_t offset) const { return slots[(readIndex + offset) % kSlots]; }
    int32_t ReadIndex() const { return readIndex; }
    int32_t WriteIndex() const { return writeIndex; }
    const Vector2& Slot(int32_t index) const { return slots[static_cast<size_t>(index)]; }
    // The first way point lies within 48 of the position.
    bool IsWayPointReached(const Vector2& position) const;
    void Reset();

    float length = 0.0f;
    Vector2 goal{0.0f, 0.0f};
    std::vector<Vector2> points;  // the remaining region corridor
    std::array<int32_t, kMaximumCells> cells{};
    int32_t cellCount = 0;
    int32_t cellCursor = 0;
    int32_t cost = 0;

private:
    int32_t readIndex = 0;
    int32_t writeIndex = 0;
    std::array<Vector2, kSlots> slots{};
};

}  // namespace zubo::game
