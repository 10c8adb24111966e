/*
 * Checks that an effect placed under a model's node finds that model as its host and can query it.
 * The test hangs the effect's node below the model's, asks the effect for its host, then puts
 * every question through the host interface while changing the model directly.
 */
#include <gtest/gtest.h>

#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/model_test_support.h"

namespace zubo::world {
namespace {

using ModelSfxHostTest = testing::ModelTest;

// A model answers effects on its nodes: sockets numbered over all its meshes, no bones, its visibility
// and script flag.
TEST_F(ModelSfxHostTest, EffectsFindTheirModelAndItsSockets) {
    Model* model = Create("body.gim");
    ASSERT_NE(model, nullptr);
    // Body has no sockets, so armed's two are numbered 0 and 1 although armed is the second mesh.
    ASSERT_TRUE(model->AddMeshFile("armed.gim"));
    SpaceNode* modelNode = SpaceNode::Create("model");
    ASSERT_TRUE(modelNode->AttachObject(model));
    FxDummy* effect = FxDummy::Create();
    SpaceNode* effectNode = SpaceNode::Create("effect");
    ASSERT_TRUE(effectNode->AttachObject(effect));
    ASSERT_TRUE(modelNode->AddChild(static_cast<ISpaceNode*>(effectNode), false));

    ISfxHostModel* host = effect->FindHostModel();
    ASSERT_EQ(host, static_cast<ISfxHostModel*>(model));
    const std::pair<const char*, int32_t> sockets[] = {{"hand", 0}, {"foot", 1}, {"tail", -1}, {nullptr, -1}};
    for (const auto& [name, index] : sockets)
        EXPECT_EQ(host->FindSocket(name), index) << (name != nullptr ? name : "null");
    EXPECT_EQ(host->FindBone("hand"), -1);
    Matrix matrix;
    // −1 is what a failed socket lookup returns, so passing it straight on must fail cleanly.
    // 70000 exceeds the 16-bit limit of 65535.
    EXPECT_FALSE(host->GetSocketWorldMatrix(-1, matrix));
    EXPECT_FALSE(host->GetBoneWorldMatrix(70000, matrix));
    EXPECT_FALSE(host->IsHidden());
    model->SetVisible(false, false, false);
    EXPECT_TRUE(host->IsHidden());
    EXPECT_FALSE(host->IsScriptFlagged());
    model->SetScriptCreated(true);
    EXPECT_TRUE(host->IsScriptFlagged());
    modelNode->Release();
}

}  // namespace
}  // namespace zubo::world
