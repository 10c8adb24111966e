#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::game {

class Unit;

// Group moves: a block keeping its shape, or a formation of 2 to 12 slots facing the way.
Vector2 GroupCentroid(std::span<Unit* const> units);
// The slots of the table for units.size() (2 to 12) around centre, turned by angle.
std::vector<Vector2> FormationSlots(float spacing, int32_t count, const Vector2& centre, float angle);
// Reorders the units so that unit i takes slot i: short-range units first, each slot the nearest
// remaining unit of the preferred kind (the earlier one on ties).
void AssignSlots(std::span<Unit*> units, std::span<const Vector2> slots);
void GroupMove(std::span<Unit*> units, const Vector2& goal);
void FormationMove(std::span<Unit*> units, const Vector2& goal, float spacing);
void GroupFollow(std::span<Unit*> units, Unit& target, float distance);

}  // namespace zubo::game
