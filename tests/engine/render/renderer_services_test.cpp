// The decisions the renderer makes itself among its services, as tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_material_services.h"
#include "engine/render/i_render_quality_listener.h"
#include "engine/render/i_renderer_effect_caches.h"
#include "engine/render/i_renderer_techniques.h"
#include "engine/render/i_renderer_textures.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/light_base.h"
#include "engine/render/light_pool.h"
#include "engine/render/loaded_resource_check.h"
#include "engine/render/i_render_view.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/script_render_records.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_context.h"
#include "engine/render/shader_macro.h"
#include "engine/render/technique_choices.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/zbimage/noise_texture.h"
#include "null_renderer_techniques.h"
#include "recording_back_ends.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/null_technique.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// Builds a renderer but does not start it. Tests that need a back buffer or a frame call Init
// themselves; the others work on the services alone, or show what the renderer answers before it
// is started.
struct ServicesFixture {
    ServicesFixture() {
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::make_unique<testing::RecordingBackEnds>());
        targets = std::make_unique<RenderTargetMgr>(*owner);
        renderer = std::make_unique<Renderer>(*owner, *targets, tracker);
    }

    // The order of these members matters: the tracker refers to the ring, and the renderer refers
    // to the tracker, the owner and the targets. Being declared last, the renderer is destroyed
    // first.
    device::FrameScratchRing scratch{4096};
    FrameTracker tracker{scratch};
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<Renderer> renderer;
};

// Builds a macro set from literal pairs. The usage, which selects the vertex factory kind, is not
// among them and is set with SetUsage where a test needs it.
ShaderMacro Macros(const std::vector<std::pair<const char*, const char*>>& pairs) {
    ShaderMacro macros;
    for (const auto& [name, value] : pairs) {
        macros.DeclareMacro(name, value);
    }
    return macros;
}

// Records what each load sees of its macro set and hands out one technique.
class FakeTechniques final : public testing::NullRendererTechniques {
public:
    ITechnique* LoadTechnique(const char* file, const char* technique, ShaderMacro* macros, bool cachedOnly,
                              const char*) override {
        // Both the debug macro and the usage are read while the load runs, so the text shows what
        // the renderer had written into the set by then. A skinned set loaded in debug mode 2
        // gives "a.fx::T ZUBO_DEBUG_MODE_LIT 5 cached"; a null set gives "-" for the macro and -1
        // for the usage.
        const char* debug = macros != nullptr ? macros->GetMacro("ZUBO_DEBUG_MODE") : nullptr;
        loads.push_back(std::string(file) + "::" + technique + " " + (debug != nullptr ? debug : "-") + " " +
                        std::to_string(macros != nullptr ? macros->GetUsage() : -1) + (cachedOnly ? " cached" : ""));
        return &made;
    }
    ITechnique* LoadTechniqueByFullName(ShaderMacro* macros, const char* fullName) override {
        std::string load = fullName;
        if (macros != nullptr) {
            ShaderMacro::Pairs pairs;
            // The pairs include the usage under the name MATERIAL_USAGE_SPECIAL, so a load by full
            // name shows the chosen vertex factory kind as well as the plain macros.
            macros->GetMacroPairs(pairs);
            for (const auto& [name, value] : pairs) {
                load += " " + name + "=" + value;
            }
            // Kept so that a test can compare the rebuilt set with the one it was made from.
            hashes.push_back(macros->GetHash());
        }
        loads.push_back(load);
        return &made;
    }
    ITechnique* CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) override {
        loads.push_back("simple " + std::to_string(screenMode) + " " + std::to_string(blendMode));
        return &made;
    }
    bool PreloadTechniques(const char*, const char*) override { return true; }

    // Each load and each simple technique answers with this one object, so tests can tell by its
    // address that the manager's answer was passed on.
    testing::NullTechnique made;
    std::vector<std::string> loads;
    std::vector<uint32_t> hashes;
};

TEST(RendererServices, TechniquesLoadWithTheDebugMacroAndTheChosenVertexFactoryKind) {
    ServicesFixture fixture;
    // Without a technique manager the renderer answers null and does not fail.
    EXPECT_EQ(fixture.renderer->CreateTechnique("a.fx", "T", nullptr, false, ""), nullptr) << "no manager yet";
    FakeTechniques techniques;
    fixture.renderer->SetTechniques(&techniques);
    fixture.renderer->SetDebugMode(2);
    // The set asks for kind 1 and turns skinning on, so the renderer is expected to change the
    // usage to 5 before the load.
    ShaderMacro skinned = Macros({{"GPU_SKIN_ENABLE", "TRUE"}});
    skinned.SetUsage(1);
    EXPECT_EQ(fixture.renderer->CreateTechnique("a.fx", "T", &skinned, true, ""), &techniques.made);
    // Kind 7 has no light map, skinning or instancing macro to react to here, so it reaches the
    // load unchanged.
    ShaderMacro particles;
    particles.SetUsage(7);
    fixture.renderer->CreateTechnique("b.fx", "P", &particles, false, "");
    fixture.renderer->CreateTechnique("c.fx", "N", nullptr, false, "");
    fixture.renderer->CreateTechniqueByFullName("d.fx::F");
    // The debug macro went into both macro sets. The null set stays null, with nothing made in its
    // place, and the load by full name carries no macro pairs at all.
    EXPECT_EQ(techniques.loads, (std::vector<std::string>{"a.fx::T ZUBO_DEBUG_MODE_LIT 5 cached",
                                                          "b.fx::P ZUBO_DEBUG_MODE_LIT 7", "c.fx::N - -1", "d.fx::F"}));
}

// Makes one material over each technique it is given and answers nothing else.
class MaterialMaker final : public IMaterialServices {
public:
    IMaterialMgr* GetMaterialMgr() override { return nullptr; }
    void DestroyMaterialGroupData(IMaterialGroupData*) override {}
    IMaterial* CreateMaterialInstance(IMaterial*) override { return nullptr; }
    IMaterial* CopyMaterial(IMaterial*) override { return nullptr; }
    IMaterial* LoadMaterial(const char*) override { return nullptr; }
    IMaterial* CreateMaterialFromResource(common::AsyncData*) override { return nullptr; }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        // Remembering the technique lets a test check that the material was made over the one the
        // technique manager had just handed out.
        techniques.push_back(technique);
        return &material;
    }
    IMaterial* CloneMaterial(IMaterial*) override { return nullptr; }
    IMaterialGroupData* LoadMaterialGroupData(const char*) override { return nullptr; }
    IMaterialGroupData* CreateMaterialGroupDataFromResource(common::AsyncData*) override { return nullptr; }
    IMaterialGroupData* CloneMaterialGroupData(IMaterialGroupData*) override { return nullptr; }
    void ReloadAllMaterials() override {}
    void SetInternalRebuildTechAsync(bool) override {}
    IMaterialGroup* CreateMaterialGroup(IRenderer&) override { return nullptr; }
    void DestroyMaterialGroup(IMaterialGroup*) override {}
    IShaderParam* CreateShaderParam(const char*, uint32_t, uint32_t) override { return nullptr; }
    IShaderParam* CreateShaderParamById(uint32_t, uint32_t, uint32_t) override { return nullptr; }

    stand_in::StandInMaterial material;
    std::vector<ITechnique*> techniques;
};

TEST(RendererServices, BuiltinMaterialsAreMaterialsOverTheSimpleTechniqueOfTheirKindAndVariant) {
    ServicesFixture fixture;
    Renderer& renderer = *fixture.renderer;
    // With neither techniques nor material services set there is nothing to build from, so the
    // answer is null.
    EXPECT_EQ(renderer.GetBuiltinMaterial(1, 10), nullptr) << "no techniques yet";
    FakeTechniques techniques;
    MaterialMaker materials;
    renderer.SetTechniques(&techniques);
    renderer.SetMaterialServices(&materials);
    EXPECT_EQ(renderer.GetBuiltinMaterial(1, 10), &materials.material);
    EXPECT_EQ(renderer.GetBuiltinMaterial(0, 0), &materials.material);
    // The first argument arrives as the screen mode and the second as the blend mode: (1, 10)
    // becomes "simple 1 10". The pair (0, 0) is a valid request and not a sign for nothing.
    EXPECT_EQ(techniques.loads, (std::vector<std::string>{"simple 1 10", "simple 0 0"}));
    EXPECT_EQ(materials.techniques, (std::vector<ITechnique*>{&techniques.made, &techniques.made}));
    renderer.SetMaterialServices(nullptr);
    renderer.SetTechniques(nullptr);
}

// The pairs a macro statistics record lists make the set again, so that the preloaded technique is the
// one the statistics saw; the renderer still chooses the vertex factory.
TEST(RendererServices, PreloadedTechniquesRebuildTheirMacroSetFromItsPairs) {
    ServicesFixture fixture;
    // Comes before a technique manager is set. The list of loads below has no entry for it, so the
    // request is dropped and not kept for later.
    fixture.renderer->PreLoadTech("x.fx::T", {});
    FakeTechniques techniques;
    fixture.renderer->SetTechniques(&techniques);
    ShaderMacro requested = Macros({{"FOG", "TRUE"}, {"LEVEL", "2"}});
    // The usage is part of what GetMacroPairs lists, which is how kind 4 survives the way through
    // the pairs and back.
    requested.SetUsage(4);
    ShaderMacro::Pairs pairs;
    requested.GetMacroPairs(pairs);
    fixture.renderer->PreLoadTech("a.fx::T", pairs);
    // The pairs ask for kind 1 with skinning, and the load must see 5: the choice of the vertex
    // factory is made again on the rebuilt set.
    fixture.renderer->PreLoadTech("b.fx::S", {{"GPU_SKIN_ENABLE", "TRUE"}, {"MATERIAL_USAGE_SPECIAL", "1"}});
    // An empty list still gives a macro set, whose usage is 1.
    fixture.renderer->PreLoadTech("c.fx::N", {});
    // A null name loads nothing, even with a good list of pairs.
    fixture.renderer->PreLoadTech(nullptr, pairs);
    EXPECT_EQ(techniques.loads, (std::vector<std::string>{"a.fx::T FOG=TRUE LEVEL=2 MATERIAL_USAGE_SPECIAL=4",
                                                          "b.fx::S GPU_SKIN_ENABLE=TRUE MATERIAL_USAGE_SPECIAL=5",
                                                          "c.fx::N MATERIAL_USAGE_SPECIAL=1"}));
    ASSERT_EQ(techniques.hashes.size(), 3U);
    // Equal hashes show that the set built from the pairs matches the requested one, usage
    // included, and not just the text of its pairs.
    EXPECT_EQ(techniques.hashes[0], requested.GetHash());
}

// Records the calls that reach the effect caches.
class FakeEffectCaches final : public IRendererEffectCaches {
public:
    bool PreloadEffectCache(const EffectCacheEntry* entries, uint32_t count) override {
        // Writes the call as one line with the path and the code count of each entry, such as
        // "preload a.fx:2 b.fx:1", so order and counts are checked together.
        std::string call = "preload";
        for (uint32_t i = 0; i < count; ++i) {
            call += std::string(" ") + entries[i].path + ":" + std::to_string(entries[i].count);
        }
        calls.push_back(call);
        return true;
    }
    void GetPreloadEffectCacheProgress(uint32_t* done, uint32_t* total) override {
        *done = 3;
        *total = 5;
    }
    void CreateEffectCacheFromFile(const char* macroFile, const char* folder, const char* listFile,
                                   int32_t mode) override {
        calls.push_back(std::string("file ") + macroFile + " " + folder + " " + listFile + " " + std::to_string(mode));
    }
    void CreateEffectCache(const ShaderMacroSet& macros, const char* folder, const char* listFile,
                           int32_t mode) override {
        // Notes the number of macro names in the set, not the number of their values.
        calls.push_back("set " + std::to_string(macros.values.size()) + " " + folder + " " + listFile + " " +
                        std::to_string(mode));
    }
    float GetCreateEffectCacheProgress() override { return 0.5f; }
    void CancelEffectCacheBuild() override { calls.push_back("cancel"); }
    void SetSeparateCacheFile(const char* listFile) override { calls.push_back(std::string("list ") + listFile); }
    void CacheShaderSeparate(int32_t index) override { calls.push_back("cache " + std::to_string(index)); }
    void SaveCachedShaders(const char* folder) override { calls.push_back(std::string("save ") + folder); }

    std::vector<std::string> calls;
};

TEST(RendererServices, EffectCacheOperationsReachTheCaches) {
    ServicesFixture fixture;
    Renderer& renderer = *fixture.renderer;
    const char* codes[] = {"0000000000000010", "0000000000000011"};
    const EffectCacheEntry entries[] = {{"a.fx", codes, 2}, {"b.fx", codes, 1}};
    ShaderMacroSet macros;
    macros.values["FOG"] = {"0", "1"};
    // Starts at -1, so that the zeros expected without caches prove that the renderer wrote both
    // numbers.
    int32_t done = -1;
    int32_t total = -1;
    // The same calls run twice, first with no caches set and then with the recording ones. The
    // first round must do nothing harmful; the second must pass the calls on with their arguments
    // unchanged.
    const auto everything = [&] {
        const bool preloaded = renderer.PreloadEffectCache(entries, 2);
        // A request for no entries is refused by the renderer itself: the caches log a single
        // preload, the one with two entries.
        EXPECT_FALSE(renderer.PreloadEffectCache(entries, 0));
        renderer.GetPreloadEffectCacheProgress(&done, &total);
        renderer.CreateEffectCacheFromFile("macros.xml", "out", "list.xml", 0);
        renderer.CreateEffectCache(macros, "out", "list.xml", 2);
        renderer.SetSeparateCacheFile("list.xml");
        renderer.CacheShaderSeparate(3);
        renderer.SaveCachedShaders("separate");
        return preloaded;
    };
    // No call of this first round is kept, because the caches set later see only those of the
    // second.
    EXPECT_FALSE(everything()) << "no caches yet";
    EXPECT_EQ(std::make_pair(done, total), std::make_pair(0, 0));
    EXPECT_EQ(renderer.GetCreateEffectCacheProgress(), 0.0f);
    FakeEffectCaches caches;
    renderer.SetEffectCaches(&caches);
    EXPECT_TRUE(everything());
    EXPECT_EQ(std::make_pair(done, total), std::make_pair(3, 5));
    EXPECT_EQ(renderer.GetCreateEffectCacheProgress(), 0.5f);
    // "set 1" stands for the one macro FOG, although it has two values. The progress calls are
    // missing from the list because the recording caches do not note them.
    EXPECT_EQ(caches.calls,
              (std::vector<std::string>{"preload a.fx:2 b.fx:1", "file macros.xml out list.xml 0",
                                        "set 1 out list.xml 2", "list list.xml", "cache 3", "save separate"}));
}

// Each text is tried both directly and through a macro set's INSTANCE_TYPE. The numbers jump from
// 3 to 7. An unknown name, an empty text or a name in lower case reads as 0, the same value as
// INSTANCE_TYPE_NONE, so callers cannot tell a wrong text from no instancing.
TEST(RendererServices, InstanceTypesReadFromTheirText) {
    const std::vector<std::pair<const char*, uint32_t>> table = {
        {"INSTANCE_TYPE_NONE", 0},       {"INSTANCE_TYPE_PRS", 1},        {"INSTANCE_TYPE_PRS_LM", 2},
        {"INSTANCE_TYPE_VEGETATION", 3}, {"INSTANCE_TYPE_PRS_SHADER", 7}, {"INSTANCE_TYPE_PRS_LM_SHADER", 8},
        {"INSTANCE_TYPE_FAKE_LM", 9},    {"INSTANCE_TYPE_UNKNOWN", 0},    {"", 0},
        {"instance_type_prs", 0},
    };
    for (const auto& [text, value] : table) {
        EXPECT_EQ(InstanceTypeFromText(text), value) << text;
        EXPECT_EQ(InstanceTypeOf(Macros({{"INSTANCE_TYPE", text}})), value) << text;
    }
    // Null is accepted and means no instancing, as does a set without the macro.
    EXPECT_EQ(InstanceTypeFromText(nullptr), 0u);
    EXPECT_EQ(InstanceTypeOf(ShaderMacro()), 0u) << "no macro";
}

TEST(RendererServices, VertexFactoryNamesByKind) {
    // The position in this list is the kind. Kinds 0 and 13 share the name of kind 1, which is
    // also the answer for a number beyond the list.
    const std::vector<const char*> names = {"StaticMesh",
                                            "StaticMesh",
                                            "StaticMeshInstance",
                                            "StaticLightingMesh",
                                            "StaticLightingMeshInstance",
                                            "GPUSkinnedMesh",
                                            "BaseParticle",
                                            "SpriteParticleZubo",
                                            "SpriteParticleInstance",
                                            "LineParticle",
                                            "MeshParticle",
                                            "MeshParticleInstance",
                                            "Terrain",
                                            "StaticMesh"};
    for (uint32_t kind = 0; kind < names.size(); ++kind) {
        EXPECT_STREQ(VertexFactoryName(kind), names[kind]) << kind;
    }
    // The largest 32-bit value checks that the kind is held to a range before it is used to find a
    // name.
    EXPECT_STREQ(VertexFactoryName(0xFFFFFFFFu), "StaticMesh");
}

TEST(RendererServices, TheVertexFactoryKindFollowsLightMapsSkinningAndInstancing) {
    struct Case {
        uint32_t kind;
        const char* lightMap;
        const char* skin;
        const char* instance;
        uint32_t expected;
    };
    // A plain mesh, kind 1, becomes 3 with a light map, or 4 if the instance type is PRS_LM;
    // without a light map it becomes 5 when skinned and 2 when instanced by PRS. PRS_LM without a
    // light map leaves it at 1. Kinds 7 and 10 react only to PRS and move up by one, to 8 and 11.
    // Kinds 5 and 12 stay as they are.
    const std::vector<Case> cases = {
        {1, "TRUE", "TRUE", "INSTANCE_TYPE_PRS_LM", 4},  // light maps win over skinning
        {1, "TRUE", "TRUE", "INSTANCE_TYPE_PRS", 3},      {1, "TRUE", "FALSE", "INSTANCE_TYPE_NONE", 3},
        {1, "FALSE", "TRUE", "INSTANCE_TYPE_PRS", 5},     {1, "FALSE", "FALSE", "INSTANCE_TYPE_PRS", 2},
        {1, "FALSE", "FALSE", "INSTANCE_TYPE_PRS_LM", 1}, {7, "TRUE", "TRUE", "INSTANCE_TYPE_PRS", 8},
        {7, "FALSE", "FALSE", "INSTANCE_TYPE_PRS_LM", 7}, {10, "FALSE", "FALSE", "INSTANCE_TYPE_PRS", 11},
        {10, "FALSE", "FALSE", "INSTANCE_TYPE_NONE", 10}, {5, "TRUE", "TRUE", "INSTANCE_TYPE_PRS", 5},
        {12, "FALSE", "FALSE", "INSTANCE_TYPE_PRS", 12},
    };
    ServicesFixture fixture;
    for (const Case& c : cases) {
        // A fresh set is built for each case, because preparing a load may write into the set it
        // is given.
        ShaderMacro macros =
            Macros({{"LIGHT_MAP_ENABLE", c.lightMap}, {"GPU_SKIN_ENABLE", c.skin}, {"INSTANCE_TYPE", c.instance}});
        EXPECT_EQ(fixture.renderer->PrepareTechniqueLoad(&macros, c.kind), c.expected)
            << c.kind << " " << c.lightMap << " " << c.skin << " " << c.instance;
    }
    // With no macros to look at, the asked kind comes back unchanged.
    EXPECT_EQ(fixture.renderer->PrepareTechniqueLoad(nullptr, 1), 1u) << "no macro set";
}

TEST(RendererServices, DebugModesSetTheirMacro) {
    const std::vector<std::pair<uint32_t, const char*>> table = {
        {1, "ZUBO_DEBUG_MODE_MTL"}, {2, "ZUBO_DEBUG_MODE_LIT"}, {3, "ZUBO_DEBUG_MODE_BATCH"}};
    ServicesFixture fixture;
    for (const auto& [mode, value] : table) {
        // A new set per mode, so the macro found can only come from the mode just chosen.
        ShaderMacro macros;
        fixture.renderer->SetDebugMode(mode);
        fixture.renderer->PrepareTechniqueLoad(&macros, 1);
        ASSERT_NE(macros.GetMacro("ZUBO_DEBUG_MODE"), nullptr) << mode;
        EXPECT_STREQ(macros.GetMacro("ZUBO_DEBUG_MODE"), value);
    }
    // Mode 0 and the first number past the last mode both leave the set without the macro, instead
    // of giving it an empty value.
    for (uint32_t mode : {0u, 4u}) {
        ShaderMacro macros;
        fixture.renderer->SetDebugMode(mode);
        fixture.renderer->PrepareTechniqueLoad(&macros, 1);
        EXPECT_EQ(macros.GetMacro("ZUBO_DEBUG_MODE"), nullptr) << mode;
    }
}

class MacroTechnique final : public zubo::testing::NullTechnique {
public:
    explicit MacroTechnique(ShaderMacro macros) : macros(std::move(macros)) {}
    // Hands out the technique's own set, which stays valid as long as the technique does.
    ShaderMacro* GetMacros() override { return &macros; }

private:
    ShaderMacro macros;
};

TEST(RendererServices, TheRenderStageHintIsTheLargestOfTheTrueMacros) {
    ServicesFixture fixture;
    utils::XmlDocHandle document;
    // The hints are chosen so that neither the first nor the last macro of a set wins by its
    // position: DECAL with 9 is listed between ALPHA_TEST with 4 and WATER with 6.
    const std::string text = R"(<render_quality><RenderStageHint>
        <ALPHA_TEST render_stage_hint="4"/><DECAL render_stage_hint="9"/><WATER render_stage_hint="6"/>
        <NONE render_stage_hint="0"/></RenderStageHint></render_quality>)";
    ASSERT_TRUE(document.LoadBuffer(text.data(), text.size()));
    fixture.renderer->GetQualityTables().Load(*document.Get());
    struct Case {
        std::vector<std::pair<const char*, const char*>> macros;
        uint8_t hint;
    };
    // ALPHA_TEST and WATER give max(4, 6) = 6. A macro set to FALSE does not count, so DECAL's 9
    // is passed over in the second case. A name missing from the table and the lower-case "true"
    // add nothing, and with nothing to count the hint is 0.
    const std::vector<Case> cases = {
        {{{"ALPHA_TEST", "TRUE"}, {"WATER", "TRUE"}}, 6},
        {{{"ALPHA_TEST", "TRUE"}, {"DECAL", "FALSE"}}, 4},
        {{{"DECAL", "TRUE"}, {"WATER", "TRUE"}, {"ALPHA_TEST", "TRUE"}}, 9},
        {{{"NONE", "TRUE"}}, 0},
        {{{"OTHER", "TRUE"}, {"WATER", "true"}}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        MacroTechnique technique(Macros(c.macros));
        EXPECT_EQ(fixture.renderer->GetRenderStageHint(&technique), c.hint) << c.macros.size();
    }
    // A null technique has no macros and gives 0.
    EXPECT_EQ(fixture.renderer->GetRenderStageHint(nullptr), 0);
}

TEST(RendererServices, TechniqueNamesAreRemappedAsScriptsSetThem) {
    ServicesFixture fixture;
    zubo::testing::EngineWideLog log;
    Renderer& renderer = *fixture.renderer;
    auto mapped = [&](const char* name, size_t size = 64) {
        // The buffer is exactly as large as the size passed on, and the name is rewritten in
        // place. The default of 64 leaves ample room; the smaller sizes test the limit.
        std::vector<char> buffer(size, '#');
        std::strncpy(buffer.data(), name, size - 1);
        // strncpy writes no closing zero when the name fills the buffer, so the last byte is set
        // here.
        buffer[size - 1] = '\0';
        renderer.MapTechniqueName(buffer.data(), size);
        return std::string(buffer.data());
    };
    renderer.SetEffectSubstitute("TShader", "TShaderLow");
    EXPECT_EQ(mapped("TShader"), "TShaderLow");
    EXPECT_EQ(mapped("TShaderX"), "TShaderX") << "only whole names";
    renderer.SetEffectSubstitute("TShader", "TShaderMid");
    EXPECT_EQ(mapped("TShader"), "TShaderMid") << "replaced";
    // "TShaderMid" with its zero needs 11 bytes.
    EXPECT_EQ(mapped("TShader", 11), "TShaderMid");
    // One byte less than the replacement needs: its 10 characters would fit, but the closing zero
    // would not. The name must come back whole and not cut short.
    EXPECT_EQ(mapped("TShader", 10), "TShader") << "a replacement that does not fit leaves the name";
    EXPECT_TRUE(log.Contains("does not fit")) << "and is logged";
    renderer.SetEffectSubstitute("TShader", "");
    EXPECT_EQ(mapped("TShader"), "TShader") << "an empty replacement removes the name";
}

// Keeps each value the renderer reports, so a test can check both how often it was called and with
// what.
class CountingListener final : public IRenderQualityListener {
public:
    void OnRenderQualityChanged(int32_t quality) override { changes.push_back(quality); }
    std::vector<int32_t> changes;
};

TEST(RendererServices, RenderQualityChangesReachTheMaterialGroupsOnce) {
    ServicesFixture fixture;
    CountingListener listener;
    Renderer& renderer = *fixture.renderer;
    renderer.SetQualityListener(&listener);
    renderer.SetRenderQuality(3);
    renderer.SetRenderQuality(3);
    EXPECT_EQ(listener.changes, (std::vector<int32_t>{3})) << "the same value twice does nothing";
    EXPECT_EQ(renderer.GetRenderQuality(), 3);
    // Switching the boost on does not call the listener by itself; the list still has one entry
    // until the quality is set again.
    renderer.SetQualityBoost(true);
    EXPECT_EQ(renderer.GetRenderQuality(), 8) << "the boost adds 5";
    EXPECT_EQ(renderer.GetBaseRenderQuality(), 3);
    // The base value is 3 as before, but the effective quality went from 3 to 8, so this call is
    // not treated as a repeat. The listener is still given the base value 3.
    renderer.SetRenderQuality(3);
    EXPECT_EQ(listener.changes, (std::vector<int32_t>{3, 3})) << "the boost changed since the last call";
    // Nothing changed since the last call, boost included, so the list stays at two entries.
    renderer.SetRenderQuality(3);
    EXPECT_EQ(listener.changes.size(), 2u);
}

class RebuildingRenderer final : public Renderer {
public:
    using Renderer::Renderer;
    // Takes the place of the real rebuild and only counts it, so the test can see the request
    // without a redirect target.
    void RebuildRedirectTarget() override { ++rebuilds; }
    int rebuilds = 0;
};

TEST(RendererServices, TheRedirectScaleIsLoggedAndRebuildsWhenAsked) {
    ServicesFixture fixture;
    // A second renderer over the fixture's owner and targets, because the fixture's own one does
    // not count rebuilds.
    RebuildingRenderer renderer(*fixture.owner, *fixture.targets, fixture.tracker);
    zubo::testing::EngineWideLog log;
    // The new scale is stored even when no rebuild is asked for: the next change is logged as
    // starting from 0.5. The first change starts from the scale of 1 that a new renderer has.
    renderer.SetRedirectScale(0.5f, false);
    EXPECT_EQ(renderer.rebuilds, 0);
    renderer.SetRedirectScale(0.75f, true);
    EXPECT_EQ(renderer.rebuilds, 1);
    EXPECT_FLOAT_EQ(renderer.GetRedirectScale(), 0.75f);
    EXPECT_TRUE(log.Contains("!!!!!!!!!!!! set redirect scale from 1.000000 to 0.500000"));
    EXPECT_TRUE(log.Contains("!!!!!!!!!!!! set redirect scale from 0.500000 to 0.750000"));
}

// A texture of CPU texels that locks like a device texture.
class CpuTexture final : public zubo::testing::NullTexture {
public:
    // The texels are filled with 0xAB, so any that the renderer fails to write would not match the
    // expected picture.
    CpuTexture(uint32_t width, uint32_t height) : width(width), texels(size_t{width} * height * 4, 0xAB) {}
    bool Lock(void** data, uint32_t* pitch, bool, uint32_t level, uint32_t, const math3d::_Rect<int32_t>*,
              uint32_t) override {
        *data = texels.data();
        *pitch = width * 4;
        // Only a lock of the top level counts. Unlock copies this into unlocked, which therefore
        // becomes true only after a level 0 lock that was also ended.
        locked = level == 0;
        return true;
    }
    void Unlock(uint32_t, uint32_t) override { unlocked = locked; }
    // Notes the release but deletes nothing. The object belongs to the test's texture manager, so
    // a test can still look at it afterwards.
    void Release() override { released = true; }
    void GetSize(uint32_t* madeWidth, uint32_t* madeHeight) override {
        *madeWidth = width;
        *madeHeight = static_cast<uint32_t>(texels.size() / (size_t{width} * 4));
    }

    uint32_t width;
    std::vector<uint8_t> texels;
    bool locked = false;
    bool unlocked = false;
    bool released = false;
};

class FakeTextures final : public IRendererTextures {
public:
    ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t priority, common::AsyncData**,
                          int32_t flag) override {
        // Writes the name, mip count, type, priority and flag in one line, so a test checks them
        // all at once.
        loads.push_back(std::string(name) + " " + std::to_string(mipCount) + " " + std::to_string(type) + " " +
                        std::to_string(priority) + " " + std::to_string(flag));
        return &loaded;
    }
    ITexture* CreateEmptyTexture(const char*, uint32_t width, uint32_t height, image::PixelFormat format, bool,
                                 int32_t) override {
        formats.push_back(format);
        if (empty != nullptr) {
            // A texture that is replaced moves here and stays alive, so a test can still ask
            // whether the renderer released it.
            earlier.push_back(std::move(empty));
        }
        empty = std::make_unique<CpuTexture>(width, height);
        return empty.get();
    }
    ITexture* LoadTextureEx(const char*, image::PixelFormat, int32_t, int32_t, int32_t, common::AsyncData**) override {
        return nullptr;
    }
    ITexture* CreateColorTexture(uint32_t, uint32_t, uint32_t, image::PixelFormat, bool) override { return nullptr; }
    ITexture* CreateVolumeTexture(const char*, uint32_t, uint32_t, image::PixelFormat) override { return nullptr; }
    bool WriteVolumeTexture(ITexture*, const std::shared_ptr<image::VolumeData>&) override { return false; }
    ITexture* CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>&) override { return nullptr; }
    void SetSkipLevel(uint32_t level) override { skipLevels.push_back(level); }
    void SetBaseQuality(int32_t) override {}
    void ApplyQuality() override {}
    void SetBudget(uint64_t) override {}
    void SetLoadsPerFrame(uint32_t) override {}
    void SetTimeToLive(uint32_t) override {}
    void ReloadAll() override {}
    void SetSuffix(const char*) override {}
    void SetAppendix(const char*) override {}
    void SetNoMipmapFolder(const char*) override {}
    void SetUseAstc(bool) override {}
    bool UsesAstc() override { return false; }
    void ReloadTexture(const char*) override {}
    void DumpTextures(utils::IXmlDoc& parent) override {
        if (utils::IXmlDoc* node = parent.AddChild("TextureMgr")) {
            // The child node comes with a reference of its own, which is given back once the node
            // has been filled.
            node->Release();
        }
    }
    void DumpTextureInfo(const char* path, utils::IXmlDoc& parent) override {
        if (utils::IXmlDoc* node = parent.AddChild("Tex")) {
            // Writes the path into the node, so the test can look for exactly the file it asked
            // about.
            node->SetAttrString(nullptr, "name", path);
            node->Release();
        }
    }
    ITexture* CreateClipTexture(const char*, int32_t) override { return nullptr; }
    ITextureGroup* LoadTextureGroup(const char*, int32_t, uint32_t, uint32_t) override { return nullptr; }
    ITextureGroup* GetTextureGroup(common::AsyncData*) override { return nullptr; }
    bool LoadAtlasTable(const char*) override { return false; }
    bool FindAtlasSubTexture(const char*, ITexture**, float*) override { return false; }

    ITextureShader* CreateTextureShader() override { return nullptr; }
    void ReleaseTextureShader(ITextureShader*) override {}

    CpuTexture loaded{1, 1};
    std::unique_ptr<CpuTexture> empty;
    // Those made before the last one.
    std::vector<std::unique_ptr<CpuTexture>> earlier;
    std::vector<std::string> loads;
    std::vector<image::PixelFormat> formats;
    std::vector<uint32_t> skipLevels;
};

TEST(RendererServices, ThePreintegratedTextureLoadsOnce) {
    ServicesFixture fixture;
    FakeTextures textures;
    fixture.renderer->SetTextures(&textures);
    ITexture* first = fixture.renderer->GetPreintegratedGFTexture();
    // The second call must find the texture kept from the first, which is why the list below holds
    // a single load.
    EXPECT_EQ(fixture.renderer->GetPreintegratedGFTexture(), first);
    EXPECT_EQ(first, &textures.loaded);
    EXPECT_EQ(textures.loads, (std::vector<std::string>{"shader/core/texture/preintegratedgf.tga -3 0 0 0"}));
    // Init was never called, yet Shutdown still has to give back what the renderer gathered on the
    // way.
    fixture.renderer->Shutdown();
    EXPECT_TRUE(textures.loaded.released) << "the renderer's reference goes at shut-down";
}

TEST(RendererServices, TheSkipLevelReachesTheTextureManager) {
    ServicesFixture fixture;
    FakeTextures textures;
    fixture.renderer->SetTextures(&textures);
    EXPECT_FALSE(fixture.renderer->IsMipmapTexture());
    // The first argument has no influence on the result: only the level 2 arrives at the texture
    // manager.
    fixture.renderer->SetTextureSkipLevel("ignored", 2);
    EXPECT_EQ(textures.skipLevels, (std::vector<uint32_t>{2}));
}

TEST(RendererServices, TheRandomTextureHoldsTheNoiseGeneratorsFill) {
    ServicesFixture fixture;
    FakeTextures textures;
    fixture.renderer->SetTextures(&textures);
    zubo::testing::EngineWideLog log;
    // The format is checked before the texture manager is asked, so a refusal leaves no texture
    // behind.
    EXPECT_EQ(fixture.renderer->CreateNoiseTexture(7, 0.25f, image::PixelFormat::A8B8G8R8.value, 16, 8), nullptr);
    EXPECT_TRUE(log.Contains("random texture only support A8R8G8B8!"));
    EXPECT_TRUE(textures.formats.empty()) << "nothing made for another format";

    ITexture* made = fixture.renderer->CreateNoiseTexture(7, 0.25f, image::PixelFormat::A8R8G8B8.value, 16, 8);
    ASSERT_EQ(made, textures.empty.get());
    EXPECT_EQ(textures.formats, (std::vector<image::PixelFormat>{image::PixelFormat::A8R8G8B8}));
    EXPECT_TRUE(textures.empty->unlocked);
    // The generator's settings are shared by the process. The seed and shape given to
    // CreateNoiseTexture must have been stored there, and the test then uses the same settings for
    // its own fill.
    image::noise::Settings& settings = image::noise::Settings::Instance();
    EXPECT_EQ(settings.GetSeed(), 7u);
    EXPECT_FLOAT_EQ(settings.GetShape(), 0.25f);
    // 16 x 8 texels of 4 bytes, 512 in all, generated with the call the renderer's texture has to
    // agree with byte for byte.
    std::vector<uint8_t> expected(16 * 8 * 4);
    ASSERT_TRUE(image::noise::Generate(settings, image::noise::kSplatNoise, expected.data(), 16, 8, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(textures.empty->texels, expected);
}

TEST(RendererServices, ThePixelTextureHoldsTheLastPixelsAndIsMadeAgainForANewSize) {
    struct Step {
        int32_t width;
        int32_t height;
        // How many textures have been made by the end of this step, counted from the start of the
        // test.
        size_t made;
    };
    // Zero sizes change nothing; the same size reuses the texture.
    const Step steps[] = {{0, 4, 0}, {3, 2, 1}, {3, 2, 1}, {2, 3, 2}, {2, 0, 2}, {5, 1, 3}};
    ServicesFixture fixture;
    Renderer& renderer = *fixture.renderer;
    FakeTextures textures;
    // Holds eight pixels, enough for the largest step, 3 x 2 = 6.
    std::vector<uint32_t> pixels(8);
    // With no texture manager set the pixels are dropped: nothing is kept to be uploaded once
    // there is one.
    renderer.SetPixelTexture(pixels.data(), 2, 2);
    EXPECT_EQ(renderer.GetPixelTexture(), nullptr) << "no texture manager";
    renderer.SetTextures(&textures);
    uint32_t seed = 0x01020304;
    for (const Step& step : steps) {
        for (uint32_t& pixel : pixels) {
            // Adds an odd number and lets the sum wrap, so no value repeats within the test. The
            // first pixel is 0x12131415. If a step reused the texture without writing it again,
            // the old pixels would be found out.
            pixel = seed += 0x11111111;
        }
        renderer.SetPixelTexture(pixels.data(), step.width, step.height);
        EXPECT_EQ(textures.formats.size(), step.made) << step.width << "x" << step.height;
        if (step.made == 0) {
            // Until a step with two positive sides has come, there is no texture to give out.
            EXPECT_EQ(renderer.GetPixelTexture(), nullptr);
            continue;
        }
        ASSERT_EQ(renderer.GetPixelTexture(), textures.empty.get());
        // The step 2 x 0 is left out here: it keeps the 2 x 3 texture made before it, and the new
        // pixels go nowhere.
        if (step.width > 0 && step.height > 0) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
            // The rows lie close together, since this texture's pitch is width * 4. For 3 x 2 that
            // makes 24 bytes.
            const std::vector<uint8_t> expected(bytes, bytes + size_t{4} * step.width * step.height);
            EXPECT_EQ(textures.empty->texels, expected) << step.width << "x" << step.height;
            EXPECT_TRUE(textures.empty->unlocked);
        }
    }
    // Three sizes were drawn, so three textures were made, each with the default format value.
    EXPECT_EQ(textures.formats, std::vector<image::PixelFormat>(3, image::PixelFormat{}));
    // The 3 x 2 and the 2 x 3 texture were replaced by a new size and must have been released; the
    // 5 x 1 one is still in use.
    ASSERT_EQ(textures.earlier.size(), 2U);
    for (const auto& replaced : textures.earlier) {
        EXPECT_TRUE(replaced->released);
    }
    EXPECT_FALSE(textures.empty->released);
    renderer.ReleasePixelTexture();
    EXPECT_TRUE(textures.empty->released);
    EXPECT_EQ(renderer.GetPixelTexture(), nullptr);
}

// A scene context that draws something every frame and notes what the renderer answers while it draws.
class CurrentStepScene final : public SceneContext {
public:
    explicit CurrentStepScene(Renderer& renderer) : renderer(renderer) {}
    // Claims to hold something, so that the renderer does not pass over the scene although nothing
    // was added to it.
    bool IsEmpty() override { return false; }
    void DrawQueue(uint32_t) override {
        // The three answers are noted during the draw because they are gone afterwards. A later
        // queue overwrites what an earlier one noted.
        seenCamera = renderer.GetCurrentCamera();
        seenView = renderer.GetCurrentView();
        seenColors = renderer.GetCurrentSceneColors();
    }

    Renderer& renderer;
    ICameraBase* seenCamera = nullptr;
    IRenderView* seenView = nullptr;
    SceneColors seenColors;
};

class PlainView final : public IRenderView {
public:
    const math3d::Color32* GetBackgroundColor() override { return &background; }
    math3d::Color32 background{0xFF203040};
};

TEST(RendererServices, TheCurrentCameraViewAndColoursAreTheCurrentStepsOnes) {
    ServicesFixture fixture;
    Renderer& renderer = *fixture.renderer;
    RenderMode mode;
    mode.width = 64;
    mode.height = 64;
    mode.colorDepth = 32;
    ASSERT_TRUE(renderer.Init(nullptr, mode));
    CurrentStepScene scene(renderer);
    PlainView view;
    // The values differ between and within the colours, so a mix-up of members or channels would
    // fail the comparison.
    const SceneColors colors{{0.25f, 0.5f, 0.75f, 1.0f}, {1.0f, 0.0f, 0.5f, 0.125f}, {7, 8, 9}};
    // The scene's own address serves as the camera: the test only compares the pointer and calls
    // nothing through it.
    scene.SetCamera(reinterpret_cast<ICameraBase*>(&scene));
    scene.SetView(&view);
    scene.SetSceneColors(colors);
    // The same three checks serve before and after the frame: both times there is no current step,
    // so the pointers are null and the colours are the default ones.
    const auto expectNoStep = [&renderer](const char* when) {
        EXPECT_EQ(renderer.GetCurrentCamera(), nullptr) << when;
        EXPECT_EQ(renderer.GetCurrentView(), nullptr) << when;
        EXPECT_EQ(renderer.GetCurrentSceneColors(), SceneColors{}) << when;
    };
    expectNoStep("no step yet");
    ASSERT_TRUE(renderer.BeginFrame());
    // The frame has a fixed order: BeginFrame opens it, steps are added, FlipFrameIndex hands the
    // filled list over, RenderFrame draws it and EndFrame closes it. A step added after the flip
    // would not belong to the list being drawn.
    renderer.AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
    renderer.FlipFrameIndex();
    ASSERT_TRUE(renderer.RenderFrame());
    EXPECT_EQ(scene.seenCamera, scene.GetCamera());
    EXPECT_EQ(scene.seenView, &view);
    EXPECT_EQ(scene.seenColors, colors);
    renderer.EndFrame();
    expectNoStep("after the frame");
    renderer.Shutdown();
}

// Every id a script may number is made into a depth-only target of the format, until none is left.
TEST(RendererServices, ShadowMapTargetsAreNamedDepthOnlyTargetsUntilTheIdsRunOut) {
    ServicesFixture fixture;
    RenderMode mode;
    mode.width = 64;
    mode.height = 64;
    mode.colorDepth = 32;
    ASSERT_TRUE(fixture.renderer->Init(nullptr, mode));
    std::vector<uint8_t> ids;
    // Zero is the answer once no id is left, and it ends the loop. The ids are handed out in
    // rising order from 1 to 254, so a uint8_t holds them all.
    for (uint8_t id; (id = fixture.renderer->CreateShadowMapRenderTarget(image::PixelFormat::D24S8.value)) != 0;) {
        ids.push_back(id);
    }
    ASSERT_EQ(ids.size(), 254u);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 254);
    RenderTarget* target = fixture.targets->GetTarget(ids.front());
    ASSERT_NE(target, nullptr);
    utils::XmlDocHandle report;
    ASSERT_TRUE(report.NewDocument("Targets"));
    // The name and the type can be read from the target's report, so the test searches its text
    // for both attributes.
    target->Dump(*report.Get());
    const std::string text = report->ToText();
    EXPECT_NE(text.find("name=\"shadowmap_render_target\""), std::string::npos) << text;
    EXPECT_NE(text.find("type=\"shadowmap_target\""), std::string::npos) << text;
    fixture.renderer->Shutdown();
}

// Sizes a script gives are held to the device's largest side before anything is made for them.
TEST(RendererServices, ScriptSizesBeyondTheDeviceAreRefusedBeforeAnythingIsMade) {
    zubo::testing::EngineWideLog log;
    ServicesFixture fixture;
    Renderer& renderer = *fixture.renderer;
    RenderMode mode;
    mode.width = 64;
    mode.height = 48;
    mode.colorDepth = 32;
    ASSERT_TRUE(renderer.Init(nullptr, mode));
    // The limit is taken from the started device, so the test holds for whatever size that device
    // allows.
    const int32_t largest = static_cast<int32_t>(fixture.owner->GetCaps().maxTextureSize);
    struct Case {
        int32_t width, height;
        bool made;
    };
    // The first case sits exactly on the limit, the second is one over it in width, and the third
    // passes in width but has the largest height a signed 32-bit number holds. Each side has to be
    // checked by itself, and before any memory is worked out from the two.
    for (const Case& c : {Case{largest, 16, true}, Case{largest + 1, 16, false}, Case{16, 0x7FFFFFFF, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const uint8_t surface = renderer.RegisterRenderTargetSurface(nullptr, static_cast<uint32_t>(c.width),
                                                                     static_cast<uint32_t>(c.height),
                                                                     image::PixelFormat::A8R8G8B8.value, 0, 0, 0);
        EXPECT_EQ(surface != 0, c.made);
        // A target that was made is given back at once, so it does not stand in the way of the
        // mode change that follows.
        if (surface != 0) {
            renderer.UnregisterRenderTarget(surface);
        }
        RenderMode asked = mode;
        asked.width = c.width;
        asked.height = c.height;
        // SetRenderMode answers 0 for a mode it took and -1 for one it refused.
        EXPECT_EQ(renderer.SetRenderMode(asked), c.made ? 0 : -1);
        int32_t width = 0;
        int32_t height = 0;
        renderer.GetViewportSize(&width, &height);
        // A refused mode leaves the one before it in place. The first case was accepted, so the
        // two later ones still find its width.
        EXPECT_EQ(width, c.made ? c.width : largest);
    }
    // Two cases are refused, and in each both the surface target and the render mode log a line: 2
    // x 2 = 4.
    EXPECT_EQ(log.Count("the device's largest side is " + std::to_string(largest)), 4u);
    renderer.Shutdown();
}

TEST(RendererServices, NumberedTargetsAreMadeFoundSelectedAndReleased) {
    ServicesFixture fixture;
    Renderer& renderer = *fixture.renderer;
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_FALSE(renderer.GetViewportSize(&width, &height)) << "no back buffer yet";
    // The call fails but still writes zero over the -1, so a caller that ignores the result does
    // not read an old size.
    EXPECT_EQ(width, 0);
    RenderMode mode;
    mode.width = 64;
    mode.height = 48;
    mode.colorDepth = 32;
    ASSERT_TRUE(renderer.Init(nullptr, mode));
    ASSERT_TRUE(renderer.GetViewportSize(&width, &height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    const uint8_t region = renderer.RegisterRenderTarget(nullptr, nullptr, 0, 0);
    const uint8_t surface =
        renderer.RegisterRenderTargetSurface(nullptr, 32, 16, image::PixelFormat::A8R8G8B8.value, 0, 0, 0);
    ASSERT_NE(region, 0);
    ASSERT_NE(surface, 0);
    // The two ways of registering give targets of different names, and the search must lead to the
    // same object as the id does.
    EXPECT_EQ(renderer.FindRenderTarget("texture_target"), renderer.GetRenderTarget(region));
    EXPECT_EQ(renderer.FindRenderTarget("surface_target"), renderer.GetRenderTarget(surface));
    EXPECT_EQ(renderer.FindRenderTarget("none"), nullptr);

    // Released while this frame's entry would draw into it: the entry is dropped, the back buffer
    // becomes the default again, and the back buffer itself is never released.
    CurrentStepScene scene(renderer);
    // The camera is set so that the null found at the end can only mean that the scene was never
    // drawn.
    scene.SetCamera(reinterpret_cast<ICameraBase*>(&scene));
    ASSERT_TRUE(renderer.BeginFrame());
    // An id that is not registered is refused.
    EXPECT_FALSE(renderer.SetCurrentRenderTarget(77));
    ASSERT_TRUE(renderer.SetCurrentRenderTarget(region));
    EXPECT_EQ(renderer.GetDefaultTargetId(), region);
    // The target id 0 leaves the choice to the current default, which is the region at this point.
    renderer.AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
    // Comes after the entry was added and before the list is drawn. Both the entry and the default
    // still name the region, so both have to be put right, or the frame would draw into a target
    // that is gone.
    renderer.UnregisterRenderTarget(region);
    renderer.UnregisterRenderTarget(kBackBufferTargetId);
    EXPECT_EQ(renderer.GetRenderTarget(region), nullptr);
    EXPECT_NE(renderer.GetRenderTarget(kBackBufferTargetId), nullptr);
    EXPECT_EQ(renderer.GetDefaultTargetId(), kBackBufferTargetId);
    renderer.FlipFrameIndex();
    // The frame itself still succeeds with its only entry taken out.
    ASSERT_TRUE(renderer.RenderFrame());
    EXPECT_EQ(scene.seenCamera, nullptr);
    renderer.EndFrame();
    renderer.Shutdown();
}

// A screen view is a target of its own that draws into the back buffer; its id comes back free.
TEST(RendererServices, ScreenViewsAreTargetsOfTheirOwnUntilReleased) {
    ServicesFixture fixture;
    Renderer& renderer = *fixture.renderer;
    RenderMode mode;
    mode.width = 64;
    mode.height = 48;
    mode.colorDepth = 32;
    ASSERT_TRUE(renderer.Init(nullptr, mode));
    const uint8_t first = renderer.CreateScreenView();
    const uint8_t second = renderer.CreateScreenView();
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_NE(first, kBackBufferTargetId);
    ASSERT_NE(renderer.GetRenderTarget(first), nullptr);
    // Both views have the same name. The search gives the one with the lower id, whichever of the
    // two was made first.
    EXPECT_EQ(renderer.FindRenderTarget("screen_view"), renderer.GetRenderTarget(std::min(first, second)));
    // Only the first view goes; the second must keep its id and stay reachable.
    renderer.ReleaseView(first);
    EXPECT_EQ(renderer.GetRenderTarget(first), nullptr);
    EXPECT_NE(renderer.GetRenderTarget(second), nullptr);
    // The id just given back is the one handed out next.
    EXPECT_EQ(renderer.CreateScreenView(), first);
    renderer.Shutdown();
}

TEST(RendererServices, ThePointLightReferenceReachesLaterPointLights) {
    ServicesFixture fixture;
    fixture.renderer->SetPointLightRef(1.0f, 0.0f, 0.0f, 128.0f / 255.0f);
    LightBase* light = LightPool::Instance().CreateLight(kPointLight);
    ASSERT_NE(light, nullptr);
    // The light was made after the call and must carry the reference from its creation. Both sides
    // compute 128 / 255 in the same way, so an exact comparison is possible.
    EXPECT_EQ(light->GetPointLightRef(), (LightVec4{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    light->Release();
    // The light pool outlives this test, so the reference is set to zero again for the point
    // lights other tests make.
    fixture.renderer->SetPointLightRef(0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(RendererServices, ResourcesNotLoadedAreRefusedWithTheirMessage) {
    struct Case {
        LoadedResourceKind kind;
        int32_t state;
        const char* message;
    };
    // Only state 2 counts as loaded. The other states, below and above it, are refused with a
    // message that names the kind, the path, the state and the second number, here -7.
    const std::vector<Case> cases = {
        {LoadedResourceKind::Material, 1, "Material [res/a.mtl] is not loaded(1, -7)."},
        {LoadedResourceKind::MaterialGroup, 3, "MaterialGroup [res/a.mtl] is not loaded(3, -7)."},
        {LoadedResourceKind::TextureGroup, 0, "TextureGroup [res/a.mtl] is not loaded(0, -7)."},
        {LoadedResourceKind::Material, 2, nullptr},
        {LoadedResourceKind::TextureGroup, 2, nullptr},
    };
    for (const Case& c : cases) {
        // A new log per case, so that a message from the case before cannot satisfy or spoil this
        // one.
        zubo::testing::EngineWideLog log;
        EXPECT_EQ(CheckResourceLoaded(c.kind, "res/a.mtl", c.state, -7), c.message == nullptr) << c.state;
        if (c.message != nullptr) {
            EXPECT_TRUE(log.Contains(c.message)) << c.message;
        } else {
            EXPECT_FALSE(log.Contains("is not loaded"));
        }
    }
}

// The scene drawn for the back buffer is captured into one texture of the mode's size, which shaders see only
// while it is active; a scene drawn into another target is not captured.
TEST(RendererServices, TheOpaqueSceneIsCapturedIntoOneTextureOfTheModesSize) {
    ServicesFixture fixture;
    FakeTextures textures;
    Renderer& renderer = *fixture.renderer;
    renderer.SetTextures(&textures);
    RenderMode mode;
    mode.width = 64;
    mode.height = 32;
    mode.colorDepth = 32;
    ASSERT_TRUE(renderer.Init(nullptr, mode));
    CurrentStepScene scene(renderer);
    const uint8_t other = renderer.RegisterRenderTargetSurface(nullptr, 16, 16, 0, 0, 0, 0);
    ASSERT_NE(other, 0);
    // Draws one whole frame with the scene as its only step, into the given target. The ASSERT
    // lines leave only this lambda when they fail, not the test around it.
    const auto frame = [&](uint8_t target) {
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.AddRenderStep(kSceneStepKind, target, &scene, nullptr);
        renderer.FlipFrameIndex();
        ASSERT_TRUE(renderer.RenderFrame());
        renderer.EndFrame();
    };
    // Capturing is still off, so this frame must make no texture although it draws into the back
    // buffer.
    frame(kBackBufferTargetId);
    renderer.SetCaptureScreenOpaqueMap(true);
    frame(other);
    EXPECT_EQ(textures.empty, nullptr) << "not asked for, then not the back buffer";
    frame(kBackBufferTargetId);
    // The second captured frame reuses the texture of the first: earlier stays empty, and one
    // format is on record.
    frame(kBackBufferTargetId);
    ASSERT_NE(textures.empty, nullptr);
    EXPECT_TRUE(textures.earlier.empty()) << "made once";
    EXPECT_EQ(textures.formats, std::vector<image::PixelFormat>{image::PixelFormat::A8R8G8B8});
    // The mode's 64 x 32 pixels at 4 bytes each, 8192 bytes.
    EXPECT_EQ(textures.empty->texels.size(), size_t{64} * 32 * 4);
    // The texture exists by now, but shaders get null until it is made active.
    EXPECT_EQ(renderer.GetActiveScreenOpaqueMap(), nullptr);
    renderer.SetActiveScreenOpaqueMap(true);
    EXPECT_EQ(renderer.GetActiveScreenOpaqueMap(), textures.empty.get());
    // A new mode makes it again at the new size.
    mode.width = 32;
    mode.height = 16;
    // The copy has the old size from here on. The next captured frame has to release it and make
    // one of 32 x 16 pixels, which is 2048 bytes.
    ASSERT_EQ(renderer.SetRenderMode(mode), 0);
    frame(kBackBufferTargetId);
    ASSERT_EQ(textures.earlier.size(), 1u);
    EXPECT_TRUE(textures.earlier[0]->released);
    EXPECT_EQ(textures.empty->texels.size(), size_t{32} * 16 * 4);
    renderer.Shutdown();
    EXPECT_TRUE(textures.empty->released);
}
TEST(RendererServices, ALostDeviceReleasesTheOpaqueSceneUntilTheNextCapture) {
    ServicesFixture fixture;
    FakeTextures textures;
    Renderer& renderer = *fixture.renderer;
    renderer.SetTextures(&textures);
    RenderMode mode;
    mode.width = 16;
    mode.height = 8;
    mode.colorDepth = 32;
    ASSERT_TRUE(renderer.Init(nullptr, mode));
    // Made active before there is a texture, so the later checks depend only on whether a copy
    // exists.
    renderer.SetActiveScreenOpaqueMap(true);
    // Called directly, without a frame, since this test is about how long the copy lives and not
    // about when it is taken.
    renderer.CaptureOpaqueScene();
    ASSERT_NE(textures.empty, nullptr);
    // The reset reaches the renderer through the device owner, without a call on the renderer
    // itself.
    ASSERT_TRUE(fixture.owner->Reset());
    EXPECT_TRUE(textures.empty->released);
    EXPECT_EQ(renderer.GetActiveScreenOpaqueMap(), nullptr) << "shaders are never handed the released copy";
    // The active flag has outlived the reset, so a new capture is enough to make the texture
    // visible again.
    renderer.CaptureOpaqueScene();
    EXPECT_EQ(textures.earlier.size(), 1u);
    EXPECT_EQ(renderer.GetActiveScreenOpaqueMap(), textures.empty.get());
    renderer.Shutdown();
}

TEST(RendererServices, DebugStatusDocuments) {
    ServicesFixture fixture;
    FakeTextures textures;
    Renderer& renderer = *fixture.renderer;
    renderer.SetTextures(&textures);
    RenderMode mode;
    mode.width = 64;
    mode.height = 64;
    mode.colorDepth = 32;
    ASSERT_TRUE(renderer.Init(nullptr, mode));
    utils::XmlDocHandle shared;
    // Kind 1 gives the shared state. The document is empty before the call, and the renderer
    // creates it as well as filling it.
    renderer.GetDebugStatus(shared, 1);
    ASSERT_NE(shared.Get(), nullptr);
    const std::string sharedText = shared->ToText();
    EXPECT_NE(sharedText.find("<Zubo>"), std::string::npos) << sharedText;
    EXPECT_NE(sharedText.find("<Renderer>"), std::string::npos) << sharedText;
    EXPECT_NE(sharedText.find("<TextureMgr"), std::string::npos) << sharedText;

    // The first call asks for the list; the frame after it has one entry of each kind.
    utils::XmlDocHandle first;
    // Nothing has been recorded yet, so this document has no entries. The blank after "RenderStep"
    // in the search keeps the enclosing "RenderStepList" from matching.
    renderer.GetDebugStatus(first, 2);
    EXPECT_EQ(std::string(first->ToText()).find("RenderStep "), std::string::npos);
    ASSERT_TRUE(renderer.BeginFrame());
    // Neither step has a scene or any other object behind it; the frame must still succeed and
    // list both.
    renderer.AddRenderStep(kPlainStepKind, 0, nullptr, nullptr);
    renderer.AddRenderStep(kUIStepKind, 0, nullptr, nullptr);
    renderer.FlipFrameIndex();
    ASSERT_TRUE(renderer.RenderFrame());
    renderer.EndFrame();
    utils::XmlDocHandle second;
    renderer.GetDebugStatus(second, 2);
    const std::string listText = second->ToText();
    EXPECT_NE(listText.find("<RenderStepList>"), std::string::npos) << listText;
    // The type attribute is compared as a number built from the constant, so the check does not
    // rest on a particular value.
    EXPECT_NE(listText.find("<RenderStep type=\"" + std::to_string(kPlainStepKind) + "\""), std::string::npos)
        << listText;
    EXPECT_NE(listText.find("<RenderStep type=\"" + std::to_string(kUIStepKind) + "\""), std::string::npos) << listText;
    renderer.Shutdown();
}

TEST(RendererServices, TheTextureManagerReportsTheMemoryOfTextureFiles) {
    // What counts is the ending after the last dot, in either case: "e.JPG" is reported. A bare
    // "png" has no dot, and in "dir.png/file" the ending belongs to the folder, so both are left
    // out.
    const std::pair<const char*, bool> table[] = {
        {"ui/a.png", true}, {"sky/b.cube", true}, {"fx/c.spr", true},      {"fog/d.vol", true}, {"e.JPG", true},
        {"f.tga", true},    {"g.bmp", true},      {"h.dds", true},         {"i.astc", true},    {"j.mtg", false},
        {"k.mtl", false},   {"png", false},       {"dir.png/file", false}, {"", false},
    };
    ServicesFixture fixture;
    FakeTextures textures;
    for (const auto& [name, reported] : table) {
        // Each name is tried with and without a texture manager, since the manager is the one that
        // writes the report.
        for (bool withTextures : {false, true}) {
            fixture.renderer->SetTextures(withTextures ? &textures : nullptr);
            utils::XmlDocHandle document;
            // The root is made first because the report is added below a node the caller supplies.
            ASSERT_TRUE(document.NewDocument("root"));
            fixture.renderer->GetResFileMemInfo(name, document.Get());
            const std::string text = document->ToText();
            // A name that is no texture file must leave the document without an entry, even with a
            // manager set.
            EXPECT_EQ(text.find("<Tex name=\"" + std::string(name) + "\"") != std::string::npos,
                      reported && withTextures)
                << name << " " << text;
        }
    }
    // Without a document to write into, the call does nothing. The last round of the loop left the
    // manager set, so this is not merely the case of having none.
    fixture.renderer->GetResFileMemInfo("a.png", nullptr);
}

}  // namespace
}  // namespace zubo::render
