/*
 * Checks how the scene's rendering query sorts what a walk hands it: lights go to two lists by
 * their flags, other objects pass a kind mask and culling filters into one list, and culled models
 * go to a sink. The fixture binds the query to its own lists, which the query appends to, so tests
 * with several walks reset them in between. The last tests compare a run taken at once with the
 * same entries visited one by one, and check the result copying of a separate box query.
 */
#include "engine/world/lighting/scene_rendering_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/world/space/frustum_query.h"
#include "engine/world/space/get_obj_aabb_query.h"
#include "engine/world/lighting/light.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/owned_light.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/engine/world/view_test_support.h"

namespace zubo::world {
namespace {

using testing::ListCulling;
using testing::ViewModel;

using testing::OwnedLight;

// The culled-model sink as the query hands it models.
class RecordingSink final : public IModelInstanceRenderer {
public:
    // Additions are accepted but not recorded, since the tests look only at what the query
    // removes.
    bool AddModel(IInstancingModel*) override { return true; }
    // The cast holds because each model these tests give the query is a ViewModel. Labels are kept
    // in call order, so the order of removal is checked too.
    void RemoveModel(IInstancingModel* model) override { removed.push_back(static_cast<ViewModel*>(model)->label); }
    std::vector<std::string> removed;
};

class SceneRenderingQueryTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the lists exist when the query is bound to
    // them even though they are declared after it.
    SceneRenderingQueryTest() { query.Bind(objects, lights); }
    OwnedLight MakeLight(uint32_t flags, bool enabled) {
        OwnedLight light(LightFactory::Instance().Create(ILight::kPoint));
        light->SetUsageFlags(flags);
        light->SetEnable(enabled);
        return light;
    }

    testing::RenderStandIn renderer;
    SceneRenderingQuery query;
    std::vector<ISpaceObject*> objects;
    ForwardLightLists lights;
};

TEST_F(SceneRenderingQueryTest, LightsGoToTheListsOfTheirFlags) {
    struct Case {
        uint32_t flags;
        bool enabled;
        size_t first;
        size_t second;
    };
    // Bit 0x1 selects the first list and 0x2 the second, so 0x3 lands in both and 0x0 in neither.
    // A disabled light is dropped whatever its flags: 0x3 with false gives 0 and 0.
    const Case cases[] = {
        {0x1, true, 1, 0}, {0x2, true, 0, 1}, {0x3, true, 1, 1}, {0x0, true, 0, 0}, {0x3, false, 0, 0}};
    for (const Case& c : cases) {
        lights[0].clear();
        lights[1].clear();
        OwnedLight light = MakeLight(c.flags, c.enabled);
        query.Visit(light.get());
        EXPECT_EQ(lights[0].size(), c.first) << c.flags << " " << c.enabled;
        EXPECT_EQ(lights[1].size(), c.second) << c.flags << " " << c.enabled;
        // A light with no matching flag does not fall through to the object list.
        EXPECT_TRUE(objects.empty());
    }
    // The frustum query keeps every enabled light, and no disabled one.
    FrustumQuery frustum;
    std::vector<ISpaceObject*> frustumObjects;
    std::vector<ISpaceObject*> frustumLights;
    frustum.SetObjectList(&frustumObjects);
    frustum.SetLightList(&frustumLights);
    // Flags of 0 put a light in neither list of the rendering query, but the frustum query looks
    // only at whether it is enabled.
    OwnedLight on = MakeLight(0, true);
    OwnedLight off = MakeLight(0x1, false);
    frustum.Visit(on.get());
    frustum.Visit(off.get());
    EXPECT_EQ(frustumLights, (std::vector<ISpaceObject*>{on.get()}));
    EXPECT_TRUE(frustumObjects.empty());
}

TEST_F(SceneRenderingQueryTest, ModelsPassTheFiltersOrGoToTheSink) {
    ListCulling fog;
    ListCulling visibility;
    ListCulling third;
    RecordingSink sink;
    ViewModel fogged("fogged");
    ViewModel unflagged("unflagged");
    ViewModel hidden("hidden");
    ViewModel thirdCulled("third");
    ViewModel coarse("coarse");
    // This model fails the detail test in each case, and it appears neither in the kept list nor
    // at the sink.
    coarse.withinDetail = false;
    SpaceNode* foggedNode = SpaceNode::Create("fogged");
    SpaceNode* unflaggedNode = SpaceNode::Create("unflagged");
    foggedNode->AttachObject(&fogged);
    // The other node gets no flag, which is the one difference between the two models as far as
    // the fog filter is concerned.
    foggedNode->SetSceneFlag(SceneRenderingQuery::kFogCulledFlag);
    unflaggedNode->AttachObject(&unflagged);
    // The fog filter would cull both models, so the unflagged one survives only because the filter
    // is not asked about it.
    fog.culls = {&fogged, &unflagged};
    visibility.culls = {&hidden};
    third.culls = {&thirdCulled};
    struct Case {
        const char* label;
        bool filters;
        bool withSink;
        std::vector<std::string> kept;
        std::vector<std::string> removed;
    };
    const Case cases[] = {
        // Null filters pass everything; only the detail test drops a model.
        {"no filters", false, true, {"fogged", "unflagged", "hidden", "third"}, {}},
        // The fog filter only asks about models of fog-culled nodes.
        {"filters", true, true, {"unflagged"}, {"fogged", "hidden", "third"}},
        {"no sink", true, false, {"unflagged"}, {}},
    };
    // The cases run in this order on the same models: the first leaves them visible, so the second
    // shows that culling clears the mark again.
    for (const Case& c : cases) {
        objects.clear();
        sink.removed.clear();
        query.SetFilters(c.filters ? &fog : nullptr, c.filters ? &visibility : nullptr, c.filters ? &third : nullptr);
        // Without a sink the same models are culled, but nobody is told; the query has to accept a
        // null sink.
        query.SetSink(c.withSink ? &sink : nullptr);
        for (ViewModel* model : {&fogged, &unflagged, &hidden, &thirdCulled, &coarse})
            query.Visit(model);
        std::vector<std::string> kept;
        for (ISpaceObject* object : objects) {
            kept.push_back(static_cast<ViewModel*>(object)->label);
            EXPECT_TRUE(static_cast<ViewModel*>(object)->visibleInFrame) << c.label;
        }
        EXPECT_EQ(kept, c.kept) << c.label;
        EXPECT_EQ(sink.removed, c.removed) << c.label;
        // Culling has to clear the mark with or without a sink, so this holds for the last case
        // too.
        for (ViewModel* culled : {&hidden, &thirdCulled})
            EXPECT_EQ(culled->visibleInFrame, !c.filters) << c.label;
    }
    // Only the model of the fog-culled node was put to the fog filter.
    EXPECT_EQ(fog.asked, 2);
    // The models are locals of this test, so the nodes let go of them before they are released.
    foggedNode->DetachObject();
    unflaggedNode->DetachObject();
    foggedNode->Release();
    unflaggedNode->Release();
}

TEST_F(SceneRenderingQueryTest, TerrainOnlyMeetsTheVisibilityFilterAndCulledModelsLeaveTheirBaskets) {
    testing::Journal journal;
    testing::KindObject terrain(journal, SceneRenderingQuery::kTerrainKind, "terrain");
    testing::KindObject effect(journal, kEffectObject, "effect");
    ListCulling visibility;
    RecordingSink sink;
    query.SetSink(&sink);
    query.SetFilters(nullptr, &visibility, nullptr);
    query.Visit(&terrain);
    query.Visit(&effect);
    // The filter has nothing to cull yet, so both objects are listed; this is the baseline for the
    // second pass.
    EXPECT_EQ(objects, (std::vector<ISpaceObject*>{&terrain, &effect}));
    // The filter would now cull both, so the effect staying in the list shows that it was not
    // asked about it.
    visibility.culls = {&terrain, &effect};
    objects.clear();
    query.Visit(&terrain);
    query.Visit(&effect);
    // Culled terrain is dropped without the sink; other kinds never meet the filter.
    EXPECT_EQ(objects, (std::vector<ISpaceObject*>{&effect}));
    EXPECT_TRUE(sink.removed.empty());

    // Objects the walk rejects: models leave their baskets, other kinds are ignored.
    ViewModel model("model");
    // Set by hand so that the check below sees OnCulled clear it, not a value that was false from
    // the start.
    model.visibleInFrame = true;
    query.OnCulled(&model);
    query.OnCulled(&terrain);
    EXPECT_FALSE(model.visibleInFrame);
    EXPECT_EQ(sink.removed, (std::vector<std::string>{"model"}));
    // The kind mask turns kinds away.
    objects.clear();
    // The call returns the mask now in force.
    EXPECT_EQ(query.SetTypeMask(kModelObject), static_cast<uint32_t>(kModelObject));
    query.Visit(&effect);
    query.Visit(&model);
    // The effect passed with the same filter before the mask was set, so the mask alone turns it
    // away here.
    EXPECT_EQ(objects, (std::vector<ISpaceObject*>{&model}));
}

// The kinds kept beside the list are what the listed objects answer, whatever the walk drops: seeded
// walks over models some filters cull, culled and kept terrain, effects, lights and masked kinds.
TEST_F(SceneRenderingQueryTest, TheKindsBesideTheListAreThoseOfTheListedObjects) {
    std::vector<int32_t> kinds;
    // Binding again replaces the fixture's binding and adds the list of kinds, which must stay in
    // step with the objects entry by entry.
    query.Bind(objects, lights, &kinds);
    testing::Journal journal;
    testing::KindObject terrain(journal, SceneRenderingQuery::kTerrainKind, "terrain");
    testing::KindObject effect(journal, kEffectObject, "effect");
    testing::KindObject other(journal, 0x100000, "other");
    ViewModel kept("kept");
    ViewModel culled("culled");
    OwnedLight light = MakeLight(0x1, true);
    ListCulling visibility;
    visibility.culls = {&culled, &terrain};
    std::vector<ISpaceObject*> offered = {&terrain, &effect, &other, &kept, &culled, light.get()};
    std::mt19937 random(155);
    for (int walk = 0; walk < 50; ++walk) {
        // Both lists are emptied together; clearing one alone would shift the kinds against their
        // objects.
        objects.clear();
        kinds.clear();
        // The filter is on in even walks and the mask in every fifth, so all four pairings occur:
        // walk 0 has both, 1 neither, 2 the filter alone and 5 the mask alone.
        query.SetFilters(nullptr, walk % 2 == 0 ? &visibility : nullptr, nullptr);
        query.SetTypeMask(walk % 5 == 0 ? static_cast<uint32_t>(kModelObject) : 0xFFFFFFFFu);
        for (int i = 0; i < 40; ++i)
            query.Visit(offered[random() % offered.size()]);
        // This stops the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(kinds.size(), objects.size()) << walk;
        for (size_t i = 0; i < objects.size(); ++i)
            ASSERT_EQ(kinds[i], objects[i]->GetType()) << walk << " " << i;
    }
}

// Seeded runs of kept and culled entries of every kind, after objects already listed: taking a run at once
// lists, lights and hands to the sink what visiting each entry in turn does, under each mask and filter.
TEST_F(SceneRenderingQueryTest, ARunTakenAtOnceGivesWhatVisitingEachEntryGives) {
    std::vector<int32_t> kinds;
    query.Bind(objects, lights, &kinds);
    // The second query is the yardstick: it gets the same entries one at a time and has its own
    // lists and sink, so the two results can be compared.
    SceneRenderingQuery plain;
    std::vector<ISpaceObject*> plainObjects;
    std::vector<int32_t> plainKinds;
    ForwardLightLists plainLights;
    plain.Bind(plainObjects, plainLights, &plainKinds);
    RecordingSink sink, plainSink;
    query.SetSink(&sink);
    plain.SetSink(&plainSink);
    testing::Journal journal;
    testing::KindObject terrain(journal, SceneRenderingQuery::kTerrainKind, "terrain");
    testing::KindObject effect(journal, kEffectObject, "effect");
    testing::KindObject other(journal, 0x100000, "other");
    ViewModel kept("kept");
    ViewModel culled("culled");
    ViewModel far("far");
    // Together the offered objects cover a kept model, one the filter culls, one dropped for
    // detail, and lights for one list, for both and switched off.
    far.withinDetail = false;
    OwnedLight first = MakeLight(0x1, true);
    OwnedLight both = MakeLight(0x3, true);
    OwnedLight off = MakeLight(0x1, false);
    ListCulling visibility;
    visibility.culls = {&culled, &terrain};
    std::vector<ISpaceObject*> offered = {&terrain, &effect,     &other,     &kept,    &culled,
                                          &far,     first.get(), both.get(), off.get()};
    std::mt19937 random(273);
    for (int walk = 0; walk < 60; ++walk) {
        // Both sides start with 0, 1 or 2 objects already listed, so a run that overwrote the list
        // instead of appending to it would show.
        for (auto* list : {&objects, &plainObjects})
            list->assign(walk % 3, &other);
        // The kinds get as many entries, with the kind of the object listed above, to keep the
        // lists in step.
        for (auto* list : {&kinds, &plainKinds})
            list->assign(walk % 3, 0x100000);
        lights.Clear();
        plainLights.Clear();
        sink.removed.clear();
        plainSink.removed.clear();
        for (SceneRenderingQuery* q : {&query, &plain}) {
            q->SetFilters(nullptr, walk % 2 == 0 ? &visibility : nullptr, nullptr);
            // Lights are let through by this mask as well, so the light lists are also compared in
            // masked walks.
            q->SetTypeMask(walk % 5 == 0 ? static_cast<uint32_t>(kModelObject | kLightObject) : 0xFFFFFFFFu);
        }
        // The length runs from 0 to 69, so an empty run can occur.
        std::vector<SpatialEntry> entries(random() % 70);
        for (SpatialEntry& entry : entries) {
            entry.object = offered[random() % offered.size()];
            // The entry carries the kind beside the object, and the two must agree because the
            // query is given the stored kind.
            entry.kind = entry.object->GetType();
            // About one entry in four is marked culled, which mixes both sorts within a run.
            entry.visible = random() % 4 != 0 ? 1 : 0;
        }
        query.TakeEntries(entries.data(), static_cast<uint32_t>(entries.size()));
        // Both queries write the marks of the same models, so the outcome of the run is copied
        // before the visits below change them.
        std::vector<bool> takenInFrame{kept.visibleInFrame, culled.visibleInFrame, far.visibleInFrame};
        for (const SpatialEntry& entry : entries) {
            if (entry.visible != 0)
                plain.VisitKind(entry.object, entry.kind);
            else
                plain.OnCulled(entry.object);
        }
        EXPECT_EQ(objects, plainObjects) << walk;
        EXPECT_EQ(kinds, plainKinds) << walk;
        EXPECT_EQ(lights[0], plainLights[0]) << walk;
        EXPECT_EQ(lights[1], plainLights[1]) << walk;
        // The order is compared as well: a run must report its culled models in entry order.
        EXPECT_EQ(sink.removed, plainSink.removed) << walk;
        EXPECT_EQ(takenInFrame, (std::vector<bool>{kept.visibleInFrame, culled.visibleInFrame, far.visibleInFrame}))
            << walk;
    }
}

TEST(GetObjAABBQueryTest, CopyResultsCopiesAtMostTheCapacity) {
    testing::Journal journal;
    testing::KindObject first(journal, kModelObject, "first");
    testing::KindObject second(journal, kEffectObject, "second");
    testing::KindObject third(journal, kModelObject, "third");
    GetObjAABBQuery query;
    ISpaceObject* buffer[3] = {};
    EXPECT_EQ(query.CopyResults(buffer, 3), 0u);
    query.SetTypeMask(kModelObject);
    for (ISpaceObject* object : {&first, &second, &third})
        query.Visit(object);
    // With a null buffer and no capacity the call answers how many results there are: the first
    // and third objects, as the mask turned the effect away.
    EXPECT_EQ(query.CopyResults(nullptr, 0), 2u);
    // With a buffer it answers how many were copied, here 1 of the 2 held.
    EXPECT_EQ(query.CopyResults(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], &first);
    // The buffer started out null, so this shows that nothing was written past the capacity.
    EXPECT_EQ(buffer[1], nullptr);
    query.Clear();
    EXPECT_EQ(query.CopyResults(nullptr, 0), 0u);
}

}  // namespace
}  // namespace zubo::world
