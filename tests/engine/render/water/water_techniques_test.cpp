// The two water techniques over a renderer that hands out stand-in techniques and materials, with the
// mirrors' stand on the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext/ext_technique_registry.h"
#include "engine/render/i_param_table.h"
#include "engine/render/mirror/planar_mirror.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/water/advanced_water_technique.h"
#include "engine/render/water/simple_water_technique.h"
#include "engine/render/water/water_planes.h"
#include "engine/render/water/water_render_effect.h"
#include "tests/support/recording_device/recording_device.h"
#include "engine/utils/hashing.h"
#include "tests/engine/render/mirror/mirror_test_support.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/drawing_stand_in/stand_in_texture.h"
#include "tests/support/null_renderer.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using stand_in::StandInMaterial;
using stand_in::StandInTechnique;
using stand_in::StandInTexture;

// Hands out stand-ins and notes every technique and texture asked for.
class WaterRenderer final : public zubo::testing::NullRenderer {
public:
    ITechnique* CreateTechnique(const char* file, const char* name, ShaderMacro*, bool, const char*) override {
        // Noted before the name is checked, so refused requests show up in the list too; the tests
        // of the two spellings count on that.
        loads.push_back(std::string(file) + "::" + name);
        if (!offered.empty() && offered.count(name) == 0) {
            return nullptr;
        }
        return &techniques.emplace_back();
    }
    // Not subject to the offered names, so simple techniques can be had in every test. The note
    // keeps both modes, as in "simple 0 9".
    ITechnique* CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) override {
        loads.push_back("simple " + std::to_string(screenMode) + " " + std::to_string(blendMode));
        return &techniques.emplace_back();
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        return &materials.emplace_back(technique);
    }
    // Each request adds one name and one texture, so the same index in both lists belongs to the
    // same request.
    ITexture* LoadTexture(const char* name, int32_t, int32_t, int32_t, common::AsyncData**, int32_t) override {
        textureNames.push_back(name);
        return &textures.emplace_back();
    }
    // The registry's kinds, as the renderer hands them out.
    IExtTechnique* GetExtTechnique(uint32_t type, int32_t checkMode) override {
        return ExtTechniqueRegistry::Instance().Get(type, checkMode);
    }

    // The technique names the effect holds; empty: every name.
    std::set<std::string> offered;
    std::vector<std::string> loads;
    std::vector<std::string> textureNames;
    // Deques, because adding at the end leaves existing elements where they are; the pointers
    // handed out earlier would dangle if a vector grew.
    std::deque<StandInTechnique> techniques;
    std::deque<StandInMaterial> materials;
    std::deque<StandInTexture> textures;
};

class WaterTechniquesTest : public ::testing::Test {
protected:
    WaterTechniquesTest() {
        // The techniques find the renderer and the device's owner through these process-wide
        // services, so they have to be set before a test calls Init.
        GetExtServices().renderer = &renderer;
        GetExtServices().owner = stand.owner.get();
        camera.SetPerspective(60.0f, 4.0f / 3.0f, 1.0f, 500.0f);
        Matrix view = Matrix::MakeRotationX(0.4f);
        view.SetTranslation({0.0f, -8.0f, 30.0f});
        camera.SetViewMatrix(view);
        main.SetCamera(&camera);
    }
    ~WaterTechniquesTest() override {
        AdvancedWaterTechnique::Instance().Uninit();
        SimpleWaterTechnique::Instance().Uninit();
        GetExtServices() = {};
    }

    // The vertical translation is what the water takes as the item's height, so an item must be
    // placed before it is prepared.
    static void Place(RenderContext& item, float x, float height) {
        Matrix world = Matrix::MakeRotationY(0.3f);
        world.SetTranslation({x, height, 2.0f});
        item.SetWorldMatrix(world.Data());
    }
    // The table is keyed by the hash of the name. A missing entry fails the test with its name but
    // does not stop it, and false is returned.
    static bool BoolParam(IParamTable& table, const char* name) {
        bool value = false;
        EXPECT_TRUE(table.GetBool(common::HashString(name), value)) << name;
        return value;
    }
    static float FloatParam(IParamTable& table, const char* name) {
        float value = 0.0f;
        EXPECT_TRUE(table.GetFloat(common::HashString(name), value)) << name;
        return value;
    }
    static ITexture* Texture(const RenderOverrides& overrides, uint32_t slot) {
        // Starts as null, so a lookup that writes nothing reads as an empty slot.
        ITexture* texture = nullptr;
        overrides.GetTexture(slot, &texture);
        return texture;
    }

    mirror_test::MirrorStand stand{std::make_unique<zubo::testing::RecordingBackEnds>(), nullptr, 1024, 768};
    WaterRenderer renderer;
    CameraBase camera{DepthRange::MinusOneToOne};
    SceneContext main;
    AdvancedWaterTechnique& water = AdvancedWaterTechnique::Instance();
};

TEST_F(WaterTechniquesTest, InitLoadsTheEffectsAndTexturesAndDeclaresTheTable) {
    ASSERT_TRUE(water.Init());
    // Refraction is off at first, so the technique without it is loaded; the effect that draws the
    // refraction image is loaded regardless.
    EXPECT_EQ(renderer.loads, (std::vector<std::string>{"common/shader/Water.fx::Water_NoRefraction",
                                                        "common/shader/WaterRefraction.fx::WaterRefraction"}));
    EXPECT_EQ(renderer.textureNames,
              (std::vector<std::string>{"common/textures/WaterNormalMap1.tga", "common/textures/WaterNormalMap2.tga",
                                        "common/textures/WaterDetails.tga"}));
    IParamTable* table = water.GetParamTable();
    ASSERT_NE(table, nullptr);
    // The refraction switch and the four numbers checked below.
    EXPECT_EQ(table->GetCount(), 5u);
    EXPECT_FALSE(BoolParam(*table, "RefractionEnabled"));
    EXPECT_EQ(FloatParam(*table, "DetailScale"), 1.0f);
    EXPECT_EQ(FloatParam(*table, "DetailBump"), 8.0f);
    EXPECT_EQ(FloatParam(*table, "ReflectionBump"), -100.0f);
    EXPECT_EQ(FloatParam(*table, "RefractionBump"), 60.0f);
    // Normal map 1, details and normal map 2 in override slots 0, 3 and 4.
    const std::unique_ptr<RenderOverrides> overrides = water.BindTextures();
    EXPECT_EQ(Texture(*overrides, 0), &renderer.textures[0]);
    // The renderer's list is in order of loading, not of slot: the details were loaded third,
    // hence index 2, but are bound to slot 3.
    EXPECT_EQ(Texture(*overrides, 3), &renderer.textures[2]);
    EXPECT_EQ(Texture(*overrides, 4), &renderer.textures[1]);
}

TEST_F(WaterTechniquesTest, SwitchingRefractionReloadsTheWaterTechniqueOnce) {
    ASSERT_TRUE(water.Init());
    // Drops the requests made by Init, so that the list holds just those caused by switching.
    renderer.loads.clear();
    IParamTable& table = *water.GetParamTable();
    // Asking for the view's water scene is the point where the table is compared with the loaded
    // technique; with nothing changed it must not load again.
    water.GetWaterScene(main);
    EXPECT_TRUE(renderer.loads.empty()) << "unchanged";
    table.SetBool(common::HashString("RefractionEnabled"), true);
    water.GetWaterScene(main);
    // The second call finds the switch already followed, so the list below has one entry for
    // turning refraction on and not two.
    water.GetWaterScene(main);
    EXPECT_TRUE(water.IsRefractionEnabled());
    table.SetBool(common::HashString("RefractionEnabled"), false);
    water.GetWaterScene(main);
    // Switching tries the shorter spelling first, while Init begins with the longer one. Every
    // name is offered here, so the first try succeeds and the other spelling is not asked for.
    EXPECT_EQ(renderer.loads, (std::vector<std::string>{"common/shader/Water.fx::Water_Refracton",
                                                        "common/shader/Water.fx::Water_NoRefracton"}));
}

TEST_F(WaterTechniquesTest, EitherSpellingOfTheWaterTechniquesLoads) {
    struct Case {
        // The names the effect holds in this row; a request for another one gets null.
        std::set<std::string> offered;
        // Water technique requests expected from Init, refused ones included.
        std::vector<std::string> initLoads;
        // Requests expected from turning refraction on and then off again.
        std::vector<std::string> switchLoads;
    };
    const std::string effect = "common/shader/Water.fx::";
    // With the longer names, Init succeeds at once and each switch needs a second try, four
    // requests in all. With the shorter names it is the reverse: Init needs two tries and each
    // switch one.
    const std::vector<Case> cases = {
        {{"Water_Refraction", "Water_NoRefraction"},
         {effect + "Water_NoRefraction"},
         {effect + "Water_Refracton", effect + "Water_Refraction", effect + "Water_NoRefracton",
          effect + "Water_NoRefraction"}},
        {{"Water_Refracton", "Water_NoRefracton"},
         {effect + "Water_NoRefraction", effect + "Water_NoRefracton"},
         {effect + "Water_Refracton", effect + "Water_NoRefracton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.offered.begin());
        renderer.offered = c.offered;
        // The separate refraction effect's technique must stay available, or Init would be refused
        // more than the spelling under test.
        renderer.offered.insert("WaterRefraction");
        renderer.loads.clear();
        ASSERT_TRUE(water.Init());
        // The last request is the one for the refraction effect; without it, the tries for the
        // water technique remain.
        const std::vector<std::string> initLoads(renderer.loads.begin(), renderer.loads.end() - 1);
        EXPECT_EQ(initLoads, c.initLoads);
        renderer.loads.clear();
        IParamTable& table = *water.GetParamTable();
        // The switch is off after Init, so it has to be turned on first for both steps to be
        // changes.
        for (bool refraction : {true, false}) {
            table.SetBool(common::HashString("RefractionEnabled"), refraction);
            water.GetWaterScene(main);
            RenderContext* item = water.BeginDraw();
            EXPECT_NE(item, nullptr) << "the water technique is loaded, refraction " << refraction;
            if (item != nullptr) {
                // Items from BeginDraw belong to the caller, who deletes them.
                RenderContext::Delete(item);
            }
        }
        EXPECT_EQ(renderer.loads, c.switchLoads);
        // Makes the next row's Init load again with that row's names.
        water.Uninit();
    }
}

TEST_F(WaterTechniquesTest, ItemsAtTwoHeightsGetTheirOwnPlanesImagesAndValues) {
    ASSERT_TRUE(water.Init());
    // The lookup does not make a record; the view gets its water scene when an item is first
    // prepared for it.
    EXPECT_EQ(water.GetWaterScene(main), nullptr) << "a view not seen yet";
    EXPECT_EQ(water.GetMirror(main), nullptr);
    // The first and third items share a height, so three items need two planes.
    const float heights[] = {4.0f, 0.0f, 4.0f};
    std::vector<RenderContext*> items;
    std::vector<std::unique_ptr<RenderOverrides>> overrides;
    for (size_t i = 0; i < std::size(heights); ++i) {
        items.push_back(water.BeginDraw());
        ASSERT_NE(items.back(), nullptr);
        // Each item needs overrides of its own: preparing writes the plane's images into them, and
        // with a shared set the last item's plane would win. The item holds a plain pointer, which
        // stays good when the vector grows because the vector moves the owners and not the
        // overrides.
        overrides.push_back(water.BindTextures());
        items.back()->SetOverrides(overrides.back().get());
        Place(*items.back(), static_cast<float>(i), heights[i]);
        water.PrepareItem(*items.back(), main);
    }
    // Despite its name this counts the items prepared for the view, three here, and not the
    // planes, of which there are two.
    EXPECT_EQ(water.GetWaterPlaneCount(main), 3u);
    EXPECT_EQ(main.GetExtContextCount(kExtTechAdvancedWater), 3) << "the scene context asks the water";
    WaterScene* scene = water.GetWaterScene(main);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->planes.size(), 2u);
    WaterReflectionEntry* low = scene->planes.at(0.0f);
    WaterReflectionEntry* high = scene->planes.at(4.0f);
    // First by height and not by creation: the item at 4 was prepared before the one at 0, yet the
    // mirror is that of the plane at 0.
    EXPECT_EQ(water.GetMirror(main), low->GetMirror()) << "the first plane's";
    const WaterReflectionEntry* expected[] = {high, low, high};
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "item " << i);
        // Slot 1 takes the mirror's image and slot 2 the refraction image, both from the plane at
        // the item's own height.
        EXPECT_EQ(Texture(*overrides[i], 1), expected[i]->GetMirror()->GetTexture());
        EXPECT_EQ(Texture(*overrides[i], 2), expected[i]->GetRefraction());
        Matrix world;
        std::memcpy(world.Data(), items[i]->GetWorldMatrix().data(), sizeof(float) * 16);
        // Worked out again from the plane's own matrices, so an item given another plane's
        // matrices fails here even if its textures are right.
        const WaterItemValues values =
            ComputeWaterItemValues(world, heights[i], *expected[i]->GetMirror()->GetTextureMatrix(),
                                   expected[i]->textureMatrix, camera.GetWorldMatrix().GetTranslation());
        // The cast holds because the test's renderer makes no other type of material.
        auto* material = static_cast<StandInMaterial*>(items[i]->GetMaterial());
        EXPECT_EQ(material->floatArrays["reflection_matrix"],
                  std::vector<float>(values.reflection.Data(), values.reflection.Data() + 16));
        EXPECT_EQ(material->floatArrays["refraction_matrix"],
                  std::vector<float>(values.refraction.Data(), values.refraction.Data() + 16));
        EXPECT_EQ(material->floatArrays["camera_and_water"],
                  std::vector<float>(values.cameraAndWater, values.cameraAndWater + 4));
        EXPECT_EQ(items[i]->GetQueueId(), 0x60);
        // One number in the table becomes a vector of three, with the number twice and then 1:
        // -100 gives {-100, -100, 1}.
        EXPECT_EQ(material->floatArrays["ReflectionBump"], (std::vector<float>{-100.0f, -100.0f, 1.0f}));
        EXPECT_EQ(material->floatArrays["RefractionBump"], (std::vector<float>{60.0f, 60.0f, 1.0f}));
    }
    // The view's record may live on, but its item count starts again from zero.
    water.BeginFrame();
    EXPECT_EQ(water.GetWaterPlaneCount(main), 0u);
    // Uninitialised, the water counts no more: the contexts filed under its kind do.
    water.Uninit();
    // The owner has to be set before the context is added, as it decides the kind the context is
    // filed under. Null contents are enough, since just the number is asked for.
    main.SetOwnerTechnique(&water);
    main.AddExtContext(nullptr, nullptr, nullptr, 0);
    main.ClearOwnerTechnique();
    EXPECT_EQ(main.GetExtContextCount(kExtTechAdvancedWater), 1);
    for (size_t i = 0; i < items.size(); ++i) {
        // The vector owns the overrides, so each item drops its pointer before it is deleted.
        items[i]->SetOverrides(nullptr);
        RenderContext::Delete(items[i]);
    }
}

TEST_F(WaterTechniquesTest, TheSimpleWaterDrawsWithTheRenderersSimpleTechnique) {
    SimpleWaterTechnique& simple = SimpleWaterTechnique::Instance();
    ASSERT_TRUE(simple.Init());
    EXPECT_EQ(renderer.loads, (std::vector<std::string>{"simple 0 9"}));
    // The renderer's call takes no name, so the technique is named after it has been made.
    EXPECT_STREQ(renderer.techniques.back().GetName(), "simple_water_tech");
    RenderContext* item = simple.BeginDraw();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetQueueId(), 0x60);
    EXPECT_EQ(item->GetStates(kBlendSlot), RenderStateCache::Instance().GetBlendPreset(BlendPreset::Alpha, true));
    // An empty set of overrides rather than null, so callers can use the result as they would the
    // advanced water's.
    EXPECT_EQ(simple.BindTextures()->GetTextures().size(), 0u);
    // The item gets its material here, made from the technique that Init loaded.
    simple.PrepareItem(*item, main);
    ASSERT_NE(item->GetMaterial(), nullptr);
    EXPECT_EQ(item->GetMaterial()->GetTechnique(), &renderer.techniques.back());
    IMaterial* given = item->GetMaterial();
    // Preparing again must not make another material; otherwise an item prepared repeatedly would
    // add one each time.
    simple.PrepareItem(*item, main);
    EXPECT_EQ(item->GetMaterial(), given) << "a material is kept";
    // The simple water has no planes, so even after an item was prepared for the view there is no
    // mirror and no water scene.
    EXPECT_EQ(simple.GetMirror(main), nullptr);
    EXPECT_EQ(simple.GetWaterScene(main), nullptr);
    RenderContext::Delete(item);
}

// The recording device meets none of the advanced water's minimums.
TEST_F(WaterTechniquesTest, TheRegistryAnswersTypeNineByCheckMode) {
    zubo::testing::EngineWideLog log;
    ExtTechniqueRegistry& registry = ExtTechniqueRegistry::Instance();
    registry.Register(SimpleWaterTechnique::Instance());
    registry.Register(water);
    // The rest depends on this: if the device met the minimums, the three check modes could not be
    // told apart.
    ASSERT_FALSE(water.CheckCaps());
    // Mode 0 hands out the kind whatever the device can do, mode 1 gives null when the device
    // falls short, and mode 2 gives the simple water in its place.
    EXPECT_EQ(registry.Get(kExtTechAdvancedWater, 0), static_cast<IExtTechnique*>(&water));
    EXPECT_EQ(registry.Get(kExtTechAdvancedWater, 1), nullptr);
    EXPECT_TRUE(log.Contains("ExtTechnique <AdvancedWater> exceed the device caps."));
    EXPECT_EQ(registry.Get(kExtTechAdvancedWater, 2), static_cast<IExtTechnique*>(&SimpleWaterTechnique::Instance()));
    // The registry is process-wide, so the kinds registered here must not stay behind for the next
    // test.
    registry.ShutdownAll();
}

// The renderer's water effect: the kind's draw item and textures, the item prepared by the kind per view.
TEST_F(WaterTechniquesTest, WaterEffectsComeForTheWaterKindsAndFallBackOnADeviceTheAdvancedOneExceeds) {
    ExtTechniqueRegistry& registry = ExtTechniqueRegistry::Instance();
    registry.Register(SimpleWaterTechnique::Instance());
    registry.Register(water);
    // The simple water is initialised by hand, while the advanced one is left to be made ready
    // when an effect first asks for it.
    ASSERT_TRUE(SimpleWaterTechnique::Instance().Init());
    WaterEffectFactory factory(renderer);
    // A reference into the live device, so each row's changes are seen by the next check of the
    // capabilities.
    device::DeviceCaps& caps = static_cast<zubo::testing::RecordingDevice*>(stand.owner->GetDevice())->Caps();
    struct Case {
        uint32_t type;
        // Whether the row raises the device's limits far enough for the advanced water.
        bool meetsAdvanced;
        uint32_t kind;  // 0: no effect
    };
    // The advanced kind turns into the simple one on a weak device, while the glow kinds get no
    // effect even on a capable one, because the factory serves just the two water kinds.
    const Case cases[] = {{kExtTechSimpleWater, false, kExtTechSimpleWater},
                          {kExtTechAdvancedWater, false, kExtTechSimpleWater},
                          {kExtTechAdvancedWater, true, kExtTechAdvancedWater},
                          {kExtTechGlow, true, 0},
                          {kExtTechCpuGlow, true, 0}};
    for (const Case& c : cases) {
        // All three limits move together: 8, 8 and 1 satisfy the advanced water, and zeros do not.
        caps.maxTextureUnits = caps.maxTextureBlendStages = c.meetsAdvanced ? 8 : 0;
        caps.maxUserClipPlanes = c.meetsAdvanced ? 1 : 0;
        IRenderEffect* effect = factory.CreateRenderEffect(c.type, 1);
        if (c.kind == 0) {
            EXPECT_EQ(effect, nullptr) << c.type;
            // There is no effect to look into, so the checks below are skipped for this row.
            continue;
        }
        ASSERT_NE(effect, nullptr) << c.type;
        EXPECT_EQ(effect->GetKind(), c.kind) << c.type;
        RenderContext* item = effect->GetRenderContext();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetQueueId(), kWaterQueue);
        EXPECT_EQ(item->GetOverrides(), effect->GetTextures()) << "the item samples the effect's textures";
        // Placed before preparing, so that the advanced water finds the height 1.5 and makes its
        // plane there.
        Place(*item, 0.0f, 1.5f);
        effect->PrepareContext(*item, main);
        if (c.kind == kExtTechAdvancedWater) {
            EXPECT_EQ(water.GetWaterPlaneCount(main), 1u) << "the item's plane is the view's";
            EXPECT_EQ(Texture(*effect->GetTextures(), 1), water.GetMirror(main)->GetTexture());
            // Preparing also has to pass the effect's textures on to the item's draw inputs,
            // including those that come from the plane.
            EXPECT_EQ(item->GetDrawInputs().textures.size(), effect->GetTextures()->GetTextures().size());
        } else {
            EXPECT_NE(item->GetMaterial(), nullptr) << "the simple water's material";
        }
        // The item came from the effect and is not deleted separately, unlike those a test gets
        // from BeginDraw.
        effect->Release();
    }
    registry.ShutdownAll();
}

TEST_F(WaterTechniquesTest, RegisterAllFilesBothWaterKindsAndReadiesTheSimpleOne) {
    ExtTechniqueRegistry& registry = ExtTechniqueRegistry::Instance();
    // Has to come before RegisterAll, which files the kinds named here.
    ExtTechniqueRegistry::SetWaterKinds(&SimpleWaterTechnique::Instance(), &water);
    registry.RegisterAll();
    EXPECT_EQ(registry.Find(kExtTechSimpleWater), &SimpleWaterTechnique::Instance());
    EXPECT_EQ(registry.Find(kExtTechAdvancedWater), &water);
    // The simple water is initialised at once, so it is ready as the fallback whenever the
    // advanced one is refused.
    EXPECT_TRUE(registry.IsInitialised(kExtTechSimpleWater));
    EXPECT_FALSE(registry.IsInitialised(kExtTechAdvancedWater)) << "made ready when first asked for";
    registry.ShutdownAll();
    // The pointers are static and outlast the registry's shutdown, so they are reset for the tests
    // that follow.
    ExtTechniqueRegistry::SetWaterKinds(nullptr, nullptr);
}

}  // namespace
}  // namespace zubo::render
