#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zubo::render {

class ITexture;

using Vector4Value = std::array<float, 4>;
using MatrixValue = std::array<float, 16>;

// The per-frame environment of one scene context that the frame semantics copy.
struct SceneFrameValues {
    float shadowAlpha = -1.0f;
    float brightness = 1.0f;
    bool wantsPerFrameOverrides = false;
    Vector4Value viewerPosition{};
    Vector4Value ambient{};
    bool ambientBoosted = false;
    uint32_t lightmapTintColor = 0;
    float lightmapTintFactor = 0.0f;
    Vector4Value lightmapEnv{};
    Vector4Value lightmapDirColor{};
    float lightmapDirIntensity = 1.0f;
    Vector4Value lightmapPointColor{};
    float lightmapPointIntensity = 1.0f;
    Vector4Value noLightmapColor{};
    std::array<Vector4Value, 6> cubeAmbient{};
    // Mode 1 is no fog.
    uint32_t fogMode = 0;
    Vector4Value fogColor{};
    float fogIntensity = 1.0f;
    float fogAlpha = 0.0f;
    // (start, end, density, shader density): the order the fog shaders read.
    Vector4Value fogInfo{};
    float fogExponent = 0.0f;
    float heightFogStart = 0.0f;
    Vector4Value skyHeightFogInfo{};
    // (lowest height, highest height, custom value 2, 0).
    Vector4Value heightFogInfo{};
    std::array<float, 2> weather{};
    std::array<float, 3> rnmWeights{};
    float vegetWaveSpeed = 0.0f;
    float vegetWaveStrength = 0.0f;
    Vector4Value grassCollision{};
    float vegetVisibleRange = 0.0f;
    std::array<MatrixValue, 3> irradianceSH{};
    std::vector<float> gpuParticlePositions;
    std::array<ITexture*, 2> irradianceMaps{};
    ITexture* prefilteredEnv = nullptr;
};

// The scene's shadow-casting light.
struct ShadowLightValues {
    ITexture* shadowMap = nullptr;
    bool usable = false;
    float mapWidth = 0.0f;
    float mapHeight = 0.0f;
    std::array<float, 2> cameraValues{};
    MatrixValue viewProjection{};
    MatrixValue inverseView{};
    std::array<float, 3> direction{};
    float directionValue = 0.0f;
    bool blendAll = false;
    float blendValue = 0.0f;
};

}  // namespace zubo::render
