#pragma once

#include <array>
#include <cstdint>

namespace zubo::render {

// The weather's values that its effects read: directions, the day, colours and the frame's clock.
struct WeatherState {
    std::array<float, 3> sunDirection{0.0f, 1.0f, 0.0f};
    std::array<float, 3> planetDirection{0.0f, 1.0f, 0.0f};
    float sunAngle = 0.0f;
    float sunrise = 21600.0f;
    float sunset = 64800.0f;
    float sunTilt = 0.0f;
    float planetTilt = 0.0f;
    float sunPathAngle = 0.0f;
    std::array<float, 3> bakeLight{0.0f, 0.0f, 0.0f};
    std::array<float, 3> sunColor{1.0f, 1.0f, 1.0f};
    std::array<float, 4> planetColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> sunSurroundingColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The scripts' surrounding-light scale and intensity and the sky brightness.
    std::array<float, 3> furtherParams{1.0f, 1.0f, 1.0f};
    // Seconds the layers' animation has run.
    float elapsed = 0.0f;
};

}  // namespace zubo::render
