#pragma once

#include <array>
#include <cstdint>

namespace zubo::render {

inline constexpr uint32_t kSecondsPerDay = 86400;

// The sun's angle on its path: 0 at sunrise, π at sunset (the sun is up in between), 2π at the next
// sunrise. Day and night each take their own share of the circle.
float SunAngle(uint32_t timeOfDay, float sunrise, float sunset);
// The planet moves at a fifth of the sun's pace, kept below 2π/10.
float PlanetAngle(float sunAngle);
// A unit direction on a path through the zenith: rising at +x, tilted about x by tilt radians, then
// turned about the vertical so that its rising side follows the bake-light direction on the ground.
std::array<float, 3> PathDirection(float angle, float tilt, const std::array<float, 3>& bakeLight);

}  // namespace zubo::render
