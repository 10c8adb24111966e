#pragma once

namespace zubo::toolkit {

// The motion sensors' last readings as the window keeps them; zero while a sensor is off.
struct MotionVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct MotionSensorReading {
    float values[4] = {};
};

}  // namespace zubo::toolkit
