// A model's level models on its "LOD2" and "LOD3" nodes, through the scene's level-of-detail manager.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/world/space/lod_group.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world::testing {
namespace {

// Writes the levels it hears into a vector owned by the test, which must therefore outlive the
// last level change reported.
struct HeardLevels final : IModelLODCallback {
    explicit HeardLevels(std::vector<int32_t>& heard) : heard(heard) {}
    // Deletes itself, so it must be created with new and must not be used after the release.
    void Release() override { delete this; }
    void OnLodChanged(int32_t level) override { heard.push_back(level); }
    std::vector<int32_t>& heard;
};

class ModelLevelOfDetailTest : public ModelTest {
protected:
    // The scene goes first, while what ModelTest set up still exists. Left to the member's
    // destructor, it would outlive the base class's clean-up.
    void TearDown() override {
        scene.reset();
        ModelTest::TearDown();
    }
    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }

    zubo::testing::EngineWideLog log;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

// Levels 1 and 2 are the ones that can be set, on nodes named one higher, so level 1 sits on LOD2.
// Level 0 is the model itself and 3 is out of range.
TEST_F(ModelLevelOfDetailTest, SetLodModelRefusesAndClears) {
    Model* loose = Create("head.gim");
    // The level and file are valid, as the same call succeeds further down; it is refused because
    // the model is in no scene.
    loose->SetLodModel("head.gim", 1);
    EXPECT_TRUE(HasError("Unable to set lod model!"));
    loose->Release();

    Model* model = Create("head.gim");
    ASSERT_TRUE(scene->AddObject(model));
    model->SetLodModel("head.gim", 0);
    EXPECT_TRUE(HasError("Cannot set base model!"));
    model->SetLodModel("head.gim", 3);
    EXPECT_TRUE(HasError("Invalid LOD level"));
    // The refused calls must not leave an empty node behind.
    EXPECT_EQ(model->GetSpaceNode()->GetChildCount(), 0);

    model->SetLodModel("head.gim", 1);
    Model* level = model->GetLodModel(1);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetSpaceNode()->GetName(), "LOD2");
    EXPECT_FALSE(level->IsVisible()) << "hidden until its level is chosen";
    // The level's visibility must not follow its parent node, because the base model is hidden
    // exactly when a level model is shown.
    EXPECT_EQ(level->GetSpaceNode()->GetInheritFlag() & INHERIT_VISIBLE, 0u);
    model->SetLodModel("missing.gim", 2);
    EXPECT_EQ(model->GetLodModel(2), nullptr) << "a missing resource leaves the level empty";
    model->SetLodModel("0", 1);
    EXPECT_EQ(model->GetLodModel(1), nullptr) << "a path of \"0\" clears the level";
    EXPECT_EQ(model->GetSpaceNode()->GetChildCount(), 0);
}

TEST_F(ModelLevelOfDetailTest, TheScenesManagerSwitchesTheLevelModels) {
    Model* model = Create("head.gim");
    ASSERT_TRUE(scene->AddObject(model));
    model->SetLodModel("head.gim", 1);
    std::vector<int32_t> heard;
    model->SetLodCallback(LodCallbackPtr(new HeardLevels(heard)));
    LODGroup& manager = scene->GetLodManager();
    EXPECT_EQ(manager.GetModelCount(), 0u) << "no thresholds, no part";
    // Each distance is the far end of its level: level 0 shows up to 10, level 1 from there to 20,
    // and nothing beyond.
    model->SetLodDistance(10.0f, 0);
    model->SetLodDistance(20.0f, 1);
    ASSERT_EQ(manager.GetModelCount(), 1u);
    EXPECT_EQ(model->GetLod().GetHighestIndex(), 1);
    float read = 0.0f;
    ASSERT_TRUE(model->GetLodDistance(read, 1));
    EXPECT_EQ(read, 20.0f);

    Model* level = model->GetLodModel(1);
    // A process-wide switch that this fixture does not restore, so the test sets it back to 0
    // after the updates.
    GetWorldSwitches().lodType = 1;
    manager.Update(Vector3(15, 0, 0), nullptr, true);
    EXPECT_TRUE(level->IsVisible());
    EXPECT_FALSE(model->IsVisible());
    manager.Update(Vector3(5, 0, 0), nullptr, true);
    EXPECT_TRUE(model->IsVisible());
    EXPECT_FALSE(level->IsVisible());
    manager.Update(Vector3(25, 0, 0), nullptr, true);
    EXPECT_FALSE(model->IsVisible() || level->IsVisible()) << "beyond the last threshold nothing shows";
    // The last entry is one past the highest index, 1, and reports that no level is shown.
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 0, 2}));
    GetWorldSwitches().lodType = 0;

    // Joined to named settings, the model takes their thresholds.
    ASSERT_TRUE(manager.AddSettings("heads", {30, 40, -1, -1}));
    model->SetLodGroupName("heads");
    ASSERT_TRUE(model->GetLodDistance(read, 0));
    EXPECT_EQ(read, 30.0f);
    model->SetLodGroupName("");
    model->SetLodDistance(-1.0f, 0);
    EXPECT_EQ(manager.GetModelCount(), 0u) << "out of level of detail, out of the manager";
    // With a threshold set again, the zero count after RemoveObject tests leaving the scene and
    // not the -1 above.
    model->SetLodDistance(5.0f, 0);
    scene->RemoveObject(model);
    EXPECT_EQ(manager.GetModelCount(), 0u) << "leaving the scene leaves the manager";
    // Out of the scene, the model is released by the test through its node.
    model->GetSpaceNode()->Release();
}

// The thresholds are set before the models enter the scene, and entering it registers them under
// the file name. The first stores 10 there, so the second loses its 50 and reads 10.
TEST_F(ModelLevelOfDetailTest, ModelsOfOneFileJoinUnderItsNameWithTheFirstJoinersThresholds) {
    Model* first = Create("head.gim");
    first->SetLodDistance(10.0f, 0);
    Model* second = Create("head.gim");
    second->SetLodDistance(50.0f, 0);
    Model* plain = Create("head.gim");
    ASSERT_TRUE(scene->AddObject(first));
    ASSERT_TRUE(scene->AddObject(second));
    ASSERT_TRUE(scene->AddObject(plain));
    LODGroup& manager = scene->GetLodManager();
    EXPECT_EQ(manager.GetModelCount(), 2u) << "a model without thresholds takes no part";
    const std::string file = first->GetFilename();
    EXPECT_EQ(first->GetLodGroupName(), file);
    EXPECT_STREQ(plain->GetLodGroupName(), "");
    LODGroup::Thresholds stored{};
    ASSERT_TRUE(manager.GetSettings(file.c_str(), stored));
    EXPECT_EQ(stored[0], 10.0f);
    float read = 0.0f;
    ASSERT_TRUE(second->GetLodDistance(read, 0));
    EXPECT_EQ(read, 10.0f) << "the file's settings are its first joiner's";

    // Changes only this model's value; the SetSettings call below then replaces both the 70 and
    // the first model's 10 with 90.
    second->SetLodDistance(70.0f, 0);
    ASSERT_TRUE(second->GetLodDistance(read, 0));
    EXPECT_EQ(read, 70.0f) << "a script's threshold outlives registering again";
    ASSERT_TRUE(manager.SetSettings(file.c_str(), {90, -1, -1, -1}));
    ASSERT_TRUE(first->GetLodDistance(read, 0));
    EXPECT_EQ(read, 90.0f);
    ASSERT_TRUE(second->GetLodDistance(read, 0));
    EXPECT_EQ(read, 90.0f) << "the file's settings drive every model of it";
}

TEST_F(ModelLevelOfDetailTest, TheFlaggedModelsPositionIsThePlayers) {
    Model* model = Create("head.gim");
    ASSERT_TRUE(scene->AddObject(model));
    model->GetSpaceNode()->SetPosition(Vector3(4, 5, 6));
    float* player = GetWorldSwitches().lodPlayerPosition;
    // The position is global, so it is zeroed first to give the check without the flag a known
    // start.
    player[0] = player[1] = player[2] = 0.0f;
    model->RefreshVisibility();
    EXPECT_EQ(player[0], 0.0f) << "without the flag bit";
    model->SetFlag(Model::kPlayerPositionBit);
    model->RefreshVisibility();
    EXPECT_EQ(Vector3(player[0], player[1], player[2]), Vector3(4, 5, 6));
    // Leaves no position behind for later tests that read the same global.
    player[0] = player[1] = player[2] = 0.0f;
}

}  // namespace
}  // namespace zubo::world::testing
