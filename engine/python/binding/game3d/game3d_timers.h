#pragma once

namespace zubo::python::game3d {

// Forgets every timer without unregistering it: the host calls it before the game's queue,
// which owns the timers, goes away.
void ClearTimerTable();

}  // namespace zubo::python::game3d
