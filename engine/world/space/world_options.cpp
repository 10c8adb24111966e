/*
 * Declares the configuration options of the world code, gathers them in one table of references
 * and copies their loaded values into the run-time switches. Values flow one way: an option item
 * holds what was loaded, a copy function reads its value, and the switches keep a plain bool or
 * int for quick reading. Three copy functions serve three start-up steps and write separate sets
 * of switches, so none overwrites what another set. Options that no copy function handles have to
 * be read through GetWorldOptions.
 */
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

using utils::ZuboConfigItem;

// One shared marker fills the last argument of every item below, so all of them are declared
// undocumented in the same way.
constexpr const char* kNoDoc = utils::kUndocumentedOption;

// Each item gives its section, its key, its default and its description. The items are not const,
// and the table below holds plain references to them, so even a const WorldOptions lets its holder
// change a value.
ZuboConfigItem<bool> g_gpuSkinningEnable("world", "GpuSkinningEnable", false, kNoDoc);
ZuboConfigItem<bool> g_enableUpdateNormal("world", "EnableUpdateNormal", true, kNoDoc);
// The renderer declares the same key with a default of its own.
ZuboConfigItem<bool> g_enableShadowMap("render", "EnableShadowMap", true, kNoDoc);
ZuboConfigItem<bool> g_perspectCameraSort("world", "PerspectCameraSort", false, kNoDoc);
ZuboConfigItem<bool> g_orthoCameraSort("world", "OrthoCameraSort", true, kNoDoc);
// CopyInitOptions skips this one, so the switch of the same name keeps its own starting value of
// true until other code sets it.
ZuboConfigItem<bool> g_ignoreStaticLight("world", "IgnoreStaticLight", true, kNoDoc);
ZuboConfigItem<bool> g_emitterAcceInSpace("world", "EmitterAcceInSpace", false, kNoDoc);
ZuboConfigItem<bool> g_onDemandBoundObject("world", "OnDemandBoundObject", false, kNoDoc);
ZuboConfigItem<bool> g_enableAnimationThread("world", "EnableAnimationThread", false, kNoDoc);
ZuboConfigItem<bool> g_enableMultiThreadParticle("world", "EnableMultiThreadParticle", false, kNoDoc);
ZuboConfigItem<bool> g_enableMultiThreadCpuSkin("world", "EnableMultiThreadCPUSkin", false, kNoDoc);
ZuboConfigItem<bool> g_loadAllRenderConditionObj("world", "LoadAllRenderConditionObj", true, kNoDoc);
ZuboConfigItem<bool> g_gpuParticle("world", "GpuParticle", false, kNoDoc);
ZuboConfigItem<bool> g_gpuPolyTube("world", "GpuPolyTube", false, kNoDoc);
ZuboConfigItem<bool> g_useMergedSfxTexture("world", "UseMergedSfxTexture", false, kNoDoc);
// The only text option here. WorldSwitches has no member for it, so a reader takes it from
// GetWorldOptions.
ZuboConfigItem<std::string> g_mergedSfxTextureConfig("world", "MergedSfxTextureConfig", "", kNoDoc);
ZuboConfigItem<bool> g_mergeStaticModel("world", "MergeStaticModel", true, kNoDoc);
ZuboConfigItem<bool> g_subMeshBatching("world", "SubMeshBatching", true, kNoDoc);
ZuboConfigItem<bool> g_hardwareInstancing("world", "HardwareInstancing", false, kNoDoc);
ZuboConfigItem<bool> g_shaderInstancing("world", "ShaderInstancing", false, kNoDoc);
// The same 30 is the starting value in WorldSwitches. Change both together, or code that runs
// before CopyWorldInitOptions works with a different batch size from code that runs after it.
ZuboConfigItem<int> g_maxShaderInstancingBatchSize("world", "MaxShaderInstancingBatchSize", 30, kNoDoc);
ZuboConfigItem<bool> g_transSubMeshBatching("world", "TransSubMeshBatching", false, kNoDoc);
ZuboConfigItem<bool> g_mergeDynamicModel("world", "MergeDynamicModel", false, kNoDoc);
ZuboConfigItem<bool> g_skeletalMeshInstancing("world", "SkeletalMeshInstancing", false, kNoDoc);
ZuboConfigItem<bool> g_mergeDynamicShadowMap("world", "MergeDynaimcShadowmap", false, kNoDoc);
ZuboConfigItem<bool> g_enableMergeAlpha("world", "EnableMergeAlpha", false, kNoDoc);
ZuboConfigItem<bool> g_mergeStaticShadowMap("world", "MergeStaticShadowMap", false, kNoDoc);
ZuboConfigItem<bool> g_useGlobalAudio("world", "UseGlobalAudio", false, kNoDoc);
ZuboConfigItem<bool> g_enableOpenWorldLod("world", "EnableOpenWorldLod", false, kNoDoc);
ZuboConfigItem<bool> g_enableVegetation("world", "EnableVegetation", false, kNoDoc);
ZuboConfigItem<bool> g_crashOnInvalidGis("world", "CrashOnInvalidGis", true, kNoDoc);
ZuboConfigItem<bool> g_autoCutBones("world", "AutoCutBones", false, kNoDoc);
ZuboConfigItem<bool> g_cacheAnimation("world", "CacheAnimation", false, kNoDoc);
// This option and the two terrain ones after it have no member in WorldSwitches; their values
// exist only in the items.
ZuboConfigItem<bool> g_pixelDecal("world", "PixelDecal", true, kNoDoc);
ZuboConfigItem<bool> g_mergeTerrain("world", "MergeTerrain", false, kNoDoc);
ZuboConfigItem<bool> g_useTerrainBakeTexture("world", "UseTerrainBakeTexture", false, kNoDoc);
// The last three items are in the `render` section but are copied with the world's options: the
// order here follows the copy steps, not the sections.
ZuboConfigItem<bool> g_useTextureAtlas("render", "UseTextureAtlas", false, kNoDoc);
// Paired with the 2048 that WorldSwitches starts from; keep the two equal.
ZuboConfigItem<int> g_vertexPoolIncStep("render", "VertexPoolIncStep", 2048, kNoDoc);
ZuboConfigItem<bool> g_useClassifiedVertexPool("render", "UseClassifiedVertexPool", false, kNoDoc);

// The initialisers are matched to the members of WorldOptions by position alone. Nearly all are
// bool items, so swapping two compiles silently: with g_gpuParticle and g_gpuPolyTube exchanged,
// options.gpuParticle would read the GpuPolyTube key. A new option needs its place in both lists.
// The table stores references, so a value loaded later is seen through it without rebuilding
// anything.
const WorldOptions kOptions{g_gpuSkinningEnable,
                            g_enableUpdateNormal,
                            g_enableShadowMap,
                            g_perspectCameraSort,
                            g_orthoCameraSort,
                            g_ignoreStaticLight,
                            g_emitterAcceInSpace,
                            g_onDemandBoundObject,
                            g_enableAnimationThread,
                            g_enableMultiThreadParticle,
                            g_enableMultiThreadCpuSkin,
                            g_loadAllRenderConditionObj,
                            g_gpuParticle,
                            g_gpuPolyTube,
                            g_useMergedSfxTexture,
                            g_mergedSfxTextureConfig,
                            g_mergeStaticModel,
                            g_subMeshBatching,
                            g_hardwareInstancing,
                            g_shaderInstancing,
                            g_maxShaderInstancingBatchSize,
                            g_transSubMeshBatching,
                            g_mergeDynamicModel,
                            g_skeletalMeshInstancing,
                            g_mergeDynamicShadowMap,
                            g_enableMergeAlpha,
                            g_mergeStaticShadowMap,
                            g_useGlobalAudio,
                            g_enableOpenWorldLod,
                            g_enableVegetation,
                            g_crashOnInvalidGis,
                            g_autoCutBones,
                            g_cacheAnimation,
                            g_pixelDecal,
                            g_mergeTerrain,
                            g_useTerrainBakeTexture,
                            g_useTextureAtlas,
                            g_vertexPoolIncStep,
                            g_useClassifiedVertexPool};

}  // namespace

// Do not read values through this from another source file's static initialiser: the order of
// initialisation between source files is not fixed, so the items may not be constructed yet.
const WorldOptions& GetWorldOptions() { return kOptions; }

WorldSwitches& GetWorldSwitches() {
    // Built on the first call with the defaults from the header. The language makes that
    // construction happen once even with several threads, but later reads and writes of the
    // members take no lock.
    static WorldSwitches switches;
    return switches;
}

// Running it again overwrites these five switches with the items' current values and drops any
// change made to them in between; the other members are left alone.
void CopyInitOptions(WorldSwitches& switches) {
    const WorldOptions& options = GetWorldOptions();
    // The value is taken at this moment. If the item changes from false to true afterwards, the
    // switch stays false until the next copy.
    switches.gpuSkinning = options.gpuSkinningEnable.value;
    switches.updateNormal = options.enableUpdateNormal.value;
    switches.shadowMap = options.enableShadowMap.value;
    switches.perspectiveCameraSort = options.perspectCameraSort.value;
    switches.orthoCameraSort = options.orthoCameraSort.value;
}

// Depends on neither of the other copies, since it writes only its own six switches.
void CopyStartOptions(WorldSwitches& switches) {
    const WorldOptions& options = GetWorldOptions();
    switches.emitterAccelerationInSpace = options.emitterAcceInSpace.value;
    switches.onDemandBoundObject = options.onDemandBoundObject.value;
    switches.animationThread = options.enableAnimationThread.value;
    switches.multiThreadParticle = options.enableMultiThreadParticle.value;
    switches.multiThreadCpuSkin = options.enableMultiThreadCpuSkin.value;
    switches.loadAllRenderConditionObjects = options.loadAllRenderConditionObj.value;
}

// The members from showSceneDetail onwards have no option behind them, so a repeated copy keeps
// what was set in them at run time.
void CopyWorldInitOptions(WorldSwitches& switches) {
    const WorldOptions& options = GetWorldOptions();
    switches.gpuParticle = options.gpuParticle.value;
    switches.gpuPolyTube = options.gpuPolyTube.value;
    // Only the flag is copied; the text option that belongs with it stays in the options table.
    switches.useMergedSfxTexture = options.useMergedSfxTexture.value;
    switches.mergeStaticModel = options.mergeStaticModel.value;
    switches.subMeshBatching = options.subMeshBatching.value;
    switches.hardwareInstancing = options.hardwareInstancing.value;
    switches.shaderInstancing = options.shaderInstancing.value;
    // Copied as loaded, with no limit applied here.
    switches.maxShaderInstancingBatchSize = options.maxShaderInstancingBatchSize.value;
    switches.transSubMeshBatching = options.transSubMeshBatching.value;
    switches.mergeDynamicModel = options.mergeDynamicModel.value;
    switches.skeletalMeshInstancing = options.skeletalMeshInstancing.value;
    switches.mergeDynamicShadowMap = options.mergeDynamicShadowMap.value;
    switches.enableMergeAlpha = options.enableMergeAlpha.value;
    switches.mergeStaticShadowMap = options.mergeStaticShadowMap.value;
    switches.useGlobalAudio = options.useGlobalAudio.value;
    switches.openWorldLod = options.enableOpenWorldLod.value;
    switches.vegetation = options.enableVegetation.value;
    switches.crashOnInvalidGis = options.crashOnInvalidGis.value;
    switches.autoCutBones = options.autoCutBones.value;
    switches.cacheAnimation = options.cacheAnimation.value;
    switches.useTextureAtlas = options.useTextureAtlas.value;
    switches.vertexPoolIncStep = options.vertexPoolIncStep.value;
    switches.useClassifiedVertexPool = options.useClassifiedVertexPool.value;
}

}  // namespace zubo::world
