#pragma once

#include <string>

#include "engine/utils/zubo_config_item.h"

namespace zubo::world {

// The declared options of the world module and the world (sections `world` and `render`).
struct WorldOptions {
    // Copied by the module's Init, and only when the configuration service exists.
    utils::ZuboConfigItem<bool>& gpuSkinningEnable;
    utils::ZuboConfigItem<bool>& enableUpdateNormal;
    utils::ZuboConfigItem<bool>& enableShadowMap;
    utils::ZuboConfigItem<bool>& perspectCameraSort;
    utils::ZuboConfigItem<bool>& orthoCameraSort;
    utils::ZuboConfigItem<bool>& ignoreStaticLight;
    // Copied by the module's Start.
    utils::ZuboConfigItem<bool>& emitterAcceInSpace;
    utils::ZuboConfigItem<bool>& onDemandBoundObject;
    utils::ZuboConfigItem<bool>& enableAnimationThread;
    utils::ZuboConfigItem<bool>& enableMultiThreadParticle;
    utils::ZuboConfigItem<bool>& enableMultiThreadCpuSkin;
    utils::ZuboConfigItem<bool>& loadAllRenderConditionObj;
    // Copied by the world's Init.
    utils::ZuboConfigItem<bool>& gpuParticle;
    utils::ZuboConfigItem<bool>& gpuPolyTube;
    utils::ZuboConfigItem<bool>& useMergedSfxTexture;
    utils::ZuboConfigItem<std::string>& mergedSfxTextureConfig;
    utils::ZuboConfigItem<bool>& mergeStaticModel;
    utils::ZuboConfigItem<bool>& subMeshBatching;
    utils::ZuboConfigItem<bool>& hardwareInstancing;
    utils::ZuboConfigItem<bool>& shaderInstancing;
    utils::ZuboConfigItem<int>& maxShaderInstancingBatchSize;
    utils::ZuboConfigItem<bool>& transSubMeshBatching;
    utils::ZuboConfigItem<bool>& mergeDynamicModel;
    utils::ZuboConfigItem<bool>& skeletalMeshInstancing;
    utils::ZuboConfigItem<bool>& mergeDynamicShadowMap;
    utils::ZuboConfigItem<bool>& enableMergeAlpha;
    utils::ZuboConfigItem<bool>& mergeStaticShadowMap;
    utils::ZuboConfigItem<bool>& useGlobalAudio;
    utils::ZuboConfigItem<bool>& enableOpenWorldLod;
    utils::ZuboConfigItem<bool>& enableVegetation;
    utils::ZuboConfigItem<bool>& crashOnInvalidGis;
    utils::ZuboConfigItem<bool>& autoCutBones;
    utils::ZuboConfigItem<bool>& cacheAnimation;
    utils::ZuboConfigItem<bool>& pixelDecal;
    utils::ZuboConfigItem<bool>& mergeTerrain;
    utils::ZuboConfigItem<bool>& useTerrainBakeTexture;
    utils::ZuboConfigItem<bool>& useTextureAtlas;
    utils::ZuboConfigItem<int>& vertexPoolIncStep;
    utils::ZuboConfigItem<bool>& useClassifiedVertexPool;
};

const WorldOptions& GetWorldOptions();

// The run-time switches the models, effects, animation and terrain read. They start at the options'
// declared defaults and take the loaded values only when the module or the world copies them.
struct WorldSwitches {
    // The module's Init.
    bool gpuSkinning = false;
    bool updateNormal = true;
    bool shadowMap = true;
    bool perspectiveCameraSort = false;
    bool orthoCameraSort = true;
    bool ignoreStaticLight = true;
    // The module's Start.
    bool emitterAccelerationInSpace = false;
    bool onDemandBoundObject = false;
    bool animationThread = false;
    bool multiThreadParticle = false;
    bool multiThreadCpuSkin = false;
    bool loadAllRenderConditionObjects = true;
    // The world's Init.
    bool gpuParticle = false;
    bool gpuPolyTube = false;
    bool useMergedSfxTexture = false;
    bool mergeStaticModel = true;
    bool subMeshBatching = true;
    bool hardwareInstancing = false;
    bool shaderInstancing = false;
    int maxShaderInstancingBatchSize = 30;
    bool transSubMeshBatching = false;
    bool mergeDynamicModel = false;
    bool skeletalMeshInstancing = false;
    bool mergeDynamicShadowMap = false;
    bool enableMergeAlpha = false;
    bool mergeStaticShadowMap = false;
    bool useGlobalAudio = false;
    bool openWorldLod = false;
    bool vegetation = false;
    bool crashOnInvalidGis = true;
    bool autoCutBones = false;
    bool cacheAnimation = false;
    bool useTextureAtlas = false;
    int vertexPoolIncStep = 2048;
    bool useClassifiedVertexPool = false;
    // Set through the world's operations.
    bool showSceneDetail = false;
    bool selectedObjectsSkipLod0 = false;
    // The occlusion culling's debug view (`set_occlude_debug`); nothing draws it yet.
    bool occlusionDebug = false;
    // Level of detail measures from the player's position rather than the camera's (the `world` script
    // module's `set_lod_use_player_pos` sets both).
    bool lodUsePlayerPosition = false;
    float lodPlayerPosition[3] = {0.0f, 0.0f, 0.0f};
    // The models' level of detail (`set_lod_type`, `set_lod_distance_percent`, `skip_lod_level`): 0 fades,
    // 2 keeps level 0, any other switches at once; a scale per threshold; the level passed over (-1 none).
    int32_t lodType = 0;
    float lodScales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t lodSkippedLevel = -1;
    bool scriptShadowQuality = false;
    // The `world` script module's switches. Skinned models play by themselves and pass their rate on to
    // their children (read when a model refreshes its options).
    bool autoAnim = true;
    bool inheritSpeedRate = false;
    // Particles: additive ones sort by their own bias; a flipped texture swaps its sides, as the GPU
    // flips rows itself, rather than its rows.
    bool spritesUseRealWorldBias = false;
    bool sfxTextureFlipGpu = true;
    // Stored for their readers: models fade in as a scene loads, the convex hulls' detail distance, and
    // the impulse below which scene buildings do not break.
    bool modelFadeInWhenLoad = false;
    float convexHullDetailDistance = 0.0f;
    float sceneExplodeLowerLimit = 1000.0f;
};

// The one set of switches of the process.
WorldSwitches& GetWorldSwitches();

// Copies of the module's Init (without the static-light switch, which goes through the world), of its
// Start, and of the world's Init (all but the four that need the configuration service).
void CopyInitOptions(WorldSwitches& switches);
void CopyStartOptions(WorldSwitches& switches);
void CopyWorldInitOptions(WorldSwitches& switches);

}  // namespace zubo::world
