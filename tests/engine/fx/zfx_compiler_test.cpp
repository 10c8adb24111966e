/*
 * Compiles small effect sources through the effect store and checks the resulting passes,
 * pipelines, macros and errors. Files come from an in-memory opener and pipelines from a recording
 * device, so each test decides exactly what the compiler can find. The fixture's Use has to run
 * first, since it names the source and sets up the process-wide store. A test may then replace
 * files or fill the cache, and both must happen before the load.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effect_test_support.h"
#include "engine/fx/check_code.h"
#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/pass.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/states.h"
#include "engine/fx/vespra_uniform_expression_set.h"
#include "tests/engine/fx/capturing_log_sink.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_pipeline.h"
#include "vespra_test_support.h"

namespace zubo::fx {
namespace {

using testing::kCheckCode;

using testing::MemoryCache;
using testing::MemoryOpener;
using zubo::testing::RecordingDevice;

// Declares two parameters, one state outside the technique and a single pass. Order matters to the
// tests: Tint is parameter 1 and Diffuse parameter 2, counted from one.
constexpr const char* kSource =
    "float4 Tint : COLOR0 = (1.0, 0.5, 0.25, 1.0);\n"
    "texture Diffuse;\n"
    "CullMode = CullNone;\n"
    "technique Main {\n"
    "    pass P0 {\n"
    "        SamplerTexture[0] = Diffuse;\n"
    "        VertexShader = \"lit.vs\" vs_3_0 VSMain;\n"
    "        PixelShader = \"lit.ps\" ps_3_0 PSMain;\n"
    "    }\n"
    "}\n";

// Keeps the stages every pipeline is made from, as the device's compiler receives them.
class SourceKeepingDevice : public RecordingDevice {
public:
    std::shared_ptr<IPipeline> CreatePipelineFromSource(std::shared_ptr<ShaderSource> vertex,
                                                        std::shared_ptr<ShaderSource> pixel,
                                                        const AttributeList& attributes) override {
        // The sources are copied by value before the call is passed on, so the record keeps its
        // texts even if the pass later drops its own. Both pointers must be non-null.
        made.emplace_back(*vertex, *pixel);
        return RecordingDevice::CreatePipelineFromSource(vertex, pixel, attributes);
    }
    // One pair per pipeline, in the order they were made, with the vertex stage first and the
    // pixel stage second.
    std::vector<std::pair<ShaderSource, ShaderSource>> made;
};

// An effect source with its define template, and the store set up for it; every test names its own
// source, as the store keeps what it made.
struct Compiled : ::testing::Test {
    // Writes the source and a define template holding the shared check code, then hands the cache
    // and its behaviour bits to the store. With bits of 0 no cache reading is asked for.
    void Use(const std::string& name, CacheBehavior bits) {
        path = "fx\\" + name + ".zfx";
        opener.files[path] = kSource;
        opener.files["fx\\define_template\\" + name + ".zfx.json"] =
            std::string(R"({"__check_code__": ")") + kCheckCode + "\"}";
        EffectStore::Instance().SetEffectCache(cache);
        EffectStore::Instance().SetBehavior(bits);
    }
    // The store is a singleton that outlives the fixture, so the cache and bits would otherwise
    // carry over into the next test.
    void TearDown() override {
        EffectStore::Instance().SetEffectCache(nullptr);
        EffectStore::Instance().SetBehavior(0);
    }
    std::shared_ptr<Effect> Load() {
        return EffectStore::Instance().LoadEffect(path, &opener, &device, nullptr, DefineMap(), "");
    }
    // Hashes an empty define map, the same one Load passes. Cache entries saved under this key
    // therefore belong to Load and not to a load with defines of its own.
    uint64_t Key() { return EffectStore::Instance().GetDefineTemplate(path, &opener)->HashDefines(DefineMap()); }
    // Children are counted from one, so this is the first pass of the first technique. Neither the
    // cast nor the lookups are checked, so the effect must have both.
    const Pass& FirstPass(const Effect& effect) { return static_cast<const Pass&>(*effect.GetChild(1)->GetChild(1)); }

    std::string path;
    MemoryOpener opener;
    std::shared_ptr<MemoryCache> cache = std::make_shared<MemoryCache>();
    SourceKeepingDevice device;
};

TEST_F(Compiled, LoadEffectBuildsTheSourceAndItsPipeline) {
    Use("zfx_plain", 0);
    opener.files["lit.vs"] = "vertex text";
    opener.files["lit.ps"] = "pixel text";
    const std::shared_ptr<Effect> effect = Load();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->GetParamCount(), 2U);
    float tint[4] = {};
    std::memcpy(tint, effect->GetParam(1)->value.data(), sizeof(tint));
    EXPECT_EQ(tint[2], 0.25F);
    const Pass& pass = FirstPass(*effect);
    EXPECT_EQ(pass.GetName(), "P0");
    EXPECT_EQ(pass.shaderSources[0]->name, "lit.vs");
    EXPECT_EQ(pass.shaderSources[1]->entryPoint, "PSMain");
    // The sampler is bound to parameter 2, which is Diffuse.
    EXPECT_EQ(pass.GetSamplerBindings(), std::vector<uint32_t>{2});
    // Starts at a value other than the expected 0, so the check below proves that Get wrote to it.
    uint32_t cull = 7;
    ASSERT_NE(pass.GetRenderStates(), nullptr);
    EXPECT_TRUE(pass.GetRenderStates()->Get(32, &cull));
    EXPECT_EQ(cull, 0U);
    EXPECT_NE(pass.pipeline, nullptr);
    EXPECT_EQ(device.log->Count("CreatePipelineFromSource"), 1U);
}

TEST_F(Compiled, CachedPipelineStandsInForTheShaderFiles) {
    Use("zfx_cached_pipeline", kCacheReadPipelines);
    zubo::testing::RecordingPipeline pipeline(device.log, "cached.vs", "cached.ps");
    // Gives the pipeline the same check code that Use puts in the define template.
    pipeline.identity = ParseCheckCode(kCheckCode);
    unsigned size = 0;
    const std::shared_ptr<char> bytes = pipeline.ToBinary(&size);
    // The path combines the effect, the hash of its defines and the indexes of technique and pass,
    // both 1 as in FirstPass.
    cache->Save(cache->GetPipelinePath(path, Key(), 1, 1), bytes.get(), size);
    // No shader file exists: reading one would fail the compile.
    const std::shared_ptr<Effect> effect = Load();
    ASSERT_NE(effect, nullptr);
    const Pass& pass = FirstPass(*effect);
    EXPECT_NE(pass.pipeline, nullptr);
    EXPECT_EQ(pass.shaderSources[0]->name, "lit.vs");
    // The stage names still come from the effect source, but the text stays empty because no
    // shader file was read.
    EXPECT_TRUE(pass.shaderSources[0]->text.empty());
    EXPECT_EQ(device.log->Count("CreatePipelineFromSource"), 0U);
}

TEST_F(Compiled, CachedShaderSourcesStandInForTheFiles) {
    Use("zfx_cached_sources", kCacheReadShaderSources);
    // Without a pipeline the pass keeps its texts.
    device.answers.compilePipelines = false;
    // A cached shader text begins with a comment line that carries the check code.
    const std::string header = std::string("// __check_code__: ") + kCheckCode + "\n";
    // Stage 0 is the vertex shader and stage 1 the pixel shader, matching the order of
    // shaderSources.
    for (uint32_t stage = 0; stage < 2; ++stage) {
        const std::string text = header + (stage == 0 ? "cached vertex" : "cached pixel");
        cache->Save(cache->GetShaderPath(path, Key(), 1, 1, stage), text.data(), text.size());
    }
    const std::shared_ptr<Effect> effect = Load();
    ASSERT_NE(effect, nullptr);
    const Pass& pass = FirstPass(*effect);
    EXPECT_NE(pass.shaderSources[1]->text.find("cached pixel"), std::string::npos);
    // The full path names the cache entry, which shows where the text was taken from.
    EXPECT_EQ(pass.shaderSources[1]->fullPath, cache->GetShaderPath(path, Key(), 1, 1, 1));
}

TEST_F(Compiled, StagesReachTheDeviceWithTheirMacroValues) {
    Use("zfx_macros", 0);
    // LATE is valued only when the waiting definitions are resolved after the parse.
    opener.files[path] =
        std::string("#define WAVES (LEVEL * 2)\n#define LATE (EARLY + 1)\n#define EARLY -5\n") + kSource;
    opener.files["lit.vs"] = "vertex text";
    opener.files["lit.ps"] = "pixel text";
    DefineMap defines;
    defines.Set("LEVEL", 2, true);
    ASSERT_NE(EffectStore::Instance().LoadEffect(path, &opener, &device, nullptr, defines, ""), nullptr);
    // Expected values with LEVEL given as 2: WAVES is 2 * 2 = 4 and LATE is -5 + 1 = -4, although
    // LATE is defined before EARLY. TRUE and FALSE are present without the source defining them,
    // and the list is ordered by name.
    const std::vector<std::pair<std::string, std::string>> macros = {{"EARLY", "-5"}, {"FALSE", "0"}, {"LATE", "-4"},
                                                                     {"LEVEL", "2"},  {"TRUE", "1"},  {"WAVES", "4"}};
    ASSERT_EQ(device.made.size(), 1U);
    EXPECT_EQ(device.made[0].first.macros, macros);
    EXPECT_EQ(device.made[0].second.macros, macros);
    EXPECT_EQ(device.made[0].first.text, "vertex text");
}

TEST_F(Compiled, ShaderMapPassesTakeTextAndExpressionsFromTheMap) {
    Use("zfx_shader_map", 0);
    opener.files[path] =
        "technique Main { pass P0 {\n"
        "    VertexShader = \"lit.smp\" vs_3_0 main;\n"
        "    PixelShader = \"lit.smp\" ps_3_0 main;\n"
        "} }\n";
    const std::vector<uint8_t> map = Vespra::testing::ReadFileBytes(ZUBO_FX_FIXTURES "/shader_map/lit.smp");
    opener.files["lit.smp"].assign(map.begin(), map.end());
    const std::shared_ptr<Effect> effect =
        EffectStore::Instance().LoadEffect(path, &opener, &device, nullptr, DefineMap(), "Mat_");
    ASSERT_NE(effect, nullptr);
    // Both stages come from one reading of the map.
    EXPECT_EQ(opener.OpenCount("lit.smp"), 1);
    ASSERT_EQ(device.made.size(), 1U);
    EXPECT_EQ(device.made[0].first.text, "vertex blob");
    EXPECT_EQ(device.made[0].second.text, "pixel blob");
    EXPECT_TRUE(device.made[0].first.fromShaderMap);
    EXPECT_TRUE(device.made[0].second.fromShaderMap);
    // The pass evaluates the vertex stage's expressions: one constant in the first scalar.
    const Pass& pass = FirstPass(*effect);
    ASSERT_NE(pass.uniformExpressions, nullptr);
    EXPECT_EQ(pass.uniformExpressions->scalars.size(), 1U);
    // The expressions are evaluated when the pass is applied, so the scalar parameter is read only
    // after this call.
    effect->ApplyPass(1, 1, device, true, true, true);
    ASSERT_NE(pass.scalarParamsA, nullptr);
    float scalars[4] = {};
    // Copies four floats, so the parameter must hold at least 16 bytes. The single constant fills
    // the first and the second is expected to be zero.
    std::memcpy(scalars, pass.scalarParamsA->value.data(), sizeof(scalars));
    EXPECT_EQ(scalars[0], 0.25F);
    EXPECT_EQ(scalars[1], 0.0F);
}

TEST_F(Compiled, FaultySourceLoadsNothing) {
    Use("zfx_faulty", 0);
    opener.files[path] = "float a\nfloat b;";
    testing::CapturingLogSink log;
    EXPECT_EQ(Load(), nullptr);
    // The syntax error comes first, then one summary with the error count.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"fx\\zfx_faulty.zfx(2:1): syntax error",
                                        "[shader] Failed to compile zfx fx\\zfx_faulty.zfx, Error Count 1"}));
}

}  // namespace
}  // namespace zubo::fx
