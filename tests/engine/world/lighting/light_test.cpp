/*
 * Checks lights from creation to release: starting values, colour tracks over the day, shadows,
 * bounds, group masks and XML descriptions. Tests get a light in one of two ways, and the
 * difference matters: straight from the factory it stands outside a scene, where usage flags do
 * not switch shadows and groups cannot be found, while a light made by the scene follows its day
 * time and registers shadow dependencies with it. Results are mostly read from the render light,
 * the renderer's side of a light. The fixture stands in for the renderer and its shadow-map
 * manager and records the log. A second fixture reads lights from XML text.
 */
#include "engine/world/lighting/light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "camera_light_expectations.inc"
#include "engine/render/i_light_base.h"
#include "engine/render/i_shadow_map.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/camera.h"
#include "engine/world/space/object_group.h"
#include "engine/world/scene/scene.h"
#include "engine/world/lighting/shadow_map_dependency.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "tests/engine/world/owned_light.h"
#include "tests/engine/world/pose_track.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::RenderStandIn;

// The scene takes the day time in seconds, while track keys lie at fractions of a day: 0.25 *
// kDay, or 21600 seconds, reads a track at 0.25.
constexpr float kDay = 86400.0f;

// The renderer's shadow-map manager as the lights drive it: it keeps the maps it made until they are
// released.
class RecordingShadowMaps final : public render::IShadowMapMgr {
public:
    // A map that leaves the live list when released but stays in memory until its owner goes, so
    // pointers to it can still be compared afterwards.
    class Map final : public render::IShadowMap {
    public:
        explicit Map(RecordingShadowMaps& owner) : owner(owner) {}
        // Needs the map to be in the live list, as erase takes a valid position; a map is
        // therefore released once.
        void Release() override { owner.live.erase(std::find(owner.live.begin(), owner.live.end(), this)); }
        void Create() override {}
        void SetEnable(bool) override {}
        bool IsEnabled() override { return true; }
        void SetSizeLevel(int32_t) override {}
        ~Map() override = default;

    private:
        RecordingShadowMaps& owner;
    };

    // Registers itself as the renderer's manager for its lifetime, so lights made while it exists
    // get their maps here.
    RecordingShadowMaps() { render::SetShadowMapMgr(this); }
    ~RecordingShadowMaps() override { render::SetShadowMapMgr(nullptr); }
    void Start(bool, bool, bool) override {}
    render::IShadowMap* CreateShadowMap(uint32_t kind, render::LightBase*) override {
        kinds.push_back(kind);
        // The unique_ptr in made owns the map and live gets its plain address. Growing made moves
        // the pointers, not the maps, so addresses in live stay valid.
        live.push_back(&made.emplace_back(std::make_unique<Map>(*this)).operator*());
        return live.back();
    }
    void RenderShadowMaps() override {}
    void SetRenderSkip(bool) override {}
    void EnableShadowMap(bool, bool, bool) override {}

    // Owns the maps, released ones included.
    std::vector<std::unique_ptr<Map>> made;
    // Maps created and not yet released; an empty list means the lights gave back what they took.
    std::vector<render::IShadowMap*> live;
    // The kind of each map asked for, in order of the calls.
    std::vector<uint32_t> kinds;
};

// Compares channel by channel, so a failure names the channel that is off.
void ExpectColor(const ColorF& actual, const ColorF& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// The colour that has reached the renderer, as opposed to Light::GetDiffuse, which reads the track
// at a given time.
ColorF RenderDiffuse(Light& light) {
    const render::LightVec4& value = light.GetRenderLight()->GetDiffuse();
    return {value[0], value[1], value[2], value[3]};
}

using testing::OwnedLight;

// The scene is declared last and so destroyed first: lights that go down with it still find the
// shadow-map manager, the renderer and the log in place.
class LightTest : public ::testing::Test {
protected:
    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }
    // A failed creation is reported here, but the null pointer is still returned to the test.
    Light* InScene(int32_t kind) {
        Light* light = scene->CreateLight(kind);
        EXPECT_NE(light, nullptr);
        return light;
    }
    // Compares addresses and does not follow the pointer, so it may be asked about null, as
    // happens for a spot light without a dependency.
    bool DependsOn(const ShadowMapDependency* dependency) const {
        const auto& all = scene->GetRenderDependencies();
        return std::find(all.begin(), all.end(), dependency) != all.end();
    }

    zubo::testing::EngineWideLog log;
    RenderStandIn renderer;
    RecordingShadowMaps shadowMaps;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

// The cone angles are radians: 0.7853982 is 45 degrees and 1.0471976 is 60 degrees. Only the spot
// light has cones, and the directional light has neither range nor attenuation.
TEST_F(LightTest, EachKindStartsWithItsRenderLightsValues) {
    struct Case {
        int32_t kind;
        float range;
        float attenuation[3];
        float inner, outer;
    };
    const Case cases[] = {{1, 10000.0f, {0.0f, 0.001f, 0.0f}, 0.0f, 0.0f},
                          {2, 10000.0f, {0.0f, 0.001f, 0.0f}, 0.7853982f, 1.0471976f},
                          {3, 0.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        OwnedLight light(LightFactory::Instance().Create(c.kind));
        ASSERT_NE(light, nullptr);
        render::ILightBase* renderLight = light->GetRenderLight();
        EXPECT_EQ(light->GetLightType(), c.kind);
        // rfind with start 0 can match at the beginning alone, so this tests for a prefix; what
        // follows it is left open.
        EXPECT_EQ(light->GetName().rfind("light_", 0), 0u);
        EXPECT_STREQ(light->GetTypeName(), "Light");
        EXPECT_EQ(light->GetType(), 1);
        EXPECT_FLOAT_EQ(renderLight->GetRange(), c.range);
        // Starting at -1 exposes an output that was not written, since 0 is among the expected
        // values.
        float a0 = -1, a1 = -1, a2 = -1;
        renderLight->GetAttenuation(&a0, &a1, &a2);
        EXPECT_FLOAT_EQ(a0, c.attenuation[0]);
        EXPECT_FLOAT_EQ(a1, c.attenuation[1]);
        EXPECT_FLOAT_EQ(a2, c.attenuation[2]);
        EXPECT_FLOAT_EQ(renderLight->GetInnerConeAngle(), c.inner);
        EXPECT_FLOAT_EQ(renderLight->GetOuterConeAngle(), c.outer);
        EXPECT_FLOAT_EQ(light->GetIntensity(), 1.0f);
        EXPECT_EQ(light->GetDirection(), (Vector3{0.0f, -1.0f, 0.0f}));
        EXPECT_TRUE(light->IsEnabled());
        EXPECT_TRUE(light->IsLit());
        EXPECT_TRUE(light->IsGlobal());
        EXPECT_EQ(light->GetUsageFlags(), 1u);
        EXPECT_EQ(light->GetCustomAttr(), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(light->GetLitGroupMask(), (LitGroupMask{0, 0, 0, 0}));
        ExpectColor(RenderDiffuse(*light), {1.0f, 1.0f, 1.0f, 1.0f});
        // A new light already has one diffuse key, which the tests that set a key at time 0
        // replace.
        ASSERT_EQ(light->GetDiffuseTrack().GetKeys().size(), 1u);
        EXPECT_EQ(light->GetDiffuseTrack().GetMode(), 1u);
        ExpectColor(light->GetAmbient(0.3f), {0.0f, 0.0f, 0.0f, 0.0f});
    }
    // The known kinds are 1 to 3; another number gives null instead of a default light.
    EXPECT_EQ(LightFactory::Instance().Create(4), nullptr);
}

// Each case builds a bare track in its mode, without a light or a scene, and samples it at times
// with values computed beforehand.
TEST_F(LightTest, ColourTracksReadLikeNumpy) {
    for (const TrackCase& c : kTrackCases) {
        LightColorTrack track(c.mode);
        for (const auto& [time, color] : c.keys)
            track.SetKey(color, time);
        for (const auto& [time, expected] : c.samples) {
            SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " at " << time);
            ExpectColor(track.Evaluate(time), expected, 1e-4f);
        }
    }
}

// The starting key lies at time 0, so setting red there leaves one key. A track of one key has the
// same colour at every time, also at 3.0, far past the key.
TEST_F(LightTest, AKeyAtAnExistingTimeReplacesIt) {
    OwnedLight light(LightFactory::Instance().Create(ILight::kPoint));
    const ColorF red{1.0f, 0.0f, 0.0f, 1.0f};
    light->SetDiffuse(red, 0.0f);
    EXPECT_EQ(light->GetDiffuseTrack().GetKeys().size(), 1u);
    for (float t : {0.0f, 0.4f, 3.0f})
        ExpectColor(light->GetDiffuse(t), red);
    ExpectColor(RenderDiffuse(*light), red);
}

// The track runs from a at 0 to b at 0.5, so a quarter day lies halfway: red (0.2 + 0.6) / 2 =
// 0.4, green (0.4 + 0) / 2 = 0.2, blue (0.6 + 0.2) / 2 = 0.4. Three quarters of a day lie past the
// last key and come back to 0.25, giving the same colour, and two full days come back to the
// start.
TEST_F(LightTest, TheDayTimeMapsIntoTheKeys) {
    Light* light = InScene(ILight::kPoint);
    const ColorF a{0.2f, 0.4f, 0.6f, 1.0f};
    const ColorF b{0.6f, 0.0f, 0.2f, 1.0f};
    const ColorF middle{0.4f, 0.2f, 0.4f, 1.0f};
    light->SetDiffuse(a, 0.0f);
    light->SetDiffuse(b, 0.5f);
    const LightColorTrack& track = light->GetDiffuseTrack();
    EXPECT_FLOAT_EQ(track.GetStart(), 0.0f);
    EXPECT_FLOAT_EQ(track.GetEnd(), 0.5f);
    EXPECT_FLOAT_EQ(track.GetLength(), 0.5f);
    // Ranked by their packed forms: 0xFF990033 above 0xFF336699.
    EXPECT_EQ(track.GetHighest(), b);
    EXPECT_EQ(track.GetLowest(), a);
    for (const auto& [seconds, expected] :
         {std::pair{0.25f * kDay, middle}, std::pair{0.75f * kDay, middle}, std::pair{2.0f * kDay, a}}) {
        scene->SetDayTime(seconds);
        ExpectColor(RenderDiffuse(*light), expected);
    }
    // A key set in a scene shows at the scene's day fraction.
    scene->SetDayTime(0.25f * kDay);
    // White replaces b at 0.5. The render light must not turn white, as the scene stands at 0.25:
    // it shows the middle of a and white, with red (0.2 + 1) / 2 = 0.6.
    light->SetDiffuse(ColorF{1.0f, 1.0f, 1.0f, 1.0f}, 0.5f);
    ExpectColor(RenderDiffuse(*light), {0.6f, 0.7f, 0.8f, 1.0f});
}

// Day time moves the pose track: a quarter day sets it to a quarter of its duration. The speed of
// 0 shows that the track does not play by itself in between.
TEST_F(LightTest, ALightOnATrackFollowsTheDay) {
    Light* light = InScene(ILight::kPoint);
    testing::PoseTrack track;
    auto* node = static_cast<SpaceNode*>(light->GetSpaceNode());
    ASSERT_TRUE(node->AttachToTrack(&track, 0.0f, false, 7, 0));
    scene->SetDayTime(0.25f * kDay);
    EXPECT_FLOAT_EQ(track.speed, 0.0f);
    EXPECT_FLOAT_EQ(track.updatedAt, 0.25f * track.duration);
    // The track is local to this test while the node lives on in the fixture's scene, so the node
    // has to let go of it first.
    node->DetachFromTrack(0.0f);
}

// Sort priorities have two reserved values at the top of the int32 range: 0x7FFFFFFE for a light
// that casts shadows and 0x7FFFFFFF for an unlit one. They hide the priority that was set.
TEST_F(LightTest, ShadowCastersSortFirst) {
    OwnedLight light(LightFactory::Instance().Create(ILight::kDirectional));
    light->SetPriority(5);
    EXPECT_EQ(light->GetSortPriority(), 5);
    // Outside a scene the flags do not switch the shadow, and the lit switch did not change.
    light->SetUsageFlags(ILight::kRuntime | ILight::kCastShadow);
    EXPECT_EQ(light->GetSortPriority(), 5);
    light->EnableShadow(false);
    EXPECT_EQ(light->GetSortPriority(), 5);
    light->EnableShadow(true);
    EXPECT_EQ(light->GetSortPriority(), 0x7FFFFFFE);
    // The new priority is accepted, but the shadow still decides the sort value.
    light->SetPriority(9);
    EXPECT_EQ(light->GetSortPriority(), 0x7FFFFFFE);
    // Unlike the shadow flag, the unlit flag reaches the render light outside a scene too.
    light->SetUsageFlags(ILight::kRuntime | ILight::kCastShadow | ILight::kUnlit);
    EXPECT_FALSE(light->GetRenderLight()->IsLit());
    EXPECT_EQ(light->GetSortPriority(), 0x7FFFFFFF);
}

// The box is the position plus and minus the range: x runs from 1 - 50 = -49 to 1 + 50 = 51.
TEST_F(LightTest, ALocalLightHasAFiniteBound) {
    Light* light = InScene(ILight::kPoint);
    light->SetRange(50.0f);
    light->GetSpaceNode()->SetPosition({1.0f, 2.0f, 3.0f});
    scene->Update();
    EXPECT_TRUE(light->IsGlobal());
    // Changes the usage flag and the bound together; the box read below is current without another
    // scene update.
    light->SetGlobal(false);
    EXPECT_EQ(light->GetUsageFlags() & ILight::kLocal, ILight::kLocal);
    EXPECT_FALSE(light->IsGlobal());
    const math3d::BoundingBox& box = light->GetSpaceNode()->GetBoundingBox(kWorldSpace);
    EXPECT_EQ(box.valid, 1u);
    EXPECT_EQ(box.min, (Vector3{-49.0f, -48.0f, -47.0f}));
    EXPECT_EQ(box.max, (Vector3{51.0f, 52.0f, 53.0f}));
}

// The render light's direction is the third row of the node's world matrix, its forward axis. The
// comparison is exact, so the values have to be passed on without being computed anew.
TEST_F(LightTest, TheRenderLightFollowsTheNode) {
    Light* light = InScene(ILight::kSpot);
    ISpaceNode* node = light->GetSpaceNode();
    node->SetPosition({4.0f, 5.0f, 6.0f});
    node->RotateY(0.5f);
    scene->Update();
    const Matrix& world = node->GetWorldMatrix();
    EXPECT_EQ(light->GetRenderLight()->GetPosition(), (render::LightVec3{4.0f, 5.0f, 6.0f}));
    const Vector3 forward = world.GetRow(2);
    EXPECT_EQ(light->GetRenderLight()->GetDirection(), (render::LightVec3{forward.x, forward.y, forward.z}));
}

// A direction is stored at unit length, so {0, 0, 2} reads back as {0, 0, 1}. The world direction
// is taken from the turned node and therefore gets a tolerance.
TEST_F(LightTest, SetDirectionTurnsTheNodeAndIgnoresAZeroVector) {
    Light* light = InScene(ILight::kDirectional);
    light->SetDirection({0.0f, 0.0f, 2.0f});
    EXPECT_EQ(light->GetDirection(), (Vector3{0.0f, 0.0f, 1.0f}));
    Vector3 worldDirection;
    light->GetWorldDir(worldDirection);
    EXPECT_NEAR(worldDirection.z, 1.0f, 1e-6f);
    // A zero vector cannot be normalised; it would turn the node's axes into NaN. The call must
    // leave the last direction in place.
    light->SetDirection({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(light->GetDirection(), (Vector3{0.0f, 0.0f, 1.0f}));
    const Vector3 up = light->GetSpaceNode()->GetWorldRotation().GetRow(1);
    EXPECT_FALSE(std::isnan(up.x) || std::isnan(up.y) || std::isnan(up.z));
    // The direction leaves the roll around it open; this pins the side that the up axis falls on.
    EXPECT_LE(up.y, 0.0f);
}

// A set bit means the group is not lit. Groups take bits from the top of the first word in order
// of creation: "first" has 0x80000000 and "roof" has 0x40000000, so both switched off give
// 0xC0000000, and lighting "first" again leaves 0x40000000.
TEST_F(LightTest, GroupsAreLitByTheirBits) {
    OwnedLight outside(LightFactory::Instance().Create(ILight::kPoint));
    outside->SetGroupLit("roof", false);
    EXPECT_TRUE(HasError("Light::SetGroupLit failed, light was not in scene!"));

    Light* light = InScene(ILight::kPoint);
    // The second argument makes the group if it is missing. SetGroupLit does not do that, as the
    // unknown name below shows.
    scene->GetObjectGroup("first", true);
    scene->GetObjectGroup("roof", true);
    light->SetGroupLit("missing", false);
    EXPECT_TRUE(HasError("Light::SetGroupLit failed: group missing was not found in owner scene!"));
    EXPECT_EQ(light->GetLitGroupMask(), (LitGroupMask{0, 0, 0, 0}));
    light->SetGroupLit("roof", false);
    light->SetGroupLit("first", false);
    EXPECT_EQ(light->GetLitGroupMask(), (LitGroupMask{0xC0000000u, 0, 0, 0}));
    light->SetGroupLit("first", true);
    EXPECT_EQ(light->GetLitGroupMask(), (LitGroupMask{0x40000000u, 0, 0, 0}));
}

TEST_F(LightTest, LightInfoCarriesTheConesInTheDescriptionsDegrees) {
    OwnedLight light(LightFactory::Instance().Create(ILight::kSpot));
    // Sixteen letters fill the name field to the last byte with no terminator, which is why it is
    // read back with its size.
    ASSERT_TRUE(light->SetName("abcdefghijklmnop"));
    LightInfo info;
    light->GetLightInfo(info);
    EXPECT_EQ(std::string(info.name, sizeof(info.name)), "abcdefghijklmnop");
    EXPECT_EQ(info.type, 2);
    EXPECT_TRUE(info.enabled);
    // Degrees are converted with 3.14 for pi, so the round values shift: 1.0471976 * 180 / 3.14 is
    // about 60.03, and 45 degrees become about 45.02. Using a more exact pi on one side would
    // change cones on every round trip.
    EXPECT_NEAR(info.outerConeAngle, 60.03f, 0.01f);
    EXPECT_NEAR(info.innerConeAngle, 45.02f, 0.01f);
    EXPECT_FLOAT_EQ(info.range, 10000.0f);

    info.enabled = false;
    info.range = 30.0f;
    info.outerConeAngle = 90.0f;
    info.direction[0] = 1.0f;
    info.direction[1] = 0.0f;
    info.direction[2] = 0.0f;
    // Writes the whole structure back; fields not changed above keep what GetLightInfo read.
    light->SetLightInfo(info);
    EXPECT_FALSE(light->IsEnabled());
    EXPECT_FLOAT_EQ(light->GetRenderLight()->GetRange(), 30.0f);
    EXPECT_FLOAT_EQ(light->GetRenderLight()->GetOuterConeAngle(), 90.0f * 3.14f / 180.0f);
    EXPECT_EQ(light->GetDirection(), (Vector3{1.0f, 0.0f, 0.0f}));
}

// A point light asks for a map of kind 1 and a directional light for kind 0, and both register a
// dependency with the scene. A spot light gets a shadow camera but neither map nor dependency.
TEST_F(LightTest, ShadowsMakeAMapACameraAndADependencyByKind) {
    struct Case {
        int32_t kind;
        bool dependency;
        std::vector<uint32_t> mapKinds;
    };
    for (const Case& c :
         {Case{ILight::kPoint, true, {1}}, Case{ILight::kDirectional, true, {0}}, Case{ILight::kSpot, false, {}}}) {
        SCOPED_TRACE(c.kind);
        shadowMaps.kinds.clear();
        Light* light = InScene(c.kind);
        // The renderer is shared by the three rounds, so cameras are counted from here.
        const int camerasBefore = renderer.camerasMade;
        light->EnableShadow(true);
        // A spot light's render light accepts without making a map.
        EXPECT_EQ(light->GetRenderLight()->IsShadowEnabled(), c.dependency);
        EXPECT_EQ(shadowMaps.kinds, c.mapKinds);
        EXPECT_EQ(shadowMaps.live.size(), c.mapKinds.size());
        EXPECT_NE(light->GetShadowCamera(), nullptr);
        EXPECT_EQ(renderer.camerasMade, camerasBefore + 1);
        EXPECT_EQ(light->GetShadowDependency() != nullptr, c.dependency);
        // The setting needs a dependency to act on and reports false without one.
        EXPECT_EQ(light->SetLispsmEnable(true), c.dependency);
        if (c.dependency) {
            EXPECT_TRUE(DependsOn(light->GetShadowDependency()));
        }
        light->EnableShadow(false);
        // Also what lets the next round start with an empty list, as only the kinds are cleared at
        // its beginning.
        EXPECT_TRUE(shadowMaps.live.empty());
        // Switching off a render light that never switched on does nothing: the spot light keeps its camera.
        EXPECT_EQ(light->GetShadowCamera() == nullptr, c.dependency);
        EXPECT_FALSE(DependsOn(light->GetShadowDependency()));
        // The light remains usable after leaving the scene; the test then releases it through its
        // node before the next kind is tried.
        scene->RemoveObject(light);
        light->GetSpaceNode()->Release();
    }
}

// In a scene, setting the flags is enough to build or take down the shadow; EnableShadow is not
// called here.
TEST_F(LightTest, UsageFlagsSwitchTheShadowOfALightInAScene) {
    Light* light = InScene(ILight::kDirectional);
    light->SetUsageFlags(ILight::kRuntime | ILight::kCastShadow);
    EXPECT_TRUE(light->GetRenderLight()->IsShadowEnabled());
    EXPECT_TRUE(DependsOn(light->GetShadowDependency()));
    // Casting without being a run-time light switches it off.
    light->SetUsageFlags(ILight::kCastShadow);
    EXPECT_FALSE(light->GetRenderLight()->IsShadowEnabled());
    EXPECT_FALSE(DependsOn(light->GetShadowDependency()));
}

// Switching the shadow off discards the camera but keeps the dependency with its settings: the
// rate of 0.5 set before is still there after switching on again. The scene lists the dependency
// only while the shadow is on and the light is in the scene.
TEST_F(LightTest, ReenablingReusesTheDependencyWithANewCamera) {
    Light* light = InScene(ILight::kPoint);
    light->EnableShadow(true);
    ShadowMapDependency* dependency = light->GetShadowDependency();
    ASSERT_TRUE(light->SetLispsmRate(0.5f));
    light->EnableShadow(false);
    const int camerasBefore = renderer.camerasMade;
    light->EnableShadow(true);
    EXPECT_EQ(light->GetShadowDependency(), dependency);
    EXPECT_EQ(renderer.camerasMade, camerasBefore + 1);
    float rate = 0.0f;
    ASSERT_TRUE(light->GetLispsmRate(rate));
    EXPECT_FLOAT_EQ(rate, 0.5f);
    EXPECT_TRUE(DependsOn(dependency));
    // Leaving the scene takes the dependency out of it.
    scene->RemoveObject(light);
    EXPECT_FALSE(DependsOn(dependency));
    light->GetSpaceNode()->Release();
}

// The bias x, y, z goes into components 2, 1 and 3 of the custom attribute: {1, 2, 3} gives {1, 2,
// 1, 3}. The leading 1 is not the x value but the cutoff power, which keeps its starting value.
TEST_F(LightTest, TheShadowBiasIsSwizzledIntoTheCustomAttribute) {
    OwnedLight light(LightFactory::Instance().Create(ILight::kPoint));
    light->SetShadowBias({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(light->GetCustomAttr(), (std::array<float, 4>{1.0f, 2.0f, 1.0f, 3.0f}));
    Vector3 bias;
    light->GetShadowBias(bias);
    EXPECT_EQ(bias, (Vector3{1.0f, 2.0f, 3.0f}));
    light->SetCutoffPower(4.0f);
    EXPECT_FLOAT_EQ(light->GetCutoffPower(), 4.0f);
    // Writing the attribute directly sets both views of it: 7 becomes the cutoff power and the
    // bias reads as zeros.
    light->SetCustomAttr({7.0f, 0.0f, 0.0f, 0.0f});
    light->GetShadowBias(bias);
    EXPECT_EQ(bias, (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(light->GetCutoffPower(), 7.0f);
}

// The environment receives one minus the light's alpha, here 1 - 0.25 = 0.75, and only if the
// scene has a sky box.
TEST_F(LightTest, ShadowAlphaReachesTheEnvironmentOnlyWithASkyBox) {
    Light* light = InScene(ILight::kDirectional);
    scene->SetEnvironmentShadowAlpha(0.5f);
    light->SetShadowAlpha(0.25f);
    EXPECT_FLOAT_EQ(light->GetShadowAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(scene->GetEnvironmentShadowAlpha(), 0.5f);
    scene->SetSkyBoxPath("sky/day.sky");
    // The same value as before, and it must still be passed on: the setter may not skip an
    // unchanged alpha.
    light->SetShadowAlpha(0.25f);
    EXPECT_FLOAT_EQ(scene->GetEnvironmentShadowAlpha(), 0.75f);
}

// No ordinary shadow was enabled on this light, so asking for the precise one logs an error.
TEST_F(LightTest, AHighPrecisionMapNeedsTheShadowMap) {
    OwnedLight light(LightFactory::Instance().Create(ILight::kDirectional));
    light->EnableHighPrecisionShadow(true);
    EXPECT_TRUE(HasError("High precision shadow map rely on low resolution shadow map"));
}

}  // namespace
}  // namespace zubo::world

namespace zubo::world {
namespace {

// Lights of light descriptions, as the scene's "Lights" and the light files give them.
class LightDescriptionTest : public LightTest {
protected:
    // Wraps the attributes in a single light element and loads it. A light read with a null parent
    // belongs to the test, which has to release it.
    Light* Read(const char* attributes, SpaceNode* parent, bool staticSwitch = false) {
        // Each call replaces the document, so anything pointing into the previous one is invalid
        // after it.
        document = std::make_unique<utils::XmlDocHandle>();
        const std::string text = std::string("<light ") + attributes + "/>";
        EXPECT_TRUE(document->LoadBuffer(text.data(), text.size()));
        return LightFactory::Instance().LoadFromXml(parent, *document->Get(), staticSwitch);
    }
    std::unique_ptr<utils::XmlDocHandle> document;
};

// Usage 13 is 1 + 4 + 8: a run-time light that is also local and casts shadows. Colours are
// written with alpha first, so "255,255,0,0" is opaque red.
TEST_F(LightDescriptionTest, DescriptionsGiveTheirValuesAndTheirDefaults) {
    Light* spot = Read(
        "Type=\"2\" Usage=\"13\" Name=\"lamp\" Position=\"1,2,3\" Direction=\"0,0,1\" Range=\"40\" "
        "InnerConeAngle=\"30\" OuterConeAngle=\"45\" Priority=\"7\" ShadowQuality=\"2\" "
        "LightChannel=\"3\" Diffuse=\"255,255,0,0\" CustomAttr=\"2,0,0,0\"",
        scene->GetDefaultNode());
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetName(), "lamp");
    EXPECT_EQ(spot->GetLightType(), ILight::kSpot);
    EXPECT_EQ(spot->GetSpaceNode()->GetParent(), scene->GetDefaultNode());
    EXPECT_EQ(spot->GetSpaceNode()->GetPosition(), (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(spot->GetDirection(), (Vector3{0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(spot->IsGlobal());
    EXPECT_TRUE(spot->CastsShadow());
    EXPECT_FLOAT_EQ(spot->GetRenderLight()->GetRange(), 40.0f);
    float a0 = -1, a1 = -1, a2 = -1;
    spot->GetRenderLight()->GetAttenuation(&a0, &a1, &a2);
    // The description changes the attenuation as well: a spot light straight from the factory has
    // 0.001 here.
    EXPECT_FLOAT_EQ(a1, 0.045f);
    EXPECT_FLOAT_EQ(spot->GetRenderLight()->GetOuterConeAngle(), 45.0f * 3.14f / 180.0f);
    EXPECT_EQ(spot->GetPriority(), 7);
    // The priority of 7 is kept, but the shadow flag puts the light at the shadow casters' sort
    // value.
    EXPECT_EQ(spot->GetSortPriority(), 0x7FFFFFFE);
    EXPECT_EQ(spot->GetShadowQuality(), 2);
    EXPECT_EQ(spot->GetLightChannel(), 3);
    EXPECT_FLOAT_EQ(spot->GetCutoffPower(), 2.0f);
    EXPECT_FLOAT_EQ(spot->GetShadowWidth(), 1.0f);
    ExpectColor(spot->GetDiffuse(0.0f), {1.0f, 0.0f, 0.0f, 1.0f});
    ExpectColor(RenderDiffuse(*spot), {1.0f, 0.0f, 0.0f, 1.0f});

    // Without attributes the light is directional and points along -Z, where one straight from the
    // factory points along -Y.
    Light* sun = Read("", nullptr);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->GetLightType(), ILight::kDirectional);
    EXPECT_EQ(sun->GetName().rfind("light_", 0), 0u);
    EXPECT_EQ(sun->GetDirection(), (Vector3{0.0f, 0.0f, -1.0f}));
    EXPECT_TRUE(sun->IsEnabled());
    EXPECT_EQ(sun->GetLightChannel(), -1);
    sun->Release();
}

// Bit 1 of the usage marks a run-time light and bit 2 a baked one. The switch drops a light with
// bit 2 alone; usage 3 has both bits and is made and enabled.
TEST_F(LightDescriptionTest, BakeOnlyLightsAreLeftOutUnderTheStaticLightSwitch) {
    Light* baked = Read("Usage=\"2\"", nullptr, true);
    EXPECT_EQ(baked, nullptr);
    // Without the switch the light is made, switched off as it is not a run-time light.
    Light* kept = Read("Usage=\"2\"", nullptr, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->IsEnabled());
    kept->Release();
    Light* both = Read("Usage=\"3\"", nullptr, true);
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(both->IsEnabled());
    both->Release();
}

TEST_F(LightDescriptionTest, ColourKeysMakeACurveOverTheDay) {
    // Loaded by hand, since Read makes an element without children.
    document = std::make_unique<utils::XmlDocHandle>();
    const std::string text =
        "<light Type=\"1\"><Ambient><Key Time=\"0\" Color=\"255,0,0,0\"/>"
        "<Key Time=\"0.5\" Color=\"255,255,255,255\"/></Ambient></light>";
    ASSERT_TRUE(document->LoadBuffer(text.data(), text.size()));
    Light* light = LightFactory::Instance().LoadFromXml(scene->GetDefaultNode(), *document->Get(), false);
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(light->GetAmbientTrack().GetKeys().size(), 2u);
    // Halfway between opaque black at 0 and white at 0.5: the colours are 0.5 and alpha stays 1.
    ExpectColor(light->GetAmbient(0.25f), {0.5f, 0.5f, 0.5f, 1.0f});
}

TEST_F(LightDescriptionTest, NewLightsMarkTheLightsChanged) {
    EXPECT_FALSE(scene->AreLightsChanged());
    InScene(ILight::kPoint);
    EXPECT_TRUE(scene->AreLightsChanged());
    // The mark stays until it is cleared, so without this the last check could not show that a
    // failed creation leaves it alone.
    scene->ClearLightsChanged();
    EXPECT_FALSE(scene->AreLightsChanged());
    EXPECT_EQ(scene->CreateLight(9), nullptr);
    EXPECT_FALSE(scene->AreLightsChanged());
}

// A light made by the world has no scene to hold it, so the test releases it.
TEST_F(LightDescriptionTest, TheWorldMakesLightsThroughItsFactory) {
    Light* light = World::Instance().CreateLight(ILight::kPoint);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetLightType(), ILight::kPoint);
    light->Release();
}

}  // namespace
}  // namespace zubo::world
