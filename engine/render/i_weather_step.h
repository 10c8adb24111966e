#pragma once

namespace zubo::render {

class IWeather;

// The step that owns the sky and is the renderer's weather: what the renderer hands to the scripts
// and the switch of "enable_weather".
class IWeatherStep {
public:
    virtual IWeather& GetWeatherInterface() = 0;
    virtual void EnableWeather(bool on) = 0;

protected:
    ~IWeatherStep() = default;
};

}  // namespace zubo::render
