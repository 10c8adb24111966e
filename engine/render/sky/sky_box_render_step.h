#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/i_render_manager.h"
#include "engine/render/i_weather.h"
#include "engine/render/i_weather_step.h"
#include "engine/render/render_step.h"
#include "engine/render/sky/inscatter_table.h"
#include "engine/render/sky/sky_meshes.h"
#include "engine/render/sky/weather_state.h"

namespace zubo::render {

class IRenderer;
class IMaterial;
class Planet;
class SkyDomeLayer;
struct SkyLayerDraw;
class SunShaft;
class WeatherEffect;

// The sky of the scene and the engine's weather: the dome coloured by atmospheric in-scattering,
// the sun and planet moved by the time of day, and eight weather effects (five sky layers, two
// planets, the sun shaft). Idle until enabled.
class SkyBoxRenderStep final : public RenderStep, public IWeather, public IWeatherStep, public IRenderManager {
public:
    static constexpr uint32_t kEffectCount = 8;
    static constexpr uint32_t kSkyLayerCount = 5;

    explicit SkyBoxRenderStep(IRenderer& renderer);
    ~SkyBoxRenderStep() override;

    // enable_weather.
    void Enable(bool on);
    IWeather& GetWeatherInterface() override { return *this; }
    void EnableWeather(bool on) override { Enable(on); }
    RenderStep& GetSkyStep() override { return *this; }
    // The main scene's step runs them each frame: the colours before the scene, the sky in it.
    void PrepareFrame() override { UpdateColors(); }
    void Render(D3DDevice&) override { DrawSky(); }
    bool IsEnabled() const { return enabled; }
    bool IsColorDirty() const { return colorsDirty; }
    // Recomputes the dome's vertex colours when they are dirty and a table is loaded; the positions
    // are the dome's vertices, each also its view direction.
    void UpdateColors(const std::vector<std::array<float, 3>>& positions);
    // The same over the dome's own vertices, their colours then written into the dome.
    void UpdateColors();
    // The draw hook: the dome, by night the first sky layer, then the other layers and the planets
    // while enabled, each drawn at once, seen from the current camera with its translation removed;
    // only for a step of a scene whose resources are made and colours fresh.
    void DrawSky();
    bool IsMade() const { return made; }
    const SkyMeshes& GetMeshes() const { return meshes; }
    Planet* GetPlanet(uint32_t index) const { return planets[index]; }
    IMaterial* GetDomeMaterial() const { return domeMaterial; }
    const std::vector<uint32_t>& GetDomeColors() const { return domeColors; }
    InscatterTable& GetInscatter() { return inscatter; }
    const WeatherState& GetState() const { return state; }
    // The sun-shaft stage's pass materials before its last pass is drawn: "sun_pos" on them and
    // "sun_clor" on the first, while the sun shaft is enabled.
    void ApplySunShaft(const std::vector<IMaterial*>& passes) override;
    // The time the layers' animation has run, in seconds.
    void Advance(float seconds);
    // The game's update: the layers move by the engine's frame time.
    void Update() override;
    void ReloadMaterials();

    void SetSkyTexture(const char* file) override;
    void SetAdjustColor(const float (&color)[4]) override;
    void GetAdjustColor(float (&color)[4]) override;
    void SetSkyFogBlend(float blend) override;
    float GetSkyFogBlend() override { return skyParam; }
    void SetTime(uint32_t seconds) override;
    uint32_t GetTime() override { return timeOfDay; }
    void SetUpdateInterval(float sunHeight, int32_t seconds) override;
    IMaterial* GetEffectMaterial(uint32_t type) override;
    void EnableEffect(uint32_t type, bool on) override;
    bool IsEffectEnabled(uint32_t type) override;
    void SetCloudUVScale(uint32_t cloudType, float u, float v) override;
    void GetCloudUVScale(uint32_t cloudType, float& u, float& v) override;
    void SetCloudUVSpeed(uint32_t cloudType, float u, float v) override;
    void GetCloudUVSpeed(uint32_t cloudType, float& u, float& v) override;
    void SetCloudUVOffset(uint32_t cloudType, float u, float v) override;
    void GetCloudUVOffset(uint32_t cloudType, float& u, float& v) override;
    void GetPlanetPosition(float (&position)[3]) override;
    void GetSunPosition(float (&position)[3]) override;
    bool IsDaytime() override;
    void GetSunDirectRGB(float (&color)[3]) override;
    void SetSunDirectRGB(const float (&color)[3]) override;
    void SetBakeLightDirection(const float* direction) override;
    void GetDirectLightColor(float (&color)[4]) override;
    void SetDirectLightColor(const float (&color)[4]) override;
    void GetSurroundingLightColor(float (&color)[4]) override;
    void SetSurroundingLightColor(const float (&color)[4]) override;
    float GetSurroundingLightScale() override { return state.furtherParams[0]; }
    void SetSurroundingLightScale(float scale) override { state.furtherParams[0] = scale; }
    float GetSurroundingLightIntensity() override { return state.furtherParams[1]; }
    void SetSurroundingLightIntensity(float intensity) override { state.furtherParams[1] = intensity; }
    float GetSkyBrightness() override { return state.furtherParams[2]; }
    void SetSkyBrightness(float brightness) override { state.furtherParams[2] = brightness; }
    void SetSkyBoxHeightOffset(float offset) override;
    void SetCloudColor(uint32_t slot, const float (&color)[4]) override;
    void GetCloudColor(uint32_t slot, float (&color)[4]) override;
    void LoadAtmosphere(const char* directory) override;
    void SetAltitudeScale(float scale) override;
    float GetAltitudeScale() override { return cameraHeight; }
    void SetDayCircle(float sunrise, float sunset) override;
    void GetDayCircle(float& sunrise, float& sunset) override;
    void SetDisplaySunHeight(float height) override;
    float GetDisplaySunHeight() override { return state.sunTilt; }
    void SetComputeSunHeight(float height) override;
    float GetComputeSunHeight() override { return state.planetTilt; }
    void SetSunAngle(float degrees) override;
    float GetSunAngle() override { return state.sunPathAngle; }
    void SetLensFlareColors(const uint32_t (&colors)[8]) override;
    void SetBokehSize(float size) override;
    void SetFlareLength(float length) override;
    void SetNegativeFlare(float value) override;

    float GetDomeOffset() const { return domeOffset; }

private:
    void MakeResources();
    void DrawLayer(uint32_t index, SkyLayerDraw& values);
    void ReleaseResources();
    void UpdateSun();
    // The sky layer of an index below five, else null.
    SkyDomeLayer* SkyLayer(uint32_t index);
    void MarkColorsDirtyUnlessTextured();
    void LogNinthEffect(const char* operation);

    IRenderer& renderer;
    std::vector<std::unique_ptr<WeatherEffect>> effects;
    std::vector<SkyDomeLayer*> layers;
    std::vector<Planet*> planets;
    SunShaft* sunShaft = nullptr;
    std::array<float, 4> skyTint{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> cloudTint{1.0f, 1.0f, 1.0f, 1.0f};
    InscatterTable inscatter;
    float cameraHeight = 1.0f;
    float domeOffset = 1.0f;
    float skyParam = 0.0f;
    uint32_t timeOfDay = 0;
    uint32_t lastColorUpdate = 0;
    uint32_t updateInterval = 300;
    float sunHeightThreshold = 0.3f;
    std::string skyTexture;
    std::vector<uint32_t> domeColors;
    SkyMeshes meshes;
    IMaterial* domeMaterial = nullptr;
    WeatherState state;
    bool colorsDirty = true;
    bool enabled = false;
    bool made = false;
};

}  // namespace zubo::render
