#include "engine/render/render_options.h"

namespace zubo::render {
namespace {

using utils::ZuboConfigItem;

constexpr const char* kNoDoc = utils::kUndocumentedOption;

ZuboConfigItem<bool> g_enableRenderThread("render", "EnableRenderThread", false, kNoDoc);
// Listed for the scripts' options listing; no effect cache reads it.
ZuboConfigItem<bool> g_effectCacheEnable("render", "EffectCacheEnable", false, "");
// The render module reads these keys from the configuration document itself, with the same defaults;
// declared so that the scripts' listing holds them, the shared keys once for each declaring unit.
ZuboConfigItem<int> g_effectCacheBehavior("render", "EffectCacheBehavior", 0, "");
ZuboConfigItem<std::string> g_effectCachePath("render", "EffectCachePath", "_effect_cache", "");
ZuboConfigItem<std::string> g_effectPreloadList("render", "EffectPreloadList", "", "");
ZuboConfigItem<std::string> g_macroDefIni("render", "MacroDefIni", "", "");
ZuboConfigItem<bool> g_useShaderCache("render", "UseShaderCache", false, "");
ZuboConfigItem<bool> g_useShaderCacheListed("render", "UseShaderCache", false, kNoDoc);
ZuboConfigItem<bool> g_enableRenderThreadListed("render", "EnableRenderThread", false, kNoDoc);
ZuboConfigItem<bool> g_enableThreadedGpuResListed("render", "EnableThreadedGPURes", true, kNoDoc);
ZuboConfigItem<int> g_multiSampleOfRenderer("render", "MultiSample", 0, "");
ZuboConfigItem<bool> g_useD3D9("render", "UseD3D9", false, kNoDoc);
ZuboConfigItem<bool> g_enableStereo("render", "EnableStereo", false, kNoDoc);
ZuboConfigItem<int> g_renderQuality("render", "RenderQuality", 1, kNoDoc);
ZuboConfigItem<float> g_redirectBufferScale("render", "RedirectBufferScale", 1.0f, kNoDoc);
ZuboConfigItem<bool> g_intz("render", "INTZ", true, kNoDoc);
ZuboConfigItem<std::string> g_textureSuffix("render", "TextureSuffix", "", kNoDoc);
ZuboConfigItem<std::string> g_textureAppendix("render", "TextureAppendix", "", kNoDoc);
ZuboConfigItem<std::string> g_withoutMakeMipmapFolder("render", "WithoutMakeMipmapFolder", "", kNoDoc);
ZuboConfigItem<bool> g_useAstcTexture("render", "UseASTCTexture", false, kNoDoc);
ZuboConfigItem<bool> g_enableShadowMap("render", "EnableShadowMap", false, kNoDoc);
ZuboConfigItem<bool> g_enableDepthShadow("render", "EnableDepthShadow", false, kNoDoc);
ZuboConfigItem<bool> g_enableEsm("render", "EnableESM", false, kNoDoc);
ZuboConfigItem<bool> g_linearDepth("render", "LinearDepth", false, kNoDoc);
ZuboConfigItem<int> g_maxPointLight("render", "MaxPointLight", 1, kNoDoc);
ZuboConfigItem<bool> g_dynamicDPBatching("render", "DynamicDPBatching", false, kNoDoc);
ZuboConfigItem<bool> g_useClassifiedVertexPool("render", "UseClassifiedVertexPool", false, kNoDoc);
ZuboConfigItem<int> g_vertexPoolIncStep("render", "VertexPoolIncStep", 2048, kNoDoc);
ZuboConfigItem<bool> g_textureLod("render", "TextureLOD", false, kNoDoc);
ZuboConfigItem<bool> g_useTextureBudget("render", "UseTextureBudget", false, kNoDoc);
ZuboConfigItem<bool> g_useEffectTextureBudget("render", "UseEffectTextureBudget", false, kNoDoc);
ZuboConfigItem<bool> g_useTerrainTextureBudget("render", "UseTerrainTextureBudget", false, kNoDoc);
ZuboConfigItem<bool> g_enableBlendBuffer("render", "EnableBlendBuffer", false, kNoDoc);
ZuboConfigItem<bool> g_oneLightOptimize("render", "OneLightOptimize", false, kNoDoc);
ZuboConfigItem<bool> g_redirectBackbuffer("render", "RedirectBackbuffer", false, kNoDoc);

const RenderOptions kOptions{g_enableRenderThread,
                             g_useD3D9,
                             g_enableStereo,
                             g_renderQuality,
                             g_redirectBufferScale,
                             g_intz,
                             g_textureSuffix,
                             g_textureAppendix,
                             g_withoutMakeMipmapFolder,
                             g_useAstcTexture,
                             g_enableShadowMap,
                             g_enableDepthShadow,
                             g_enableEsm,
                             g_linearDepth,
                             g_maxPointLight,
                             g_dynamicDPBatching,
                             g_useClassifiedVertexPool,
                             g_vertexPoolIncStep,
                             g_textureLod,
                             g_useTextureBudget,
                             g_useEffectTextureBudget,
                             g_useTerrainTextureBudget,
                             g_enableBlendBuffer,
                             g_oneLightOptimize,
                             g_redirectBackbuffer};

utils::XmlDocHandle* g_config = nullptr;

}  // namespace

const RenderOptions& GetRenderOptions() { return kOptions; }

void SetRenderConfigDocument(utils::XmlDocHandle* config) { g_config = config; }

utils::XmlDocHandle* GetRenderConfigDocument() { return g_config; }

}  // namespace zubo::render
