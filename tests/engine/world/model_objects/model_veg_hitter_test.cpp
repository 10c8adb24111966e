// The vegetation hitter of a model in a scene (made with the scene's vegetation, sized by the radius rule,
// following the node and the scene), and the node flags of its shadows and decals.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/math3d/bounding_box.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/veg_hitter.h"
#include "engine/world/objects/vegetation_mgr.h"
#include "tests/engine/world/model_test_support.h"

namespace zubo::world::testing {
namespace {

using ModelVegHitterTest = ModelTest;

// The three radii cover each side of the rule: -1 and 0 both ask for the world box, while 0.5 is
// used as it stands. Each round builds its own scene and model, so no hitter is carried from one
// case to the next.
TEST_F(ModelVegHitterTest, TheRadiusIsSetOrTakenFromTheWorldBox) {
    struct Case {
        float radius;
        bool fromBounds;
    };
    for (const Case& c : {Case{-1.0f, true}, Case{0.0f, true}, Case{0.5f, false}}) {
        auto scene = std::make_unique<Scene>(0.0f, 0.0f, 0.0f);
        Model* model = Create("body.gim");
        ASSERT_TRUE(scene->AddObject(model));
        SpaceNode& node = *static_cast<SpaceNode*>(model->GetSpaceNode());
        node.SetScale({2, 1, 3});
        // The node is flushed between its new scale and the making of the hitter, so that the
        // radius comes from the scaled world box.
        node.Flush();
        model->SetVegHitterRadius(c.radius);
        model->SetVegHitterEnable(true);
        VegHitter* hitter = model->GetVegHitter();
        ASSERT_NE(hitter, nullptr);
        const Vector3& half = node.GetBoundingBox(kWorldSpace).halfExtents;
        // Height plays no part in the radius: half extents of 2, 9 and 3 would give 3, the larger
        // of x and z.
        EXPECT_FLOAT_EQ(hitter->GetRadius(), c.fromBounds ? std::max(half.x, half.z) : 0.5f) << c.radius;
        EXPECT_GT(hitter->GetRadius(), 0.0f);
        ASSERT_TRUE(scene->RemoveObject(model));
        node.Release();
    }
    // Read after the last round, the count would show a hitter of any case that outlived the
    // release of its node.
    EXPECT_EQ(VegHitter::GetLiveCount(), 0u);
}

TEST_F(ModelVegHitterTest, TheHitterFollowsTheNodeAndTheScene) {
    auto scene = std::make_unique<Scene>(0.0f, 0.0f, 0.0f);
    Model* model = Create("body.gim");
    // Switching the hitter on outside a scene makes nothing, so the switch is set again once the
    // model has been added.
    model->SetVegHitterEnable(true);
    EXPECT_EQ(model->GetVegHitter(), nullptr);  // not in a scene yet
    ASSERT_TRUE(scene->AddObject(model));
    model->SetVegHitterEnable(true);
    VegHitter* hitter = model->GetVegHitter();
    ASSERT_NE(hitter, nullptr);
    // Enabling twice must neither replace the hitter nor register it again; the comparison with a
    // one-element list below checks both.
    model->SetVegHitterEnable(true);
    EXPECT_EQ(model->GetVegHitter(), hitter);
    const VegetationMgr& vegetation = scene->GetVegetationMgr();
    EXPECT_EQ(vegetation.GetHitters(), std::vector<VegHitter*>{hitter});
    SpaceNode& node = *static_cast<SpaceNode*>(model->GetSpaceNode());
    node.SetPosition({4, 0, -2});
    node.Flush();
    EXPECT_EQ(hitter->GetPosition(), Vector3(4, 0, -2));
    model->SetVegHitterRadius(1.25f);
    EXPECT_EQ(hitter->GetRadius(), 1.25f);
    // Leaving the scene only takes the hitter out of the vegetation's list. The model keeps the
    // object, and the same pointer returns to the list on re-adding, with no further call to
    // enable it.
    ASSERT_TRUE(scene->RemoveObject(model));
    EXPECT_TRUE(vegetation.GetHitters().empty());
    EXPECT_EQ(model->GetVegHitter(), hitter);
    ASSERT_TRUE(scene->AddObject(model));
    EXPECT_EQ(vegetation.GetHitters(), std::vector<VegHitter*>{hitter});
    model->SetVegHitterEnable(false);
    EXPECT_EQ(model->GetVegHitter(), nullptr);
    EXPECT_TRUE(vegetation.GetHitters().empty());
    EXPECT_EQ(VegHitter::GetLiveCount(), 0u);
    ASSERT_TRUE(scene->RemoveObject(model));
    model->GetSpaceNode()->Release();
}

// Casting refreshes the model (its batching keys are rebuilt) only on a change; receiving always does.
TEST_F(ModelVegHitterTest, ShadowAndDecalFlagsLieOnTheNode) {
    Model* model = Create("body.gim");
    // The flag is kept on the node, so a model without one has nowhere to store it and the call is
    // lost.
    model->SetCastShadow(true);
    EXPECT_FALSE(model->IsCastShadow());  // no node
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    // Reading the batch key settles the model's changed state, so each HasChanged below answers
    // for the setter calls made since the last read.
    model->GetBatchKey(-1);
    model->SetCastShadow(false);
    EXPECT_FALSE(model->HasChanged());
    model->SetCastShadow(true);
    EXPECT_TRUE(model->HasChanged());
    EXPECT_TRUE(model->IsCastShadow());
    EXPECT_EQ(node->GetSceneFlag() & 0x400000, 0x400000);
    model->GetBatchKey(-1);
    model->SetReceiveShadow(false);
    EXPECT_TRUE(model->HasChanged());
    model->SetReceiveShadow(true);
    EXPECT_TRUE(model->IsReceiveShadow());
    EXPECT_EQ(node->GetSceneFlag() & 0x800000, 0x800000);
    model->SetDecalReceivable(true);
    EXPECT_TRUE(model->IsDecalReceivable());
    model->SetDecalReceivable(false);
    EXPECT_FALSE(model->IsDecalReceivable());
    EXPECT_EQ(node->GetSceneFlag() & 0x2000, 0);
    // Once detached, the model no longer goes with the node, so each of the two is released on its
    // own.
    node->DetachObject();
    model->Release();
    node->Release();
}

}  // namespace
}  // namespace zubo::world::testing
