#pragma once

// The script module FastLogic: per-frame sums of the battle scripts done natively (a reach test, a
// turning amount, a point around a battle unit, a camera kept clear of the battle map's obstacles, a
// yaw that can turn an object), and the versions of those sums.

namespace zubo::world {

// Makes the module; false with the script exception set.
bool InitFastLogicModule();

}  // namespace zubo::world
