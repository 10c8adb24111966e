/*
 * Checks how render views get and give back their ids, and how a view turns what a scene offers
 * into its lists. The view tests follow one path: a scene and a camera are set on a view, Update
 * walks the scene, and the outcome is read as visible objects, a render list with transparency
 * beside it, and instanced models held by the front end. The id manager, the world switches and
 * the effect settings are shared by the whole process, so taken ids are freed and the switches are
 * copied first and written back last.
 */
#include "engine/world/lighting/render_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/world/lighting/forward_light_processor.h"
#include "engine/world/lighting/light.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/lighting/render_view_mgr.h"
#include "engine/world/space/world_options.h"
#include "engine/world/service/world_sfx_settings.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/engine/world/view_test_support.h"
#include "tests/support/recording_log.h"
#include "tests/support/fresh_process.h"

namespace zubo::world {
namespace {

using testing::ViewModel;
using testing::ViewScene;

TEST(RenderViewMgrTest, SceneViewIdsStartAt10000AndComeBack) {
    // The ids of a fresh manager.
    zubo::testing::ExpectInFreshProcess([] {
        RenderViewMgr& views = RenderViewMgr::Instance();
        // Later counts are compared with this value, so the test does not rely on how many views
        // the manager holds at the start.
        const size_t before = views.GetViewCount();
        RenderViewDesc desc;
        // An id is allocated first and travels in the descriptor; the view reports the id it was
        // given there.
        desc.viewId = views.AllocateViewId();
        RenderView* first = views.CreateRenderView(&desc);
        desc.viewId = views.AllocateViewId();
        RenderView* second = views.CreateRenderView(&desc);
        EXPECT_EQ(first->GetViewId(), 10000);
        EXPECT_EQ(second->GetViewId(), 10001);
        EXPECT_FALSE(first->GetFlag());
        views.DestroyRenderView(first);
        // Destroying the first view freed 10000, so the next allocation reuses it although 10001
        // is still held by the second view.
        desc.viewId = views.AllocateViewId();
        RenderView* third = views.CreateRenderView(&desc);
        EXPECT_EQ(third->GetViewId(), 10000);

        // The default view takes id 0, flag 1 and both kinds 0, and never gives its id back.
        RenderView* defaultView = views.CreateRenderView(nullptr);
        EXPECT_EQ(defaultView->GetViewId(), 0);
        EXPECT_TRUE(defaultView->GetFlag());
        EXPECT_NE(defaultView->GetQuery(), nullptr);
        EXPECT_NE(defaultView->GetLightProcessor(), nullptr);
        views.DestroyRenderView(defaultView);
        // A view the manager does not hold is left alone.
        RenderView stranger(RenderViewDesc{});
        views.DestroyRenderView(&stranger);
        // The second and third views remain: the first and the default view were destroyed, and
        // the stranger changed nothing.
        EXPECT_EQ(views.GetViewCount(), before + 2);
        desc.viewId = views.AllocateViewId();
        // With 10000 and 10001 held, the next id is 10002, which also shows that destroying the
        // default view put no 0 among the free ids.
        EXPECT_EQ(desc.viewId, 10002);
        // No view was made with this id, so no destroy call will return it and the test must free
        // it itself.
        views.FreeViewId(desc.viewId);
        views.DestroyRenderView(second);
        views.DestroyRenderView(third);
        EXPECT_EQ(views.GetViewCount(), before);
    });
}

TEST(RenderViewMgrTest, WithEveryIdTakenNoIdIsGivenAndNoneWraps) {
    RenderViewMgr& views = RenderViewMgr::Instance();
    zubo::testing::EngineWideLog log;
    std::vector<uint16_t> taken;
    // The loop ends only when the manager answers kNoViewId, so the last call in it is the one
    // that finds no id left.
    for (uint16_t id = views.AllocateViewId(); id != RenderViewMgr::kNoViewId; id = views.AllocateViewId()) {
        // Had the 16-bit counter wrapped, ids would restart below the first view id and fail here
        // instead of looping on.
        ASSERT_GE(id, RenderViewMgr::kFirstViewId);
        taken.push_back(id);
    }
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] RenderViewMgr: every view id is in use, no view made"));
    // A freed id comes back; nothing below 10,000 or already taken ever does.
    views.FreeViewId(taken.back());
    // Just one id is free at this point, so the allocation has to return it, and the next one has
    // to fail again.
    EXPECT_EQ(views.AllocateViewId(), taken.back());
    EXPECT_EQ(views.AllocateViewId(), RenderViewMgr::kNoViewId);
    // The manager outlives this test, so ids kept here would leave none for tests that run later
    // in the same process. The last id was taken again above, so each is freed once.
    for (uint16_t id : taken)
        views.FreeViewId(id);
}

TEST(RenderViewTest, UnknownKindsAreLoggedAndLeftOut) {
    zubo::testing::EngineWideLog log;
    RenderViewDesc desc;
    // Kind 0 gives a query and a light processor, as the default view shows; 1 and 2 are kinds the
    // view does not know, and it must survive them with null members.
    desc.queryKind = 1;
    desc.lightProcessorKind = 2;
    RenderView view(desc);
    EXPECT_EQ(view.GetQuery(), nullptr);
    EXPECT_EQ(view.GetLightProcessor(), nullptr);
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] undefined render query type!\n"));
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] undefined light processor type.\n"));
    // Without a query the view collects nothing.
    ViewScene scene;
    // Scene and camera are both set, so the missing query is what keeps Update from walking the
    // scene.
    view.SetScene(&scene);
    render::CameraBase camera(render::DepthRange::MinusOneToOne, nullptr);
    view.SetCamera(&camera);
    view.Update();
    EXPECT_EQ(scene.walks, 0);
}

TEST(RenderViewTest, FilterInstancedKeepsWhatTheFrontEndLeavesAndEffectsByTheSwitch) {
    testing::RenderStandIn renderer;
    WorldSwitches& switches = GetWorldSwitches();
    // This is a copy, not a reference, so the change on the next line does not reach it and the
    // last lines can write it back.
    const WorldSwitches saved = switches;
    switches.subMeshBatching = false;
    testing::Journal journal;
    ViewModel batched("batched");
    ViewModel other("other");
    testing::KindObject effect(journal, kEffectObject, "effect");
    testing::KindObject line(journal, kLineObject, "line");
    Light* light = LightFactory::Instance().Create(ILight::kPoint);
    ModelInstanceRenderer frontEnd;
    ViewScene scene;
    scene.frontEnd = &frontEnd;
    // The order matters, since the render list is expected to keep it. The light is offered too
    // but is not counted among the visible objects.
    scene.offered = {&batched, &other, &effect, &line, light};
    RenderView view(RenderViewDesc{});
    view.SetScene(&scene);
    render::CameraBase camera(render::DepthRange::MinusOneToOne, nullptr);
    view.SetCamera(&camera);
    for (bool effects : {false, true}) {
        WorldSfxSettings::Instance().sfxRenderEnabled = effects;
        view.Update();
        // Both models are taken by the front end, so only the line is certain to stay; the effect,
        // offered before it, joins at the front when effects are drawn.
        std::vector<ISpaceObject*> expected{&line};
        if (effects)
            expected.insert(expected.begin(), &effect);
        EXPECT_EQ(view.GetRenderList(), expected) << effects;
        // The camera sort reads the kept objects' transparency beside them.
        EXPECT_EQ(view.GetRenderListTransparency(), std::vector<uint8_t>(expected.size(), 0)) << effects;
        // The two models, the effect and the line are visible in both rounds: the effect switch
        // acts on the render list, not on visibility.
        EXPECT_EQ(view.GetVisibleObjects().size(), 4u);
        // The count stays 2 in the second round, so another Update does not add the same models
        // twice.
        EXPECT_EQ(frontEnd.GetMemberCount(), 2u);
    }
    // A model the front end refuses is drawn alone.
    other.wholeKey = 0;
    // The flag is set along with the new key, before the Update that has to notice that the model
    // no longer fits a basket.
    other.changed = true;
    view.Update();
    // The loop ended with effects on, so the effect is expected here, after the refused model that
    // was offered before it.
    EXPECT_EQ(view.GetRenderList(), (std::vector<ISpaceObject*>{&other, &effect, &line}));
    // Without a front end every visible object is drawn alone.
    scene.frontEnd = nullptr;
    view.SetScene(&scene);
    view.Update();
    EXPECT_EQ(view.GetRenderList().size(), 4u);
    switches = saved;
    // The scene holds the light as a plain pointer, so the test releases it by hand once the last
    // walk is over.
    light->Release();
}

// A visible object of any kind that notes its preparing and may be transparent.
class PreparedObject final : public VisibleObject<IVisibleObject> {
public:
    PreparedObject(testing::Journal& journal, int32_t kind, bool transparent)
        : journal(journal), kind(kind), transparent(transparent) {}
    int32_t GetType() const override { return kind; }
    // Each call leaves one entry, so the journal's size is the number of preparations.
    bool PreRender() override {
        journal.push_back("prepared");
        return true;
    }
    bool IsTransparent() const override { return transparent; }

private:
    // Held by reference, so the journal must outlive the object; the test declares it before the
    // list that owns the objects.
    testing::Journal& journal;
    int32_t kind;
    bool transparent;
};

// Seeded mixes of models the baskets take or refuse, effects, lines and transparent objects: the one walk
// that prepares and filters keeps what the plain walks keep (every object prepared, then the filter over the
// prepared list): the render list in the visible order, the transparency beside it, the instanced models in
// their order, with effects drawn and not.
TEST(RenderViewTest, TheOnePreparingAndFilteringWalkKeepsWhatThePlainWalksKeep) {
    testing::RenderStandIn renderer;
    WorldSwitches& switches = GetWorldSwitches();
    const WorldSwitches saved = switches;
    switches.subMeshBatching = false;
    // The fixed seed gives the same mixes on each run, so a failure can be repeated.
    std::mt19937 random(273);
    for (int objects : {0, 1, 7, 40, 130}) {
        testing::Journal journal;
        std::vector<std::unique_ptr<ViewModel>> models;
        std::vector<std::unique_ptr<PreparedObject>> others;
        ModelInstanceRenderer frontEnd;
        ViewScene scene;
        scene.frontEnd = &frontEnd;
        std::vector<ISpaceObject*> refused;
        for (int i = 0; i < objects; ++i) {
            // Picks 0 and 1 make a model, 2 an effect, and 3 and 4 a line.
            const unsigned pick = random() % 5;
            if (pick < 2) {
                // Each model has its own allocation, so the raw pointers in the scene stay valid
                // when this vector grows.
                models.push_back(std::make_unique<ViewModel>("m" + std::to_string(i)));
                if (random() % 3 == 0) {
                    // A key of 0 makes the front end refuse the model; the plain walk below looks
                    // it up in this list.
                    models.back()->wholeKey = 0;
                    refused.push_back(models.back().get());
                }
                scene.offered.push_back(models.back().get());
                continue;
            }
            const int32_t kind = pick == 2 ? kEffectObject : kLineObject;
            others.push_back(std::make_unique<PreparedObject>(journal, kind, random() % 2 == 0));
            scene.offered.push_back(others.back().get());
        }
        RenderView view(RenderViewDesc{});
        view.SetScene(&scene);
        render::CameraBase camera(render::DepthRange::MinusOneToOne, nullptr);
        view.SetCamera(&camera);
        // Effects are turned off and on again on the same view, so entries left over from an
        // earlier round would show.
        for (bool effects : {true, false, true}) {
            WorldSfxSettings::Instance().sfxRenderEnabled = effects;
            // Cleared before each Update, so the count covers that walk alone; effects are
            // prepared even when they are not drawn.
            journal.clear();
            view.Update();
            EXPECT_EQ(journal.size(), others.size()) << objects << " objects: each prepared once";
            // The three lists are copied because FilterInstanced fills them again below;
            // references would compare the new lists with themselves.
            const std::vector<ISpaceObject*> list = view.GetRenderList();
            const std::vector<uint8_t> transparency = view.GetRenderListTransparency();
            const std::vector<ISpaceObject*> instanced = view.GetInstancedObjects();
            // The plain walk the test makes over the visible list.
            std::vector<ISpaceObject*> expectedList, expectedInstanced;
            std::vector<uint8_t> expectedTransparency;
            for (ISpaceObject* object : view.GetVisibleObjects()) {
                const int32_t kind = object->GetType();
                const bool isRefused = std::find(refused.begin(), refused.end(), object) != refused.end();
                if (kind == kModelObject && !isRefused) {
                    expectedInstanced.push_back(object);
                    continue;
                }
                if (kind == kEffectObject && !effects)
                    continue;
                expectedList.push_back(object);
                expectedTransparency.push_back(object->AsVisibleObject()->IsTransparent() ? 1 : 0);
            }
            const std::string where = std::to_string(objects) + " objects, effects " + std::to_string(effects);
            EXPECT_EQ(list, expectedList) << where;
            EXPECT_EQ(transparency, expectedTransparency) << where;
            EXPECT_EQ(instanced, expectedInstanced) << where;
            // The view's own filter over the prepared list agrees.
            view.FilterInstanced();
            EXPECT_EQ(view.GetRenderList(), list) << where;
            EXPECT_EQ(view.GetRenderListTransparency(), transparency) << where;
            EXPECT_EQ(view.GetInstancedObjects(), instanced) << where;
            // The front end was offered the models by Update and again by FilterInstanced, yet
            // holds each once.
            EXPECT_EQ(frontEnd.GetMemberCount(), instanced.size()) << where;
        }
    }
    switches = saved;
}

}  // namespace
}  // namespace zubo::world
