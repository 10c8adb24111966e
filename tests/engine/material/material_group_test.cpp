/*
 * Drives MaterialGroup against recording doubles that note each call instead of rendering. Source
 * materials go into a data object, AddData makes one instance per material, named i0, i1 and so
 * on, and four controllers (0 to 3) lay their technique, mode, alpha, macros and parameters over
 * what the source gives. The tests read the outcome from the instances' recorded fields, from
 * reference counts and from the renderer's journal, where the order of lines is part of what is
 * checked. Setup writes to the same journal, so it has to be cleared right before the calls a test
 * wants to see.
 */
#include "engine/material/material_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/material/material_group_data.h"
#include "engine/material/xml_serializer.h"
#include "engine/utils/hashing.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/material/res_folder.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using material_test::RecordingMaterial;
using material_test::RecordingRenderer;
using material_test::RecordingShaderParam;
using material_test::RecordingTechnique;

// The cast is unchecked; it holds because the sources and the instances in these tests both come
// from RecordingRenderer.
RecordingMaterial& Recorded(IMaterial* material) { return *static_cast<RecordingMaterial*>(material); }

// Counts the notifications and remembers the group passed last, so a test can tell one rebuild
// from two and from none.
class CountingCallback final : public IMaterialGroupCallback {
public:
    void OnMaterialsChanged(IMaterialGroup* changed) override {
        ++calls;
        group = changed;
    }
    int calls = 0;
    IMaterialGroup* group = nullptr;
};

class MaterialGroupTest : public ::testing::Test {
protected:
    // Both objects start with one reference, which the fixture owns. They take the renderer by
    // reference, so it is declared ahead of them.
    MaterialGroupTest() : group(new MaterialGroup(renderer)), data(new MaterialGroupData("g.mtg", renderer)) {}
    ~MaterialGroupTest() override {
        // A test that releases the group itself sets the pointer to null, which keeps this from
        // releasing it twice. The body runs before the members are destroyed, so renderer and log
        // can still record what happens here.
        if (group != nullptr) {
            group->Release();
        }
        data->Release();
    }

    // A source material with a technique, a mode and an alpha.
    RecordingMaterial& Source(const std::string& name, uint8_t mode = 1, uint8_t alpha = 255) {
        RecordingMaterial& material = renderer.NewMaterial(name);
        material.technique = &renderer.Technique(name + "::tech");
        // A variant other than 0 shows where an instance's technique came from: 7 goes with the
        // source's technique, 0 with one set by a controller.
        material.variant = 7;
        material.mode = mode;
        material.alpha = alpha;
        data->AddMaterial(&material);
        // The data holds the material from here on, so the returned reference stays usable after
        // the creation reference is gone.
        material.Release();
        return material;
    }
    // GetMaterial answers null past the end, so the index must be below the group's material
    // count.
    RecordingMaterial& Instance(uint32_t index) { return Recorded(group->GetMaterial(index)); }
    // The space after the name keeps the lines of an instance i10 out of those asked for i1.
    std::vector<std::string> Calls(const std::string& instance) { return renderer.journal.Of(instance + " "); }

    testing::EngineWideLog log;
    RecordingRenderer renderer;
    MaterialGroup* group;
    MaterialGroupData* data;
};

// The controller is filled before there is any instance, so the values have to be kept and applied
// when AddData makes one. The order is fixed: first the source's state, technique, mode and alpha,
// then the controller's macro, then parameters by key and last those by slot.
TEST_F(MaterialGroupTest, AddingDataMakesAnInstanceOfEveryMaterialWithTheControllersAppliedInOrder) {
    Source("a", 1, 200);
    IMaterialController* controller = group->GetController(2);
    controller->SetMacro("FOG", "1");
    controller->SetFloat(common::HashString("Shine"), 0.5f, "Shine");
    controller->SetVector4ById(18, std::vector<float>{1, 2, 3, 4}.data());
    // Drops the lines written while the source was set up, so the comparison starts with the
    // making of i0.
    renderer.journal.Clear();
    CountingCallback callback;
    group->AddCallback(&callback);
    group->AddData(data);
    EXPECT_EQ(renderer.journal.Lines(),
              (std::vector<std::string>{"i0 of a", "i0 RefreshFromSource", "i0 SetTechnique a::tech 7",
                                        "i0 SetTransparentMode 1", "i0 SetAlpha 200", "i0 SetMacro FOG 1",
                                        "i0 SetParam Shine", "i0 SetParam #18"}));
    EXPECT_EQ(callback.calls, 1);
    EXPECT_EQ(callback.group, group);
    EXPECT_EQ(group->GetMaterialCount(), 1u);
    EXPECT_EQ(group->GetMaterial(1), nullptr);
    EXPECT_EQ(Instance(0).source, data->GetMaterial(0));
    group->RemoveCallback(&callback);
    group->Reset();
    // Still 1 although Reset rebuilds the group: a removed callback hears nothing more.
    EXPECT_EQ(callback.calls, 1);
}

// The source's alpha is multiplied by the factors of all controllers: 200 * 0.5 * 0.5 = 50. The
// result, not the single factor, is held to 0..255.
TEST_F(MaterialGroupTest, ControllerAlphasMultiplyAndAreHeldToAByte) {
    Source("a", 1, 200);
    group->AddData(data);
    group->GetController(0)->SetAlpha(0.5f);
    group->GetController(1)->SetAlpha(0.5f);
    EXPECT_EQ(Instance(0).alpha, 50);
    struct Case {
        float factor;
        uint8_t alpha;
    };
    // Controller 0 stays at 0.5, so each case starts from 200 * 0.5 = 100. A factor of 8 gives 800
    // and is held to 255, -1 gives -100 and is held to 0, and NaN, which compares false with both
    // limits, has to end as 0.
    for (const Case& c : {Case{8.0f, 255}, Case{-1.0f, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                          Case{std::numeric_limits<float>::infinity(), 255}, Case{1.0f, 100}}) {
        group->GetController(1)->SetAlpha(c.factor);
        EXPECT_EQ(Instance(0).alpha, c.alpha) << c.factor;
    }
    // The controller answers the factor it was given last, not the product.
    EXPECT_EQ(group->GetController(1)->GetAlpha(), 1.0f);
}

TEST_F(MaterialGroupTest, TheLastControllerWithAModeWins) {
    Source("a", 1);
    group->AddData(data);
    group->GetController(0)->SetTransparentMode(2);
    // Mode 0 counts as no mode: controller 3 comes after controller 0 and still leaves its 2 in
    // place. With 3 it wins.
    group->GetController(3)->SetTransparentMode(0);
    EXPECT_EQ(Instance(0).mode, 2);
    group->GetController(3)->SetTransparentMode(3);
    EXPECT_EQ(Instance(0).mode, 3);
    EXPECT_EQ(group->GetController(3)->GetTransparentMode(), 3);
    // Valid controller indices are 0 to 3; the next one answers null.
    EXPECT_EQ(group->GetController(4), nullptr);
}

TEST_F(MaterialGroupTest, ControllerTechniquesReplaceTheSourcesAndTheSameOneTwiceChangesNothing) {
    Source("a");
    group->AddData(data);
    EXPECT_EQ(Instance(0).technique, &renderer.Technique("a::tech"));
    RecordingTechnique& glow = renderer.Technique("fx::glow");
    CountingCallback callback;
    group->AddCallback(&callback);
    EXPECT_TRUE(group->GetController(1)->SetTechnique(&glow));
    // Setting the current technique again answers false and triggers no rebuild, which is why the
    // callback count below stays at 1.
    EXPECT_FALSE(group->GetController(1)->SetTechnique(&glow));
    EXPECT_EQ(Instance(0).technique, &glow);
    EXPECT_EQ(Instance(0).variant, 0u);
    EXPECT_EQ(callback.calls, 1);
    // A technique counts 1 at rest, so 2 is the controller's single hold; the repeated set must
    // not add another.
    EXPECT_EQ(glow.references, 2);

    // Controller 3 lies over controller 1, so its technique replaces glow on the instance. Of the
    // types tried here, 1 is taken and 2 is refused whatever the name.
    EXPECT_TRUE(group->GetController(3)->SetTechniqueByName(1, "fx::outline"));
    EXPECT_EQ(Instance(0).technique, &renderer.Technique("fx::outline"));
    EXPECT_EQ(renderer.Technique("fx::outline").references, 2);
    EXPECT_FALSE(group->GetController(3)->SetTechniqueByName(2, "fx::glow"));
    renderer.missingTechniques.insert("fx::none");
    EXPECT_FALSE(group->GetController(3)->SetTechniqueByName(1, "fx::none"));

    // With both controllers reset no technique lies over the source's any more, so its own returns
    // together with variant 7, and glow falls back to its count at rest.
    group->GetController(3)->Reset(false);
    group->GetController(1)->Reset(false);
    EXPECT_EQ(glow.references, 1);
    EXPECT_EQ(Instance(0).technique, &renderer.Technique("a::tech"));
    EXPECT_EQ(Instance(0).variant, 7u);
}

// The number at the end of the macro's name goes up with each forced rebuild, 0 and then 1, so the
// macros of an instance differ each time. One begin and end pair encloses all instances of a
// group, not each of them.
TEST_F(MaterialGroupTest, ForcedRebuildsSetANewMacroEachTimeInsideARebuildBatch) {
    Source("a");
    Source("b");
    group->AddData(data);
    renderer.journal.Clear();
    group->ForceRebuildTechniques();
    group->ForceRebuildTechniques();
    EXPECT_EQ(renderer.journal.Lines(),
              (std::vector<std::string>{
                  "renderer BeginTechniqueRebuild", "i0 SetMacro MY_CUSTOM_DEBUG_REBUILD_0 1", "i0 RebuildTechniques",
                  "i1 SetMacro MY_CUSTOM_DEBUG_REBUILD_0 1", "i1 RebuildTechniques", "renderer EndTechniqueRebuild",
                  "renderer BeginTechniqueRebuild", "i0 SetMacro MY_CUSTOM_DEBUG_REBUILD_1 1", "i0 RebuildTechniques",
                  "i1 SetMacro MY_CUSTOM_DEBUG_REBUILD_1 1", "i1 RebuildTechniques", "renderer EndTechniqueRebuild"}));
}

TEST_F(MaterialGroupTest, AllOpaqueMeansModesOneOrThree) {
    // A group without materials counts as opaque.
    EXPECT_TRUE(group->IsAllOpaque());
    Source("a", 1);
    Source("b", 3);
    group->AddData(data);
    EXPECT_TRUE(group->IsAllOpaque());
    // The mode is changed on the instance and not on its source, which shows that the group asks
    // its instances when called and keeps no earlier answer.
    Instance(1).mode = 2;
    EXPECT_FALSE(group->IsAllOpaque());
}

// Of five parameters set on the one controller, the float, the vector and the texture arrive at
// the other; the matrix and the int stay behind.
TEST_F(MaterialGroupTest, CopyToGivesTheTechniqueAndFloatVectorAndTextureParametersOnly) {
    Source("a");
    group->AddData(data);
    IMaterialController* from = group->GetController(0);
    IMaterialController* to = group->GetController(1);
    RecordingTechnique& glow = renderer.Technique("fx::glow");
    from->SetTechnique(&glow);
    const float four[4] = {1, 2, 3, 4};
    float matrix[16] = {};
    // The keys are plain numbers here and not hashes of the names; the controller files and finds
    // a value by the key alone.
    from->SetFloat(1, 0.25f, "F");
    from->SetVector4(2, four, "V");
    from->SetMatrix(3, matrix, "M");
    material_test::RecordingTexture texture("t.dds");
    from->SetTexture(4, &texture, "T");
    from->SetInt(5, 3, "I");
    from->CopyTo(to);
    ASSERT_NE(to->GetParam(1), nullptr);
    // The target gets a parameter object of its own with the same value, so a later change on one
    // controller does not show on the other.
    EXPECT_NE(to->GetParam(1), from->GetParam(1));
    EXPECT_EQ(to->GetParam(1)->GetFloat(), 0.25f);
    ASSERT_NE(to->GetParam(2), nullptr);
    EXPECT_EQ(std::vector<float>(to->GetParam(2)->GetVector4(), to->GetParam(2)->GetVector4() + 4),
              std::vector<float>(four, four + 4));
    ASSERT_NE(to->GetParam(4), nullptr);
    EXPECT_EQ(to->GetParam(4)->GetTexture(), &texture);
    EXPECT_EQ(to->GetParam(3), nullptr);
    EXPECT_EQ(to->GetParam(5), nullptr);
    // Refused because the copy already gave this controller the same technique.
    EXPECT_FALSE(to->SetTechnique(&glow));
}

// A controller makes a shader parameter at the first set of a key and writes later values into
// that same object. The object is what each instance is handed, now and at every later rebuild.
TEST_F(MaterialGroupTest, ParametersAreMadeOnceAndHandedAgainToRebuiltInstances) {
    Source("a");
    group->AddData(data);
    IMaterialController* controller = group->GetController(0);
    const uint32_t key = common::HashString("Color");
    const float first[3] = {1, 2, 3};
    const float second[3] = {4, 5, 6};
    controller->SetVector3(key, first, "Color");
    controller->SetVector3(key, second, "Color");
    const float array[6] = {1, 2, 3, 4, 5, 6};
    controller->SetFloatArray(9, array, 6, "Weights");
    controller->SetVectorArray(10, array, 1, "Bones");
    controller->SetMatrixById(38, std::vector<float>(16, 1.0f).data());
    controller->SetBool(11, true, "Lit");
    auto* color = static_cast<RecordingShaderParam*>(controller->GetParam(key));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->values, (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(color->type, 6u);
    EXPECT_EQ(static_cast<RecordingShaderParam*>(controller->GetParam(9))->count, 6u);
    EXPECT_EQ(static_cast<RecordingShaderParam*>(controller->GetParam(10))->type, 12u);
    EXPECT_EQ(static_cast<RecordingShaderParam*>(controller->GetParamById(38))->type, 8u);
    // Six sets, five objects: the second Color went into the first one's.
    EXPECT_EQ(renderer.params.size(), 5u);
    EXPECT_EQ(controller->GetParamById(39), nullptr);

    // A second copy of the data makes an instance that takes every parameter.
    renderer.journal.Clear();
    group->AddData(data);
    // Parameters by key come in the order they were first set, and those by slot after them: #38
    // is last although it was set before Lit.
    EXPECT_EQ(renderer.journal.Of("i1 SetParam"),
              (std::vector<std::string>{"i1 SetParam Color", "i1 SetParam Weights", "i1 SetParam Bones",
                                        "i1 SetParam Lit", "i1 SetParam #38"}));
    // The group's Reset resets its controllers first, so the rebuilt instances take none.
    renderer.journal.Clear();
    group->Reset();
    EXPECT_TRUE(color->released);
    EXPECT_EQ(renderer.journal.Of("i2 SetParam").size(), 0u);
    // Each parameter is taken back from the instance before it is refreshed from its source; after
    // that the source's technique, mode and alpha are applied as for a new instance.
    EXPECT_EQ(Calls("i0"),
              (std::vector<std::string>{"i0 RestoreParam Color", "i0 RestoreParam Weights", "i0 RestoreParam Bones",
                                        "i0 RestoreParam Lit", "i0 RestoreParam #38", "i0 RefreshFromSource",
                                        "i0 SetTechnique a::tech 7", "i0 SetTransparentMode 1", "i0 SetAlpha 255"}));
}

TEST_F(MaterialGroupTest, TexturesComeFromFilesAndRenderTargets) {
    Source("a");
    group->AddData(data);
    IMaterialController* controller = group->GetController(1);
    controller->SetTextureFile(common::HashString("Tex0"), "tex\\stone.dds", "Tex0");
    EXPECT_EQ(renderer.journal.Of("renderer LoadTexture"),
              (std::vector<std::string>{"renderer LoadTexture tex\\stone.dds -3 0 0 0 0"}));
    // The controller keeps no count of its own on the loaded texture; the parameter still answers
    // it.
    EXPECT_EQ(renderer.textures.front().references, 0);
    EXPECT_EQ(controller->GetParam(common::HashString("Tex0"))->GetTexture(), &renderer.textures.front());

    renderer.renderTargets["glow_rt"] = std::make_unique<material_test::RecordingRenderTarget>("glow_rt:tex");
    controller->SetRenderTargetTexture(7, "GlowMap", "glow_rt", true);
    EXPECT_EQ(controller->GetParam(7)->GetTexture(), renderer.renderTargets["glow_rt"]->GetTexture());
    EXPECT_TRUE(renderer.renderTargets["glow_rt"]->flag);
    controller->SetRenderTargetTexture(8, "Other", "missing_rt", true);
    // An unknown render target makes no parameter at all, rather than one with a null texture.
    EXPECT_EQ(controller->GetParam(8), nullptr);
    material_test::RecordingTexture texture("id.dds");
    controller->SetTextureById(3, &texture);
    EXPECT_EQ(controller->GetParamById(3)->GetTexture(), &texture);
}

TEST_F(MaterialGroupTest, MacrosGoToEveryInstanceAndARefusalIsLoggedForThatInstance) {
    Source("a");
    Source("b");
    group->AddData(data);
    Instance(0).refusedMacros.insert("SKIN");
    material_test::RecordingTexture diffuse("d.dds");
    Instance(0).textures[common::HashString("Tex0")] = &diffuse;
    IMaterialController* controller = group->GetController(0);
    controller->SetMacro("SKIN", "1");
    controller->SetMacro("SKIN", "2");
    // One line per refused set, and none for i1, which took both. The message names the instance,
    // its technique and the texture under Tex0, which is why that texture is set above.
    EXPECT_EQ(log.Count("mtl Name:[i0]of tech:[a::tech] with diffusemap: [d.dds] set macro error"), 2u);
    EXPECT_EQ(Instance(1).macros["SKIN"], "2");
    // The controller keeps the value it was given even though one of its instances refused it.
    EXPECT_STREQ(controller->GetMacro("SKIN"), "2");
    EXPECT_TRUE(controller->HasMacro("SKIN"));
    // A macro the controller was never given is looked for in the instances, beyond the first one,
    // since i0 has no OWN.
    Instance(1).macros["OWN"] = "x";
    EXPECT_TRUE(controller->HasMacro("OWN"));
    EXPECT_STREQ(controller->GetMacro("OWN"), "x");
    EXPECT_FALSE(controller->HasMacro("NONE"));
    EXPECT_EQ(controller->GetMacro("NONE"), nullptr);
    controller->SetMacro(std::string(100, 'M').c_str(), std::string(100, 'v').c_str());
    // Name and value are each cut to 63 characters, so the 100 given here arrive as 63.
    EXPECT_EQ(Instance(1).macros[std::string(63, 'M')], std::string(63, 'v'));

    renderer.journal.Clear();
    controller->Reset(true);
    // Two undos for three sets: SKIN was set twice but is one macro, and the cut name is the
    // other. OWN did not come from the controller and is left alone.
    EXPECT_EQ(renderer.journal.Of("i1 UndoMacro").size(), 2u);
    EXPECT_FALSE(controller->HasMacro("SKIN"));
    // A quiet reset takes back what the controller gave without applying the source's technique
    // again.
    EXPECT_EQ(renderer.journal.Of("i1 SetTechnique").size(), 0u);
}

TEST_F(MaterialGroupTest, GroupCallsReachEveryInstance) {
    Source("a");
    Source("b");
    group->AddData(data);
    renderer.journal.Clear();
    group->SetAlphaRef(9);
    group->SetFlagBit2(true);
    group->PushTransparentMode();
    group->PopTransparentMode();
    // One refusing instance is enough to make the group's answer false; the journal below shows
    // that the override reached both instances all the same.
    Instance(1).overrideAnswer = false;
    EXPECT_FALSE(group->OverrideTransparentMode(2, true));
    Instance(1).overrideAnswer = true;
    EXPECT_TRUE(group->OverrideTransparentMode(2, false));
    group->RestoreTransparentMode();
    group->SetInstanceSetting(1);
    group->RebuildTechniques();
    group->RebuildTechniquesAsync();
    EXPECT_EQ(Calls("i1"),
              (std::vector<std::string>{
                  "i1 SetAlphaRef 9", "i1 SetFlagBit2 1", "i1 PushTransparentMode", "i1 PopTransparentMode",
                  "i1 OverrideTransparentMode 2 1", "i1 OverrideTransparentMode 2 0", "i1 RestoreTransparentMode",
                  "i1 SetInstanceSetting 1", "i1 RebuildTechniques", "i1 RebuildTechniquesAsync"}));
    EXPECT_EQ(Calls("i0").size(), Calls("i1").size());
}

TEST_F(MaterialGroupTest, ClearReleasesInstancesSourcesAndData) {
    RecordingMaterial& source = Source("a");
    group->AddData(data);
    group->AddData(data);
    EXPECT_EQ(group->GetMaterialCount(), 2u);
    // One reference from the data and one for each of the two times the group added it.
    EXPECT_EQ(source.references, 3);
    group->Clear();
    EXPECT_EQ(source.references, 1);
    EXPECT_EQ(group->GetMaterialCount(), 0u);
    for (RecordingMaterial& material : renderer.materials) {
        // Instances are named i0 and i1 while the source is called a, so the first letter tells
        // them apart.
        if (material.name[0] == 'i') {
            EXPECT_EQ(material.references, 0) << material.name;
        }
    }
    group->Release();
    // Tells the fixture's destructor that the reference is already gone.
    group = nullptr;
    EXPECT_EQ(renderer.destroyedGroups, 1);
}

// Each AddRef is paired with a Release, so the count does not fall below the fixture's own 1.
// Updates lost between the threads could bring it to 0 and destroy the group early.
TEST_F(MaterialGroupTest, ReferencesCountAcrossThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < 1000; ++i) {
                group->AddRef();
                group->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(renderer.destroyedGroups, 0);
}

TEST_F(MaterialGroupTest, CheckReloadRebuildsWhenADataFileIsNewer) {
    material_test::ResFolder res;
    res.Write("g.mtg", material_test::GroupDocument("ab"), 0);
    MaterialGroupData* loaded = new MaterialGroupData("g.mtg", renderer);
    ASSERT_TRUE(loaded->AsResource().SyncLoad());
    group->AddData(loaded);
    // The group has to remember this setting: the instances that get it further down do not exist
    // yet.
    group->SetInstanceSetting(1);
    CountingCallback callback;
    group->AddCallback(&callback);
    group->CheckReload();
    EXPECT_EQ(callback.calls, 0);

    res.Write("g.mtg", material_test::GroupDocument("xyz"), 30);
    // Taken before the reload, as the instance is replaced later and the count of its old source
    // is still wanted then.
    RecordingMaterial& oldSource = Recorded(Instance(0).source);
    ASSERT_TRUE(loaded->ReloadIfChanged());
    // The group still holds the material the data let go of, until it rebuilds.
    EXPECT_EQ(oldSource.references, 1);
    renderer.journal.Clear();
    group->CheckReload();
    EXPECT_EQ(callback.calls, 1);
    ASSERT_EQ(group->GetMaterialCount(), 3u);
    EXPECT_EQ(Recorded(Instance(2).source).diffuse, "z");
    // The two materials of the first file gave i0 and i1, the three of the second give i2 to i4,
    // so i4 is the last new instance, and it received the setting from before the reload.
    EXPECT_EQ(renderer.journal.Of("i4 SetInstanceSetting").size(), 1u);
    EXPECT_EQ(oldSource.references, 0);
    // A rebuild brings the group level with its data, so asking again changes nothing.
    group->CheckReload();
    EXPECT_EQ(callback.calls, 1);
    loaded->Release();
}

}  // namespace
}  // namespace zubo::render
