#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/fx/effect.h"
#include "engine/fx/technique.h"
#include "engine/material/effect_technique.h"
#include "engine/render/alpha_test_pre_depth.h"
#include "engine/render/i_post_process_target.h"
#include "engine/render/i_technique_listener.h"
#include "engine/material/param_table.h"
#include "engine/material/render_effect.h"
#include "engine/utils/hashing.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using material_test::StandInHost;
using material_test::TechniqueFixtures;

// Effect techniques over the .zfx fixtures, compiled for the recording device.
class EffectTechniqueTest : public ::testing::Test {
protected:
    // Effect nodes take the device's default sampler block.
    void SetUp() override { ASSERT_TRUE(device.Initialize(device::DeviceParams{})); }
    // Runs even when an ASSERT ends a test early with the switch still on, so the next test starts
    // with it off.
    void TearDown() override { AlphaTestPreDepthEnabled = false; }

    // The technique is returned on failure too, so a test that expects -1 can look at what a
    // failed load leaves behind.
    std::unique_ptr<EffectTechnique> Load(const char* file, const char* name, int32_t expected = 0) {
        auto technique = std::make_unique<EffectTechnique>(host);
        EXPECT_EQ(technique->Load(file, name, nullptr, ""), expected) << file << "::" << name;
        return technique;
    }
    uint32_t Passes(EffectTechnique& technique) {
        // No test expects 99, so a call that leaves the count unwritten shows up as a mismatch.
        uint32_t count = 99;
        EXPECT_TRUE(technique.GetPassCount(&count));
        return count;
    }

    zubo::testing::EngineWideLog log;
    zubo::testing::RecordingDevice device;
    // Built from the device, so it must stay declared after it.
    StandInHost host{device, TechniqueFixtures()};
};

TEST_F(EffectTechniqueTest, LoadsTheNamedTechniqueWithItsNamesAndDescription) {
    const auto technique = Load("fx/lit.zfx", "Main");
    EXPECT_EQ(std::string(technique->GetName()), "fx/lit.zfx::Main");
    EXPECT_EQ(technique->GetResourceName(), "fx/lit.zfx");
    EXPECT_EQ(technique->GetKind(), 1U);
    EXPECT_EQ(std::string(technique->GetDescription()), "Lit surfaces    Main way");
    EXPECT_EQ(std::string(technique->GetSupportedMacros()), "USE_FOG;USE_RIM");
    // The stamp of a technique that has not been drawn is all ones, not zero.
    EXPECT_EQ(technique->GetFrameStamp(), ~0U);
    EXPECT_EQ(Passes(*technique), 2U);
    SupportedMacroRecord record;
    // Indices follow the order of the macro string: USE_FOG is 0, USE_RIM is 1, and 2 is already
    // past the end.
    ASSERT_TRUE(technique->GetSupportedMacro(1, &record));
    EXPECT_EQ(std::string(record.name), "USE_RIM");
    EXPECT_FALSE(technique->GetSupportedMacro(2, &record));
    EXPECT_TRUE(technique->FindSupportedMacro("USE_FOG", &record));
    EXPECT_FALSE(technique->FindSupportedMacro("USE_SNOW", &record));
    EXPECT_GT(technique->GetMemSize(), 240U * 2);
}

// The first load fails on the file, the second on the technique name in a file that exists. A
// failed load has no parameter table, so callers must check for null.
TEST_F(EffectTechniqueTest, MissingEffectOrTechniqueFails) {
    Load("fx/none.zfx", "Main", -1);
    const auto missing = Load("fx/lit.zfx", "Other", -1);
    EXPECT_EQ(missing->GetParamTable(), nullptr);
}

TEST_F(EffectTechniqueTest, SemanticsSamplersAndFlagsOfTheFirstPass) {
    const auto technique = Load("fx/lit.zfx", "Main");
    ParamTable& table = *technique->GetParamTable();
    const ParamItem* diffuse = table.GetItemByHash(common::HashString("Diffuse"));
    const ParamItem* shadow = table.GetItemByHash(common::HashString("Shadow"));
    ASSERT_NE(diffuse, nullptr);
    // The same pointer as the lookup by hash: the technique refers to the table's own item, not to
    // a copy.
    EXPECT_EQ(technique->GetSemanticItem(1), diffuse);
    EXPECT_EQ(technique->GetSemanticItem(65), shadow);
    // A parameter named "ShadowAlpha" without semantic carries the shadow-alpha id.
    ASSERT_NE(technique->GetSemanticItem(108), nullptr);
    EXPECT_STREQ(technique->GetSemanticItem(108)->GetName(), "ShadowAlpha");
    // Vector equality also fixes the order: ids come ascending, each once.
    EXPECT_EQ(technique->GetUsedSemantics(), (std::vector<uint32_t>{1, 38, 65, 108, 124}));
    EXPECT_TRUE(technique->UsesTransformSemantics());
    EXPECT_TRUE(technique->UsesSunPosition());
    // Sampler 3 holds a material texture, sampler 5 one the engine supplies.
    const auto& bindings = technique->GetSamplerBindings();
    // ASSERT, because the lines below index both entries. Bindings are expected in ascending slot
    // order.
    ASSERT_EQ(bindings.size(), 2U);
    EXPECT_EQ(bindings[0].slot, 3);
    EXPECT_EQ(bindings[0].engineBound, 0);
    EXPECT_EQ(bindings[0].position, table.FindIndex(common::HashString("Diffuse")));
    EXPECT_EQ(bindings[1].slot, 5);
    EXPECT_EQ(bindings[1].engineBound, 1);
    // The reverse of a binding's position: from a parameter's table index back to its sampler
    // slot. A parameter without a sampler, such as World, gives 65535.
    EXPECT_EQ(technique->GetSamplerIndex(table.FindIndex(common::HashString("Shadow"))), 5);
    EXPECT_EQ(technique->GetSamplerIndex(table.FindIndex(common::HashString("World"))), 65535);
    EXPECT_TRUE(technique->IsAlphaBlend());
    EXPECT_TRUE(technique->IsDepthWrite());
    EXPECT_EQ(technique->GetPassFlag(0), 16);
    EXPECT_EQ(technique->GetPassFlag(1), 0);
    // An index past the two passes reads 0, the same as a pass without flags, so 0 does not show
    // that a pass exists.
    EXPECT_EQ(technique->GetPassFlag(7), 0);
}

// Id 1 is the one Diffuse carries in fx/lit.zfx. Here the parameter Tex0 takes it, and the item's
// own semantic reads 1 as well, not just the technique's lookup.
TEST_F(EffectTechniqueTest, Tex0StandsInForAMissingDiffuseMap) {
    const auto technique = Load("fx/alphatest.zfx", "Main");
    const ParamItem* tex0 = technique->GetSemanticItem(1);
    ASSERT_NE(tex0, nullptr);
    EXPECT_STREQ(tex0->GetName(), "Tex0");
    EXPECT_EQ(tex0->GetSemantic(), 1U);
    EXPECT_FALSE(technique->IsAlphaBlend());
    EXPECT_FALSE(technique->IsDepthWrite());
}

TEST_F(EffectTechniqueTest, AnnotationsGiveOnlyValueWords) {
    const auto technique = Load("fx/lit.zfx", "Main");
    int32_t layer = 0;
    EXPECT_TRUE(technique->GetAnnotationInt("Layer", &layer));
    EXPECT_EQ(layer, 7);
    bool on = false;
    // The same entry read as a bool: any nonzero word such as 7 is true.
    EXPECT_TRUE(technique->GetAnnotationBool("Layer", &on));
    EXPECT_TRUE(on);
    // A string entry has no value word: the output stays as it was.
    int32_t kind = -5;
    EXPECT_FALSE(technique->GetAnnotationInt("Kind", &kind));
    EXPECT_EQ(kind, -5);
    EXPECT_FALSE(technique->GetAnnotationInt("Absent", &kind));
    uint32_t slot = 0;
    EXPECT_TRUE(technique->GetParamAnnotation(common::HashString("Diffuse"), "Slot", &slot));
    EXPECT_EQ(slot, 3U);
    // Starts at 11 so that a write by the failing call would be seen.
    uint32_t widget = 11;
    EXPECT_FALSE(technique->GetParamAnnotation(common::HashString("Diffuse"), "Widget", &widget));
    EXPECT_EQ(widget, 11U);
    // Two ways to fail: a parameter that lacks the annotation, and a name that is no parameter.
    EXPECT_FALSE(technique->GetParamAnnotation(common::HashString("Shadow"), "Slot", &slot));
    EXPECT_FALSE(technique->GetParamAnnotation(common::HashString("Nothing"), "Slot", &slot));
}

struct SasCase {
    const char* file;
    std::vector<std::pair<std::string, std::string>> attributes;
    // Whether loading must report a format error; the load itself succeeds in every case.
    bool logged;
};

// A malformed attribute string does not fail the load. The attributes read before the bad part
// stay usable, which is why the file that logs an error still answers for queue.
TEST_F(EffectTechniqueTest, SasAttributesNeedTheirSemicolonAndEquals) {
    const SasCase cases[] = {
        {"fx/lit.zfx", {{"queue", "opaque"}, {"lod", "2"}}, false},
        {"fx/sas_open.zfx", {{"queue", "opaque"}}, false},
        {"fx/sas_bad.zfx", {{"queue", "opaque"}}, true},
    };
    for (const SasCase& test : cases) {
        log.Clear();
        const auto technique = Load(test.file, "Main");
        for (const auto& [key, value] : test.attributes) {
            // Stops the test on null, since comparing a null character pointer with a string is
            // undefined.
            ASSERT_NE(technique->GetSasAttribute(key.c_str()), nullptr) << test.file << " " << key;
            EXPECT_EQ(technique->GetSasAttribute(key.c_str()), value);
        }
        EXPECT_EQ(technique->GetSasAttribute("tier"), nullptr);
        EXPECT_EQ(log.Contains(std::string("effect sasattr format error: ") + test.file + "::Main"), test.logged);
    }
}

// The post-process targets a test binds techniques to, by name.
struct NamedTargets final : IPostProcessTargetLookup {
    // Tests compare the target's address alone, so it needs no scene context.
    struct Target final : IPostProcessTarget {
        SceneContext* GetSceneContext() override { return nullptr; }
    };
    std::shared_ptr<IPostProcessTarget> FindTarget(const char* name) override {
        const auto found = targets.find(name);
        return found != targets.end() ? found->second : nullptr;
    }
    std::map<std::string, std::shared_ptr<IPostProcessTarget>> targets;
};

TEST_F(EffectTechniqueTest, RenderTargetAnnotationBindsThePostProcessTarget) {
    NamedTargets lookup;
    lookup.targets["glow"] = std::make_shared<NamedTargets::Target>();
    host.postProcessTargets = &lookup;
    EXPECT_EQ(Load("fx/sas_open.zfx", "Main")->GetRenderTarget(), lookup.targets["glow"]);
    // Without a matching annotation the target is null even though a lookup is installed.
    EXPECT_EQ(Load("fx/lit.zfx", "Main")->GetRenderTarget(), nullptr);
    // The lookup is local to this test while the host lives on in the fixture, so the pointer is
    // cleared before it dangles.
    host.postProcessTargets = nullptr;
}

// The name asked for makes no difference here: Absent is not refused as in fx/lit.zfx, and both
// names load with the same three passes.
TEST_F(EffectTechniqueTest, PrePassTechniqueDrawsEveryRequest) {
    const auto technique = Load("fx/prepass.zfx", "Main");
    EXPECT_EQ(Passes(*technique), 3U);
    const auto other = Load("fx/prepass.zfx", "Absent");
    EXPECT_EQ(Passes(*other), 3U);
}

// The technique is loaded once. Pass count and flags are worked out from the switch at each query,
// so pass 0 goes from flag 0 to 16 and back without a reload.
TEST_F(EffectTechniqueTest, AlphaTestVariantFollowsTheSwitchBetweenDraws) {
    const auto technique = Load("fx/alphatest.zfx", "Main");
    EXPECT_EQ(Passes(*technique), 1U);
    AlphaTestPreDepthEnabled = true;
    EXPECT_EQ(Passes(*technique), 2U);
    EXPECT_EQ(technique->GetPassFlag(0), 16);
    AlphaTestPreDepthEnabled = false;
    EXPECT_EQ(Passes(*technique), 1U);
    EXPECT_EQ(technique->GetPassFlag(0), 0);
}

// The same request fails with the switch off and loads with it on. Switching off afterwards leaves
// a valid technique with zero passes, so drawing code must cope with a count of 0 and a refused
// pass.
TEST_F(EffectTechniqueTest, VariantOnlyTechniqueIsLeftWithNoPasses) {
    Load("fx/alphatest.zfx", "Absent", -1);
    AlphaTestPreDepthEnabled = true;
    const auto technique = Load("fx/alphatest.zfx", "Absent");
    EXPECT_EQ(Passes(*technique), 2U);
    AlphaTestPreDepthEnabled = false;
    EXPECT_EQ(Passes(*technique), 0U);
    // Drops the calls made while loading, so the empty log below speaks for ApplyPass alone.
    device.log->Clear();
    EXPECT_FALSE(technique->ApplyPass(0, 1, 1, 1));
    EXPECT_EQ(technique->GetPassFlag(0), 0);
    EXPECT_TRUE(device.log->Calls().empty());
}

// Slots count from 0, so 15 is the last that fits and 16 the first that is dropped. The extra slot
// costs a log message, not the load.
TEST_F(EffectTechniqueTest, SamplersPastSixteenAreLoggedAndDropped) {
    auto* effect = host.effects.CreateObj("fx/lit.zfx", nullptr, "");
    fx::BaseEffect& firstPass = *effect->GetFxEffect()->GetTechnique(1)->GetChild(1);
    const uint32_t diffuse = effect->GetFxEffect()->FindParam(common::HashString("Diffuse"));
    // One parameter may feed several samplers: Diffuse already sits in slot 3 and now also in 15.
    firstPass.SetSamplerBinding(15, diffuse);
    firstPass.SetSamplerBinding(16, diffuse);
    // Hands the altered effect to the load below in place of a fresh one; the bindings must be
    // changed before this load collects them.
    host.effects.next = effect;
    const auto technique = Load("fx/lit.zfx", "Main");
    EXPECT_TRUE(log.Contains("[shader] Texture sampler idx: 16 exceeds max count: 16."));
    std::vector<int> slots;
    for (const auto& binding : technique->GetSamplerBindings()) {
        slots.push_back(binding.slot);
    }
    EXPECT_EQ(slots, (std::vector<int>{3, 5, 15}));
}

// The device sees the pass's pipeline, then its render states, then its sampler blocks.
TEST_F(EffectTechniqueTest, ApplyPassReachesTheDeviceInOrder) {
    const auto technique = Load("fx/lit.zfx", "Main");
    device.log->Clear();
    ASSERT_TRUE(technique->ApplyPass(1, 1, 1, 1));
    std::vector<std::string> names = device.log->Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "ApplyPipeline");
    const auto firstState = std::find(names.begin(), names.end(), "ApplyRenderState");
    const auto firstSampler = std::find(names.begin(), names.end(), "ApplySamplerState");
    ASSERT_NE(firstState, names.end());
    ASSERT_NE(firstSampler, names.end());
    EXPECT_LT(firstState, firstSampler);
    // No render state follows the first sampler call, so the two groups do not interleave.
    EXPECT_EQ(std::find(firstSampler, names.end(), "ApplyRenderState"), names.end());
    EXPECT_EQ(names.back(), "CommitParams");
    // Pipeline alone.
    device.log->Clear();
    // The last two arguments switch the render states and the sampler blocks; with both 0 only the
    // pipeline is applied.
    ASSERT_TRUE(technique->ApplyPass(0, 1, 0, 0));
    EXPECT_EQ(device.log->Count("ApplyRenderState") + device.log->Count("ApplySamplerState"), 0U);
    EXPECT_EQ(device.log->Count("ApplyPipeline"), 1U);
    // The technique has passes 0 and 1, so 2 is refused.
    EXPECT_FALSE(technique->ApplyPass(2, 1, 1, 1));
}

class CountingListener final : public ITechniqueListener {
public:
    void OnAlphaBlendChanged(ITechnique*) override { ++calls; }
    int calls = 0;
};

// Neither adding nor removing a listener notifies it.
TEST_F(EffectTechniqueTest, ListenersComeAndGo) {
    const auto technique = Load("fx/lit.zfx", "Main");
    CountingListener listener;
    technique->AddListener(&listener);
    technique->RemoveListener(&listener);
    EXPECT_EQ(listener.calls, 0);
}

TEST(SasAttributes, ParseCases) {
    struct Case {
        const char* text;
        bool ok;
        size_t records;
    };
    // A last entry without its semicolon is dropped without an error: "a=1;b=2" gives one record
    // and true. An entry without an equals sign ends the parse with false and keeps what came
    // before: "a=1;b;c=3;" stores a and never reaches c. A second equals sign is accepted, and
    // empty text is valid with no records.
    const Case cases[] = {{"", true, 0},   {"a=1;", true, 1}, {"a=1;b=2", true, 1}, {"a=1;b;c=3;", false, 1},
                          {";", false, 0}, {"k==v;", true, 1}};
    for (const Case& test : cases) {
        std::vector<Technique::SasAttribute> records;
        EXPECT_EQ(EffectTechnique::ParseSasAttributes(test.text, records), test.ok) << test.text;
        EXPECT_EQ(records.size(), test.records) << test.text;
    }
    std::vector<Technique::SasAttribute> records;
    // A key that is too long is cut to its first 63 characters; the record is still stored.
    const std::string longKey(100, 'k');
    EffectTechnique::ParseSasAttributes((longKey + "=v;").c_str(), records);
    EXPECT_EQ(std::string(records[0].key), std::string(63, 'k'));
}

}  // namespace
}  // namespace zubo::render
