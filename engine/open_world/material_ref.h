#pragma once

#include <memory>

#include "engine/render/i_material.h"

namespace zubo::world {

// Holds the one reference a material was made with.
struct MaterialReleaser {
    void operator()(render::IMaterial* material) const { material->Release(); }
};
using MaterialRef = std::unique_ptr<render::IMaterial, MaterialReleaser>;

}  // namespace zubo::world
