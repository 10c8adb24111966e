#pragma once

#include <vector>

namespace zubo::render {

class IMaterial;
class IWeather;
class RenderStep;

// The step that owns the sky and is the renderer's weather: what the renderer hands to the scripts
// and the switch of "enable_weather".
class IWeatherStep {
public:
    virtual IWeather& GetWeatherInterface() = 0;
    // The step the main scene prepares (the sky's colours) and draws (the sky) each frame.
    virtual RenderStep& GetSkyStep() = 0;
    virtual void EnableWeather(bool on) = 0;
    // The sun-shaft post-process stage's pass materials, in pass order, before its last pass.
    virtual void ApplySunShaft(const std::vector<IMaterial*>& passes) = 0;

protected:
    ~IWeatherStep() = default;
};

}  // namespace zubo::render
