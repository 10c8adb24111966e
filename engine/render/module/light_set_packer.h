#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/light_environment.h"

namespace zubo::render {

class ILightBase;
struct PackedLights;

// Packs a draw's light set the way the forward-light environment builds its records: the set's first
// light is light 0, the shadow light, and the set is the global list.
class LightSetPacker {
public:
    // The first count lights of the list, at most the 256 an environment can address; a null entry
    // ends the set as a missing light does.
    bool Pack(const std::vector<ILightBase*>& lights, uint32_t count, PackedLights* out);

private:
    LightEnvironment environment;
};

}  // namespace zubo::render
