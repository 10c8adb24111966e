/*
 * Maps the semantic names of effect parameters to fixed numeric ids. The constant array is the
 * source; GetSemanticTable copies it once into an ordered map, and FindSemantic searches that map.
 * Callers share the one map by const reference, so after it is built lookups only read it. The ids
 * in the array stop at 133 because those from kFirstPerFrameSemantic on are given out at run time,
 * and a fixed id added beyond that would clash with them.
 */
#include "engine/render/semantic_name_table.h"

#include <utility>

namespace zubo::render {
namespace {

// Id 37 has no name; id 18 has two.
constexpr std::pair<const char*, uint32_t> kSemantics[] = {
    {"", 0},
    {"DiffuseMap", 1},
    {"SpecularMap", 2},
    {"TransmissionMap", 3},
    {"NormalMap", 4},
    {"LightMap", 5},
    {"LightMapA", 6},
    {"LightMapB", 7},
    {"IndirectLightMap", 8},
    {"LightMapTransform", 9},
    {"LightMapScale", 10},
    {"LightmapFakeColor", 11},
    {"LightMapInfo", 12},
    {"AlphaMtl", 13},
    {"DiffuseMtl", 14},
    {"SpecularMtl", 15},
    {"EmissiveMtl", 16},
    {"TransmissionInfo", 17},
    {"AlphaRef", 18},
    {"alphaRef", 18},
    {"TFactor", 19},
    {"AtlasSubTexRegion", 20},
    {"TerrainInstData", 21},
    {"BrightnessControllFactor", 22},
    {"Diffuse1Map", 23},
    {"Diffuse2Map", 24},
    {"Diffuse3Map", 25},
    {"MergedPBRMap", 26},
    {"GlossMetalAOMap", 27},
    {"EmissiveMap", 28},
    {"MaskMap", 29},
    {"HeightMap", 30},
    {"MergedMap", 31},
    {"TilingMap", 32},
    {"MergedEnvironmentMap", 33},
    {"CubeMap", 34},
    {"LocalCubeMap", 35},
    {"DecalMap", 36},
    {"World", 38},
    {"WorldLastFrame", 39},
    {"View", 40},
    {"Projection", 41},
    {"WorldView", 42},
    {"ViewProjection", 43},
    {"WorldViewProjection", 44},
    {"InverseWorld", 45},
    {"InverseView", 46},
    {"InverseWorldView", 47},
    {"ReflectWVP", 48},
    {"SubmeshBoundsInfo", 49},
    {"CameraInfo", 50},
    {"ZBufferParams", 51},
    {"CameraPosition", 52},
    {"InstPrs", 53},
    {"InstPrsLm", 54},
    {"InstFakeLm", 55},
    {"ViewportTrans", 56},
    {"ViewerPosition", 57},
    {"LightPosition", 58},
    {"LightDirection", 59},
    {"LightNum", 60},
    {"ShadowLightAttr", 61},
    {"DirLightAttr", 62},
    {"PointLightAttrs", 63},
    {"DepthBuffer", 64},
    {"ShadowMap", 65},
    {"ShadowInfo", 66},
    {"ShadowInfoEx", 67},
    {"LightViewProj", 68},
    {"InvLightView", 69},
    {"ShadowBlendAll", 70},
    {"FowMap", 71},
    {"DirectRGB", 72},
    {"WaterOffset", 73},
    {"ReflectTex", 74},
    {"ScreenSize", 75},
    {"RTSize", 76},
    {"FrameTime", 77},
    {"FrameTimeHigh", 78},
    {"FrameTimeCycle", 79},
    {"FrameTimeIdx", 80},
    {"DrawIndex", 81},
    {"CurrentRenderTarget", 82},
    {"DynamicResolutionRT", 83},
    {"LightmapTintColor", 84},
    {"LightmapTintFactor", 85},
    {"LightmapEnv", 86},
    {"LightmapDir", 87},
    {"LightmapPoint", 88},
    {"NoLightmapColor", 89},
    {"IrrandianceMap0", 90},
    {"IrrandianceMap1", 91},
    {"Ambient", 92},
    {"CubeAmbient", 93},
    {"FogEnable", 94},
    {"FogColor", 95},
    {"HeightFogStartDis", 96},
    {"FogInfo", 97},
    {"FogExponent", 98},
    {"SkyHeightFogInfo", 99},
    {"SunFogInfo", 100},
    {"SunDir", 101},
    {"WeatherInfo", 102},
    {"RNMWeigh", 103},
    {"VegetWaveParams", 104},
    {"GrassCollisionA", 105},
    {"VegetVisibleRange", 106},
    {"StaticEnv", 107},
    {"ShadowAlpha", 108},
    {"PrefilteredEnv", 109},
    {"IrradSHR", 110},
    {"IrradSHG", 111},
    {"IrradSHB", 112},
    {"TexTransform0", 113},
    {"SkinBones", 114},
    {"SHAttribute", 115},
    {"PerScnInfo", 116},
    {"VFSceneDepthMap", 117},
    {"VFBackDepthMap", 118},
    {"VFColor", 119},
    {"VFDensity", 120},
    {"HeightFogInfo", 121},
    {"DynamicGi", 122},
    {"ScreenOpaqueMap", 123},
    {"SunPosition", 124},
    {"VideoTexture", 125},
    {"VideoTextureInfo", 126},
    {"TodProbeGI", 127},
    {"VolProbeGIR", 128},
    {"VolProbeGIG", 129},
    {"VolProbeGIB", 130},
    {"VolProbeGITA", 131},
    {"PreIntegratedGF", 132},
    {"GpuParticlePos", 133},
};

}  // namespace

const SemanticNameTable& GetSemanticTable() {
    // A local static is initialised once even when several threads arrive together, and the lambda
    // lets the table be filled and still be const.
    static const SemanticNameTable table = [] {
        SemanticNameTable built;
        for (const auto& [name, id] : kSemantics) {
            // Each spelling becomes its own key, so AlphaRef and alphaRef both lead to 18. If a
            // name were listed twice, the later id would win.
            built[name] = id;
        }
        return built;
    }();
    return table;
}

uint32_t FindSemantic(const char* name) {
    // The search below makes a std::string from the pointer, which is undefined for null, so null
    // must be answered first.
    if (name == nullptr) {
        return 0;
    }
    const SemanticNameTable& table = GetSemanticTable();
    // Unlike the index operator, find works on a const map and adds nothing for an unknown name.
    // World gives 38, but world is not found.
    const auto found = table.find(name);
    // An unknown name and no semantic share the result 0, so a caller cannot tell a misspelt name
    // from a parameter without one.
    return found != table.end() ? found->second : 0;
}

}  // namespace zubo::render
