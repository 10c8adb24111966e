/*
 * Checks which objects the shadow queries list as casters or receivers, and what they tell an
 * instancing front end. The fixture puts flagged objects on nodes of a scene. One test fills the
 * culling spheres' lists with a box test and delivers them to cast and receive queries; the other
 * sends a query through the scene's box cast. A small sink plays the front end, taking models by
 * label and noting those it is told to drop.
 */
#include "engine/world/lighting/shadow_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/space/culling_sphere_set.h"
#include "engine/world/space/i_model_instance_renderer.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object_kinds.h"
#include "tests/engine/world/view_test_support.h"

namespace zubo::world {
namespace {

using testing::ViewModel;

// A drawn object of a chosen kind that is no model.
class ShadowKindShown final : public VisibleObject<IVisibleObject> {
public:
    explicit ShadowKindShown(int32_t kind) : kind(kind) {}
    int32_t GetType() const override { return kind; }

private:
    int32_t kind;
};

// Takes the models it is told to and notes those it must let go.
class ShadowSink final : public IModelInstanceRenderer {
public:
    // The unchecked casts here hold because the models in these tests are ViewModels; an object of
    // ShadowKindShown must not reach the sink.
    bool AddModel(IInstancingModel* model) override { return static_cast<ViewModel*>(model)->label == taken; }
    void RemoveModel(IInstancingModel* model) override { removed.push_back(static_cast<ViewModel*>(model)->label); }
    std::string taken;
    std::vector<std::string> removed;
};

class ShadowQueryTest : public ::testing::Test {
protected:
    ISpaceObject* Place(ISpaceObject* object, int32_t flag, const Vector3& at) {
        SpaceNode* node = SpaceNode::Create(nullptr);
        node->SetSceneFlag(flag);
        node->SetPosition(at);
        node->SetBoundingBox(math3d::BoundingBox::FromCenter(Vector3(0, 0, 0), Vector3(1, 1, 1)), kLocalSpace);
        node->AttachObject(object);
        scene->AddNode(node);
        node->Flush();
        nodes.push_back(node);
        return object;
    }
    // The test keeps the model; its node goes first.
    ViewModel* Model(const char* label, int32_t flag, const Vector3& at) {
        models.push_back(std::make_unique<ViewModel>(label));
        Place(models.back().get(), flag, at);
        return models.back().get();
    }
    // The nodes go while the scene and the models they refer to still exist, since this body runs
    // before the members are destroyed.
    ~ShadowQueryTest() override {
        for (SpaceNode* node : nodes)
            node->Release();
    }

    std::vector<std::unique_ptr<ViewModel>> models;

    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    std::vector<SpaceNode*> nodes;
};

TEST_F(ShadowQueryTest, CastersAreTheModelsOfBit400000AndTerrainWhenItCasts) {
    ViewModel* caster = Model("caster", ShadowQuery::kCastsShadowsFlag, Vector3(0, 0, 0));
    ViewModel* receiver = Model("receiver", ShadowQuery::kReceivesShadowsFlag, Vector3(4, 0, 0));
    Model("plain", 0, Vector3(2, 0, 0));
    // The chunk has no caster bit: its kind and the query's terrain flag decide, as the second
    // delivery shows.
    ISpaceObject* chunk =
        Place(new ShadowKindShown(static_cast<int32_t>(SpaceObjectKindFromName("TerrainChunk"))), 0, Vector3(0, -5, 0));
    // An effect with the caster bit set, to show that the bit alone does not make a caster.
    Place(new ShadowKindShown(kEffectObject), ShadowQuery::kCastsShadowsFlag, Vector3(1, 0, 0));
    CullingSphereSet& spheres = scene->GetCullingSpheres();
    // Must come before Deliver, which hands out what this test found. The box reaches 100 from the
    // origin in each direction, so all five objects are in it.
    spheres.TestBox(Vector3(0, 0, 0), Vector3(100, 100, 100), CullingSphereSet::kBothLists);

    std::vector<ISpaceObject*> casters;
    math3d::BoundingBox box;
    ShadowSink sink;
    CastShadowQuery cast;
    cast.SetObjectList(&casters);
    cast.SetBoundingBox(&box);
    cast.SetInstancingSink(&sink);
    spheres.Deliver(cast, CullingSphereSet::kBothLists);
    EXPECT_EQ(casters, (std::vector<ISpaceObject*>{caster})) << "in the frustum without the bit, never a caster";
    EXPECT_EQ(box.min, (Vector3{-1, -1, -1}));
    // The box grows with the casters alone. Had the receiver at x 4 been counted, max.x would be
    // 5.
    EXPECT_EQ(box.max, (Vector3{1, 1, 1}));
    EXPECT_EQ(sink.removed, (std::vector<std::string>{"receiver", "plain"})) << "models passed over leave the baskets";

    // Emptied so that the second delivery is judged by itself. It uses the same culling results;
    // the terrain flag is what brings in the chunk.
    casters.clear();
    cast.SetTerrainFlag(true);
    spheres.Deliver(cast, CullingSphereSet::kBothLists);
    EXPECT_EQ(casters, (std::vector<ISpaceObject*>{caster, chunk}));

    std::vector<ISpaceObject*> receivers;
    RcvShadowQuery receive;
    receive.SetObjectList(&receivers);
    spheres.Deliver(receive, CullingSphereSet::kBothLists);
    EXPECT_EQ(receivers, (std::vector<ISpaceObject*>{receiver}));

    // Drops the notes of the earlier deliveries. The call below shows that even a proper caster
    // leaves the sink once it is culled.
    sink.removed.clear();
    cast.OnCulled(caster);
    EXPECT_EQ(sink.removed, (std::vector<std::string>{"caster"}));
}

TEST_F(ShadowQueryTest, ABoxCastListsTheCastersTheFrontEndDoesNotTake) {
    Model("batched", ShadowQuery::kCastsShadowsFlag, Vector3(0, 0, 0));
    ViewModel* alone = Model("alone", ShadowQuery::kCastsShadowsFlag, Vector3(1, 0, 0));
    Model("plain", 0, Vector3(2, 0, 0));
    ShadowSink sink;
    sink.taken = "batched";
    std::vector<IVisibleObject*> individual;
    AABBCasterQuery query(individual, &sink);
    scene->AabbCast(math3d::BoundingBox::FromCenter(Vector3(0, 0, 0), Vector3(5, 5, 5)), query, nullptr);
    // Both casters count, although the sink took "batched" and just "alone" reaches the list.
    EXPECT_EQ(query.GetCount(), 2u);
    EXPECT_EQ(individual, (std::vector<IVisibleObject*>{alone}));
    std::vector<IVisibleObject*> everyone;
    AABBCasterQuery unfiltered(everyone, nullptr);
    scene->AabbCast(math3d::BoundingBox::FromCenter(Vector3(0, 0, 0), Vector3(5, 5, 5)), unfiltered, nullptr);
    EXPECT_EQ(everyone.size(), 2u) << "without a front end every caster is drawn alone";
}

}  // namespace
}  // namespace zubo::world
