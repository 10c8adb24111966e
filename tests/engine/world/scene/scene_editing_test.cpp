// The scene's editing settings, the extras of its environment block, its optional units and the records
// of what wakes when a blast reaches it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/world/scene/gizmo.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_streaming_unit.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object.h"
#include "tests/engine/world/render_stand_in.h"

namespace zubo::world {
namespace {

// Says whether its physics was switched on.
class RecordingPhysics final : public ISpaceObject::IPhysicsListener {
public:
    // The flag is held by reference and belongs to the listener's creator, so a test reads the
    // switch from the object and never needs the listener itself.
    explicit RecordingPhysics(bool& enabled) : enabled(enabled) {}
    // Deleting itself here means the listener has to be made with new, as Leaning does.
    void Release() override { delete this; }
    void OnEnterScene(INodeScene*) override {}
    void OnLeaveScene(INodeScene*) override {}
    void SetEnabled(bool on) override { enabled = on; }
    bool IsEnabled() const override { return enabled; }
    void GetBoundingBox(math3d::BoundingBox& out) const override { out = {}; }

private:
    bool& enabled;
};

// A hidden object of a kind without a manager, its world box about the centre, with physics.
class Leaning final : public VisibleObject<IVisibleObject> {
public:
    // The member initialiser of physicsOn has run by the time this body does, so the listener is
    // bound to a flag that already holds false.
    Leaning() { SetPhysicsListener(new RecordingPhysics(physicsOn)); }
    int32_t GetType() const override { return 0x4000; }
    bool physicsOn = false;
};

class SceneEditingTest : public ::testing::Test {
protected:
    // Gives back a plain pointer to an object the scene holds. No test deletes it: it goes with
    // its node or with the scene.
    Leaning* Place(const Vector3& center) {
        auto* object = new Leaning;
        EXPECT_TRUE(scene->AddObject(object));
        // Hidden from the start, so a later IsVisible() of true can only come from a record being
        // activated.
        object->SetVisible(false, false, false);
        // The last argument is a half size: an object placed at x = 50 covers 49 to 51.
        object->GetSpaceNode()->SetBoundingBox(math3d::BoundingBox::FromCenter(center, {1.0f, 1.0f, 1.0f}),
                                               kWorldSpace);
        return object;
    }
    static math3d::BoundingBox Box(const Vector3& center, float half) {
        return math3d::BoundingBox::FromCenter(center, {half, half, half});
    }

    testing::RenderStandIn renderer;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(SceneEditingTest, RecordsWakeTheirObjectsOnceInsideTheBox) {
    Leaning* near = Place({0.0f, 0.0f, 0.0f});
    Leaning* far = Place({50.0f, 0.0f, 0.0f});
    EXPECT_TRUE(scene->AddDependencyRecord(near));
    EXPECT_TRUE(scene->AddDependencyRecord(far));
    EXPECT_FALSE(scene->AddDependencyRecord(near)) << "one record an object";
    EXPECT_FALSE(scene->AddDependencyRecord(nullptr));
    // Lives on the stack and is never added to the scene, which is why its record is refused.
    Leaning stranger;
    EXPECT_FALSE(scene->AddDependencyRecord(&stranger)) << "not in this scene";
    EXPECT_EQ(scene->GetDependencyRecordCount(), 2u);

    // This box covers x from 0.5 to 2.5. It overlaps the near object, which covers -1 to 1,
    // without holding its centre, so touching boxes are enough. The far object starts at 49 and
    // stays asleep.
    EXPECT_EQ(scene->ActivateRecordsInBox(Box({1.5f, 0.0f, 0.0f}, 1.0f)), 1u);
    EXPECT_TRUE(near->IsVisible());
    EXPECT_TRUE(near->physicsOn);
    EXPECT_TRUE(scene->IsDependencyRecordDone(near));
    EXPECT_FALSE(far->IsVisible());
    EXPECT_FALSE(far->physicsOn);
    EXPECT_FALSE(scene->IsDependencyRecordDone(far));
    // Cleared by hand so that a second wake of the near object would show. The next box covers
    // both objects, yet only the far one may be counted.
    near->physicsOn = false;
    EXPECT_EQ(scene->ActivateRecordsInBox(Box({0.0f, 0.0f, 0.0f}, 100.0f)), 1u) << "a done record stays done";
    EXPECT_FALSE(near->physicsOn);
    EXPECT_TRUE(far->physicsOn);

    // Both records are done by now and were still counted as two; a record leaves the count when
    // it is removed, not when it fires.
    scene->RemoveDependencyRecord(near);
    EXPECT_EQ(scene->GetDependencyRecordCount(), 1u);
}

TEST_F(SceneEditingTest, AnObjectThatGoesTakesItsRecordWithIt) {
    Leaning* going = Place({0.0f, 0.0f, 0.0f});
    // Stands on the same spot as the other object, so the box at the end would reach both if the
    // first record had stayed behind.
    Leaning* staying = Place({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(scene->AddDependencyRecord(going));
    ASSERT_TRUE(scene->AddDependencyRecord(staying));
    // The node is fetched while the object still exists. Releasing it after it has left its parent
    // takes the object along, and the scene has to drop the record without being told.
    ISpaceNode* node = going->GetSpaceNode();
    ASSERT_TRUE(node->RemoveFromParent());
    node->Release();
    EXPECT_EQ(scene->GetDependencyRecordCount(), 1u);
    // Under the address sanitizer a freed object touched here would stop the test.
    EXPECT_EQ(scene->ActivateRecordsInBox(Box({0.0f, 0.0f, 0.0f}, 5.0f)), 1u);
    EXPECT_TRUE(staying->physicsOn);
}

TEST_F(SceneEditingTest, EnvironmentExtrasAndSettingsKeepWhatTheyAreGiven) {
    const std::array<float, 4> a{1.0f, 2.0f, 3.0f, 4.0f};
    const std::array<float, 4> b{5.0f, 6.0f, 7.0f, 8.0f};
    EXPECT_TRUE(scene->SetEnvironmentLayer(3, true, a, b));
    // Four layers exist, 0 to 3, so index 4 is the first one refused, for writing here and for
    // reading below.
    EXPECT_FALSE(scene->SetEnvironmentLayer(4, true, a, b));
    bool enabled = false;
    std::array<float, 4> first{};
    std::array<float, 4> second{};
    EXPECT_TRUE(scene->GetEnvironmentLayer(3, enabled, first, second));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    // The flag still holds true from layer 3, so this call has to write false for the next check
    // to pass.
    EXPECT_TRUE(scene->GetEnvironmentLayer(0, enabled, first, second));
    EXPECT_FALSE(enabled) << "the other layers are as they were";
    EXPECT_FALSE(scene->GetEnvironmentLayer(4, enabled, first, second));

    scene->SetEnvironmentScale(2.5f);
    EXPECT_EQ(scene->GetEnvironment().environmentScale, 2.5f);
    std::array<std::array<float, 3>, 6> colours{};
    // Just the last of the six colours differs from zero, which shows that the whole array is
    // taken up to its end.
    colours[5] = {0.1f, 0.2f, 0.3f};
    scene->SetWeatherColours(colours);
    EXPECT_EQ(scene->GetEnvironment().weatherColours, colours);

    struct DensityCase {
        float given;
        float kept;
    };
    // The density is held within 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. NaN fails every ordered
    // comparison and would slip through a plain clamp, so it has a case of its own and must end as
    // 0.
    for (const DensityCase& c : {DensityCase{0.4f, 0.4f}, DensityCase{1.5f, 1.0f}, DensityCase{-0.2f, 0.0f},
                                 DensityCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        scene->SetVegetationDensity(c.given);
        EXPECT_EQ(scene->GetVegetationDensity(), c.kept) << c.given;
    }

    // Starts away from zero, so the call must write the zeros itself when there is no sky box. The
    // kind below starts at -1 for the same reason.
    Vector3 sky{9.0f, 9.0f, 9.0f};
    scene->GetSkyVector(sky);
    EXPECT_EQ(sky, Vector3(0.0f, 0.0f, 0.0f)) << "no sky box";
    int32_t kind = -1;
    EXPECT_EQ(scene->GetOptionalHelper(kind), nullptr);
    EXPECT_EQ(kind, 0);
}

// A loading unit that is done.
class DoneUnit final : public ILoadingUnit {
public:
    float GetProgress() const override { return 1.0f; }
};

TEST_F(SceneEditingTest, TheOptionalHelperIsTheTerrainBeforeTheLandscape) {
    DoneUnit terrain;
    DoneUnit landscape;
    // With the landscape alone the kind is 2. Adding the terrain turns the answer to kind 1
    // although the landscape is still set.
    scene->SetLandscape(&landscape);
    int32_t kind = 0;
    EXPECT_EQ(scene->GetOptionalHelper(kind), &landscape);
    EXPECT_EQ(kind, 2);
    scene->SetTerrainUnit(&terrain);
    EXPECT_EQ(scene->GetOptionalHelper(kind), &terrain);
    EXPECT_EQ(kind, 1);
    // Both units are locals that die before the fixture's scene does, so the scene must let go of
    // them here.
    scene->SetTerrainUnit(nullptr);
    scene->SetLandscape(nullptr);
}

TEST_F(SceneEditingTest, EveryScenesGizmosAreTheProcesssThree) {
    // Built from other constructor arguments than the fixture's scene, yet it has to hand out the
    // very same three gizmo pointers.
    Scene other(4, 5, 6);
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_NE(scene->GetGizmo(i), nullptr);
        EXPECT_EQ(scene->GetGizmo(i), other.GetGizmo(i));
        EXPECT_EQ(scene->GetGizmo(i), Gizmo::Get(i));
    }
    EXPECT_EQ(scene->GetGizmo(0)->GetKind(), Gizmo::Kind::Position);
    EXPECT_EQ(scene->GetGizmo(1)->GetKind(), Gizmo::Kind::Rotation);
    EXPECT_EQ(scene->GetGizmo(2)->GetKind(), Gizmo::Kind::Scale);
    EXPECT_EQ(scene->GetGizmo(3), nullptr);
    EXPECT_EQ(Gizmo::GetScale(), Gizmo::kDefaultScale);
}

}  // namespace
}  // namespace zubo::world
