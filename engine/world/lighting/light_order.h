#pragma once

namespace zubo::world {

class ILight;

// Whether light a comes before light b: placed lights (with a node in a scene that has an active
// camera) first, by higher sort priority, then directional before other kinds, then nearer the
// active camera first; lights of different scenes by their scenes' addresses. Lights that are not
// placed follow, among themselves by address. A strict weak order, so that any sort may use it.
bool LightOrder(ILight* a, ILight* b);

}  // namespace zubo::world
