/*
 * Pins the sun's and the planet's angles over the day and the direction each angle gives. Times
 * are in seconds, angles in radians: the day covers 0 to pi and the night pi to 2 pi.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/sky/sun_schedule.h"

namespace zubo::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct AngleCase {
    uint32_t time;
    float sunrise;
    float sunset;
    float angle;
};

// With no day the night lasts 86400 from sunrise: 21600 / 86400 is a quarter, so pi + pi / 4. The
// reversed case fits the same count from its sunrise at 64800: 64800 / 86400 gives pi + 3 pi / 4.
const AngleCase kAngles[] = {
    {43200, 21600, 64800, kPi / 2},          // noon
    {0, 21600, 64800, 3 * kPi / 2},          // midnight
    {21600, 21600, 64800, 0.0f},             // sunrise
    {64800, 21600, 64800, kPi},              // sunset
    {86400 + 43200, 21600, 64800, kPi / 2},  // a time past the day wraps
    {43200, 21600, 21600, 5 * kPi / 4},      // a day of no length is all night
    {43200, 64800, 21600, 7 * kPi / 4},      // a sunset before the sunrise too
};

TEST(SunScheduleTest, AngleFollowsTheDayAndTheNight) {
    for (const AngleCase& c : kAngles) {
        EXPECT_NEAR(SunAngle(c.time, c.sunrise, c.sunset), c.angle, 1e-5f) << c.time << " " << c.sunrise;
    }
}

TEST(SunScheduleTest, PlanetMovesAtAFifthBelowATenthOfTheCircle) {
    EXPECT_NEAR(PlanetAngle(kPi / 2), 0.2f * kPi / 2, 1e-6f);
    // A fifth of 3 pi / 2 is 0.3 pi, past the limit of 0.2 pi, so the limit is taken off and 0.1
    // pi remains, the same as at noon.
    EXPECT_NEAR(PlanetAngle(3 * kPi / 2), 0.2f * 3 * kPi / 2 - 2 * kPi / 10, 1e-6f);
}

TEST(SunScheduleTest, PathRisesEastAndTurnsWithTheBakeLight) {
    const auto noon = PathDirection(kPi / 2, 0.0f, {0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(noon[1], 1.0f, 1e-6f);
    // At angle 0 the tilt has no effect, and the bake light's horizontal part, here along z, sets
    // where the path rises.
    const auto rising = PathDirection(0.0f, 0.3f, {0.0f, -1.0f, 2.0f});
    EXPECT_NEAR(rising[0], 0.0f, 1e-6f);
    EXPECT_NEAR(rising[2], 1.0f, 1e-6f);
    const auto tilted = PathDirection(kPi / 2, 0.5f, {0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(tilted[1], std::cos(0.5f), 1e-6f);
    EXPECT_NEAR(tilted[2], std::sin(0.5f), 1e-6f);
}

}  // namespace
}  // namespace zubo::render
