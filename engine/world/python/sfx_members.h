#pragma once

#include <cstdint>

#include "engine/world/effects/effect_members.h"

typedef struct _object PyObject;

namespace zubo::world {

// A member by index or name: an int by its index among the group's, a string by name; null for
// another kind of effect or when none is found, and with TypeError "an int or string is required!"
// raised for an argument of another type.
SfxBase* FindSubSfx(SfxBase& effect, PyObject* argument);

}  // namespace zubo::world
