// Mirrors: their names, the reflection plane and culling, the reflect modes over their reflect objects,
// the objects they reflect, and the warning for more than one mirror drawn in a frame.
#include "engine/world/lighting/mirror.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/i_material_group.h"
#include "engine/render/mirror/i_planar_mirror.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/camera.h"
#include "engine/world/lighting/mirror_mgr.h"
#include "engine/world/lighting/mirror_visibility.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/waiting_merged_effect.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::world::testing {
namespace {

// Notes what the mirror asks of the renderer's planar mirror.
class RecordingPlanarMirror final : public render::IPlanarMirror {
public:
    // The journal is held by reference and still written to in Release, so it must outlive the
    // mirror that owns this object.
    explicit RecordingPlanarMirror(std::vector<std::string>& journal) : journal(journal) {}
    void SetQuality(uint32_t level) override {
        // Levels 0 to 2 are taken; a higher one leaves the last level standing. A caller's -1
        // arrives as 4294967295 and is refused the same way.
        if (level < 3)
            quality = level;
    }
    uint32_t GetQuality() override { return quality; }
    void SetParamA(const float values[4]) override { std::copy(values, values + 4, paramA.begin()); }
    void GetParamA(float out[4]) override { std::copy(paramA.begin(), paramA.end(), out); }
    void SetParamB(const float values[4]) override { std::copy(values, values + 4, paramB.begin()); }
    void GetParamB(float out[4]) override { std::copy(paramB.begin(), paramB.end(), out); }
    // The entry is written before the delete because the journal reference is itself a member. The
    // destructor is private, so the object has to live on the heap and end here.
    void Release() override {
        journal.push_back("released");
        delete this;
    }
    render::ITexture* GetTexture() override { return &texture; }
    render::ISceneContext* GetSceneContext() override { return &view; }
    // Keeps only the plane; the two matrices are not recorded, so a test cannot check them through
    // this class.
    void Update(const float values[4], const Matrix&, const Matrix&) override {
        std::copy(values, values + 4, plane.begin());
        journal.push_back("plane");
    }
    const Matrix* GetTextureMatrix() override { return nullptr; }
    const Matrix* GetReflectionMatrix() override { return nullptr; }
    void SetActive(bool active) override { journal.push_back(active ? "active" : "inactive"); }
    void SetFlag(bool enabled) override { journal.push_back(enabled ? "reflect" : "no reflect"); }
    // Does not follow SetFlag. Tests read the flag's changes from the journal instead.
    bool GetFlag() override { return false; }
    void EnableTarget(bool) override {}

    std::array<float, 4> plane{};

private:
    ~RecordingPlanarMirror() override = default;

    std::vector<std::string>& journal;
    uint32_t quality = 1;
    std::array<float, 4> paramA{};
    std::array<float, 4> paramB{};
    zubo::testing::NullTexture texture;
    zubo::testing::NullSceneContext view;
};

// The mirrors get no planar mirror and no scene, since only naming is tested. The loaded 1000007
// lifts the counter so the next name ends in 1000008; mirror_3 keeps its own name without pulling
// the counter back, so the one after it ends in 1000009. The high number is meant to lie above
// anything the counter reached in earlier tests.
TEST(MirrorNames, ALoadedNumberMovesTheCounterOnlyForward) {
    std::vector<std::string> journal;
    auto* loaded = new Mirror("mirror_1000007", nullptr);
    auto* next = new Mirror(nullptr, nullptr);
    EXPECT_EQ(next->GetName(), "mirror_1000008");
    auto* lower = new Mirror("mirror_3", nullptr);
    auto* after = new Mirror(nullptr, nullptr);
    EXPECT_EQ(lower->GetName(), "mirror_3");
    EXPECT_EQ(after->GetName(), "mirror_1000009") << "a lower number leaves the counter";
    for (Mirror* mirror : {loaded, next, lower, after})
        mirror->Release();
}

// The radius and centre describe the culling reach, not the mirror. The camera height is measured
// from the mirror's surface, which the test puts at y = 2, so a height of 1 means a camera at y =
// 3.
struct PlaneCase {
    const char* label;
    float radius;
    Vector3 center;
    float cameraHeight;
    bool seen;
};

TEST(MirrorVisibility, TheCameraMustStandInFrontAndTheMirrorWithinTheCullingReach) {
    // The culling radius keeps the frustum out of these cases.
    const math3d::Frustum everywhere;
    // The camera needs a small margin in front of the plane, so 0.0001 is not enough. The mirror's
    // scale adds to the radius of 10: a centre 12.5 away still counts and one 13 away does not. An
    // offset of 13 along the mirror's normal does no harm, so height is left out of the distance.
    const PlaneCase cases[] = {
        {"on the plane", 10.0f, Vector3(0, 0, 0), 0.0f, false},
        {"0.0001 in front", 10.0f, Vector3(0, 0, 0), 0.0001f, false},
        {"in front", 10.0f, Vector3(0, 0, 0), 1.0f, true},
        {"behind", 10.0f, Vector3(0, 0, 0), -1.0f, false},
        {"12.5 from the centre", 10.0f, Vector3(12.5f, 0, 0), 1.0f, true},
        {"13 from the centre", 10.0f, Vector3(13.0f, 0, 0), 1.0f, false},
        {"13 away, but only in height", 10.0f, Vector3(0, 13.0f, 0), 1.0f, true},
    };
    MirrorPlacement mirror;
    mirror.position = Vector3(0, 2, 0);
    mirror.scale = Vector3(2, 1, 2);
    for (const PlaneCase& c : cases) {
        std::array<float, 4> plane{};
        const bool seen =
            FindReflectionPlane({c.center, c.radius}, mirror, Vector3(0, 2 + c.cameraHeight, 0), everywhere, plane);
        EXPECT_EQ(seen, c.seen) << c.label;
        if (seen) {
            // The first three values are the normal and the fourth is the distance along it, with
            // positive sign: the normal (0, 1, 0) and the position (0, 2, 0) give 2. The plane is
            // compared only when the mirror is seen.
            EXPECT_EQ(plane, (std::array<float, 4>{0, 1, 0, 2})) << c.label;
        }
    }
    // Turned a quarter about z, the normal is the x axis.
    mirror.rotation.m[0][0] = 0.0f;
    // The second row of the rotation is the mirror's own y axis, and these entries turn it into
    // (1, 0, 0).
    mirror.rotation.m[0][1] = -1.0f;
    mirror.rotation.m[1][0] = 1.0f;
    mirror.rotation.m[1][1] = 0.0f;
    std::array<float, 4> plane{};
    // The reach is centred on the mirror itself, so only the camera's side decides: x = -5 lies
    // behind the turned surface and x = 5 in front. The position (0, 2, 0) has no part along x,
    // hence the distance 0 in the plane.
    const MirrorCulling near{mirror.position, 1.0f};
    EXPECT_FALSE(FindReflectionPlane(near, mirror, Vector3(-5, 2, 0), everywhere, plane));
    ASSERT_TRUE(FindReflectionPlane(near, mirror, Vector3(5, 2, 0), everywhere, plane));
    EXPECT_EQ(plane, (std::array<float, 4>{1, 0, 0, 0}));
}

// A scene over the renderer stand-in of the test: material groups of recording materials, or render
// cameras.
template <typename Renderer>
class MirrorSceneTest : public ModelTest {
protected:
    // The scene goes first, while the base fixture's set-up, the renderer and the journal are all
    // still there for the mirrors and models it lets go.
    void TearDown() override {
        scene.reset();
        ModelTest::TearDown();
    }
    // Adding the mirror to the scene must come before the position is set, as its node is used
    // right after. It also writes the first journal entries, "active" and "reflect", so tests that
    // compare the journal later clear it first.
    Mirror* Placed(const Vector3& position) {
        auto* mirror = new Mirror(nullptr, new RecordingPlanarMirror(journal));
        EXPECT_TRUE(scene->AddObject(mirror));
        mirror->GetSpaceNode()->SetPosition(position);
        return mirror;
    }
    // The cast result is used unchecked, so the scene must have a MirrorMgr registered for mirror
    // objects.
    MirrorMgr& Mirrors() { return *dynamic_cast<MirrorMgr*>(scene->GetObjectMgr(kMirrorObject)); }

    // The journal, the log and the renderer are declared ahead of the scene, so they exist before
    // it is made and outlast it.
    std::vector<std::string> journal;
    zubo::testing::EngineWideLog log;
    Renderer renderer;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

using MirrorMaterialsTest = MirrorSceneTest<PublishedMaterialRenderer>;
using MirrorDrawTest = MirrorSceneTest<RenderStandIn>;

// Looks at controller 3, where a mirror puts its reflection texture; a null parameter means that
// no mirror feeds the group. The model must have a material group with that controller, since
// neither is checked.
bool ShowsReflection(Model& model) {
    render::IMaterialController* controller = model.GetMeshRenderer().GetMaterialGroup()->GetController(3);
    return controller->GetParam(common::HashString("TexReflection")) != nullptr;
}

TEST_F(MirrorMaterialsTest, ReflectModesSwitchTheReflectObjectsAndTheScenesDependencies) {
    Mirror* mirror = Placed(Vector3(0, 0, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"active", "reflect"}));
    Model* model = Create("head.gim");
    ASSERT_TRUE(scene->AddObject(model));
    render::IMaterialGroup* group = model->GetMeshRenderer().GetMaterialGroup();
    mirror->AddReflectObject(group);
    // Adding the same group again is harmless: it is kept once, so a single removal is enough.
    mirror->AddReflectObject(group);
    EXPECT_EQ(mirror->GetReflectObjectCount(), 1u);
    EXPECT_TRUE(ShowsReflection(*model));

    journal.clear();
    // Mode NONE takes the texture away but keeps the group in the mirror's list, which is why
    // switching back to ALL restores the reflection without adding the group again.
    Mirrors().SetReflectMode(MirrorMgr::kReflectNone);
    EXPECT_FALSE(ShowsReflection(*model)) << "mode NONE resets controller 3";
    EXPECT_EQ(journal, (std::vector<std::string>{"no reflect"}));
    Mirrors().SetReflectMode(MirrorMgr::kReflectAll);
    EXPECT_TRUE(ShowsReflection(*model));
    EXPECT_TRUE(mirror->RemoveReflectObject(group));
    EXPECT_FALSE(mirror->RemoveReflectObject(group));
    EXPECT_FALSE(ShowsReflection(*model));

    mirror->SetQuality(-1);
    EXPECT_EQ(mirror->GetQuality(), 1) << "-1 read as unsigned is refused";
    mirror->SetQuality(2);
    EXPECT_EQ(mirror->GetQuality(), 2);
    mirror->SetBackGroundProp({1, 2, 3, 4});
    EXPECT_EQ(mirror->GetBackGroundProp(), (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_STREQ(mirror->GetBackground(), "");

    // As a name, each of the four numbers is written as eight upper-case hex digits padded with
    // zeros, so 1 becomes 00000001.
    IMirror::Uuid uuid{0xDEADBEEF, 1, 2, 3};
    mirror->SetUuid(uuid);
    EXPECT_EQ(Mirrors().FindByName("DEADBEEF-00000001-00000002-00000003"), mirror);
    EXPECT_EQ(Mirrors().FindByName("mirror_0"), nullptr);
    EXPECT_TRUE(scene->AddRenderDependency(nullptr) == false);
    EXPECT_FALSE(scene->AddRenderDependency(mirror)) << "a mirror in the scene is one of its dependencies";

    journal.clear();
    scene->RemoveObject(mirror);
    // The call succeeds only because leaving the scene dropped the mirror's dependency. It
    // registers the mirror anew, so the next line has to take that back.
    EXPECT_TRUE(scene->AddRenderDependency(mirror)) << "leaving, it is none";
    scene->RemoveRenderDependency(mirror);
    EXPECT_EQ(journal, (std::vector<std::string>{"inactive"}));
    // Leaving the scene only made the planar mirror inactive. Releasing the node takes the mirror
    // along, and the mirror then releases its planar mirror.
    mirror->GetSpaceNode()->Release();
    EXPECT_EQ(journal.back(), "released");
}

TEST_F(MirrorDrawTest, MirrorsDrawWhatTheSceneFlagsAndWarnWhenTwoDrawInAFrame) {
    Camera* camera = CameraFactory::Instance().CreateCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(scene->SetActiveCamera(camera));
    // At height 5 the camera stands above the two mirrors at y = 0 and below the one at y = 9, so
    // the third must refuse to draw.
    camera->GetSpaceNode()->SetPosition(Vector3(0, 5, -20));
    Mirror* first = Placed(Vector3(0, 0, 0));
    Mirror* second = Placed(Vector3(4, 0, 0));
    Mirror* below = Placed(Vector3(0, 9, 0));
    Model* reflected = Create("head.gim");
    ASSERT_TRUE(scene->AddObject(reflected));
    reflected->GetSpaceNode()->SetSceneFlag(reflected->GetSpaceNode()->GetSceneFlag() | MirrorMgr::kReflectedNodeFlag);
    Model* plain = Create("head.gim");
    ASSERT_TRUE(scene->AddObject(plain));
    scene->Update();

    // The reach is far larger than any offset in this test, so distance does not rule a mirror out
    // and the camera's side decides.
    Mirrors().SetCullRadius(100.0f);
    const size_t plainRecords = plain->GetBasketRecordCount();
    first->Render();
    EXPECT_TRUE(first->WasUsed());
    EXPECT_EQ(plain->GetBasketRecordCount(), plainRecords) << "the walk leaves an unflagged model alone";
    // A drawn model is counted either as reflected or as batched, so the sum holds whichever way
    // it was drawn.
    EXPECT_EQ(Mirrors().GetReflectedCount() + Mirrors().GetBatchedCount(), 1u) << "only the flagged model";
    below->Render();
    EXPECT_FALSE(below->WasUsed()) << "the camera is below its surface";
    Mirrors().SetReflectMode(MirrorMgr::kReflectSky);
    second->Render();
    EXPECT_TRUE(second->WasUsed());
    EXPECT_EQ(Mirrors().GetReflectedCount() + Mirrors().GetBatchedCount(), 0u) << "SKY gathers no objects";

    // The manager's update counts the mirrors marked as used since the last one, here two because
    // the one above the camera drew nothing, then names them in the warning and clears the marks.
    scene->GetObjectMgr(kMirrorObject)->Update();
    EXPECT_TRUE(log.Has(common::kLogLevelWarning, "[WARNING] more than 1 mirror : 2"));
    EXPECT_TRUE(log.Contains("mirror name: " + first->GetName()));
    EXPECT_TRUE(log.Contains("mirror name: " + second->GetName()));
    EXPECT_FALSE(first->WasUsed() || second->WasUsed()) << "the marks are cleared each frame";

    Mirrors().SetReflectMode(MirrorMgr::kReflectNone);
    first->Render();
    EXPECT_FALSE(first->WasUsed()) << "mode NONE draws nothing";

    // An effect the main walk handed over before the mirror draws waits for the main pass.
    WaitingMergedEffect effect;
    SfxRenderMerger& merger = SfxRenderMerger::Instance();
    zubo::testing::NullSceneContext mainQueue;
    // The batch is queued before the mirror draws, to show that a reflection pass does not use up
    // what belongs to the main queue. The merger is a single shared instance, so the batch has to
    // be drawn out before the test ends and its local effect goes away.
    merger.AddParticlePoly(effect, 1, mainQueue);
    Mirrors().SetReflectMode(MirrorMgr::kReflectAll);
    first->Render();
    EXPECT_EQ(merger.GetBatchCount(), 1u) << "the reflection draws only the batches its own objects left";
    merger.DrawAndReset(mainQueue);
    EXPECT_EQ(merger.GetBatchCount(), 0u) << "the main pass still draws it";
}

TEST_F(MirrorDrawTest, AReflectedModelStaysBatchedUntilItsFlagClearsOrItLeavesTheScene) {
    Camera* camera = CameraFactory::Instance().CreateCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(scene->SetActiveCamera(camera));
    camera->GetSpaceNode()->SetPosition(Vector3(0, 5, -20));
    Mirror* mirror = Placed(Vector3(0, 0, 0));
    Mirrors().SetCullRadius(100.0f);
    Model* model = Create("head.gim");
    ASSERT_TRUE(scene->AddObject(model));
    ISpaceNode* node = model->GetSpaceNode();
    node->SetSceneFlag(node->GetSceneFlag() | MirrorMgr::kReflectedNodeFlag);
    scene->Update();
    // Adds both counts, so a zero means the mirror drew the model in neither way.
    auto drawn = [&] { return Mirrors().GetReflectedCount() + Mirrors().GetBatchedCount(); };

    mirror->Render();
    ASSERT_EQ(Mirrors().GetBatchedCount(), 1u) << "in the mirror's baskets";
    // A kept model must not pile up in the baskets: after a second draw the count is still 1, not
    // 2.
    mirror->Render();
    EXPECT_EQ(Mirrors().GetBatchedCount(), 1u) << "the next frame draws it once again";
    EXPECT_EQ(Mirrors().GetReflectedCount(), 0u);
    node->SetSceneFlag(node->GetSceneFlag() & ~MirrorMgr::kReflectedNodeFlag);
    mirror->Render();
    EXPECT_EQ(drawn(), 0u) << "the flag cleared";
    node->SetSceneFlag(node->GetSceneFlag() | MirrorMgr::kReflectedNodeFlag);
    mirror->Render();
    EXPECT_EQ(drawn(), 1u);
    // The flag is still set here, so only leaving the scene can take the model out of the mirror's
    // baskets. The test then has to release the node itself.
    scene->RemoveObject(model);
    mirror->Render();
    EXPECT_EQ(drawn(), 0u) << "the model left the scene";
    node->Release();
}

// The mirror keeps sorted models between draws, so it has to notice a change in batching by
// itself. It cannot rely on a mark on the model, because whichever view looks first clears it.
TEST_F(MirrorDrawTest, AKeptReflectedModelIsSortedAgainWhenItsBatchingChangedThoughAnotherViewLookedFirst) {
    Camera* camera = CameraFactory::Instance().CreateCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(scene->SetActiveCamera(camera));
    camera->GetSpaceNode()->SetPosition(Vector3(0, 5, -20));
    Mirror* mirror = Placed(Vector3(0, 0, 0));
    Mirrors().SetCullRadius(100.0f);
    Model* model = Create("head.gim");
    ASSERT_TRUE(scene->AddObject(model));
    ISpaceNode* node = model->GetSpaceNode();
    node->SetSceneFlag(node->GetSceneFlag() | MirrorMgr::kReflectedNodeFlag);
    scene->Update();
    mirror->Render();
    ASSERT_EQ(Mirrors().GetBatchedCount(), 1u);
    // The main view rebuilds the model's keys first, which clears the model's own mark.
    model->SetEffectModel(true);
    // Stands for the main view. Its refusal shows that the model's keys were rebuilt before the
    // mirror draws again; the mirror must then move the model from its baskets to single drawing,
    // from 1 batched to 1 reflected.
    ModelInstanceRenderer view;
    EXPECT_FALSE(view.AddModel(model));
    mirror->Render();
    EXPECT_EQ(Mirrors().GetBatchedCount(), 0u) << "an effect model is not batched";
    EXPECT_EQ(Mirrors().GetReflectedCount(), 1u);
    scene->RemoveObject(model);
    node->Release();
}

}  // namespace
}  // namespace zubo::world::testing
