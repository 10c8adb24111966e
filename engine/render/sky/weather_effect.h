#pragma once

#include <cstdint>

namespace zubo::render {

class IMaterial;
class IRenderer;
struct WeatherState;

// A float parameter of the effect's material, by name.
void SetMaterialFloats(IMaterial& material, const char* name, const float* values, uint32_t count);

// One effect the weather draws over its sky: a sky layer, a planet or the sun shaft. It makes its
// material while the weather is enabled and it is switched on.
class WeatherEffect {
public:
    // A depth parameter, when named, is set to kFarDepth on the material as it is made.
    WeatherEffect(uint32_t id, const char* effectFile, bool enabled, const char* depthParameter = nullptr);
    virtual ~WeatherEffect();
    WeatherEffect(const WeatherEffect&) = delete;
    WeatherEffect& operator=(const WeatherEffect&) = delete;

    // False when the effect has a file and its technique or material cannot be made.
    virtual bool CreateMaterial(IRenderer& renderer);
    virtual void ReleaseMaterial();
    // Geometry of the effect's own; the sky layers share the sky's meshes and have none.
    virtual bool CreateGeometry(IRenderer&) { return true; }
    virtual void ReleaseGeometry(IRenderer&) {}
    // Stores the flag; while the weather is enabled, makes (material, geometry) or releases the resources.
    void Enable(bool on, bool weatherEnabled, IRenderer& renderer, const WeatherState& state);
    bool IsEnabled() const { return enabled; }
    virtual void Update(const WeatherState&) {}
    uint32_t GetId() const { return id; }
    IMaterial* GetMaterial() const { return material; }
    // Every effect's technique is named "Render".
    static constexpr const char* kTechnique = "Render";
    // Where the effects that ask for it are drawn, just before the far plane.
    static constexpr float kFarDepth = 0.99999f;

protected:
    const char* GetEffectFile() const { return effectFile; }

private:
    uint32_t id;
    const char* effectFile;
    const char* depthParameter;
    bool enabled;
    IMaterial* material = nullptr;
};

}  // namespace zubo::render
