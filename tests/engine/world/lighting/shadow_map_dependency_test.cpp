#include "engine/world/lighting/shadow_map_dependency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/light_base.h"
#include "engine/render/scene_context.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/lighting/light.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/scene/scene.h"
#include "engine/world/lighting/shadow_query.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/view_test_support.h"

namespace zubo::world {
namespace {

using testing::ViewModel;

// Shadow maps with the renderer's own camera and caster queue.
class ViewShadowMaps final : public render::IShadowMapMgr {
public:
    class Map final : public render::IShadowMap {
    public:
        explicit Map(ViewShadowMaps& owner) : owner(owner) {}
        ~Map() override = default;
        // Takes the map off the live list but leaves the object in the owner's made list, so a
        // pointer to a released map stays valid until the manager goes. The map must still be in
        // live, because erase needs an element to remove.
        void Release() override { owner.live.erase(std::find(owner.live.begin(), owner.live.end(), this)); }
        void Create() override {}
        void SetEnable(bool) override {}
        bool IsEnabled() override { return true; }
        void SetSizeLevel(int32_t) override {}
        render::ICameraBase* GetViewCamera() override { return &camera; }
        render::ISceneContext* GetViewQueue() override { return &queue; }

        // A real camera and queue rather than stubs: the first test compares the render light's
        // matrices with what this camera holds after the render.
        render::CameraBase camera{render::DepthRange::MinusOneToOne};
        render::SceneContext queue;

    private:
        ViewShadowMaps& owner;
    };

    // The manager is reached through a global, so the destructor clears it again and the next test
    // does not find a dangling pointer.
    ViewShadowMaps() { render::SetShadowMapMgr(this); }
    ~ViewShadowMaps() override { render::SetShadowMapMgr(nullptr); }
    void Start(bool, bool, bool) override {}
    render::IShadowMap* CreateShadowMap(uint32_t, render::LightBase*) override {
        // Ownership stays in made while live holds plain pointers. The maps sit behind unique_ptr,
        // so their addresses hold when made grows.
        live.push_back(made.emplace_back(std::make_unique<Map>(*this)).get());
        return live.back();
    }
    void RenderShadowMaps() override {}
    void SetRenderSkip(bool) override {}
    void EnableShadowMap(bool, bool, bool) override {}

    std::vector<std::unique_ptr<Map>> made;
    std::vector<Map*> live;
};

bool IsZero(const render::LightMatrix& matrix) {
    return std::all_of(matrix.begin(), matrix.end(), [](float value) { return value == 0.0f; });
}

class ShadowMapDependencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = scene->CreateCamera(true);
        ASSERT_NE(camera, nullptr);
    }
    // Runs before the members are destroyed, so the scene, the shadow maps and the models still
    // exist. A light leaves the scene before its node is released, because that release takes the
    // light with it.
    ~ShadowMapDependencyTest() override {
        for (Light* light : lights) {
            scene->RemoveObject(light);
            light->GetSpaceNode()->Release();
        }
        for (SpaceNode* node : nodes)
            node->Release();
    }
    // Puts a model on its own node with a local box reaching from -1 to 1 on each axis, so a model
    // at (0, 0, 20) covers z from 19 to 21. The fixture keeps both the model and the node; the
    // returned pointer is for comparing.
    ViewModel* Model(const char* label, int32_t flag, const Vector3& at) {
        models.push_back(std::make_unique<ViewModel>(label));
        SpaceNode* node = SpaceNode::Create(nullptr);
        node->SetSceneFlag(flag);
        node->SetPosition(at);
        node->SetBoundingBox(math3d::BoundingBox::FromCenter(Vector3(0, 0, 0), Vector3(1, 1, 1)), kLocalSpace);
        node->AttachObject(models.back().get());
        scene->AddNode(node);
        node->Flush();
        nodes.push_back(node);
        return models.back().get();
    }
    // A directional light's caster radius 0 fits its map to the view (render lights start at 300).
    Light* ShadowLight(int32_t kind, float casterRadius = 0.0f) {
        Light* light = scene->CreateLight(kind);
        // Recorded for the destructor. A test that releases a light itself has to take it out of
        // this list first.
        lights.push_back(light);
        light->SetUsageFlags(ILight::kRuntime | ILight::kCastShadow);
        light->SetShadowCasterInfo(330.0f, casterRadius, false);
        return light;
    }
    static const render::LightBase& RenderLight(Light& light) {
        return *static_cast<const render::LightBase*>(light.GetRenderLight());
    }
    // The unchecked cast holds because the maps come from the ViewShadowMaps above. The light must
    // already have its shadow map, as the pointer is dereferenced.
    ViewShadowMaps::Map& MapOf(Light& light) {
        return *static_cast<ViewShadowMaps::Map*>(light.GetRenderLight()->GetShadowMap());
    }

    testing::RenderStandIn renderer;
    // Declared before the scene, so it is registered when the scene is built and is destroyed
    // after it, when the lights' maps have been released.
    ViewShadowMaps maps;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    ICamera* camera = nullptr;
    std::vector<std::unique_ptr<ViewModel>> models;
    std::vector<SpaceNode*> nodes;
    std::vector<Light*> lights;
};

// The camera looks along +z from the origin, as the light does: the fit is unwarped, around the casters.
TEST_F(ShadowMapDependencyTest, TheViewsCastersAreThoseOfBit400000AndEachIsDrawnAlone) {
    // Just the first model has both the caster bit and a place in view: "plain" has no bit,
    // "receiver" has the other one, and "behind" lies at z -50 at the camera's back.
    ViewModel* caster = Model("caster", ShadowQuery::kCastsShadowsFlag, Vector3(0, 0, 20));
    Model("plain", 0, Vector3(3, 0, 20));
    Model("receiver", ShadowQuery::kReceivesShadowsFlag, Vector3(-3, 0, 20));
    Model("behind", ShadowQuery::kCastsShadowsFlag, Vector3(0, 0, -50));
    Light* sun = ShadowLight(ILight::kDirectional);
    ShadowMapDependency* dependency = sun->GetShadowDependency();
    ASSERT_NE(dependency, nullptr);
    EXPECT_EQ(dependency->GetInstanceRenderer(), nullptr) << "MergeStaticShadowMap is off";
    scene->RenderDependencies();
    EXPECT_EQ(dependency->GetCollectedCasters(), (std::vector<ISpaceObject*>{caster}));
    // With no front end to take models over, the collected and the individual list come out the
    // same.
    EXPECT_EQ(dependency->GetIndividualCasters(), (std::vector<ISpaceObject*>{caster}));
    EXPECT_EQ(sun->GetRenderLight()->GetShadowActive(), 1);
    const render::LightMatrix& shadow = RenderLight(*sun).GetLightViewProj();
    ASSERT_FALSE(IsZero(shadow));
    ViewShadowMaps::Map& map = MapOf(*sun);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(shadow[i], map.camera.GetViewProjection(false).Data()[i]);
    // GetInvLightView is compared with the camera's view matrix as it is, not with an inverse of
    // it.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(RenderLight(*sun).GetInvLightView()[i], map.camera.GetViewMatrix().Data()[i]);
    // The caster's centre lands in the middle of the map.
    const Vector3 centre(0, 0, 20);
    // Multiplies the point as a row vector, with the translation in elements 12 to 14. For (0, 0,
    // 20) this leaves clip[j] = 20 * shadow[8 + j] + shadow[12 + j]. Dividing by clip[3] then
    // gives map coordinates, where 0 is the middle.
    float clip[4] = {};
    for (int j = 0; j < 4; ++j)
        clip[j] = centre.x * shadow[j] + centre.y * shadow[4 + j] + centre.z * shadow[8 + j] + shadow[12 + j];
    EXPECT_NEAR(clip[0] / clip[3], 0.0f, 1e-5f);
    EXPECT_NEAR(clip[1] / clip[3], 0.0f, 1e-5f);
}

TEST_F(ShadowMapDependencyTest, WithoutCastersTheRenderLightGetsAZeroMatrix) {
    // A model in view but without the bit, so the zero matrix comes from the lack of casters and
    // not from an empty scene.
    Model("plain", 0, Vector3(0, 0, 20));
    Light* sun = ShadowLight(ILight::kDirectional);
    scene->RenderDependencies();
    EXPECT_TRUE(sun->GetShadowDependency()->GetIndividualCasters().empty());
    EXPECT_TRUE(IsZero(RenderLight(*sun).GetLightViewProj()));
    EXPECT_EQ(sun->GetRenderLight()->GetShadowActive(), 0);
}

// A caster radius fits a box of that radius at the caster distance in front of the camera; with no caster
// in it the render light gets a zero matrix.
TEST_F(ShadowMapDependencyTest, ABoxInFrontOfTheCameraTakesItsCastersOrAZeroMatrix) {
    ViewModel* near = Model("near", ShadowQuery::kCastsShadowsFlag, Vector3(2, 0, 30));
    Model("far", ShadowQuery::kCastsShadowsFlag, Vector3(0, 0, 90));
    Light* sun = ShadowLight(ILight::kDirectional);
    // Replaces the values ShadowLight set. The box now covers z from 20 to 40: "near" spans 29 to
    // 31 and is inside, "far" spans 89 to 91 and is not.
    ASSERT_TRUE(sun->SetShadowCasterInfo(30.0f, 10.0f, false));
    scene->RenderDependencies();
    EXPECT_EQ(sun->GetShadowDependency()->GetIndividualCasters(), (std::vector<ISpaceObject*>{near}));
    EXPECT_FALSE(IsZero(RenderLight(*sun).GetLightViewProj()));
    // At distance 200 the box covers z from 190 to 210 and holds neither model. The matrix of the
    // render before must be overwritten with zeros, not left standing.
    ASSERT_TRUE(sun->SetShadowCasterInfo(200.0f, 10.0f, true));
    scene->RenderDependencies();
    EXPECT_TRUE(sun->GetShadowDependency()->GetIndividualCasters().empty());
    EXPECT_TRUE(IsZero(RenderLight(*sun).GetLightViewProj()));
}

// The point light's camera sees the box its range reaches; its shadow matrix is the view from the light
// moved by its shadow offset.
TEST_F(ShadowMapDependencyTest, APointLightTakesTheCastersInItsRange) {
    ViewModel* inside = Model("inside", ShadowQuery::kCastsShadowsFlag, Vector3(5, 0, 3));
    Model("outside", ShadowQuery::kCastsShadowsFlag, Vector3(40, 0, 0));
    Light* lamp = ShadowLight(ILight::kPoint);
    // A range of 10 reaches "inside", whose box spans x from 4 to 6, but not "outside", which
    // begins at x 39.
    lamp->SetRange(10.0f);
    lamp->SetShadowBias(Vector3(1.0f, 2.0f, 3.0f));
    scene->RenderDependencies();
    EXPECT_EQ(lamp->GetShadowDependency()->GetIndividualCasters(), (std::vector<ISpaceObject*>{inside}));
    const render::LightMatrix& shadow = RenderLight(*lamp).GetLightViewProj();
    // An identity rotation with the negated bias in the last row: (1, 2, 3) becomes -1, -2, -3 in
    // elements 12 to 14.
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(shadow[i], expected[i]) << i;
}

TEST_F(ShadowMapDependencyTest, MergeStaticShadowMapGivesTheDependencyAFrontEnd) {
    WorldSwitches& switches = GetWorldSwitches();
    // The switch matters while the light gets its shadow; turned off again before the check, it
    // leaves the front end in place. The switches are shared, so it must not stay on for other
    // tests.
    switches.mergeStaticShadowMap = true;
    Light* sun = ShadowLight(ILight::kDirectional);
    switches.mergeStaticShadowMap = false;
    EXPECT_NE(sun->GetShadowDependency()->GetInstanceRenderer(), nullptr);
}

// A light released with its node takes its dependency out of the scene, which renders on without it.
TEST_F(ShadowMapDependencyTest, AReleasedLightLeavesTheScenesDependencies) {
    Model("caster", ShadowQuery::kCastsShadowsFlag, Vector3(0, 0, 20));
    Light* sun = ShadowLight(ILight::kDirectional);
    Light* lamp = ShadowLight(ILight::kPoint);
    ASSERT_EQ(scene->GetRenderDependencies().size(), 2u);
    scene->RenderDependencies();
    // Releasing the node below ends the light, so the fixture's destructor must no longer find it
    // here.
    lights.erase(std::find(lights.begin(), lights.end(), sun));
    sun->GetSpaceNode()->Release();
    EXPECT_EQ(scene->GetRenderDependencies(), (std::vector<IRenderDependency*>{lamp->GetShadowDependency()}));
    scene->RenderDependencies();
    EXPECT_EQ(lamp->GetShadowDependency()->GetScene(), scene.get());
}

TEST_F(ShadowMapDependencyTest, TheClipOptionsStartAtTheirDefaults) {
    Light* sun = ShadowLight(ILight::kDirectional);
    const ShadowClip& clip = sun->GetShadowDependency()->GetClip();
    EXPECT_EQ(clip.lightDistanceOffset, 150.0f);
    EXPECT_EQ(clip.nearClip, 100.0f);
    EXPECT_EQ(clip.farClip, 400.0f);
}

// Ids come back when their dependency goes: after the 16-bit ids have gone round a new light's shadow
// still takes an id apart from the live ones.
TEST_F(ShadowMapDependencyTest, IdsOfReleasedDependenciesAreTakenAgain) {
    Light* sun = ShadowLight(ILight::kDirectional);
    Light* lamp = ShadowLight(ILight::kPoint);
    const uint16_t sunId = sun->GetShadowDependency()->GetId();
    // 70000 rounds go past the 65536 values of a 16-bit id, so a plain counter would come back to
    // the sun's id on the way. Each passing dependency ends with its round and gives its id back.
    for (int i = 0; i < 70000; ++i) {
        PointLightShadowMapDependency passing(*lamp);
        ASSERT_NE(passing.GetId(), sunId);
    }
    PointLightShadowMapDependency later(*lamp);
    EXPECT_NE(later.GetId(), sunId);
    EXPECT_NE(later.GetId(), lamp->GetShadowDependency()->GetId());
}

}  // namespace
}  // namespace zubo::world
