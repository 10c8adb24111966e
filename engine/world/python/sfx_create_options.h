#pragma once

#include <string>

#include "engine/world/effects/effect_placement.h"

typedef struct _object PyObject;

namespace zubo::world {

class SpaceObjectCreationTask;

// The settings `create_sfx_async` takes in a dictionary, applied to the new effect right before the
// script's callback sees it, in the current scene (nothing without one): render level, shake percent and
// visibility; position and scale when not zero; the effect hangs on the caster model's socket or bone when
// those are named and found, else it joins the current scene; then its leading members' end point goes to
// the connect model's socket or bone. Main thread.
struct SfxCreateOptions {
    EffectPlacement placement;

    // Reads the keys it knows (others are left alone); false with TypeError raised for a key that is
    // not a string or a value of the wrong type.
    bool Read(PyObject* dictionary);
    void ApplyTo(SpaceObjectCreationTask& task) const;
};

}  // namespace zubo::world
