#pragma once

#include "engine/world/effects/effect_placement.h"

namespace zubo::world {

class Scene;
class SfxBase;

// Gives the effect its placement in the scene: without an effect "[ERROR]: Create sfx %s Failed!!" is
// logged with the name and nothing happens; a socket or bone the named model lacks is logged ("ERROR: no
// socket named %s with model %s", "ERROR: no bone named %s with model %s") and the effect joins the scene
// unattached. False when there was no effect. Main thread.
bool PlaceEffect(SfxBase* effect, const char* name, const EffectPlacement& placement, Scene& scene);

}  // namespace zubo::world
