/*
 * Exercises the effect manager from file to finished effect: sharing and lifetime, source loading
 * and includes, the parameter table, fallbacks, curve animations and loading on another thread.
 * CreateObj looks for a shared effect by name, macros and quality, and otherwise compiles the
 * source and fills the effect's parameter table. Effects are counted by reference, so a test has
 * to balance its creates and finds with releases before it can judge the manager's count. Host
 * settings such as quality, HDR and the shader suffix are read along the way, so they are set
 * before the call they should affect.
 */
#include "engine/material/effect_mgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/fx/define_map.h"
#include "engine/fx/annotation.h"
#include "engine/fx/effect.h"
#include "engine/fx/include_opener.h"
#include "engine/fx/technique.h"
#include "engine/material/effect_param_table_builder.h"
#include "engine/material/param_table.h"
#include "engine/material/param_texture_source.h"
#include "engine/material/param_types.h"
#include "engine/material/render_effect.h"
#include "engine/render/semantic_name_table.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/hashing.h"
#include "engine/utils/thread_kind.h"
#include "tests/engine/material/effect_mgr_test_support.h"

namespace zubo::render {
namespace {

using material_test::EffectMgrFixture;

constexpr const char* kStages = R"(VertexShader = "plain.vs" vs_3_0 VSMain; PixelShader = "plain.ps" ps_3_0 PSMain;)";

std::string TechniqueText(const std::string& name, const std::string& annotation = "") {
    return "technique " + name + " " + annotation + " { pass P0 { " + kStages + " } }\n";
}

// Parameter tables and manager keys work with name hashes, not with the names themselves.
uint32_t NameHash(const char* name) { return common::HashString(name); }

// A shader map made by the shader-map suite's fixture script, with four curve animations.
std::string WaterShaderMap() {
    // If the file cannot be opened the result is an empty string, and the failure then shows in
    // the curve animation count.
    std::ifstream in(ZUBO_MATERIAL_FIXTURES "/../../fx/fixtures/shader_map/water.smp", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class EffectMgrTest : public EffectMgrFixture {
protected:
    void SetUp() override {
        EffectMgrFixture::SetUp();
        res.folder.Write("fx/plain.vs", "vertex");
        res.folder.Write("fx/plain.ps", "pixel");
        res.folder.Write(
            "fx/plain.zfx",
            "float Tint = 0.5;\n" + TechniqueText("Main", "< string Fallback = \"Cheap\"; >") + TechniqueText("Cheap"));
    }

    Effect* Create(const char* file, ShaderMacro* macros = nullptr) {
        // The empty context pointer is spelled out with its type, because the parameter takes a
        // shared pointer.
        return effects.CreateObj(file, macros, std::shared_ptr<fx::PipelineContext>());
    }
};

TEST_F(EffectMgrTest, OneFileAndMacroSetShareOneEffectUnderEitherSpelling) {
    Effect* first = Create("fx/plain.zfx");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRefCount(), 1);
    // The .fx spelling leads to the same entry as .zfx: one effect in the table, now with two
    // references.
    Effect* second = Create("fx/plain.fx");
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(effects.GetEffectCount(), 1U);
    EXPECT_TRUE(log.Contains("[shader] *** EffectMgr::CreateObj, filename: "));
    ShaderMacro macros;
    macros.AddMacro("USE_FOG", "1");
    // A different macro set makes a different key, so this is a second effect although the file is
    // the same.
    Effect* third = Create("fx/plain.zfx", &macros);
    EXPECT_NE(third, first);
    third->Release();
    second->Release();
    first->Release();
    // The last release takes an effect out of the table, so balanced releases leave it empty.
    EXPECT_EQ(effects.GetEffectCount(), 0U);
}

TEST_F(EffectMgrTest, EachQualityLevelGetsItsOwnEffect) {
    Effect* low = Create("fx/plain.zfx");
    host.renderQuality = 2;
    Effect* high = Create("fx/plain.zfx");
    host.renderQuality = 1;
    host.hdr = true;
    Effect* hdr = Create("fx/plain.zfx");
    ASSERT_NE(low, nullptr);
    EXPECT_NE(low, high);
    EXPECT_NE(low, hdr);
    EXPECT_NE(high, hdr);
    // Quality is folded into the second cache id: going from 1 to 2 adds 1, and HDR at quality 1
    // adds 5, so the three variants do not share cache entries.
    EXPECT_EQ(high->GetCacheIds().second, low->GetCacheIds().second + 1);
    EXPECT_EQ(hdr->GetCacheIds().second, low->GetCacheIds().second + 5);
    EXPECT_EQ(effects.GetEffectCount(), 3U);
    for (Effect* effect : {low, high, hdr}) {
        effect->Release();
    }
}

TEST_F(EffectMgrTest, KeyPartsAreComparedApartAndTheNameOnAHit) {
    Effect* effect = Create("fx/plain.zfx");
    ASSERT_NE(effect, nullptr);
    const std::string name = effect->GetName();
    // The key holds the name hash, 0 as no macros are given, and the quality 1.
    const EffectMgr::Key key{NameHash(name.c_str()), 0, 1};
    // The last two parts are swapped here. Their sum is unchanged, so a key that merely added its
    // parts together would wrongly match.
    EXPECT_EQ(effects.FindObj({key.nameHash, 1, 0}, name), nullptr);
    // The key matches but the name does not, as would happen if two names had the same hash; the
    // name decides.
    EXPECT_EQ(effects.FindObj(key, "fx\\other.zfx"), nullptr);
    // A hit adds a reference, which is why found is released apart from effect although both are
    // the same object.
    Effect* found = effects.FindObj(key, name);
    EXPECT_EQ(found, effect);
    // With sharing off even an exact match is passed over, and the next create builds a second
    // effect for the same key.
    host.sharingOff = true;
    EXPECT_EQ(effects.FindObj(key, name), nullptr);
    Effect* unshared = Create("fx/plain.zfx");
    EXPECT_NE(unshared, effect);
    unshared->Release();
    found->Release();
    effect->Release();
}

TEST_F(EffectMgrTest, KeptEffectsStayAfterTheirLastRelease) {
    effects.SetKeepEffects(true);
    Effect* effect = Create("fx/plain.zfx");
    // The count falls to zero but the effect stays in the table; the next create must bring it
    // back with a count of 1, not 2.
    effect->Release();
    EXPECT_EQ(effects.GetEffectCount(), 1U);
    Effect* again = Create("fx/plain.zfx");
    EXPECT_EQ(again, effect);
    EXPECT_EQ(again->GetRefCount(), 1);
    again->Release();
}

TEST_F(EffectMgrTest, ReleaseAllKeepsEffectsThatAreStillHeld) {
    effects.SetKeepEffects(true);
    Effect* held = Create("fx/plain.zfx");
    host.renderQuality = 3;
    // A second quality gives a second entry that nobody holds, beside the held one.
    Create("fx/plain.zfx")->Release();
    ASSERT_EQ(effects.GetEffectCount(), 2U);
    effects.ReleaseAll();
    EXPECT_EQ(effects.GetEffectCount(), 0U);
    // ReleaseAll empties the table, yet the held effect must keep its parameters and its compiled
    // form until its holder lets go.
    EXPECT_EQ(held->GetParamTable().GetCount(), 1U);
    EXPECT_NE(held->GetFxEffect(), nullptr);
    host.renderQuality = 1;
    // Same file and quality as the held effect, but that one is no longer in the table, so a new
    // effect is built.
    Effect* fresh = Create("fx/plain.zfx");
    EXPECT_NE(fresh, held);
    fresh->Release();
    held->Release();
}

TEST_F(EffectMgrTest, FallbacksComeFromTechniqueAnnotations) {
    Effect* effect = Create("fx/plain.zfx");
    ASSERT_NE(effect, nullptr);
    EXPECT_STREQ(effect->GetFallback("Main"), "Cheap");
    // Only Main carries the annotation; a technique without one gives null, not an empty string.
    EXPECT_EQ(effect->GetFallback("Cheap"), nullptr);
    EXPECT_EQ(effect->GetTechniqueCount(), 2U);
    EXPECT_STREQ(effect->GetTechniqueName(1), "Cheap");
    // There are two techniques, so index 2 is just past the end and gives null.
    EXPECT_EQ(effect->GetTechniqueName(2), nullptr);
    EXPECT_STREQ(effect->GetTechniqueAnnotation(0, "Fallback"), "Cheap");
    EXPECT_EQ(effect->GetDescription(), nullptr);
    // The 4 and 5 are the letters in "Main" and "Cheap": the reported size must cover more than
    // the object and its technique names.
    EXPECT_GT(effect->GetMemSize(), sizeof(Effect) + 4 + 5);
    effect->Release();
}

TEST_F(EffectMgrTest, MissingAndFaultySourcesGiveNoEffect) {
    EXPECT_EQ(Create("fx/none.zfx"), nullptr);
    EXPECT_EQ(log.Count("super shader file"), 1U);
    EXPECT_EQ(log.Count("is not found!"), 1U);
    // The declaration has no name and no value, so the source is found but fails to compile, which
    // logs other messages than a missing file.
    res.folder.Write("fx/broken.zfx", "float = ;");
    EXPECT_EQ(Create("fx/broken.zfx"), nullptr);
    EXPECT_EQ(log.Count("create error!"), 1U);
    EXPECT_TRUE(log.Contains("[shader] !!!!! failed to load effect !!!!!"));
    EXPECT_EQ(effects.GetEffectCount(), 0U);
    // An overlong name gives null as well; the number of table entries was already checked above.
    EXPECT_EQ(Create(std::string(300, 'a').c_str()), nullptr);
}

TEST_F(EffectMgrTest, SourcesLongerThan128KiBAreReadWhole) {
    std::string text;
    // 200 * 1024 is 204800 bytes, beyond the 131072 of 128 KiB. The parameter and the technique
    // follow the filler, so a read that stopped early would lose them.
    while (text.size() < 200 * 1024) {
        text += "// a line of commentary that only makes the source long\n";
    }
    res.folder.Write("fx/long.zfx", text + "float Late = 2.0;\n" + TechniqueText("Main"));
    Effect* effect = Create("fx/long.zfx");
    ASSERT_NE(effect, nullptr);
    float late = 0.0f;
    EXPECT_TRUE(effect->GetParamTable().GetFloat(NameHash("Late"), late));
    EXPECT_EQ(late, 2.0f);
    effect->Release();
}

TEST_F(EffectMgrTest, IncludesResolveFromTheEffectsFolder) {
    res.folder.Write("common/consts.h", "#define LATE_VALUE 3.0\n");
    // From fx/ one step up reaches the resource folder, where common/consts.h supplies 3.0.
    res.folder.Write("fx/inc_ok.zfx",
                     "#include \"../common/consts.h\"\nfloat Late = LATE_VALUE;\n" + TechniqueText("Main"));
    // Two steps up from fx/ leave the resource folder, so this include fails and takes the whole
    // effect with it.
    res.folder.Write("fx/inc_bad.zfx",
                     "#include \"../../consts.h\"\nfloat Late = LATE_VALUE;\n" + TechniqueText("Main"));
    Effect* effect = Create("fx/inc_ok.zfx");
    ASSERT_NE(effect, nullptr);
    float late = 0.0f;
    EXPECT_TRUE(effect->GetParamTable().GetFloat(NameHash("Late"), late));
    EXPECT_EQ(late, 3.0f);
    effect->Release();
    EXPECT_EQ(Create("fx/inc_bad.zfx"), nullptr);
}

// An empty name is an error, not the default effect; placeholders of missing techniques ask for the default
// effect by its name.
TEST_F(EffectMgrTest, AnEmptyNameIsRefusedWithItsError) {
    // The default effect is made available on purpose: a null result for the empty name then shows
    // a refusal, not merely a missing file.
    res.folder.Write("common/shader/plain.vs", "vertex");
    res.folder.Write("common/shader/plain.ps", "pixel");
    res.folder.Write("common/shader/simpletech.zfx", TechniqueText("TShader"));
    EXPECT_EQ(Create(""), nullptr);
    EXPECT_TRUE(log.Contains("[shader] effect name \"\" is empty or longer than"));
    Effect* byName = Create("common/shader/simpletech.fx");
    EXPECT_NE(byName, nullptr);
    if (byName != nullptr)
        byName->Release();
}

TEST_F(EffectMgrTest, TheBuiltInEffectNeedsNoFile) {
    // The source of this effect is built in, but its shaders are still files, looked up with the
    // device's suffix; the suffix must be set before the create.
    host.device.answers.shaderSuffix = "_gl";
    res.folder.Write("common/shader/common_gl.vs", "vertex");
    res.folder.Write("common/shader/common_gl.ps", "pixel");
    Effect* effect = Create("<builtin>");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "<builtin>");
    EXPECT_STREQ(effect->GetTechniqueName(0), "TNoShader");
    const fx::Effect& compiled = *effect->GetFxEffect();
    // FindParam gives 0 for a name that is not there, so 0 here means the parameter was compiled
    // out.
    EXPECT_EQ(compiled.FindParam(NameHash("sepAlphaTex")), 0U);
    const fx::Param& global = *compiled.GetParam(compiled.FindParam(NameHash("GlobalParameter")));
    ASSERT_NE(global.annotation, nullptr);
    EXPECT_EQ(global.annotation->Get(global.annotation->Find("SasSuportedMacros"))->text,
              "UnSupported ALPHA_TEST_ENABLE UnSupported FALSE;UnSupported SEPARATE_ALPHA_TEX UnSupported FALSE;");
    ParamTable& table = effect->GetParamTable();
    // The four are AlphaMtl, Tex0, texTrans0 and wvp. GlobalParameter exists in the compiled
    // effect but only carries annotations, so it is kept out of the table.
    EXPECT_EQ(table.GetCount(), 4U);
    EXPECT_EQ(table.GetItemByHash(NameHash("GlobalParameter")), nullptr);
    float alpha = 0.0f;
    EXPECT_TRUE(table.GetFloat(NameHash("AlphaMtl"), alpha));
    EXPECT_EQ(alpha, 1.0f);
    const ParamItem* tex0 = table.GetItemByHash(NameHash("Tex0"));
    ASSERT_NE(tex0, nullptr);
    EXPECT_EQ(tex0->GetSemantic(), FindSemantic("DiffuseMap"));
    ASSERT_NE(tex0->GetEditorHints(), nullptr);
    EXPECT_STREQ(tex0->GetEditorHints()->label, "Color Texture");
    EXPECT_STREQ(tex0->GetEditorHints()->control, "FilePicker");
    float matrix[16] = {};
    ASSERT_TRUE(table.GetMatrix(NameHash("texTrans0"), matrix));
    for (int i = 0; i < 16; ++i) {
        // Indexes 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so the default is the
        // identity.
        EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
    EXPECT_EQ(table.GetItemByHash(NameHash("wvp"))->GetSemantic(), FindSemantic("WorldViewProjection"));
    EXPECT_FALSE(log.Contains("super shader"));
    effect->Release();

    ShaderMacro separate;
    // This macro switches on the part of the built-in source that declares sepAlphaTex, which the
    // plain variant lacks.
    separate.AddMacro("SEPARATE_ALPHA_TEX", "1");
    Effect* withAlpha = Create("<builtin>", &separate);
    ASSERT_NE(withAlpha, nullptr);
    EXPECT_NE(withAlpha->GetFxEffect()->FindParam(NameHash("sepAlphaTex")), 0U);
    withAlpha->Release();
}

TEST_F(EffectMgrTest, ParameterTypesShapesAndDefaults) {
    // Texture files load through a texture manager of this test's device, gone with the test.
    TextureMgr textureMgr(TextureServices{&host.device, &res.resFiles, nullptr});
    VirtualTextureMgr virtualTextures(textureMgr);
    SetParamTextureSource(&virtualTextures);
    // Declares one parameter for each shape the table must handle. The order matters, because the
    // table is compared entry by entry, and I2 is there to be left out.
    res.folder.Write("fx/types.zfx", R"(int I = 7;
int2 I2;
bool B = true;
float F = 1.5;
float2 F2 = (1.0, 2.0);
float3 F3 = (1.0, 2.0, 3.0);
float4 F4 = (1.0, 2.0, 3.0, 4.0);
matrix4 M;
float4 V[3];
float A[5];
float3 A3[2];
texture T < int AtlasEnable = 0; int LODEnable = 0; int TextureType = 2; >;
texture Plain : DiffuseMap;
texture Named < string TextureFile = "fx\\named.dds"; >;
string S = "text";
float ShadowAlpha = 1.0;
float U < string SasUiControl = "Slider"; string SasUiLabel = "Amount"; float SasUiMax = 2.0; int SasUiStride = 3; >;
)" + TechniqueText("Main"));
    Effect* effect = Create("fx/types.zfx");
    ASSERT_NE(effect, nullptr);
    ParamTable& table = effect->GetParamTable();
    // Each entry gives the value type and the number of single values: V is 3 times 4 and so 12,
    // A3 is 2 times 3 and so 6. The bool B is held as an int. I2 is absent, since an int2 has no
    // value type.
    const std::pair<const char*, std::pair<uint32_t, uint32_t>> expected[] = {
        {"I", {kParamInt, 1}},         {"B", {kParamInt, 1}},          {"F", {kParamFloat, 1}},
        {"F2", {kParamFloat2, 2}},     {"F3", {kParamFloat3, 3}},      {"F4", {kParamFloat4, 4}},
        {"M", {kParamMatrix, 16}},     {"V", {kParamFloat4Array, 12}}, {"A", {kParamFloatArray, 5}},
        {"A3", {kParamFloatArray, 6}}, {"T", {kParamTexture, 1}},      {"Plain", {kParamTexture, 1}},
        {"Named", {kParamTexture, 1}}, {"S", {kParamOpaque, 1}},       {"ShadowAlpha", {kParamFloat, 1}},
        {"U", {kParamFloat, 1}},
    };
    ASSERT_EQ(table.GetCount(), std::size(expected));
    for (uint16_t index = 0; index < std::size(expected); ++index) {
        const ParamItem& item = *table.GetItem(index);
        SCOPED_TRACE(expected[index].first);
        EXPECT_STREQ(item.GetName(), expected[index].first);
        EXPECT_EQ(item.GetType(), expected[index].second.first);
        EXPECT_EQ(item.GetCount(), expected[index].second.second);
        // Each table entry keeps the index of its compiled parameter. The two numberings differ,
        // because I2 is present in the compiled effect but not in the table.
        EXPECT_EQ(item.GetEffectIndex(), effect->GetFxEffect()->FindParam(NameHash(expected[index].first)));
    }
    int32_t integer = 0;
    EXPECT_TRUE(table.GetInt(NameHash("I"), integer));
    EXPECT_EQ(integer, 7);
    float vector[4] = {};
    EXPECT_TRUE(table.GetVector4(NameHash("F4"), vector));
    EXPECT_EQ(vector[3], 4.0f);
    float pair[2] = {};
    EXPECT_TRUE(table.GetFloats(NameHash("F2"), pair, 2));
    EXPECT_EQ(pair[1], 2.0f);
    const TextureLoadFlags& flags = table.GetItemByHash(NameHash("T"))->GetTextureFlags();
    // Zeros in the annotations turn off the atlas and the levels of detail, while TextureType 2
    // leaves the thumbnail on. Without annotations, as for Plain, all three are on.
    EXPECT_FALSE(flags.atlas);
    EXPECT_TRUE(flags.thumbnail);
    EXPECT_FALSE(flags.levelOfDetail);
    const TextureLoadFlags& plain = table.GetItemByHash(NameHash("Plain"))->GetTextureFlags();
    EXPECT_TRUE(plain.atlas && plain.thumbnail && plain.levelOfDetail);
    EXPECT_EQ(table.GetItemByHash(NameHash("Plain"))->GetSemantic(), 1U);
    uint32_t textureId = 0;
    EXPECT_TRUE(table.GetTextureId(NameHash("Named"), textureId));
    EXPECT_NE(textureId, 0U);
    // The texture source is a local object of this test, so the global pointer must be cleared
    // before it goes out of scope.
    SetParamTextureSource(nullptr);
    // The source gives ShadowAlpha no semantic, so this one is found through the parameter's name.
    EXPECT_EQ(table.GetItemByHash(NameHash("ShadowAlpha"))->GetSemantic(), 108U);
    const ParamEditorHints* hints = table.GetItemByHash(NameHash("U"))->GetEditorHints();
    ASSERT_NE(hints, nullptr);
    EXPECT_STREQ(hints->control, "Slider");
    EXPECT_STREQ(hints->label, "Amount");
    // Limits are kept as the bits of a float: 2.0 is 0x40000000, and a minimum that was not given
    // is 0xFF7FFFFF, the lowest finite float. The stride is a plain integer.
    EXPECT_EQ(hints->maximum, 0x40000000U);
    EXPECT_EQ(hints->stride, 3U);
    EXPECT_EQ(hints->minimum, 0xFF7FFFFFU);
    EXPECT_EQ(table.GetItemByHash(NameHash("F"))->GetEditorHints(), nullptr);
    effect->Release();
}

// A type of 0 means that the shape has no value type. Four float4 values count as a matrix, while
// 2 or 16 of them are a float4 array; other float shapes, such as 3x3 or a single row of 5, become
// plain float arrays. Bool maps to 0 here, so the int seen for a bool parameter in an effect is
// not decided by this function.
TEST(EffectParamType, KindsAndShapesMapToValueTypes) {
    struct Case {
        fx::ParamKind kind;
        uint32_t dimension;
        uint32_t count;
        uint32_t type;
    };
    const Case cases[] = {
        {fx::ParamKind::Int, 1, 1, kParamInt},
        {fx::ParamKind::Int, 2, 1, 0},
        {fx::ParamKind::Int, 1, 3, 0},
        {fx::ParamKind::Float, 1, 1, kParamFloat},
        {fx::ParamKind::Float, 2, 1, kParamFloat2},
        {fx::ParamKind::Float, 3, 1, kParamFloat3},
        {fx::ParamKind::Float, 4, 1, kParamFloat4},
        {fx::ParamKind::Float, 4, 4, kParamMatrix},
        {fx::ParamKind::Float, 4, 2, kParamFloat4Array},
        {fx::ParamKind::Float, 4, 16, kParamFloat4Array},
        {fx::ParamKind::Float, 3, 3, kParamFloatArray},
        {fx::ParamKind::Float, 1, 8, kParamFloatArray},
        {fx::ParamKind::Float, 5, 1, kParamFloatArray},
        {fx::ParamKind::Sampler, 0, 0, kParamTexture},
        {fx::ParamKind::String, 1, 1, kParamOpaque},
        {fx::ParamKind::Bool, 1, 1, 0},
        {fx::ParamKind::None, 1, 1, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(EffectParamType(static_cast<uint32_t>(test.kind), test.dimension, test.count), test.type)
            << static_cast<int>(test.kind) << " " << test.dimension << "x" << test.count;
    }
}

TEST_F(EffectMgrTest, CurveAnimationsComeFromTheDevicesShaderMap) {
    host.device.answers.shaderSuffix = "_gl";
    res.folder.Write("fx/plain_gl.vs", "vertex");
    res.folder.Write("fx/plain_gl.ps", "pixel");
    // The annotation announces four animations; the animations themselves are sought in a shader
    // map beside the effect, named with the device's suffix, such as water_gl.smp for water.zfx.
    const std::string curves = "string GlobalParameter < int CurveAnimCount = 4; > = \"\";\n" + TechniqueText("Main");
    res.folder.Write("fx/water.zfx", curves);
    res.folder.Write("fx/water_gl.smp", WaterShaderMap());
    res.folder.Write("fx/none.zfx", curves);
    res.folder.Write("fx/bad.zfx", curves);
    res.folder.Write("fx/bad_gl.smp", "not a shader map");
    Effect* water = Create("fx/water.zfx");
    ASSERT_NE(water, nullptr);
    // Entries 0 to 2 hold animations; the fourth counted one has no entry and keeps an empty slot.
    EXPECT_EQ(water->GetParamTable().GetCurveAnimationCount(), 4U);
    Vespra::CurveAnimation* first = nullptr;
    // The call succeeds for an empty slot and hands back null, so a caller has to check the
    // pointer as well as the result.
    ASSERT_TRUE(water->GetParamTable().GetCurveAnimation(3, first));
    EXPECT_EQ(first, nullptr);
    ASSERT_TRUE(water->GetParamTable().GetCurveAnimation(0, first));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDuration(), 1.0f);
    Effect* none = Create("fx/none.zfx");
    // No shader map exists for this effect. That is not an error: the failure message is counted
    // once below, and it belongs to the bad file.
    EXPECT_EQ(none->GetParamTable().GetCurveAnimationCount(), 0U);
    Effect* bad = Create("fx/bad.zfx");
    // An unreadable shader map costs the animations but not the effect.
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetParamTable().GetCurveAnimationCount(), 0U);
    EXPECT_EQ(log.Count("Failed to load curve animations with smp file"), 1U);
    EXPECT_TRUE(log.Contains("bad_gl.smp."));
    for (Effect* effect : {water, none, bad}) {
        effect->Release();
    }
}

TEST_F(EffectMgrTest, LoadsOnTheLoaderThreadAreDeferredUnlessImmediate) {
    host.immediate = false;
    Effect* deferred = nullptr;
    std::thread loader([&] {
        // The kind is set inside the thread because it holds for the calling thread only; the
        // create on the main thread at the end is still logged as a normal one.
        common::SetThreadKind(104);
        deferred = Create("fx/plain.zfx");
    });
    // Joining first makes the pointer written by the other thread ready to read here.
    loader.join();
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(log.Count("[shader]     Defer load effect "), 1U);
    EXPECT_EQ(log.Count("LoadEffectFromD2DBuffer in load thread:::: "), 1U);
    // Dropping the only reference removes the effect, so the next create has to load again and log
    // once more.
    deferred->Release();
    host.immediate = true;
    std::thread immediate([&] {
        common::SetThreadKind(104);
        Create("fx/plain.zfx")->Release();
    });
    immediate.join();
    // The deferral count stays at 1 while the load count rises to 2: an immediate load on the
    // loader thread skips the deferral message only.
    EXPECT_EQ(log.Count("[shader]     Defer load effect "), 1U);
    EXPECT_EQ(log.Count("LoadEffectFromD2DBuffer in load thread:::: "), 2U);
    Create("fx/plain.zfx")->Release();
    EXPECT_EQ(log.Count("LoadEffectFromD2DBuffer in normal thread:::: "), 1U);
}

TEST_F(EffectMgrTest, SharedObjectsAreMadeOnceAndTheContextRegistered) {
    host.device.answers.shaderSuffix = "_gl";
    EXPECT_EQ(effects.GetPipelineContext(), effects.GetPipelineContext());
    // Asking twice must not register the context twice with the host.
    ASSERT_EQ(host.registered.size(), 1U);
    EXPECT_EQ(host.registered[0], effects.GetPipelineContext());
    EXPECT_EQ(effects.GetIncludeReader(), effects.GetIncludeReader());
    std::string path;
    // The name is resolved beside the including file, and the suffix goes before the extension. No
    // such file was written, so Locate works on names alone.
    ASSERT_TRUE(effects.GetIncludeReader()->Locate("fx\\a.zfx", "b.vs", &path));
    EXPECT_EQ(path, "fx\\b_gl.vs");
    EXPECT_EQ(effects.GetEffectCache(), effects.GetEffectCache());
    // The cache took over the device's suffix when the manager made it, so the suffix had to be
    // set before the first request.
    EXPECT_EQ(effects.GetEffectCache()->GetShaderPath("a.zfx", 1, 0, 1, 1), "a.zfx\\0000000000000001_0_1_gl.ps");
}

TEST_F(EffectMgrTest, SupportedMacroRecordsTakeTheSetsValues) {
    ShaderMacro macros;
    macros.AddMacro("FOG", "TRUE");
    std::vector<SupportedMacroRecord> records;
    // Records are separated by semicolons, and the last word of each is its default. FOG is in the
    // macro set, so its TRUE replaces FALSE; RIM is not and keeps its default.
    effects.FillSupportedMacros("Supported FOG Feature FALSE;Supported RIM Feature FALSE;", &macros, records);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_STREQ(records[0].name, "FOG");
    EXPECT_STREQ(records[0].value, "TRUE");
    EXPECT_STREQ(records[1].name, "RIM");
    EXPECT_STREQ(records[1].value, "FALSE");
}

}  // namespace
}  // namespace zubo::render
