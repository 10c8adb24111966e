/*
 * Turns the time of day into angles and directions on a path across the sky. SunAngle gives the
 * sun's angle, PlanetAngle derives a slower one from it, and PathDirection makes a unit vector of
 * such an angle.
 */
#include "engine/render/sky/sun_schedule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zubo::render {

float SunAngle(uint32_t timeOfDay, float sunrise, float sunset) {
    constexpr double kPi = std::numbers::pi;
    // fmod keeps the sign, so times before sunrise need a day added. With sunrise 21600 and sunset
    // 64800, time 10800 becomes 75600, which is 1.75π.
    double sinceSunrise = std::fmod(static_cast<double>(timeOfDay) - sunrise, double{kSecondsPerDay});
    if (sinceSunrise < 0) {
        sinceSunrise += kSecondsPerDay;
    }
    // A sunset before the sunrise is a day of no length, never one that divides by zero or runs past 2π.
    const double day = std::clamp(static_cast<double>(sunset) - sunrise, 0.0, double{kSecondsPerDay});
    if (sinceSunrise < day) {
        // A day of length 0 never gets here, so the divisor is positive.
        return static_cast<float>(kPi * sinceSunrise / day);
    }
    return static_cast<float>(kPi + kPi * (sinceSunrise - day) / (kSecondsPerDay - day));
}

float PlanetAngle(float sunAngle) {
    constexpr float kTenth = 2.0f * std::numbers::pi_v<float> / 10.0f;
    const float angle = sunAngle * 0.2f;
    // One subtraction is enough up to 2π: a sun at 1.5π gives 0.3π, then 0.1π.
    return angle > kTenth ? angle - kTenth : angle;
}

std::array<float, 3> PathDirection(float angle, float tilt, const std::array<float, 3>& bakeLight) {
    const float x = std::cos(angle);
    const float up = std::sin(angle);
    const float y = up * std::cos(tilt);
    const float z = up * std::sin(tilt);
    const float groundLength = std::hypot(bakeLight[0], bakeLight[2]);
    // A vertical or zero light has no heading to turn to.
    if (groundLength <= 0.0f) {
        return {x, y, z};
    }
    const float c = bakeLight[0] / groundLength;
    const float s = bakeLight[2] / groundLength;
    return {x * c - z * s, y, x * s + z * c};
}

}  // namespace zubo::render
