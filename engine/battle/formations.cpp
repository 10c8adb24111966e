/*
 * Turns a group order into one move or follow order per unit. A group either shifts by one common
 * vector or takes formation slots, which come from a table, are turned to the direction of travel
 * or the target's orientation, and are then paired with units. The pairing reorders the caller's
 * span, so unit i and slot i belong together only after AssignSlots has run.
 */
#include "engine/battle/formations.h"

#include <array>
#include <utility>

#include "engine/battle/angles.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

// Slot numbers start at 1 and the lowest stand furthest forward, so the units AssignSlots picks
// first end up in front.
struct FormationShape {
    int32_t rows;
    int32_t columns;
    float sizeFactor;
    std::array<int32_t, 12> slots;  // row by row from the back, 0 empty
};

// By group size 2 to 12.
constexpr FormationShape kFormations[] = {
    {1, 3, 0.5f, {1, 0, 2}},
    {3, 3, 0.5f, {2, 0, 3, 0, 0, 0, 0, 1, 0}},
    {3, 3, 0.5f, {3, 0, 4, 0, 0, 0, 1, 0, 2}},
    {3, 3, 0.8f, {4, 0, 5, 0, 3, 0, 1, 0, 2}},
    {2, 3, 1.0f, {4, 5, 6, 1, 2, 3}},
    {3, 3, 1.0f, {5, 6, 7, 2, 3, 4, 0, 1, 0}},
    {3, 3, 1.0f, {6, 7, 8, 4, 0, 5, 1, 2, 3}},
    {3, 3, 1.0f, {7, 8, 9, 4, 5, 6, 1, 2, 3}},
    {3, 4, 1.0f, {7, 8, 9, 10, 3, 4, 5, 6, 0, 1, 2, 0}},
    {3, 4, 1.0f, {8, 9, 10, 11, 4, 5, 6, 7, 1, 2, 3, 0}},
    {3, 4, 1.0f, {9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}},
};

}  // namespace

// The span must not be empty: zero units would multiply a zero sum by infinity and give
// not-a-number.
Vector2 GroupCentroid(std::span<Unit* const> units) {
    Vector2 sum{0.0f, 0.0f};
    for (const Unit* unit : units) {
        sum = sum + unit->Position();
    }
    return sum * (1.0f / static_cast<float>(units.size()));
}

std::vector<Vector2> FormationSlots(float spacing, int32_t count, const Vector2& centre, float angle) {
    const FormationShape& shape = kFormations[count - 2];
    const Matrix2 turn = RotationMatrix(angle);
    const float scale = spacing * shape.sizeFactor;
    std::vector<Vector2> slots(static_cast<size_t>(count));
    for (int32_t row = 0; row < shape.rows; ++row) {
        for (int32_t column = 0; column < shape.columns; ++column) {
            const int32_t slot = shape.slots[static_cast<size_t>(row * shape.columns + column)];
            if (slot == 0) {
                continue;
            }
            // Integer division picks the row and column that lie on the centre: 3 columns give
            // offsets -1 to 1, 4 columns give -2 to 1. A pair at spacing 100 has scale 50 and
            // stands at -50 and 50 across, 100 apart.
            const float forward = static_cast<float>(row - shape.rows / 2) * scale;
            const float across = static_cast<float>(column - shape.columns / 2) * scale;
            slots[static_cast<size_t>(slot - 1)] = {centre.x + turn.m[0] * forward + turn.m[1] * across,
                                                    centre.y + turn.m[2] * forward + turn.m[3] * across};
        }
    }
    return slots;
}

void AssignSlots(std::span<Unit*> units, std::span<const Vector2> slots) {
    const auto longRange = [](const Unit* unit) { return (unit->FlagWord() & kUnitNotShortRange) != 0 ? 1 : 0; };
    // Works like a selection sort: the unit chosen for slot i is swapped to index i and drops out
    // of later choices. The last unit gets the slot left over.
    for (size_t i = 0; i + 1 < units.size(); ++i) {
        size_t best = i;
        for (size_t j = i + 1; j < units.size(); ++j) {
            const int32_t a = longRange(units[j]);
            const int32_t b = longRange(units[best]);
            const float nearer = (slots[i] - units[j]->Position()).LengthSquared();
            // Kind outranks distance, so a distant short-range unit beats a long-range one
            // standing on the slot.
            if (a < b || (a == b && nearer < (slots[i] - units[best]->Position()).LengthSquared())) {
                best = j;
            }
        }
        std::swap(units[i], units[best]);
    }
}

void GroupMove(std::span<Unit*> units, const Vector2& goal) {
    // One shift, taken before any order is given, keeps the units' relative positions.
    const Vector2 shift = goal - GroupCentroid(units);
    for (Unit* unit : units) {
        unit->MoveTo(unit->Position() + shift);
    }
}

void FormationMove(std::span<Unit*> units, const Vector2& goal, float spacing) {
    const float angle = VectorAngle(goal - GroupCentroid(units));
    const std::vector<Vector2> slots = FormationSlots(spacing, static_cast<int32_t>(units.size()), goal, angle);
    AssignSlots(units, slots);
    for (size_t i = 0; i < units.size(); ++i) {
        units[i]->MoveTo(slots[i]);
    }
}

void GroupFollow(std::span<Unit*> units, Unit& target, float distance) {
    const std::vector<Vector2> slots =
        FormationSlots(distance, static_cast<int32_t>(units.size()), target.Position(), target.Orientation());
    AssignSlots(units, slots);
    for (size_t i = 0; i < units.size(); ++i) {
        // The offset is already turned by the orientation the target had when the slots were
        // computed.
        units[i]->PathFollowingWithOffset(target, slots[i] - target.Position());
    }
}

}  // namespace zubo::game
