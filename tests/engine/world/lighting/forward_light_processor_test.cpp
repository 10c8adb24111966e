#include "engine/world/lighting/forward_light_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/render/i_light_base.h"
#include "engine/render/light_pool.h"
#include "engine/world/lighting/light.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/lighting/render_view.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/lighting/lit_scene.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/view_expectations.h"
#include "tests/engine/world/view_test_support.h"

namespace zubo::world {
namespace {

using testing::kLightBlockCases;
using testing::LightBlockCase;

using testing::ViewModel;
using testing::ViewScene;

// An object of a chosen kind that keeps the sort words it is given.
class SortedObject final : public VisibleObject<IVisibleObject>, public ISortKeyed {
public:
    explicit SortedObject(int32_t kind) : kind(kind) {}
    void Release() override {}
    int32_t GetType() const override { return kind; }
    // Returning itself here is what lets the sort words reach SetSortKeys.
    ISortKeyed* AsSortKeyed() override { return this; }
    void SetSortKeys(uint32_t first, uint32_t second) override {
        sortKeys = {first, second};
        // The words start as zeros, so the count is what tells an object that was given zeros from
        // one that was passed over.
        ++told;
    }
    int32_t kind;
    std::array<uint32_t, 2> sortKeys{};
    int told = 0;
};

class ForwardLightProcessorTest : public ::testing::Test {
protected:
    // The view gets plain pointers to the scene and the camera of the fixture. The id 10500 comes
    // back as the first sort word of what the view processes.
    ForwardLightProcessorTest() {
        desc.viewId = 10500;
        view = std::make_unique<RenderView>(desc);
        view->SetScene(&scene);
        view->SetCamera(&camera);
    }
    // A light on a node of the lit scene at the position, of channel 1.
    Light* AddLight(int32_t kind, const Vector3& at, float range = 100.0f, int32_t priority = 0) {
        Light* light = lit.AddLight(kind, at, priority);
        // The position is written to the render light directly, as no test here calls an update on
        // the lit scene.
        light->GetRenderLight()->SetPosition({at.x, at.y, at.z});
        light->SetRange(range);
        light->SetLightChannel(1);
        // Kept in order of creation, so lights[i] names the light added as number i wherever
        // sorting puts it.
        lights.push_back(light);
        scene.offered.push_back(light);
        return light;
    }
    // The second sort word is the key of a combination. The bytes it yields are positions in the
    // light order, which Ordered turns into render lights; they match indices of the lights vector
    // only where sorting keeps the order of creation.
    std::vector<uint8_t> Chosen(const ViewModel& model) { return view->GetLightUsage().GetIndices(model.sortKeys[1]); }
    render::ILightBase* Ordered(size_t index) { return view->GetLightUsage().Get(static_cast<uint32_t>(index)); }

    testing::RenderStandIn renderer;
    ViewScene scene;
    render::CameraBase camera{render::DepthRange::MinusOneToOne, nullptr};
    RenderViewDesc desc;
    // Declared after the scene and the camera it points to, so it is destroyed before them.
    std::unique_ptr<RenderView> view;
    std::vector<Light*> lights;
    // Its active camera stands at the origin, as the view's camera does.
    testing::LitScene lit;
};

// The eight point lights share one priority and stand at x = 0 to 7, so the light order equals the
// order of creation and the expected bytes can be read as indices of lights.
TEST_F(ForwardLightProcessorTest, OrdinaryModeTakesEveryMatchingLightAndTheDefaultHoldsSix) {
    for (int i = 0; i < 8; ++i)
        AddLight(ILight::kPoint, {static_cast<float>(i), 0, 0});
    lights[3]->SetLightChannel(2);
    ViewModel matching("matching");
    ViewModel unlit("unlit");
    unlit.channelMask = ForwardLightProcessor::kNoLightsMask;
    scene.offered.push_back(&matching);
    scene.offered.push_back(&unlit);
    view->Update();
    // The light of channel 2 is counted too: channels are matched for a model, not when the light
    // order is made.
    EXPECT_EQ(view->GetLightUsage().GetCount(), 8u);
    // The default takes the first six of the light order without looking at channels, so it
    // includes light 3. The matching model skips that one and still gets seven lights, more than
    // the default holds.
    EXPECT_EQ(view->GetLightUsage().GetDefaultIndices(), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
    // Lights nearer to the camera at the origin come first; the one of channel 2 does not match.
    EXPECT_EQ(Ordered(0), lights[0]->GetRenderLight());
    EXPECT_EQ(Chosen(matching), (std::vector<uint8_t>{0, 1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(matching.sortKeys[0], 10500u);
    // A model that takes no lights has key 0.
    EXPECT_EQ(unlit.sortKeys[1], 0u);
    // The same mask and mode give the same combination.
    ViewModel twin("twin");
    scene.offered.push_back(&twin);
    view->Update();
    EXPECT_EQ(twin.sortKeys, matching.sortKeys);
}

// Seen from the models at x = 1, the point lights in range lie at distances 2, 5, 6, 7, 8, 9 and
// 9. The directional light and the first five fill the six places, so the tie at 9 falls behind
// the cut and cannot make the result depend on how equal distances are sorted.
TEST_F(ForwardLightProcessorTest, NearestModeCutsByRangeAndPutsDirectionalLightsFirst) {
    AddLight(ILight::kPoint, {10, 0, 0}, 20.0f);
    AddLight(ILight::kPoint, {50, 0, 0}, 20.0f);
    AddLight(ILight::kPoint, {3, 0, 0}, 20.0f);
    // Its position at x = 90 has no effect on its place: a directional light counts as distance 0.
    AddLight(ILight::kDirectional, {90, 0, 0});
    for (int i = 0; i < 5; ++i)
        AddLight(ILight::kPoint, {-static_cast<float>(i) - 4.0f, 0, 0}, 20.0f);
    ViewModel model("nearest");
    model.nearest = true;
    model.position = {1, 0, 0};
    ViewModel everything("everything");
    everything.nearest = true;
    // In ordinary mode this mask gives a model no lights; nearest mode takes no notice of it.
    everything.channelMask = ForwardLightProcessor::kNoLightsMask;
    everything.position = {1, 0, 0};
    scene.offered.push_back(&model);
    scene.offered.push_back(&everything);
    view->Update();
    std::vector<render::ILightBase*> chosen;
    for (uint8_t index : Chosen(model))
        chosen.push_back(Ordered(index));
    // Six at most: the directional light at distance 0, then by distance; the one at 50 is out of range.
    ASSERT_EQ(chosen.size(), 6u);
    EXPECT_EQ(chosen[0], lights[3]->GetRenderLight());
    EXPECT_EQ(chosen[1], lights[2]->GetRenderLight());
    EXPECT_EQ(chosen[2], lights[4]->GetRenderLight());
    for (render::ILightBase* light : chosen)
        EXPECT_NE(light, lights[1]->GetRenderLight());
    // All channels in nearest mode: up to six lights, where ordinary mode gives none.
    EXPECT_EQ(Chosen(everything), Chosen(model));
}

// The lights are added in exactly the reverse of the expected order, so an unsorted list fails.
// Each rule also has to beat the next: the important light at 60 comes before the directional one,
// and the directional one at 90 before the point light at 5.
TEST_F(ForwardLightProcessorTest, LightOrderIsPriorityThenDirectionalThenNearness) {
    Light* far = AddLight(ILight::kPoint, {0, 0, 30});
    Light* near = AddLight(ILight::kPoint, {0, 0, 5});
    Light* sun = AddLight(ILight::kDirectional, {0, 0, 90});
    Light* important = AddLight(ILight::kPoint, {0, 0, 60}, 100.0f, 5);
    view->Update();
    EXPECT_EQ(Ordered(0), important->GetRenderLight());
    EXPECT_EQ(Ordered(1), sun->GetRenderLight());
    EXPECT_EQ(Ordered(2), near->GetRenderLight());
    EXPECT_EQ(Ordered(3), far->GetRenderLight());
}

TEST_F(ForwardLightProcessorTest, OnlyTheProcessedKindsAreTouched) {
    std::vector<std::unique_ptr<SortedObject>> objects;
    // The kinds are single bits, tested against the processor's mask below.
    for (int32_t kind : {0x2, 0x40, 0x80, 0x800, 0x1000, 0x2000, 0x8, 0x10, 0x20000})
        objects.push_back(std::make_unique<SortedObject>(kind));
    for (auto& object : objects)
        scene.offered.push_back(object.get());
    view->Update();
    for (auto& object : objects) {
        // The expectation is taken from the processor's own mask, so it follows a change of that
        // mask; the test pins that objects outside it are not told and those inside it are told
        // once per update.
        const bool processed = (static_cast<uint32_t>(object->kind) & ForwardLightProcessor::kProcessedKinds) != 0;
        EXPECT_EQ(object->told, processed ? 1 : 0) << object->kind;
        if (processed) {
            // The scene has no lights here, so the key of the combination is 0.
            EXPECT_EQ(object->sortKeys, (std::array<uint32_t, 2>{10500, 0})) << object->kind;
        }
    }
    // The scene itself is given the same two words.
    EXPECT_EQ(scene.sceneSortKeys, (std::array<uint32_t, 2>{10500, 0}));
}

TEST_F(ForwardLightProcessorTest, TheFrontEndGetsTheDefaultAmbientAndAtMostSevenDirectionalLights) {
    ModelInstanceRenderer frontEnd;
    scene.frontEnd = &frontEnd;
    // The fixture handed the scene over before it had a front end, so it is set again.
    view->SetScene(&scene);
    scene.ambient.base[4] = 0.25f;
    for (int i = 0; i < 8; ++i)
        AddLight(ILight::kDirectional, {0, 0, static_cast<float>(i)});
    // Stands among the directional lights, to show that the front end's combination leaves out
    // other kinds.
    AddLight(ILight::kPoint, {0, 0, 1});
    ViewModel member("member");
    scene.offered.push_back(&member);
    view->Update();
    EXPECT_FLOAT_EQ(frontEnd.GetAmbient()[4], 0.25f);
    // The front end handed its words to the basket's first member.
    ASSERT_EQ(frontEnd.GetMemberCount(), 1u);
    const std::vector<uint8_t>& combination = view->GetLightUsage().GetIndices(member.sortKeys[1]);
    EXPECT_EQ(combination.size(), 7u);
    for (uint8_t index : combination)
        EXPECT_EQ(Ordered(index)->GetType(), render::kDirectionLight);
}

// A combination numbers its lights in bytes: a directional light past the first 255 in light order is left
// out, as it is for a model, and never answers for an earlier light of that number. With none left the front
// end has the view's default key, as in a view without directional lights.
TEST_F(ForwardLightProcessorTest, TheFrontEndsDirectionalLightsPastTheFirst255AreLeftOut) {
    ModelInstanceRenderer frontEnd;
    scene.frontEnd = &frontEnd;
    view->SetScene(&scene);
    for (int i = 0; i < 260; ++i)
        AddLight(ILight::kPoint, {0, 0, static_cast<float>(i)}, 100.0f, 1);
    for (int i = 0; i < 3; ++i)
        AddLight(ILight::kDirectional, {0, 0, static_cast<float>(i)});
    ViewModel member("member");
    scene.offered.push_back(&member);
    view->Update();
    // The light order itself may be longer than a byte can count; the limit applies to
    // combinations.
    ASSERT_EQ(view->GetLightUsage().GetCount(), 263u);
    EXPECT_EQ(Ordered(260)->GetType(), render::kDirectionLight);
    ASSERT_EQ(frontEnd.GetMemberCount(), 1u);
    EXPECT_EQ(member.sortKeys, (std::array<uint32_t, 2>{10500, 0}));
}

TEST_F(ForwardLightProcessorTest, AmbientBlocksEqualNumpysSumOfTheLights) {
    for (const LightBlockCase& c : kLightBlockCases) {
        AmbientBlock block;
        std::copy(std::begin(c.base), std::end(c.base), block.begin());
        // The cases give a box as its minimum corner and half its size, so their sum is the
        // centre.
        const Vector3 center{c.boxMin[0] + c.half[0], c.boxMin[1] + c.half[1], c.boxMin[2] + c.half[2]};
        for (uint32_t i = 0; i < c.lightCount; ++i) {
            const testing::LightBlockLight& l = c.lights[i];
            render::ILightBase* light = render::LightPool::Instance().CreateLight(l.type);
            ASSERT_NE(light, nullptr);
            light->SetPosition({l.position[0], l.position[1], l.position[2]});
            light->SetDirection({l.direction[0], l.direction[1], l.direction[2]});
            light->SetDiffuse({l.color[0], l.color[1], l.color[2], 1.0f});
            // The three values of a case are the range, the first custom attribute and the
            // intensity, in that order.
            light->SetRange(l.values[0]);
            light->SetCustomAttr({l.values[1], 0, 0, 0});
            light->SetIntensity(l.values[2]);
            ForwardLightProcessor::AddLight(*light, center, block);
            light->Release();
        }
        for (size_t i = 0; i < block.size(); ++i) {
            ASSERT_FALSE(std::isnan(block[i]));
            // The tolerance is relative above 1 and absolute below it: an expected 50 allows
            // 0.001, an expected 0.01 allows 0.00002.
            EXPECT_NEAR(block[i], c.expected[i], 2e-5f * std::max(1.0f, std::fabs(c.expected[i]))) << i;
        }
    }
}

// Three models differ in what they need: one wants lights added, one the bare scene ambient, one
// neither. The first shows that added lights start from the scene ambient for the box, not from
// zero.
TEST_F(ForwardLightProcessorTest, AModelsBlockIsTheSceneAmbientForItsBoxWithItsLightsAdded) {
    Light* point = AddLight(ILight::kPoint, {4, 0, 0}, 10.0f);
    point->SetIntensity(2.0f);
    Light* spot = AddLight(ILight::kSpot, {0, 4, 0}, 10.0f);
    (void)spot;
    ViewModel lit("lit");
    lit.needs.addLights = true;
    ViewModel ambientOnly("ambient");
    ambientOnly.needs.sceneAmbient = true;
    ambientOnly.channelMask = ForwardLightProcessor::kNoLightsMask;
    ViewModel untouched("untouched");
    AmbientBlock forBox{};
    forBox[0] = 0.5f;
    scene.ambient.forBox = forBox;
    // An arbitrary marker that must arrive as the render word of the lit model.
    scene.irradianceWord = 77;
    for (ViewModel* model : {&lit, &ambientOnly, &untouched})
        scene.offered.push_back(model);
    view->Update();
    // The point light at +X of the box centre at the origin: a = 1 − 0.16, weight a^1.001 × 2 on +X.
    const float weight = std::pow(1.0f - 0.16f, 1.001f) * 2.0f;
    // White light on the +X face; the spot light adds nothing anywhere.
    EXPECT_NEAR(lit.block[0], 0.5f + weight, 1e-5f);
    // The first three values are red, green and blue of the +X face. The ambient of 0.5 went into
    // red alone, so green and blue show the light's weight by itself.
    EXPECT_NEAR(lit.block[1], weight, 1e-5f);
    EXPECT_NEAR(lit.block[2], weight, 1e-5f);
    for (size_t i = 3; i < 18; ++i)
        EXPECT_EQ(lit.block[i], 0.0f) << i;
    EXPECT_EQ(ambientOnly.block, forBox);
    // Counts calls, so a block that was set to zeros would be noticed as well.
    EXPECT_EQ(untouched.blocksSet, 0);
    EXPECT_EQ(lit.renderWord, 77u);
}

}  // namespace
}  // namespace zubo::world
