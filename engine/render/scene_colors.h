#pragma once

#include <array>
#include <cstdint>

#include "engine/math3d/color.h"

namespace zubo::render {

// What effects read of the scene a context draws, beside its camera and view: two colours and three words.
struct SceneColors {
    math3d::Color first;
    math3d::Color second;
    std::array<uint32_t, 3> words{};

    bool operator==(const SceneColors&) const = default;
};

}  // namespace zubo::render
