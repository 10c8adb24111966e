/*
 * Checks how a vegetation collision effect makes, moves, scales and gives back its hitter. The
 * effect reaches its hitters through a global that RecordingVegHitters fills while it lives, so
 * the recorder must be declared before the stage: it is then in place when the effect is built and
 * outlives the stage. Each request goes into one journal, whose order the tests compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/i_sfx_veg_hitters.h"
#include "engine/world/veg_collision_sfx.h"
#include "tests/engine/world/sfx_test_support.h"

namespace zubo::world {
namespace {

using testing::SfxStage;

// Hitters that note what the effect asks of them, installed while they live.
class RecordingVegHitters final : public ISfxVegHitters {
public:
    struct Hitter final : ISfxVegHitter {
        void SetPosition(const Vector3& value) override { position = value; }
        void SetRadius(float value) override { radius = value; }
        Vector3 position;
        float radius = -1.0f;
    };

    // The hitters installed before are kept and put back at the end, so recorders can be nested.
    RecordingVegHitters() : previous(SetSfxVegHitters(this)) {}
    ~RecordingVegHitters() { SetSfxVegHitters(previous); }

    ISfxVegHitter* New() override {
        journal.push_back("new");
        made.push_back(std::make_unique<Hitter>());
        return made.back().get();
    }
    // Only noted: the hitter itself stays in made, where a test can still look at it.
    void Delete(ISfxVegHitter*) override { journal.push_back("delete"); }
    void Add(INodeScene*, ISfxVegHitter*) override { journal.push_back("add"); }
    void Remove(INodeScene*, ISfxVegHitter*) override { journal.push_back("remove"); }

    std::vector<std::string> journal;
    std::vector<std::unique_ptr<Hitter>> made;

private:
    ISfxVegHitters* previous;
};

constexpr const char* kCollision =
    R"(<Effect><VegCollision Name="push" FxLifeSpan="2"><ScaleFrame><Key Time="0" Value="2"/>)"
    R"(<Key Time="10" Value="4"/></ScaleFrame></VegCollision></Effect>)";

TEST(VegCollisionSfxTest, TheHitterFollowsTheEffectWithTheScaleCurveOverItsLife) {
    RecordingVegHitters hitters;
    SfxStage stage;
    ASSERT_TRUE(stage.Build(kCollision));
    auto& effect = static_cast<VegCollisionSfx&>(stage.Member(0));
    EXPECT_EQ(effect.GetSfxType(), SfxBaseData::kVegCollision);
    EXPECT_EQ(hitters.journal, (std::vector<std::string>{"new", "add"}));
    ASSERT_EQ(effect.GetHitter(), hitters.made[0].get());

    stage.groupNode->SetPosition(Vector3{1.0f, 2.0f, 3.0f});
    stage.groupNode->SetScale(Vector3{3.0f, 1.0f, 1.0f});
    stage.settings.frameTimeMs = 500;
    // Two frames of 500 ms stay within the life of 2 seconds. The group is updated before the
    // effect, which takes its place and scale from it.
    for (int frame = 0; frame < 2; ++frame) {
        stage.group->Update();
        effect.Update();
    }
    // The 2 is the FxLifeSpan of the effect. At u = 0.25 the curve gives 2.5, and the x scale of 3
    // makes that a radius of 7.5.
    const float u = effect.GetCurTime() / 2.0f;
    ASSERT_GT(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    // The keys span 0 to 10, so the life fraction u reads the curve at 10 u.
    EXPECT_FLOAT_EQ(hitters.made[0]->radius, 3.0f * (2.0f + 2.0f * u));
    EXPECT_EQ(hitters.made[0]->position, (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST(VegCollisionSfxTest, LeavingTheSceneKeepsTheHitterForTheNextEntry) {
    RecordingVegHitters hitters;
    SfxStage stage;
    ASSERT_TRUE(stage.Build(kCollision));
    // Leaving only removes the hitter from the scene. Entering again adds the same one, so there
    // is no second "new" in the journal.
    stage.root->RemoveChild(stage.groupNode);
    stage.Enter();
    EXPECT_EQ(hitters.journal, (std::vector<std::string>{"new", "add", "remove", "add"}));
    EXPECT_EQ(hitters.made.size(), 1u);
    stage.groupNode->Release();
    // The reference was just given up, so the stage must not keep the pointer.
    stage.groupNode = nullptr;
    EXPECT_EQ(hitters.journal.back(), "delete") << "the release gives the hitter back";
}

TEST(VegCollisionSfxTest, WithoutHittersTheEffectKeepsNone) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(kCollision));
    auto& effect = static_cast<VegCollisionSfx&>(stage.Member(0));
    stage.group->Update();
    effect.Update();
    EXPECT_EQ(effect.GetHitter(), nullptr);
    EXPECT_GT(effect.GetMemSize(), 0u);
}

}  // namespace
}  // namespace zubo::world
