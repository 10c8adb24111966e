#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/math3d/color_f.h"
#include "engine/world/space/color_blend.h"

namespace zubo::world {

// The scene's fog parameter block: 47 words, then the culling switch. A band (starts, heights) keeps
// four values; setting the first copies it into the other three while the band's control value is not
// above zero. The colour is a blend record of the same rule.
struct FogInfo {
    static constexpr size_t kWordCount = 47;

    int32_t mode = 1;
    int32_t type = 1;
    ColorBlend color{0.0f, -1.0f, ColorF(0, 0, 0, 1), ColorF(0, 0, 0, 1), ColorF(0, 0, 0, 1), ColorF(1, 1, 1, 1)};
    float density = 1.0f;
    float shaderDensity = 1.0f;
    float startLead = 0.0f;
    float startControl = -1.0f;
    std::array<float, 4> starts = {};
    float end = 1.0f;
    float heightLead = 0.0f;
    float heightControl = -1.0f;
    std::array<float, 4> heights = {};
    float custom1 = 0.0f;
    float custom2 = 1.0f;
    float custom3 = 0.0f;
    float custom4 = 0.0f;
    float exponent = 1.0f;
    float heightStartDistance = 0.0f;
    float maxValue = 1.0f;
    float lastValue = 0.0f;
    // The sky's fog, in the order the shaders read it.
    std::array<float, 4> skyFog = {};
    bool culling = false;

    void SetColor(uint32_t argb) { color.Set(argb); }
    void SetStart(float start);
    void SetHeight(float height);
    // Word i of the block as its bits; 0 past the last.
    uint32_t Word(size_t index) const;
};

// One set of baked-lighting settings.
struct BakeInfo {
    bool enableGI = false;
    std::array<float, 4> skyLightColor = {};
    std::array<float, 4> globalAmbientColor = {};
};

// The scene-wide settings a scene description's "Global" element gives; colours are 0xAARRGGBB.
struct SceneEnvironment {
    std::map<std::string, std::string> userProperties;
    std::string envMapPath;
    // Red, green and blue irradiance matrices of the environment map.
    std::array<std::array<float, 16>, 3> irradiance = {};
    uint32_t backgroundColor = 0xFFFFFFFFu;
    BakeInfo bakeTex;
    BakeInfo bakePointCloud;
    std::string postProcessConfig;
    uint32_t tintColor = 0xFFFFFFFFu;
    float tintFactor = 0.0f;
    std::array<std::string, 2> irradianceMaps;
    // VelocityHorizontalAngle, VelocitySize, MaxVelocityAngleChange, VelocityFrequence,
    // AdaptionChange, AdaptionFrequency.
    std::array<float, 6> cloth = {};
    uint32_t ambientColor = 0xFFFFFFFFu;
    FogInfo fog;
    std::string backgroundTexture;
    // Radiance along +X, -X, +Y, -Y, +Z, -Z.
    std::array<std::array<float, 3>, 6> radiance = {};
    float windStrength = 0.0f;
    float windFrequency = 0.0f;
    // The baked directional light's direction.
    std::array<float, 3> bakeLightDirection = {0.0f, -1.0f, 0.0f};
    float environmentScale = 1.0f;
    struct Layer {
        bool enabled = false;
        std::array<float, 4> first = {};
        std::array<float, 4> second = {};
    };
    std::array<Layer, 4> layers = {};
    std::array<std::array<float, 3>, 6> weatherColours = {};
};

// The irradiance file of an environment map: its extension after the last '.' becomes
// "_irrad.sh" (env/sky.dds gives env/sky_irrad.sh); empty for a path without one.
std::string IrradianceFileName(const std::string& mapPath);

}  // namespace zubo::world
