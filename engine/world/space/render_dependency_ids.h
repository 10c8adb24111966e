#pragma once

#include <cstdint>

namespace zubo::world {

// The ids of the render dependencies that scene objects own (light shadows, mirrors): each live one has
// its own in the upper half, so a scene keeps one per object. Ids come back when their dependency goes:
// a long session makes far more such objects than 32768. With every one live the newcomer gets 0, which
// belongs to no object. Any thread.
uint16_t TakeRenderDependencyId();
void GiveRenderDependencyId(uint16_t id);

}  // namespace zubo::world
