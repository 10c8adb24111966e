/*
 * Checks the vegetation hitter that a collision effect owns, from the building of the effect to
 * its release. Each test builds the same effect text in a stage, then moves the group node or
 * takes it out of the scene. The results are read from the hitter itself and from the vegetation
 * manager's list of registered hitters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/effects/veg_collision_sfx.h"
#include "engine/world/space/veg_hitter.h"
#include "engine/world/objects/vegetation_mgr.h"
#include "tests/engine/world/sfx_test_support.h"

namespace zubo::world {
namespace {

using testing::SfxStage;

// The curve runs from 2 to 4 while the life span is 2, so curve time and effect time differ in
// scale.
constexpr const char* kCollision =
    R"(<Effect><VegCollision Name="push" FxLifeSpan="2"><ScaleFrame><Key Time="0" Value="2"/>)"
    R"(<Key Time="10" Value="4"/></ScaleFrame></VegCollision></Effect>)";

// An effect file with a collision member in a scene whose vegetation takes hitters.
class VegCollisionSfxTest : public ::testing::Test {
protected:
    VegCollisionSfxTest() { stage.scene.vegetation = &vegetation; }
    VegCollisionSfx& Effect() { return static_cast<VegCollisionSfx&>(stage.Member(0)); }

    // Declared before the stage, so it is destroyed after it and the scene's pointer to it holds
    // throughout the stage's teardown.
    VegetationMgr vegetation;
    SfxStage stage;
};

TEST_F(VegCollisionSfxTest, TheHitterFollowsTheEffectWithTheScaleCurveOverItsLife) {
    ASSERT_TRUE(stage.Build(kCollision));
    VegCollisionSfx& effect = Effect();
    EXPECT_EQ(effect.GetSfxType(), SfxBaseData::kVegCollision);
    ASSERT_NE(effect.GetHitter(), nullptr);
    EXPECT_EQ(vegetation.GetHitters(), (std::vector<VegHitter*>{effect.GetHitter()}));

    stage.groupNode->SetPosition(Vector3{1.0f, 2.0f, 3.0f});
    stage.groupNode->SetScale(Vector3{3.0f, 1.0f, 1.0f});
    stage.settings.frameTimeMs = 500;
    for (int frame = 0; frame < 2; ++frame) {
        stage.group->Update();
        effect.Update();
    }
    // The divisor is the FxLifeSpan of the effect text. The two checks below keep u strictly
    // inside the life, so the radius has to come from between the keys.
    const float u = effect.GetCurTime() / 2.0f;
    ASSERT_GT(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    // The keys span 0 to 10, so the life fraction u reads the curve at 10 u.
    EXPECT_FLOAT_EQ(effect.GetHitter()->GetRadius(), 3.0f * (2.0f + 2.0f * u));
    EXPECT_EQ(effect.GetHitter()->GetPosition(), (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(VegCollisionSfxTest, LeavingTheSceneKeepsTheHitterForTheNextEntry) {
    // The live count is shared by all hitters, so the test compares against its starting value.
    const size_t before = VegHitter::GetLiveCount();
    ASSERT_TRUE(stage.Build(kCollision));
    VegHitter* hitter = Effect().GetHitter();
    ASSERT_NE(hitter, nullptr);
    // Leaving the scene unregisters the hitter and clears its owner, but the effect still holds
    // it.
    stage.root->RemoveChild(stage.groupNode);
    EXPECT_TRUE(vegetation.GetHitters().empty());
    EXPECT_EQ(hitter->GetOwner(), nullptr);
    stage.Enter();
    EXPECT_EQ(Effect().GetHitter(), hitter) << "the same hitter, registered again";
    EXPECT_EQ(vegetation.GetHitters(), (std::vector<VegHitter*>{hitter}));
    EXPECT_EQ(VegHitter::GetLiveCount(), before + 1);
    stage.groupNode->Release();
    stage.groupNode = nullptr;
    EXPECT_TRUE(vegetation.GetHitters().empty()) << "the release gives the hitter back";
    EXPECT_EQ(VegHitter::GetLiveCount(), before);
}

TEST_F(VegCollisionSfxTest, ASceneWithoutVegetationStillLendsAHitter) {
    // Must come before Build, so that the effect enters a scene that has no manager to register
    // with.
    stage.scene.vegetation = nullptr;
    ASSERT_TRUE(stage.Build(kCollision));
    stage.group->Update();
    Effect().Update();
    ASSERT_NE(Effect().GetHitter(), nullptr);
    EXPECT_EQ(Effect().GetHitter()->GetOwner(), nullptr);
    EXPECT_GT(Effect().GetMemSize(), 0u);
}

}  // namespace
}  // namespace zubo::world
