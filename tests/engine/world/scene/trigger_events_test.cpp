// The trigger events on a fake clock: each kind's entry, exit, update and reset, against numpy's
// transcription of their blends (trigger_expectations.inc).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/i_triggers_callback.h"
#include "engine/world/lighting/light.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/object_group.h"
#include "engine/world/lighting/render_view.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/space/space_node.h"
#include "engine/world/scene/trigger_events.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/service/world.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/world/description_stand_ins.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/engine/world/trigger_test_support.h"
#include "tests/support/recording_log.h"
#include "trigger_expectations.inc"

namespace zubo::world::testing {
namespace {

// Event attributes are decimal integers, so a float value travels as its bit pattern. Bits(4.0f)
// is 0x40800000, written as 1082130432, and the event gets exactly 4.0f back. The attribute -1 is
// 0xFFFFFFFF, which read as a float is a NaN; the tests of values that are no number rest on that.
int32_t Bits(float value) { return std::bit_cast<int32_t>(value); }

class TriggerEventsTest : public ::testing::Test {
protected:
    // One trigger, a unit box at the origin, with the events given.
    SceneTrigger& Load(const std::string& events) {
        // The document lives just for this call, while the returned trigger belongs to the scene:
        // the reference is dead once a test replaces the scene. Events keep the order of the text,
        // and tests reach them by that index through GetEvent. A second call on the same scene
        // returns the newer trigger, as it takes the last one.
        utils::XmlDocHandle doc;
        doc.CreateTextDoc();
        EXPECT_TRUE(doc->ParseText(("<R><Triggers><t name=\"zone\">" + events + "</t></Triggers></R>").c_str()));
        scene->LoadTriggers(*doc.Get(), nullptr);
        return *scene->GetTriggers().back();
    }
    // UpdateTriggers takes a position but no time, so the clock has to be set before it. Entry and
    // exit are changes between calls: the first call with true after an outside step enters,
    // further ones update the stay. The point at x = 5 lies well outside the box around the
    // origin.
    void At(double ms, bool inside) {
        clock.Set(ms);
        scene->UpdateTriggers(inside ? Vector3{0, 0, 0} : Vector3{5, 0, 0});
    }
    FogInfo Fog() const {
        FogInfo fog;
        scene->GetFogBlock(fog);
        return fog;
    }
    // The current block is read first, so that fields not named here, such as the colours, keep
    // their values when the whole block is written back. Tests check the result through
    // shaderDensity and starts[0], not through the density field set here.
    void SetFog(float density, float start, float end) {
        FogInfo fog = Fog();
        fog.density = density;
        fog.SetStart(start);
        fog.end = end;
        scene->SetFogBlock(fog);
    }

    // A named light of the scene: the light manager finds lights by the name they joined with.
    Light* Lamp() {
        Light* lamp = LightFactory::Instance().Create(ILight::kPoint);
        EXPECT_NE(lamp, nullptr);
        lamp->SetName("lamp");
        EXPECT_TRUE(scene->AddObject(lamp));
        return lamp;
    }

    zubo::testing::EngineWideLog log;
    RenderStandIn renderer;
    FakeTriggerClock clock;
    Journal journal;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(TriggerEventsTest, FogBlendsFromTheSceneToTheLoadTimeValuesAndBack) {
    // Absent values take the fog of the moment the event loads.
    SetFog(kFogTargets[0], kFogTargets[1], kFogTargets[2]);
    // value0 is a packed colour as a signed integer: -16711936 is 0xFF00FF00, opaque green, hence
    // the green of 1 and red of 0 checked below. The three fog values are left out, so they are
    // taken now and must not follow later changes of the fog.
    Load(R"(<e type="5" value0="-16711936"/>)");
    // This second setting becomes the start of the blend, while the targets stay those captured by
    // Load. Were it made before Load, start and target would be equal and the blend could not be
    // seen.
    SetFog(kFogDensity, kFogStart, kFogEnd);
    for (size_t i = 0; i < std::size(kFogEnterTimes); ++i) {
        At(kFogEnterTimes[i], true);
        EXPECT_FLOAT_EQ(Fog().shaderDensity, kFogEntered[0][i]) << i;
        EXPECT_FLOAT_EQ(Fog().starts[0], kFogEntered[1][i]) << i;
        EXPECT_FLOAT_EQ(Fog().end, kFogEntered[2][i]) << i;
    }
    EXPECT_EQ(scene->GetFogColorBlend().to.g, 1.0f) << "the fog colour blends to value0";
    EXPECT_EQ(scene->GetFogColorBlend().to.r, 0.0f);
    // The way back aims at the scene's own fog from before the entry, not at the load-time values.
    // Its first step is the exit itself, and the last time in the table must lie past the end of
    // the blend for the settled check below.
    for (size_t i = 0; i < std::size(kFogLeaveTimes); ++i) {
        At(kFogLeaveTimes[i], false);
        EXPECT_FLOAT_EQ(Fog().shaderDensity, kFogLeft[0][i]) << i;
        EXPECT_FLOAT_EQ(Fog().starts[0], kFogLeft[1][i]) << i;
        EXPECT_FLOAT_EQ(Fog().end, kFogLeft[2][i]) << i;
    }
    EXPECT_FALSE(scene->GetTrigger(0)->IsBlending()) << "settled";
    // Once settled, the colour blend's target is again the colour saved before the entry, so the
    // green of value0 leaves no trace in the scene.
    EXPECT_EQ(scene->GetFogColorBlend().to.r, scene->GetFogColorBlend().saved.r);
}

TEST_F(TriggerEventsTest, AFogTargetThatIsNoNumberKeepsTheCurrentValue) {
    SetFog(0.5f, 10.0f, 200.0f);
    // All three fog values are NaN patterns here. The late second step matters: a NaN let into the
    // blend would spread to the fog by then, and a NaN compares unequal to everything, so the
    // exact checks would fail.
    Load(R"(<e type="5" value0="0" value1="-1" value2="-1" value3="-1"/>)");
    At(0.0, true);
    At(5000.0, true);
    EXPECT_EQ(Fog().shaderDensity, 0.5f);
    EXPECT_EQ(Fog().starts[0], 10.0f);
    EXPECT_EQ(Fog().end, 200.0f);
}

TEST_F(TriggerEventsTest, AmbientStartsTheScenesBlendAndRevertsIt) {
    // -16777216 is 0xFF000000, opaque black, so red runs from the 1 set below down to 0.
    Load(R"(<e type="7" value0="-16777216"/>)");
    ColorBlend& ambient = scene->GetAmbientBlend();
    ambient.Set(0xFFFFFFFFu);
    At(100.0, true);
    EXPECT_EQ(ambient.to.r, 0.0f);
    EXPECT_EQ(ambient.start, 100.0f);
    EXPECT_EQ(ambient.duration, 4000.0f);
    EXPECT_FALSE(scene->GetTrigger(0)->IsBlending()) << "the scene steps it";
    // The event just starts the blend that the scene holds, so updating triggers does not move it
    // and the test steps it by hand. 1100 is 1000 ms after the start at 100, a quarter of the 4000
    // ms, so red is 1 - 0.25 = 0.75.
    ambient.Step(1100.0);
    EXPECT_FLOAT_EQ(ambient.current.r, 0.75f);
    // An exit in mid-blend starts from the colour reached, 0.75, and heads for the saved 1, so
    // there is no jump. The reset that follows does jump: the current colour is the old one at
    // once and the duration is 0.
    At(1100.0, false);
    EXPECT_EQ(ambient.from.r, 0.75f);
    EXPECT_EQ(ambient.to.r, 1.0f);
    scene->ResetTriggers();
    EXPECT_EQ(ambient.current.r, 1.0f);
    EXPECT_EQ(ambient.duration, 0.0f);
}

TEST_F(TriggerEventsTest, ALightBlendsItsSpecularColourAndIntensityAsNumpyDoes) {
    Light* lamp = Lamp();
    const ColorF source{kLightSource[0], kLightSource[1], kLightSource[2], kLightSource[3]};
    lamp->SetSpecular(source, 0.0f);
    lamp->SetIntensity(kLightIntensities[0]);
    // The packed colour goes through int32_t because the attribute is signed, while the intensity
    // goes as float bits. The light must have its source colour and intensity before the entry, as
    // those are what the blend starts from and later returns to.
    Load("<e type=\"4\" target=\"lamp\" value0=\"" + std::to_string(static_cast<int32_t>(kLightPacked)) +
         "\" value1=\"" + std::to_string(Bits(kLightIntensities[1])) + "\"/>");
    for (size_t i = 0; i < std::size(kLightTimes); ++i) {
        At(kLightTimes[i], true);
        const ColorF c = lamp->GetSpecular(0.0f);
        EXPECT_NEAR(c.r, kLightColors[i][0], 1e-6f) << i;
        EXPECT_NEAR(c.g, kLightColors[i][1], 1e-6f) << i;
        EXPECT_NEAR(c.b, kLightColors[i][2], 1e-6f) << i;
        EXPECT_NEAR(c.a, kLightColors[i][3], 1e-6f) << i;
        EXPECT_FLOAT_EQ(lamp->GetIntensity(), kLightIntensityAt[i]) << i;
    }
    // The exit blends back to the colour saved at the entry and the saved intensity.
    At(5000.0, false);
    // The exit came at 5000, so this is 4001 ms into the way back, just past its end. A step at an
    // earlier time would still show a mixed colour.
    At(9001.0, false);
    EXPECT_NEAR(lamp->GetSpecular(0.0f).r, source.r, 1e-6f);
    EXPECT_FLOAT_EQ(lamp->GetIntensity(), kLightIntensities[0]);
    auto& event = static_cast<SceneLightEvent&>(*scene->GetTrigger(0)->GetEvent(0));
    // The four numbers come alpha first: 0.5 lands in alpha and 0.1 in red. Reading them as red,
    // green, blue, alpha would shift each channel by one.
    event.SetVarVector("dest_color", 0.5f, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(event.GetDestinationColor().r, 0.1f);
    EXPECT_EQ(event.GetDestinationColor().a, 0.5f);
    // This spelling is not the one used for the source colour. If its ones had landed in the
    // destination, the red checked at the end would be 1 and not 0.1.
    event.SetVarVector("src_colour", 1, 1, 1, 1);
    event.SetVarVector("src_color", 0.0f, 0.7f, 0.0f, 0.0f);
    EXPECT_EQ(event.GetSourceColor().r, 0.7f);
    EXPECT_EQ(event.GetDestinationColor().r, 0.1f) << "another name changes nothing";
}

TEST_F(TriggerEventsTest, ALightIntensityThatIsNoNumberStaysAndAMissingLightStopsTheEvent) {
    Light* lamp = Lamp();
    lamp->SetIntensity(2.0f);
    // The first event has no value1, so no intensity to blend to, and the lamp must keep its 2.
    // The second names a light the scene lacks and ends up inactive, without disturbing the first.
    SceneTrigger& trigger = Load(R"(<e type="4" target="lamp" value0="-1"/><e type="4" target="gone"/>)");
    At(0.0, true);
    At(5000.0, true);
    EXPECT_EQ(lamp->GetIntensity(), 2.0f);
    EXPECT_FALSE(trigger.GetEvent(1)->IsActive());
    // Reset after the entry puts the entry's colour back.
    lamp->SetSpecular({0.9f, 0.9f, 0.9f, 1.0f}, 0.0f);
    scene->ResetTriggers();
    EXPECT_NE(lamp->GetSpecular(0.0f).r, 0.9f);
}

TEST_F(TriggerEventsTest, VisibilityFadesReverseFromTheCurrentAlpha) {
    // The group must exist before the entry, since the event looks for its target by name. Passing
    // true makes the group if there is none yet; \"nobody\" is left unmade on purpose for the
    // second event.
    ASSERT_NE(scene->GetObjectGroup("crowd", true), nullptr);
    SceneTrigger& trigger = Load(R"(<e type="8" target="crowd"/><e type="8" target="nobody"/>)");
    auto& fade = static_cast<SceneVisibilityEvent&>(*trigger.GetEvent(0));
    At(0.0, true);
    At(50.0, true);
    // The fade runs at 0.0037 of alpha per ms, so a full one takes about 270 ms. After 50 ms alpha
    // is 1 - 0.185 = 0.815.
    EXPECT_NEAR(fade.GetAlpha(), 1.0f - 50 * 0.0037f, 1e-5f);
    At(60.0, false);
    At(100.0, false);
    // The exit at 60 turns the fade round from the alpha last reached, 0.815, and does not apply
    // the 10 ms since the step at 50. The 40 ms after it give back 0.148, so alpha is 0.963 and
    // not 1.
    EXPECT_NEAR(fade.GetAlpha(), 1.0f - 50 * 0.0037f + 40 * 0.0037f, 1e-5f) << "reversed within 100 ms";
    At(400.0, false);
    EXPECT_EQ(fade.GetAlpha(), 1.0f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(trigger.GetEvent(1)->IsActive()) << "nothing of that name";
    At(500.0, true);
    At(900.0, true);
    // 400 ms at this rate would take off 1.48, more than there is, so the value is clamped at 0.
    // The same holds for the way up, which ends at exactly 1.
    EXPECT_EQ(fade.GetAlpha(), 0.0f);
    scene->ResetTriggers();
    EXPECT_EQ(fade.GetAlpha(), 1.0f) << "the object is whole again";
}

class RouteEventsTest : public TriggerEventsTest {
protected:
    KindObject* Cart(const Vector3& position) {
        // The name counts the carts made so far, so the first is \"cart0\". That holds because the
        // cart joins the list at the end of this method. Its index in the list is also what Where
        // expects.
        auto* cart = new KindObject(journal, 0x4000, ("cart" + std::to_string(carts.size())).c_str());
        EXPECT_TRUE(scene->AddObject(cart));
        cart->GetSpaceNode()->SetPosition(position);
        EXPECT_TRUE(scene->GetObjectGroup("carts", true)->AddMember(cart));
        carts.push_back(cart);
        return cart;
    }
    Vector3 Where(size_t i) const { return carts[i]->GetSpaceNode()->GetPosition(); }
    // The carts are raw pointers in the scene and have to leave it while it still exists. TearDown
    // runs before the fixture's destructor, which destroys the scene, so each cart is taken out
    // first and then its node is released.
    void TearDown() override {
        for (KindObject* cart : carts) {
            scene->RemoveObject(cart);
            cart->GetSpaceNode()->Release();
        }
    }
    std::vector<KindObject*> carts;
};

TEST_F(RouteEventsTest, MembersSlideAlongTheRouteAndWrapByWholeLengths) {
    Cart({1, 2, 0});
    // value0 holds the speed as float bits, 4 units per second. From x = 1 the cart reaches 5
    // after one second and 13 after two more, which the route length of 10 brings back to 3. The y
    // of 2 lies off the route and is kept, as just the movement along it changes.
    Load("<e type=\"9\" target=\"carts\" value0=\"" + std::to_string(Bits(4.0f)) + R"(" start="0,0,0" end="10,0,0"/>)");
    At(0.0, true);
    EXPECT_EQ(Where(0), (Vector3{1, 2, 0})) << "the first step only takes the time";
    At(1000.0, true);
    EXPECT_EQ(Where(0), (Vector3{5, 2, 0}));
    At(3000.0, true);
    EXPECT_EQ(Where(0), (Vector3{3, 2, 0})) << "13 along wraps to 3";
    // Forty units in one step: four whole lengths at once.
    At(13000.0, true);
    EXPECT_NEAR(Where(0).x, 3.0f, 1e-4f);
    EXPECT_TRUE(scene->GetTrigger(0)->IsBlending()) << "a route keeps its trigger stepping";
    At(14000.0, false);
    At(15000.0, false);
    EXPECT_NEAR(Where(0).x, 3.0f, 1e-4f) << "outside it rests";
}

TEST_F(RouteEventsTest, StillAndZeroLengthAndNoNumberRoutesMoveNothing) {
    // The cart starts beyond the route's end at 10. A wrap applied without movement would bring it
    // back to 2, so staying at 12 shows that such routes do not touch their members at all.
    Cart({12, 0, 0});
    // Three routes that must rest: speed 0, a route whose start equals its end, and one without a
    // speed. The second has a huge speed on purpose, since wrapping by a length of zero would
    // yield a NaN or an infinity.
    Load(R"(<e type="9" target="carts" value0="0" start="0,0,0" end="10,0,0"/>)"
         "<e type=\"9\" target=\"carts\" value0=\"" +
         std::to_string(Bits(1e30f)) +
         R"(" start="3,3,3" end="3,3,3"/>)"
         R"(<e type="9" target="carts" start="0,0,0" end="10,0,0"/>)");
    for (double t : {0.0, 1000.0, 2000.0, 1e7})
        At(t, true);
    EXPECT_EQ(Where(0), (Vector3{12, 0, 0}));
}

TEST_F(TriggerEventsTest, TheSkyCrossFadesToTheAreaTextureAndBackHoldingEachTextureOnce) {
    RecordingSkyBoxFactory skies;
    WorldUnits units = World::DefaultUnits();
    units.skyBoxFactory = &skies;
    // The units have to name the recording factory before they are installed, and be installed
    // before SetSkyBox, which gets the sky box from that factory. The material is then put into
    // the box by hand, so that the event's calls reach the journal.
    InstalledUnits installed(units);
    ASSERT_TRUE(scene->SetSkyBox("sky.gim"));
    render::material_test::Journal calls;
    render::material_test::RecordingMaterial material(calls, "sky");
    skies.made[0]->material = &material;
    const uint32_t tex0 = common::HashString("Tex0");
    const uint32_t tex1 = common::HashString("Tex1");
    material.SetTextureFile(tex0, "day.dds", "Tex0");
    auto* day = static_cast<render::material_test::RecordingTexture*>(material.GetTexture(tex0));
    SceneTrigger& trigger = Load(R"(<e type="10" area_sky_tex="night.dds" sky_material="blend_sky"/>)");
    EXPECT_EQ(renderer.liveTextures, 1) << "the area texture is held";
    // The set-up has written lines of its own to the journal. Their number is noted here and that
    // many are cut off before the comparison, so the expected list holds just what the event did.
    const size_t before = calls.Lines().size();
    At(0.0, true);
    // One reference is the material's own and one is the event's, taken at the entry to bring the
    // texture back later. Without it the day texture could go away when \"Tex0\" is bound to the
    // night one.
    EXPECT_EQ(day->references, 2);
    At(1000.0, true);
    At(4001.0, true);
    At(4002.0, false);
    At(9000.0, false);
    std::vector<std::string> seen = calls.Lines();
    seen.erase(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(before));
    const std::string t0 = std::to_string(tex0), t1 = std::to_string(tex1);
    const std::string blend = std::to_string(common::HashString("TexBlendValue"));
    // Five steps, read in order. The entry sets the blend technique, binds the night texture to
    // \"Tex1\" and starts at 0. The step at 1000 gives 1000 / 4000 = 0.25. At 4001 the night
    // texture moves to \"Tex0\" and the blend technique is left. The exit at 4002 does the same
    // with the day texture, and the step at 9000 finishes it.
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "sky SetTechniqueByName 0 blend_sky", "sky SetTextureFile " + t1 + " night.dds Tex1",
                  "sky SetVarFloat " + blend + " 0.000000 TexBlendValue",
                  "sky SetVarFloat " + blend + " 0.250000 TexBlendValue", "sky SetTechniqueByName 0 ",
                  "sky SetTextureFile " + t0 + " night.dds Tex0", "sky SetTechniqueByName 0 blend_sky",
                  "sky SetTextureFile " + t1 + " day.dds Tex1", "sky SetVarFloat " + blend + " 0.000000 TexBlendValue",
                  "sky SetTechniqueByName 0 ", "sky SetTextureFile " + t0 + " day.dds Tex0"}));
    EXPECT_EQ(day->references, 1) << "the saved texture went back at the exit";
    // Removing the event gives back the area texture, and the saved one is not released again.
    EXPECT_TRUE(trigger.RemoveEvent(0u));
    EXPECT_EQ(renderer.liveTextures, 0);
    EXPECT_EQ(day->references, 1);
    // The sky box notes its release in the factory's journal.
    scene.reset();
}

// A sky of "day.dds" under the technique "day_sky", on a material that notes every call.
class SkyEventsTest : public TriggerEventsTest {
protected:
    void SetUp() override {
        // The factory must be in place before the units are installed, which is why the
        // installation waits in an optional until now. The base fixture's scene was built before
        // that, so the tests here make a new one before they set a sky.
        units.skyBoxFactory = &skies;
        installed.emplace(units);
    }
    // The sky box goes back to its factory, which lives until the fixture goes.
    void TearDown() override { scene.reset(); }

    // Further events may join the sky event in its trigger.
    SceneTrigger& FreshSky(const std::string& more = "") {
        // The new scene is built first and the old one is destroyed by the assignment, with its
        // triggers and lights; references from an earlier case must not be used after this. The
        // material is shared by all cases, so its technique and texture are set to the day state
        // again.
        scene = std::make_unique<Scene>(1, 2, 3);
        EXPECT_TRUE(scene->SetSkyBox("sky.gim"));
        skies.made.back()->material = &material;
        material.SetTechnique(&dayTechnique, 0);
        material.SetTextureFile(tex0, "day.dds", "Tex0");
        day = static_cast<render::material_test::RecordingTexture*>(material.GetTexture(tex0));
        return Load(R"(<e type="10" area_sky_tex="night.dds" sky_material="blend_sky"/>)" + more);
    }
    // The technique the material was last set to by name and the file last bound to "Tex0".
    std::string Shown() const {
        // FreshSky sets the technique by object and not by name, so until an event sets one by
        // name there is no line to find and the day technique is the right answer.
        std::string technique = "day_sky", texture;
        const std::string byName = "sky SetTechniqueByName 0 ";
        const std::string bound = "sky SetTextureFile " + std::to_string(tex0) + " ";
        // The journal is never cleared between cases, so later lines override earlier ones and the
        // last match wins. A line for \"Tex0\" ending in \"night.dds Tex0\" yields \"night.dds\":
        // the prefix is cut off in front and five characters, the space and \"Tex0\", at the end.
        // Bindings to \"Tex1\" carry another hash and are passed over.
        for (const std::string& line : calls.Lines()) {
            if (line.starts_with(byName))
                technique = line.substr(byName.size());
            else if (line.starts_with(bound) && line.ends_with(" Tex0"))
                texture = line.substr(bound.size(), line.size() - bound.size() - 5);
        }
        return technique + " " + texture;
    }

    // These members are destroyed before those of the base fixture, the scene among them, so the
    // scene must be dropped in TearDown. Among themselves, the installed units go before the units
    // and the factory they refer to.
    RecordingSkyBoxFactory skies;
    WorldUnits units = World::DefaultUnits();
    std::optional<InstalledUnits> installed;
    render::material_test::Journal calls;
    render::material_test::RecordingMaterial material{calls, "sky"};
    render::material_test::RecordingTechnique dayTechnique{"day_sky"};
    const uint32_t tex0 = common::HashString("Tex0");
    render::material_test::RecordingTexture* day = nullptr;
};

// However the event or its trigger is switched while the point is inside, or the point steps out and
// straight back in, the stay shows the area sky and the exit gives back the sky there was before.
TEST_F(SkyEventsTest, EverySwitchInsideTheZoneEndsWithTheSkyThereWasBefore) {
    enum Step { kInside, kOutside, kEventOff, kEventOn, kTriggerOff, kTriggerOn };
    struct Case {
        const char* name;
        std::vector<std::pair<double, Step>> steps;
    };
    // A fade lasts 4000 ms, and each list ends late enough for the area sky to be complete. The
    // second ends 2300 ms after the event is switched on again, so switching on must not start the
    // fade afresh. The last two allow 4100 ms from the new entry, at 5000 and at 4200.
    const Case cases[] = {
        {"the event is switched on after an entry it skipped",
         {{0, kEventOff}, {0, kInside}, {100, kInside}, {200, kEventOn}, {1000, kInside}, {4300, kInside}}},
        {"the event is switched off and on again during the fade",
         {{0, kInside}, {1000, kInside}, {1000, kEventOff}, {2000, kInside}, {2000, kEventOn}, {4300, kInside}}},
        {"the point steps out and back in while the sky fades back",
         {{0, kInside}, {4001, kInside}, {4100, kOutside}, {5000, kInside}, {9100, kInside}}},
        {"the trigger is switched off and on while the point stays",
         {{0, kInside}, {4001, kInside}, {4100, kTriggerOff}, {4100, kTriggerOn}, {4200, kInside}, {8300, kInside}}},
    };
    for (const Case& c : cases) {
        SceneTrigger& trigger = FreshSky();
        for (const auto& [ms, step] : c.steps) {
            // The switches do not go through At, so the clock is set here for them too; otherwise
            // a switch would happen at the time of the step before it.
            clock.Set(ms);
            if (step == kInside || step == kOutside)
                At(ms, step == kInside);
            else if (step == kEventOff || step == kEventOn)
                trigger.GetEvent(0)->SetEnable(step == kEventOn);
            else
                trigger.SetEnable(step == kTriggerOn);
        }
        EXPECT_EQ(Shown(), "day_sky night.dds") << c.name;
        const double last = c.steps.back().first;
        At(last + 100, false);
        // The exit came at last + 100, so the way back has had 4100 ms, just more than the 4000 it
        // needs.
        At(last + 4200, false);
        EXPECT_EQ(Shown(), "day_sky day.dds") << c.name;
        EXPECT_EQ(day->references, 1) << c.name << ": the saved sky is held once and given back";
    }
}

// A trigger switched off inside the zone, or during the fade back after the point left, still finishes
// the way back: fog, light and sky end as they were before the entry.
TEST_F(SkyEventsTest, ATriggerSwitchedOffFinishesTheWayBackToTheSceneThereWasBefore) {
    const struct {
        const char* name;
        // A negative time means that the point never leaves, and then the switch-off alone must
        // start the way back. In the other case the point leaves at 4200 and the trigger is
        // switched off at 5200, with the fade back a quarter done.
        double leaveAt;
    } cases[] = {{"switched off inside during the entry's fade", -1.0}, {"switched off during the fade back", 4200.0}};
    for (const auto& c : cases) {
        SceneTrigger& trigger = FreshSky(R"(<e type="4" target="lamp" value0="-16711936"/>)"
                                         "<e type=\"5\" value1=\"" +
                                         std::to_string(Bits(0.1f)) + "\" value2=\"" + std::to_string(Bits(50.0f)) +
                                         "\" value3=\"" + std::to_string(Bits(80.0f)) + "\"/>");
        // The lamp joins after the trigger has loaded, because FreshSky replaces the scene and an
        // earlier lamp would be gone. It still has to be there before the entry. The event's green
        // has no red in it, so a red of 1 at the end shows a finished return.
        Light* lamp = Lamp();
        lamp->SetSpecular({1, 1, 1, 1}, 0.0f);
        SetFog(0.5f, 10.0f, 200.0f);
        At(0, true);
        At(1000, true);
        const bool inside = c.leaveAt < 0;
        if (!inside) {
            At(4100, true);
            At(c.leaveAt, false);
            At(c.leaveAt + 1000, false);
        }
        const double off = inside ? 1000.0 : c.leaveAt + 1000;
        trigger.SetEnable(false);
        // The point stays where it was, so in the first case no exit can help. The third step is
        // 4100 ms after the first one that follows the switch-off, long enough for a whole way
        // back, and the last lets the trigger settle.
        for (double ms : {off + 100, off + 2000, off + 4200, off + 4300})
            At(ms, inside);
        EXPECT_FALSE(trigger.IsBlending()) << c.name << ": settled";
        EXPECT_NEAR(lamp->GetSpecular(0.0f).r, 1.0f, 1e-6f) << c.name;
        EXPECT_FLOAT_EQ(Fog().shaderDensity, 0.5f) << c.name;
        EXPECT_FLOAT_EQ(Fog().starts[0], 10.0f) << c.name;
        EXPECT_FLOAT_EQ(Fog().end, 200.0f) << c.name;
        EXPECT_EQ(Shown(), "day_sky day.dds") << c.name;
        EXPECT_EQ(day->references, 1) << c.name << ": the saved sky is given back";
    }
}

// A once sky event switched on inside the zone takes the sky on its first stay and gives it back at the
// exit; on a later stay, whose entry and exit pass it by, it takes nothing it could not give back.
TEST_F(SkyEventsTest, AOnceSkySwitchedOnInsideTakesTheSkyOnlyOnTheFirstStay) {
    // FreshSky is spelled out here because the sky event itself needs function=\"1\", and further
    // text passed to FreshSky would just add other events.
    scene = std::make_unique<Scene>(1, 2, 3);
    ASSERT_TRUE(scene->SetSkyBox("sky.gim"));
    skies.made.back()->material = &material;
    material.SetTechnique(&dayTechnique, 0);
    material.SetTextureFile(tex0, "day.dds", "Tex0");
    day = static_cast<render::material_test::RecordingTexture*>(material.GetTexture(tex0));
    SceneTrigger& trigger = Load(R"(<e type="10" area_sky_tex="night.dds" sky_material="blend_sky" function="1"/>)");
    TriggerEvent& sky = *trigger.GetEvent(0);
    const char* shownInStay[] = {"day_sky night.dds", "day_sky day.dds"};
    for (int stay = 0; stay < 2; ++stay) {
        // The stays lie 20000 ms apart, while the first is over after 8300, so the second starts
        // from a settled trigger. In both the event is off at the entry and switched on right
        // after, but just the first may take the sky.
        const double start = stay * 20000.0;
        sky.SetEnable(false);
        At(start, true);
        sky.SetEnable(true);
        At(start + 4100, true);
        EXPECT_EQ(Shown(), shownInStay[stay]) << "stay " << stay;
        At(start + 4200, false);
        At(start + 8300, false);
        EXPECT_EQ(Shown(), "day_sky day.dds") << "after stay " << stay;
        EXPECT_EQ(day->references, 1) << "after stay " << stay << ": no sky is held";
    }
}

// Runs a hook as the trigger's exit reaches an event of type 13.
class ExitHook final : public ITriggersCallback {
public:
    explicit ExitHook(std::function<void()> hook) : hook(std::move(hook)) {}
    void OnEventEnter(int) override {}
    void OnEventLeave(int type) override {
        if (type == 13)
            hook();
    }
    // One slot serves all types. Events may write to it, but this test reads none of the values.
    double* GetValueSlot(int) override { return &value; }
    void SetCurrentTrigger(const char*) override {}

private:
    std::function<void()> hook;
    double value = 0.0;
};

// Switched on by a callback of its trigger's exit, after the exit passed it, the sky event takes no sky:
// the point is on its way out.
TEST_F(SkyEventsTest, SwitchedOnByACallbackOfTheExitTheSkyStaysAsItWas) {
    SceneTrigger& trigger = FreshSky();
    TriggerEvent& sky = *trigger.GetEvent(0);
    sky.SetEnable(false);
    // Events are reached in the order they were added, so this one, behind the sky event, is left
    // after it. The hook therefore switches the sky on when its own turn in the exit is already
    // over. With the order reversed the test would check another case.
    ASSERT_NE(trigger.CreateEvent(13), nullptr);
    trigger.SetOwnCallback(std::make_unique<ExitHook>([&] { sky.SetEnable(true); }));
    At(0, true);
    At(100, false);
    At(4300, false);
    EXPECT_EQ(Shown(), "day_sky day.dds");
    EXPECT_EQ(day->references, 1) << "no sky is held";
}

TEST_F(TriggerEventsTest, TheAdvancedLightBlendsTheMainLightAndAmbientSetToTheFilesValues) {
    Light* sun = scene->CreateLight(ILight::kDirectional);
    ASSERT_NE(sun, nullptr);
    sun->SetDiffuse({1, 1, 1, 1}, 0.0f);
    // The event takes the main light from the render view's first list. No frame is rendered here
    // to fill that list, so the sun is put in by hand, and taken out again at the end of the test.
    scene->GetRenderView()->GetLightLists()[0].push_back(sun);
    AmbientBlock start;
    std::copy(std::begin(kAdvancedStartSet), std::end(kAdvancedStartSet), start.begin());
    scene->SetDefaultRadianceCube(start);
    SceneTrigger& trigger = Load(R"(<e type="12"/>)");
    auto& event = static_cast<SceneAdvancedLightEvent&>(*trigger.GetEvent(0));
    const char* names[7] = {"Sun", "Amb0", "Amb1", "Amb2", "Amb3", "Amb4", "Amb5"};
    // Two header lines come first, then the sun's triple, a power line and six ambient triples.
    // Carriage returns are used in the first part and plain line feeds in the rest, so the reader
    // has to cope with both.
    std::string text = "light file\r\nversion 2\r\n";
    text += std::string(names[0]) + " [" + std::to_string(kLightFileRgb[0][0]) + ", " +
            std::to_string(kLightFileRgb[0][1]) + ", " + std::to_string(kLightFileRgb[0][2]) + "]\r\nPower 1.5,\r\n";
    for (int i = 1; i < 7; ++i)
        text += std::string(names[i]) + " [" + std::to_string(kLightFileRgb[i][0]) + ", " +
                std::to_string(kLightFileRgb[i][1]) + ", " + std::to_string(kLightFileRgb[i][2]) + "]\n";
    // The text is handed over directly, so no file is needed. It must come before the entry, so
    // that the blend has the file's values to aim at.
    event.ReadLightFile(text.data(), text.size());
    At(0.0, true);
    At(1000.0, true);
    const ColorF c = sun->GetDiffuse(0.0f);
    EXPECT_NEAR(c.r, kAdvancedColorAt1000[0], 1e-6f);
    EXPECT_NEAR(c.g, kAdvancedColorAt1000[1], 1e-6f);
    EXPECT_NEAR(c.b, kAdvancedColorAt1000[2], 1e-6f);
    // The event writes the same colour to the diffuse and the specular side of the light, although
    // just the diffuse one was set at the start.
    EXPECT_NEAR(sun->GetSpecular(0.0f).g, kAdvancedColorAt1000[1], 1e-6f);
    AmbientBlock now;
    scene->GetDefaultRadianceCube(now);
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_NEAR(now[i], kAdvancedSetAt1000[i], 1e-6f) << i;
    // 5000 is past the 4000 ms blend, so the ambient set must equal the file's values and no
    // longer a mixture. The exit follows at the same moment and is complete at 9001.
    At(5000.0, true);
    scene->GetDefaultRadianceCube(now);
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_NEAR(now[i], kAdvancedFileSet[i], 1e-6f) << i;
    At(5000.0, false);
    At(9001.0, false);
    scene->GetDefaultRadianceCube(now);
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_NEAR(now[i], kAdvancedStartSet[i], 1e-6f) << i;
    EXPECT_NEAR(sun->GetDiffuse(0.0f).g, 1.0f, 1e-6f);
    scene->GetRenderView()->GetLightLists()[0].clear();
}

// Switched on inside the zone after an entry it skipped, or off and on again during the blend, a light
// event ends the stay at its colours and its exit gives back the colours there were before.
TEST_F(TriggerEventsTest, LightsSwitchedInsideTheZoneEndWithTheColoursThereWereBefore) {
    enum Step { kInside, kEventOff, kEventOn };
    struct Case {
        const char* name;
        std::vector<std::pair<double, Step>> steps;
    };
    // Both lists end at 4300, past 4000 ms counted from the entry at 0. In the second the events
    // were off from 1000 to 2000, and the 2300 ms left after that would be too few for a blend
    // started afresh.
    const Case cases[] = {
        {"the event is switched on after an entry it skipped",
         {{0, kEventOff}, {0, kInside}, {100, kInside}, {200, kEventOn}, {1000, kInside}, {4300, kInside}}},
        {"the event is switched off and on again during the blend",
         {{0, kInside}, {1000, kInside}, {1000, kEventOff}, {2000, kInside}, {2000, kEventOn}, {4300, kInside}}},
    };
    const ColorF before{0.2f, 0.4f, 0.6f, 1.0f};
    const ColorF zone(0xFF336699u);
    AmbientBlock beforeSet;
    for (size_t i = 0; i < beforeSet.size(); ++i)
        beforeSet[i] = 0.05f * static_cast<float>(i);
    const std::string lightFile =
        "light file\nversion 2\nSun [51, 102, 153]\nPower 1,\n"
        "A [10, 20, 30]\nB [40, 50, 60]\nC [70, 80, 90]\nD [1, 2, 3]\nE [4, 5, 6]\nF [7, 8, 9]\n";
    const auto expectColor = [](const ColorF& got, const ColorF& wanted, const std::string& what) {
        EXPECT_NEAR(got.r, wanted.r, 1e-6f) << what;
        EXPECT_NEAR(got.g, wanted.g, 1e-6f) << what;
        EXPECT_NEAR(got.b, wanted.b, 1e-6f) << what;
    };
    for (const Case& c : cases) {
        scene = std::make_unique<Scene>(1, 2, 3);
        Light* lamp = Lamp();
        lamp->SetSpecular(before, 0.0f);
        lamp->SetIntensity(2.0f);
        Light* sun = scene->CreateLight(ILight::kDirectional);
        ASSERT_NE(sun, nullptr);
        sun->SetDiffuse(before, 0.0f);
        scene->GetRenderView()->GetLightLists()[0].push_back(sun);
        scene->SetDefaultRadianceCube(beforeSet);
        SceneTrigger& trigger =
            Load("<e type=\"4\" target=\"lamp\" value0=\"" + std::to_string(static_cast<int32_t>(0xFF336699u)) +
                 "\" value1=\"" + std::to_string(Bits(5.0f)) + "\"/><e type=\"12\"/>");
        auto& advanced = static_cast<SceneAdvancedLightEvent&>(*trigger.GetEvent(1));
        advanced.ReadLightFile(lightFile.data(), lightFile.size());
        for (const auto& [ms, step] : c.steps) {
            clock.Set(ms);
            if (step == kInside) {
                At(ms, true);
            } else {
                // The lamp's event and the sun's are switched together, so one list of steps
                // covers both kinds.
                trigger.GetEvent(0)->SetEnable(step == kEventOn);
                advanced.SetEnable(step == kEventOn);
            }
        }
        const std::string name = c.name;
        expectColor(lamp->GetSpecular(0.0f), zone, name + ": the lamp in the zone");
        EXPECT_FLOAT_EQ(lamp->GetIntensity(), 5.0f) << name;
        expectColor(sun->GetDiffuse(0.0f), advanced.GetFileColor(), name + ": the sun in the zone");
        const double last = c.steps.back().first;
        At(last + 100, false);
        At(last + 4200, false);
        expectColor(lamp->GetSpecular(0.0f), before, name + ": the lamp after the exit");
        EXPECT_FLOAT_EQ(lamp->GetIntensity(), 2.0f) << name;
        expectColor(sun->GetDiffuse(0.0f), before, name + ": the sun after the exit");
        AmbientBlock now;
        scene->GetDefaultRadianceCube(now);
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_NEAR(now[i], beforeSet[i], 1e-6f) << name << ": ambient " << i;
        // The list was filled by hand with this scene's sun, so it is emptied before the next pass
        // replaces the scene.
        scene->GetRenderView()->GetLightLists()[0].clear();
    }
}

TEST_F(TriggerEventsTest, LightFilesWithFewerOrBadLinesKeepWhatTheyCannotRead) {
    Load(R"(<e type="12"/>)");
    auto& event = static_cast<SceneAdvancedLightEvent&>(*scene->GetTrigger(0)->GetEvent(0));
    // Channels are divided by 255, so 255 gives 1 and 51 gives 0.2. The ambient line is found by
    // its place after the power line and not by its name: \"A\" fills the first triple, indices 0
    // to 2, and index 3 would be the start of the second.
    const std::string good = "a\nb\nSun [255, 0, 51]\nx 1.0,\nA [51, 51, 51]\n";
    event.ReadLightFile(good.data(), good.size());
    EXPECT_FLOAT_EQ(event.GetFileColor().r, 1.0f);
    EXPECT_FLOAT_EQ(event.GetFileColor().b, 0.2f);
    EXPECT_FLOAT_EQ(event.GetFileSet()[0], 0.2f);
    EXPECT_EQ(event.GetFileSet()[3], 0.0f) << "the file ends before the second triple";
    // A name longer than any field, missing brackets and numbers: nothing read, nothing overrun.
    const std::string bad = "a\nb\n" + std::string(5000, 'N') + " [9, 9\nx\n[1, 2, 3]\nB 1, 2, 3\n";
    // The bad text is read over the good one's values, so the old 1 and 0.2 must survive. A reader
    // that cleared its fields before parsing would fail here.
    event.ReadLightFile(bad.data(), bad.size());
    EXPECT_FLOAT_EQ(event.GetFileColor().r, 1.0f);
    EXPECT_FLOAT_EQ(event.GetFileSet()[0], 0.2f);
}

TEST_F(TriggerEventsTest, TheNotificationKindsHandTheirValues) {
    SceneTrigger& trigger = Load(R"(<e type="11" water_height="1.5"/><e type="13"/><e type="3"/><e type="6"/>)");
    RecordingTriggersCallback callback;
    scene->SetTriggerCallback(&callback);
    // This replaces the 1.5 from the loaded text, so 4.25 has to reach the callback. The next call
    // uses a name the event does not know, and its 9 must not replace the height.
    trigger.GetEvent(0)->SetVarVector("water_height", 4.25f, 0, 0, 0);
    trigger.GetEvent(0)->SetVarVector("depth", 9.0f, 0, 0, 0);
    // The slots are filled beforehand so that a write can be told from none: types 3 and 6 must
    // leave the 8, while type 13 must turn its 1 into 0.
    callback.values[3] = callback.values[6] = 8.0;
    callback.values[13] = 1.0;
    At(0.0, true);
    EXPECT_EQ(callback.values[11], 4.25);
    EXPECT_EQ(callback.values[13], 0.0);
    EXPECT_EQ(callback.values[3], 8.0) << "no value of their own";
    EXPECT_EQ(callback.values[6], 8.0);
    At(1.0, true);
    EXPECT_TRUE(trigger.IsBlending()) << "a water event keeps the trigger stepping";
}

}  // namespace
}  // namespace zubo::world::testing

namespace zubo::world::testing {
namespace {

class ObjectEventsTest : public TriggerEventsTest {
protected:
    template <typename Object>
    Object* Placed(Object* object, const char* name) {
        object->SetName(name);
        EXPECT_TRUE(scene->AddObject(object));
        // Kept so that TearDown can take the object out of the scene and release its node,
        // whatever its type.
        placed.push_back(object);
        return object;
    }
    void TearDown() override {
        for (ISpaceObject* object : placed) {
            ISpaceNode* node = object->GetSpaceNode();
            scene->RemoveObject(object);
            node->Release();
        }
        // The factory outlives the single test, so it is cleared once the nodes are released, and
        // no model is left over for the next test.
        ModelFactory::Instance().Clear();
    }
    std::vector<ISpaceObject*> placed;
};

TEST_F(ObjectEventsTest, AnEffectIsToggledAndTheExitUndoesTheEntry) {
    SfxBase* spark = Placed<SfxBase>(new SpeedFx, "spark");
    // The toggle goes by the state at the entry, so the effect is stopped first to see it restart.
    // The second half makes it active again and sees the reverse: the entry stops it, and undoing
    // that restarts it.
    spark->Shutdown(true);
    Load(R"(<e type="1" target="spark"/><e type="1" target="none"/>)");
    // A restart plays the effect from its start, which its next update makes active.
    At(0.0, true);
    EXPECT_EQ(spark->GetState(), ISfxBase::kInactive) << "a still effect restarts";
    At(1.0, false);
    EXPECT_EQ(spark->GetState(), ISfxBase::kShutdown);
    spark->SetActive(true);
    At(2.0, true);
    EXPECT_EQ(spark->GetState(), ISfxBase::kShutdown) << "a playing effect stops";
    scene->ResetTriggers();
    EXPECT_EQ(spark->GetState(), ISfxBase::kInactive) << "a reset after the entry restarts it";
}

TEST_F(ObjectEventsTest, AnEffectFadesThroughItsAlphaPercentAndResetsToFull) {
    SfxBase* smoke = Placed<SfxBase>(new SpeedFx, "smoke");
    Load(R"(<e type="8" target="smoke"/>)");
    At(0.0, true);
    At(100.0, true);
    EXPECT_NEAR(smoke->GetAlphaPercent(), 1.0f - 100 * 0.0037f, 1e-5f);
    // By now the rate of 0.0037 per ms would have taken off 1.48, so the fade is over and the
    // effect is hidden rather than left invisible at an alpha of 0.
    At(400.0, true);
    EXPECT_FALSE(smoke->IsVisible()) << "faded out, it hides";
    scene->ResetTriggers();
    EXPECT_EQ(smoke->GetAlphaPercent(), 1.0f) << "the top of the range its fades use";
    EXPECT_TRUE(smoke->IsVisible());
}

TEST_F(ObjectEventsTest, AModelShowsOnEntryHidesOncePlayedAndAnAbsentExitAnimationShowsNothing) {
    Model* door = Placed(ModelFactory::Instance().CreateEmptyModel(), "door");
    Model* gate = Placed(ModelFactory::Instance().CreateEmptyModel(), "gate");
    SceneTrigger& trigger = Load(R"(<e type="2" target="door" value0="1" function="4"/>)"
                                 R"(<e type="2" target="gate" value0="1" value1="3"/>)");
    // Both models are hidden first, so that being visible afterwards can just come from the event.
    // The gate is hidden again before the exit for the same reason.
    door->SetVisible(false, false, false);
    gate->SetVisible(false, false, false);
    At(0.0, true);
    EXPECT_FALSE(door->IsVisible()) << "shown, then hidden in the same step: it plays nothing";
    EXPECT_TRUE(gate->IsVisible());
    EXPECT_FALSE(trigger.GetEvent(0)->IsActive());
    EXPECT_TRUE(trigger.GetEvent(1)->IsActive()) << "without function 4 it stays active";
    gate->SetVisible(false, false, false);
    At(1.0, false);
    EXPECT_FALSE(door->IsVisible()) << "value1 -1 plays nothing on exit";
    EXPECT_TRUE(gate->IsVisible()) << "value1 3 shows the model and plays";
    door->SetVisible(false, false, false);
    scene->ResetTriggers();
    EXPECT_TRUE(door->IsVisible());
}

}  // namespace
}  // namespace zubo::world::testing

namespace zubo::world::testing {
namespace {

// A model of the fixtures, drawn with the material module's recording materials.
class ModelFadeEventTest : public ModelTest {
protected:
    PublishedMaterialRenderer published;
    FakeTriggerClock clock;
    // Declared after the published renderer and the clock, so it is destroyed before them.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(ModelFadeEventTest, AModelFadesThroughItsSubMaterialsWithInstancingOff) {
    Model* body = Create("body.gim");
    ASSERT_NE(body, nullptr);
    ASSERT_GT(body->GetSubMeshCount(), 0u);
    body->SetName("body");
    ASSERT_TRUE(scene->AddObject(body));
    render::IMaterial* material = body->GetSubMesh(0)->GetMaterial();
    ASSERT_NE(material, nullptr);
    // The fade uses mode 2, so starting from 1 shows both the switch at the entry and the return
    // to the saved mode at the end.
    material->SetTransparentMode(1);
    utils::XmlDocHandle doc;
    doc.CreateTextDoc();
    ASSERT_TRUE(doc->ParseText(R"(<R><Triggers><t name="zone"><e type="8" target="body"/></t></Triggers></R>)"));
    scene->LoadTriggers(*doc.Get(), nullptr);
    clock.Set(0.0);
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_EQ(material->GetTransparentMode(), 2);
    EXPECT_FALSE(body->IsInstancingEnabled());
    clock.Set(100.0);
    scene->UpdateTriggers({0, 0, 0});
    // Alpha reaches the material as a byte cut off towards zero: after 100 ms it is 0.63, times
    // 255 is 160.65, stored as 160. Rounding would give 161.
    EXPECT_EQ(material->GetAlpha(), static_cast<uint8_t>((1.0f - 100 * 0.0037f) * 255.0f));
    clock.Set(400.0);
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_FALSE(body->IsVisible());
    // Back in: shown, and whole again opaque with instancing on.
    scene->UpdateTriggers({5, 0, 0});
    EXPECT_TRUE(body->IsVisible());
    // 400 ms after the exit, more than the 270 or so a full fade takes, so the model is whole and
    // its mode and instancing must be back.
    clock.Set(800.0);
    scene->UpdateTriggers({5, 0, 0});
    EXPECT_EQ(material->GetTransparentMode(), 1);
    EXPECT_TRUE(body->IsInstancingEnabled());
    ISpaceNode* node = body->GetSpaceNode();
    scene->RemoveObject(body);
    node->Release();
    // Dropped here because the fixture's TearDown runs before its members are destroyed, and the
    // scene would otherwise outlive it.
    scene.reset();
}

}  // namespace
}  // namespace zubo::world::testing
