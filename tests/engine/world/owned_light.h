#pragma once

#include <memory>

#include "engine/world/lighting/light.h"

namespace zubo::world::testing {

// A light a test made through the light factory, released with the test.
struct LightDeleter {
    void operator()(Light* light) const { light->Release(); }
};
using OwnedLight = std::unique_ptr<Light, LightDeleter>;

}  // namespace zubo::world::testing
