/*
 * Installs the weather step and gives its sky step to the scene step; null detaches both, after
 * which GetWeather returns null and EnableWeather does nothing.
 */
#include "engine/render/i_weather_step.h"
#include "engine/render/renderer.h"

namespace zubo::render {

void Renderer::SetWeatherStep(IWeatherStep* step) {
    weatherStep = step;
    sceneStep.SetSky(step != nullptr ? &step->GetSkyStep() : nullptr);
}

IWeather* Renderer::GetWeather() { return weatherStep != nullptr ? &weatherStep->GetWeatherInterface() : nullptr; }

void Renderer::EnableWeather(bool enable) {
    if (weatherStep != nullptr) {
        weatherStep->EnableWeather(enable);
    }
}

}  // namespace zubo::render
