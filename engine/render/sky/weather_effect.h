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
    WeatherEffect(uint32_t id, const char* effectFile, bool enabled);
    virtual ~WeatherEffect();
    WeatherEffect(const WeatherEffect&) = delete;
    WeatherEffect& operator=(const WeatherEffect&) = delete;

    // False when the effect has a file and its technique or material cannot be made.
    virtual bool CreateMaterial(IRenderer& renderer);
    virtual void ReleaseMaterial();
    // Stores the flag; while the weather is enabled, makes or releases the resources.
    void Enable(bool on, bool weatherEnabled, IRenderer& renderer, const WeatherState& state);
    bool IsEnabled() const { return enabled; }
    virtual void Update(const WeatherState&) {}
    uint32_t GetId() const { return id; }
    IMaterial* GetMaterial() const { return material; }
    // Every effect's technique is named "Render".
    static constexpr const char* kTechnique = "Render";

protected:
    const char* GetEffectFile() const { return effectFile; }

private:
    uint32_t id;
    const char* effectFile;
    bool enabled;
    IMaterial* material = nullptr;
};

}  // namespace zubo::render
