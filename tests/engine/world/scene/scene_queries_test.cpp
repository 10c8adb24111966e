#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "camera_light_expectations.inc"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/camera.h"
#include "engine/world/space/i_collision_meshes.h"
#include "engine/world/space/i_fading_model.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/space/i_pickable_model.h"
#include "engine/world/space/i_streaming_unit.h"
#include "engine/world/space/object_group.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::RenderStandIn;
using testing::Rows;
using testing::Vec;

// A material that only remembers what the fading code writes to it. It starts at blend mode 1,
// with no saved mode and full alpha, so a test can tell an untouched material from one that was
// faded and restored.
struct StandInMaterial final : IFadeMaterial {
    int32_t GetBlendMode() const override { return blendMode; }
    void SetBlendMode(int32_t mode) override { blendMode = mode; }
    int32_t GetSavedBlendMode() const override { return saved; }
    void SetSavedBlendMode(int32_t mode) override { saved = mode; }
    bool GetAlpha(uint8_t& out) const override {
        out = alpha;
        return true;
    }
    void SetAlpha(uint8_t value) override { alpha = value; }

    int32_t blendMode = 1;
    int32_t saved = kNoSavedBlendMode;
    uint8_t alpha = 255;
};

// A model that is the plane z = depth for picking and has two sub-mesh materials for fading.
class StandInModel final : public VisibleObject<IVisibleObject>, public IPickableModel, public IFadingModel {
public:
    StandInModel(const char* objectName, float depth) : depth(depth) { SetName(objectName); }
    int32_t GetType() const override { return kModelObject; }

    bool IsPickable() const override { return pickable; }
    // On entry t is the farthest distance still accepted, and on a hit it becomes the distance
    // found, in units of the direction's length. A plane at depth 20 met by a ray from z = 0 with
    // direction z = 100 gives 0.2. The x and y parts play no role, so the plane has no edges and
    // ignores the model's box.
    bool HitByRayAt(const Vector3& origin, const Vector3& direction, float& t, bool, int32_t* subMesh, int32_t*,
                    const Vector3*) override {
        // A ray parallel to the plane would divide by zero below, so it counts as a miss.
        if (direction.z == 0.0f)
            return false;
        const float s = (depth - origin.z) / direction.z;
        // Planes behind the origin and planes beyond the accepted distance are misses and leave t
        // unchanged.
        if (s < 0.0f || s > t)
            return false;
        t = s;
        if (subMesh != nullptr)
            *subMesh = part;
        return true;
    }

    uint32_t GetFadeSubMeshCount() const override { return 2; }
    // An index past the two materials gives null rather than reading beyond the array.
    IFadeMaterial* GetFadeMaterial(uint32_t index) override { return index < 2 ? &materials[index] : nullptr; }
    void SetFadeSwitch(bool on) override { fadeSwitch = on; }

    float depth;
    bool pickable = true;
    int32_t part = 3;
    bool fadeSwitch = true;
    StandInMaterial materials[2];
};

// The scene is held by pointer so that a test can swap in a new one. Models made here are handed
// to it with AddObject, and no test deletes them.
class SceneQueriesTest : public ::testing::Test {
protected:
    bool HasWarning(const std::string& text) const { return log.Has(common::kLogLevelWarning, "[WARNING] " + text); }
    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }

    // A model placed in the scene with a world box about the centre.
    StandInModel* Model(const char* modelName, float depth, const Vector3& center = {0.0f, 0.0f, 0.0f},
                        float half = 0.5f) {
        // The object goes into the scene before it is placed, because Place needs the space node,
        // and an object outside a scene has none.
        auto* model = new StandInModel(modelName, depth);
        EXPECT_TRUE(scene->AddObject(model));
        Place(*model, center, half);
        return model;
    }
    static void Place(StandInModel& model, const Vector3& center, float half) {
        model.GetSpaceNode()->SetBoundingBox(math3d::BoundingBox::FromCenter(center, {half, half, half}), kWorldSpace);
    }
    // The pose is written after the camera has become active, and the scene is updated last, so
    // that the update sees the final rotation and position.
    Camera* ActiveCamera(const float (&rotation)[9], const float (&position)[3]) {
        Camera* camera = CameraFactory::Instance().CreateCamera();
        EXPECT_TRUE(scene->SetActiveCamera(camera));
        camera->GetSpaceNode()->SetRotation(Rows(rotation));
        camera->GetSpaceNode()->SetPosition(Vec(position));
        scene->Update();
        return camera;
    }

    zubo::testing::EngineWideLog log;
    RenderStandIn renderer;
    // Before the scene, whose objects write to it as they go.
    testing::Journal journal;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

// The direction is 100 long rather than a unit vector, so distances come out as fractions of 100:
// a plane at depth 20 is hit at 0.2.
const render::Ray kAlongZ{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 100.0f}};

TEST_F(SceneQueriesTest, PickRayFindsTheNearerModelInEitherOrder) {
    for (bool nearFirst : {true, false}) {
        // The new scene is built before the old one is destroyed, so two scenes exist for a
        // moment. Models of the previous round die with their scene.
        scene = std::make_unique<Scene>(1, 2, 3);
        ObjectGroup* group = scene->GetObjectGroup("row", true);
        StandInModel* nearModel = nullptr;
        StandInModel* farModel = nullptr;
        if (nearFirst) {
            nearModel = Model("near", 20.0f);
            farModel = Model("far", 60.0f);
        } else {
            farModel = Model("far", 60.0f);
            nearModel = Model("near", 20.0f);
        }
        // Members join in the order the models were made. The near model must win in both rounds,
        // so neither the scene-wide search nor the one in the group may stop at the first hit.
        group->AddMember(nearFirst ? nearModel : farModel);
        group->AddMember(nearFirst ? farModel : nearModel);
        for (const char* groupName : {static_cast<const char*>(nullptr), "row"}) {
            // Zero is passed in on purpose: PickRay has to set its own limit, since a limit of
            // zero would reject both planes.
            float t = 0.0f;
            int32_t part = -1;
            EXPECT_EQ(scene->PickRay(kAlongZ, t, &part, groupName, false, false), nearModel);
            EXPECT_FLOAT_EQ(t, 0.2f);
            EXPECT_EQ(part, 3);
        }
        float t = 0.0f;
        // An unknown group name finds nothing; it does not fall back to searching the whole scene.
        EXPECT_EQ(scene->PickRay(kAlongZ, t, nullptr, "missing", false, false), nullptr);
    }
}

TEST_F(SceneQueriesTest, HiddenAndUnpickableModelsAreSkippedUnlessAsked) {
    // The model that is left out by default is nearest, at 0.1, the unpickable one follows at 0.3
    // and the plain one at 0.5. Each flag therefore changes which model is the nearest allowed
    // hit.
    StandInModel* hidden = Model("hidden", 10.0f);
    StandInModel* unpickable = Model("unpickable", 30.0f);
    StandInModel* plain = Model("plain", 50.0f);
    hidden->SetVisible(false, false, false);
    unpickable->pickable = false;
    struct Case {
        bool includeHidden, includeUnpickable;
        ISpaceObject* expected;
    };
    for (const Case& c : {Case{false, false, plain}, Case{false, true, unpickable}, Case{true, false, hidden},
                          Case{true, true, hidden}}) {
        float t = 0.0f;
        EXPECT_EQ(scene->PickRay(kAlongZ, t, nullptr, nullptr, c.includeHidden, c.includeUnpickable), c.expected);
    }
    struct Hit {
        ISpaceObject* model;
        float t;
        int32_t part;
    };
    std::vector<Hit> hits;
    // The lambda captures nothing, so it can be passed as a plain function pointer, and the list
    // of hits travels through the data argument instead.
    auto collect = [](ISpaceObject* model, float t, void* data, int32_t part, int32_t) {
        static_cast<std::vector<Hit>*>(data)->push_back({model, t, part});
    };
    // Unlike PickRay, this call reports each hit. The last two arguments as true and false admit
    // the plain model alone; as false and true, in the next call, they admit all three.
    scene->HitModelsByRay(kAlongZ, collect, true, nullptr, &hits, true, false);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].model, plain);
    EXPECT_FLOAT_EQ(hits[0].t, 0.5f);
    hits.clear();
    // With the third argument false the hits carry -1 in place of the model's sub-mesh number 3.
    scene->HitModelsByRay(kAlongZ, collect, false, nullptr, &hits, false, true);
    EXPECT_EQ(hits.size(), 3u);
    for (const Hit& hit : hits)
        EXPECT_EQ(hit.part, -1);
    hits.clear();
    scene->HitModelsByRay(kAlongZ, collect, true, "missing", &hits, false, true);
    EXPECT_TRUE(hits.empty());
}

TEST_F(SceneQueriesTest, PickGoesThroughTheActiveCamera) {
    Model("wall", 40.0f);
    // No camera has been made yet, so the screen point cannot be turned into a ray. The call
    // answers null and leaves a warning.
    EXPECT_EQ(scene->Pick({320.0f, 240.0f}, nullptr, nullptr, nullptr, false), nullptr);
    EXPECT_TRUE(HasWarning("Pick model when no camera created!"));

    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float origin[3] = {0, 0, 0};
    ActiveCamera(identity, origin);
    Vector3 hit{0.0f, 0.0f, 0.0f};
    int32_t part = -1;
    // With the camera at the origin and no rotation, this screen point lies on the view axis, so
    // the ray meets the wall at (0, 0, 40). The wall has no edges, so x and y check the ray
    // itself. The looser tolerance on z allows for rounding over the longer distance.
    ISpaceObject* picked = scene->Pick({320.0f, 240.0f}, &hit, &part, nullptr, false);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetName(), "wall");
    EXPECT_NEAR(hit.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.z, 40.0f, 1e-2f);
    EXPECT_EQ(part, 3);
}

TEST_F(SceneQueriesTest, ManagersWriteTheirStatisticsInTheFixedOrder) {
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Render"));
    scene->DumpManagerStatistics(*document.Get());
    const std::string text = document->ToText();
    size_t previous = 0;
    for (const char* element :
         {"SpaceLinesMgr", "DecalObjMgr", "TextObjectMgr", "SimUiObjectMgr", "ModelMgr", "SpeakerMgr"}) {
        // Searching for the opening bracket and the name finds the start tag and not the end tag.
        // Each position must lie past the one before, which proves the order as well as the
        // presence.
        const size_t at = text.find(std::string("<") + element);
        ASSERT_NE(at, std::string::npos) << element;
        EXPECT_GT(at, previous) << element;
        previous = at;
    }
}

// An object carrying collision meshes.
class MeshCarrier final : public SpaceObject<ISpaceObject>, public ICollisionMeshes {
public:
    explicit MeshCarrier(std::vector<Mesh> meshes) : meshes(std::move(meshes)) {}
    void GetCollisionMeshes(std::vector<Mesh>& out) const override {
        // The meshes are appended, so entries already put in the list by other objects survive.
        out.insert(out.end(), meshes.begin(), meshes.end());
    }

private:
    std::vector<Mesh> meshes;
};

TEST_F(SceneQueriesTest, CollisionMeshesAreCountedByName) {
    // Under "DefaultScene", under a node of it, and under "Preload".
    ASSERT_TRUE(scene->AddObject(new MeshCarrier({{"rock", 1, 3}})));
    SpaceNode* holder = SpaceNode::Create("holder");
    ASSERT_TRUE(scene->AddNode(holder));
    // This second "rock" sits one level deeper than the first. The walk has to go below the
    // first-level nodes to count it.
    ASSERT_NE(holder->AddChild(new MeshCarrier({{"rock", 1, 3}, {"wall", 10, 30}}), false), nullptr);
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Render"));
    scene->DumpCollisionStatistics(*document.Get());
    XmlView sceneCol(document->GetNode("SceneCol"));
    ASSERT_NE(sceneCol, nullptr);
    // Three meshes were added but two share a name, so they fold into two elements.
    ASSERT_EQ(sceneCol->GetChildCount(""), 2);
    struct Expected {
        const char* name;
        uint32_t memSize, count, vertices, indices;
    };
    // Size and count add up over meshes of the same name, while vertices and indices describe a
    // single mesh. One "rock" takes 48 bytes, so two give 96 with 1 vertex and 3 indices; "wall"
    // is ten times as large at 480.
    const Expected expected[] = {{"rock", 96, 2, 1, 3}, {"wall", 480, 1, 10, 30}};
    for (int i = 0; i < 2; ++i) {
        XmlView mesh(sceneCol->GetChild("", i));
        ASSERT_NE(mesh, nullptr);
        std::string meshName;
        // The defaults are empty or zero, so an attribute that is absent fails the comparison.
        uint32_t memSize = 0, count = 0, vertices = 0, indices = 0;
        mesh->GetAttrString("", "name", &meshName, "");
        mesh->GetAttrUInt("", "mem_size", &memSize, 0);
        mesh->GetAttrUInt("", "count", &count, 0);
        mesh->GetAttrUInt("", "vertex_cnt", &vertices, 0);
        mesh->GetAttrUInt("", "index_cnt", &indices, 0);
        EXPECT_EQ(meshName, expected[i].name);
        EXPECT_EQ(memSize, expected[i].memSize);
        EXPECT_EQ(count, expected[i].count);
        EXPECT_EQ(vertices, expected[i].vertices);
        EXPECT_EQ(indices, expected[i].indices);
    }
    uint32_t total = 0;
    sceneCol->GetAttrUInt("", "mem_size", &total, 0);
    EXPECT_EQ(total, 96u + 480u);
}

// ---- Hiding ---------------------------------------------------------------------------------------

double g_hidingNow = 0.0;
// Time stands still between calls until a test moves it, so the fades do not depend on how fast
// the test runs.
double HidingNow() { return g_hidingNow; }

TEST_F(SceneQueriesTest, BoxQueriesFindWhatTheBoxMeetsAndCopyUpToTheCapacity) {
    StandInModel* inside = Model("inside", 0.0f, {0.0f, 0.0f, 0.0f});
    // With half a unit each way this box spans x from 1.0 to 2.0 and only touches the query box at
    // its face. Touching counts as meeting.
    StandInModel* edge = Model("edge", 0.0f, {1.5f, 0.0f, 0.0f});
    Model("away", 0.0f, {10.0f, 0.0f, 0.0f});
    // The scene's own first-level nodes carry no object and are not found.
    EXPECT_EQ(scene->QueryBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, nullptr, 0), 2u);
    // Without a buffer the call above gives the number of matches. With one, the matches are
    // copied in the order the models were added.
    ISpaceObject* found[4] = {};
    ASSERT_EQ(scene->QueryBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, found, 4), 2u);
    EXPECT_EQ((std::vector<ISpaceObject*>{found[0], found[1]}), (std::vector<ISpaceObject*>{inside, edge}));
    // When the buffer is too small the answer is the number copied, 1, and not the 2 that match.
    EXPECT_EQ(scene->QueryBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, found, 1), 1u);
    EXPECT_EQ(scene->QueryBox({20.0f, 20.0f, 20.0f}, {30.0f, 30.0f, 30.0f}, found, 4), 0u);
}

// The streaming unit's chunks as the estimate counts them.
class ChunkEstimate final : public IStreamingUnit {
public:
    // Only the memory estimate matters to the test; the other answers are there to satisfy the
    // interface.
    float GetProgress() const override { return 1.0f; }
    bool HasChunk(int32_t, int32_t) const override { return false; }
    float GetChunkSize() const override { return 1.0f; }
    size_t GetMemoryEstimate() const override { return 5000; }
};

TEST_F(SceneQueriesTest, TheMemoryEstimateCountsTheObjectsUnderTheFirstLevelNodes) {
    const size_t empty = scene->GetMemorySize();
    EXPECT_GT(empty, sizeof(Scene));
    StandInModel* model = Model("one", 0.0f);
    const size_t withModel = scene->GetMemorySize();
    // The model adds the size its node reports and 4 bytes more on top of the empty scene.
    EXPECT_EQ(withModel, empty + 4 + static_cast<SpaceNode*>(model->GetSpaceNode())->GetMemorySize());
    ChunkEstimate chunks;
    scene->SetStreamingUnit(&chunks);
    EXPECT_EQ(scene->GetMemorySize(), withModel + 5000);
    // The unit is a local variable and dies before the fixture's scene, so the scene must let go
    // of it first.
    scene->SetStreamingUnit(nullptr);
}

// Adds the camera, the clock and one point on either side of the hiding volume. With speed 1 a
// frame of 20 ms moves alpha by 10, and the frame counts in the tests rest on that.
class HidingTest : public SceneQueriesTest {
protected:
    void SetUp() override {
        Scene::SetClock(HidingNow);
        g_hidingNow = 1000.0;
        ActiveCamera(kHidingRotation, kHidingPosition);
        // On the camera's axis, halfway along the volume.
        inside = Vec(kHidingPosition) + Rows(kHidingRotation).GetRow(2) * 10.0f;
    }
    // The clock is set on the class and outlives the scene, so it is put back here for the tests
    // that follow.
    void TearDown() override { Scene::SetClock(nullptr); }
    // The helper returns nothing because ASSERT_TRUE leaves the function with a plain return. A
    // failure therefore ends the helper, not the calling test.
    void Hide(int32_t minAlpha, bool fadeBack) {
        ASSERT_TRUE(
            scene->HideModes(Vec(kHidingTarget), kHidingAngleScale, kHidingDistanceScale, minAlpha, 1.0f, fadeBack));
    }
    // One frame 20 ms after the last.
    void Frame() {
        // The time moves before the update, so even the first frame after Hide has 20 ms to work
        // with.
        g_hidingNow += 20.0;
        scene->UpdateAutoHide();
    }
    StandInModel* Member(const char* group, const char* modelName, const Vector3& center) {
        // The box is only 0.01 each way, so a model lies clearly inside or outside the volume and
        // never across its border.
        StandInModel* model = Model(modelName, 0.0f, center, 0.01f);
        scene->GetObjectGroup(group, true)->AddMember(model);
        return model;
    }

    Vector3 inside;
    const Vector3 outside{500.0f, 500.0f, 500.0f};
};

TEST_F(HidingTest, TheVolumeIsTheCamerasNarrowedFrustumTowardsThePoint) {
    Hide(0, true);
    const math3d::Frustum& volume = scene->GetHidingVolume();
    for (int k = 0; k < 8; ++k) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(volume.corners[k][c], kHidingCorners[k][c], 2e-3f) << k << " " << c;
    }
    // CullsBox answers true for a box that is outside, so the point on the axis must give false
    // and the far one true.
    EXPECT_FALSE(volume.CullsBox(inside, {0.01f, 0.01f, 0.01f}, true));
    EXPECT_TRUE(volume.CullsBox(outside, {0.01f, 0.01f, 0.01f}, true));
}

TEST_F(HidingTest, WithoutAnActiveCameraNothingIsHidden) {
    // SetUp has already activated a camera, so it has to be taken away to reach this case.
    scene->SetActiveCamera(nullptr);
    EXPECT_FALSE(scene->HideModes(Vec(kHidingTarget), 0.1f, 0.7f, 0, 1.0f, true));
    EXPECT_TRUE(HasError("Scene::HideModes() failed, active camera not found!"));
}

TEST_F(HidingTest, AModelInsideFadesByTheStepDownToTheMinimum) {
    StandInModel* model = Member("autohide", "roof", inside);
    StandInModel* clear = Member("autohide", "tree", outside);
    Model("spare", 0.0f);
    // The lamp is no fading model. It joins the group to show that the frames pass over such a
    // member without harm.
    auto* lamp = new testing::KindObject(journal, kLightObject, "lamp");
    ASSERT_TRUE(scene->AddObject(lamp));
    ASSERT_TRUE(scene->GetObjectGroup("autohide", false)->AddMember(lamp));
    Hide(100, true);
    // One step takes alpha from 255 to 245 on both materials. The switch to the fading mode keeps
    // the old mode, 1, as the saved one.
    Frame();
    EXPECT_EQ(model->materials[0].blendMode, IFadeMaterial::kFadingBlendMode);
    EXPECT_EQ(model->materials[1].blendMode, IFadeMaterial::kFadingBlendMode);
    EXPECT_EQ(model->materials[0].saved, 1);
    EXPECT_FALSE(model->fadeSwitch);
    EXPECT_EQ(model->materials[0].alpha, 245);
    EXPECT_EQ(model->materials[1].alpha, 245);
    EXPECT_EQ(clear->materials[0].alpha, 255);
    EXPECT_EQ(clear->materials[0].blendMode, 1);
    // With the first frame this makes 31 steps, which would take off 310. The fade stops at the
    // minimum of 100, reached on the 16th step, and since that is above zero the model stays
    // visible.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(model->materials[0].alpha, 100);
    EXPECT_TRUE(model->IsVisible());
}

TEST_F(HidingTest, AtAlphaZeroTheModelHidesAndComesBackOnceClear) {
    StandInModel* model = Member("autohide", "roof", inside);
    Hide(0, true);
    // After 25 steps alpha is 5, and the 26th brings it to zero, which hides the model.
    for (int i = 0; i < 26; ++i)
        Frame();
    EXPECT_FALSE(model->IsVisible());
    Place(*model, outside, 0.01f);
    // The way back starts from zero: the model is shown again and gains 10 in the same frame.
    Frame();
    EXPECT_TRUE(model->IsVisible());
    EXPECT_EQ(model->materials[0].alpha, 10);
    for (int i = 0; i < 24; ++i)
        Frame();
    EXPECT_EQ(model->materials[0].alpha, 250);
    EXPECT_EQ(model->materials[0].blendMode, IFadeMaterial::kFadingBlendMode);
    // Reaching 255 gives the kept mode back; the alpha stays as the last step left it.
    Frame();
    EXPECT_EQ(model->materials[0].alpha, 250);
    EXPECT_EQ(model->materials[0].blendMode, 1);
    EXPECT_EQ(model->materials[1].blendMode, 1);
    EXPECT_EQ(model->materials[0].saved, IFadeMaterial::kNoSavedBlendMode);
    EXPECT_TRUE(model->fadeSwitch);
}

TEST_F(HidingTest, WithoutFadeBackAModelKeepsItsFade) {
    StandInModel* model = Member("autohide", "roof", inside);
    // With fading back switched off, five steps take alpha to 205. Leaving the volume then changes
    // neither the alpha nor the blend mode.
    Hide(0, false);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(model->materials[0].alpha, 205);
    Place(*model, outside, 0.01f);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(model->materials[0].alpha, 205);
    EXPECT_EQ(model->materials[0].blendMode, IFadeMaterial::kFadingBlendMode);
}

TEST_F(HidingTest, AnAutohideUnderscoreGroupFadesAsOneAndOtherNamesNotAtAll) {
    StandInModel* first = Member("autohide_roof", "beam", inside);
    // This model stands outside the volume and still fades, because one member inside is enough
    // for the whole group.
    StandInModel* second = Member("autohide_roof", "tile", outside);
    // The group name starts with the same letters but has no underscore after them, so it is an
    // ordinary group and is left alone.
    StandInModel* untouched = Member("autohidex", "wall", inside);
    Hide(0, true);
    Frame();
    Frame();
    for (StandInModel* model : {first, second}) {
        EXPECT_EQ(model->materials[0].alpha, 235);
        EXPECT_EQ(model->materials[1].alpha, 235);
        EXPECT_EQ(model->materials[0].blendMode, IFadeMaterial::kFadingBlendMode);
        EXPECT_FALSE(model->fadeSwitch);
    }
    EXPECT_EQ(untouched->materials[0].alpha, 255);
    EXPECT_EQ(untouched->materials[0].blendMode, 1);
    // The whole group clear of the volume comes back as one.
    Place(*first, outside, 0.01f);
    // From 235 the first frame gives 245. The second reaches 255 and restores the materials
    // without writing that alpha, and the third has nothing left to do.
    for (int i = 0; i < 3; ++i)
        Frame();
    for (StandInModel* model : {first, second}) {
        EXPECT_EQ(model->materials[0].alpha, 245);
        EXPECT_EQ(model->materials[0].blendMode, 1);
        EXPECT_TRUE(model->fadeSwitch);
    }
}

TEST_F(HidingTest, ASpeedFromTheScriptsCannotOverflowTheStep) {
    StandInModel* model = Member("autohide", "roof", inside);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A speed that is not a number is accepted by HideModes but moves nothing: alpha stays at 255.
    ASSERT_TRUE(scene->HideModes(Vec(kHidingTarget), kHidingAngleScale, kHidingDistanceScale, 0, nan, true));
    Frame();
    EXPECT_EQ(model->materials[0].alpha, 255);
    EXPECT_TRUE(model->IsVisible());
    // A huge speed must end at the limit of the range rather than wrap round, so a single frame
    // brings alpha to zero and hides the model.
    ASSERT_TRUE(scene->HideModes(Vec(kHidingTarget), kHidingAngleScale, kHidingDistanceScale, 0, 1e30f, true));
    Frame();
    EXPECT_FALSE(model->IsVisible());
}

// Membership marks the group's bit in the object's mask, the override of index 0 reaches members old and
// new, and the group-wide fades and bounds act on the models alone.
TEST_F(SceneQueriesTest, ObjectGroupsMarkTheirMembersAndFadeTheirModelsAsOne) {
    ObjectGroup* group = scene->GetObjectGroup("g", true);
    ObjectGroup* other = scene->GetObjectGroup("h", true);
    StandInModel* a = Model("a", 0.0f, {0, 0, 0}, 1.0f);
    StandInModel* b = Model("b", 0.0f, {4, 0, 0}, 1.0f);
    auto* lamp = new testing::KindObject(journal, kLightObject, "lamp");
    ASSERT_TRUE(scene->AddObject(lamp));
    // This object lives on the stack and is never given to a scene, so it has no node and cannot
    // join a group.
    testing::KindObject loose(journal, kModelObject, "loose");
    Scene elsewhere(4, 5, 6);
    auto* stranger = new StandInModel("stranger", 0.0f);
    ASSERT_TRUE(elsewhere.AddObject(stranger));
    EXPECT_FALSE(group->AddMember(nullptr));
    EXPECT_FALSE(group->AddMember(&loose)) << "no node";
    EXPECT_FALSE(group->AddMember(stranger)) << "another scene's";
    ASSERT_TRUE(group->AddMember(a));
    // Joining twice is refused, so an object counts only once in a group.
    EXPECT_FALSE(group->AddMember(a));
    ASSERT_TRUE(other->AddMember(a));
    ObjectGroupMask both;
    // Slot 0 is the highest bit of the first word and slot 1 the one below: 0x80000000 and
    // 0x40000000 together give 0xC0000000.
    both.words[0] = 0xC0000000u;
    EXPECT_EQ(a->GetObjectGroupMask(), both) << "group slots 0 and 1 are the two top bits";

    group->SetVisible(1, false);
    EXPECT_EQ(group->HasVisibleOverride(1), 0) << "index 1 stores nothing";
    EXPECT_TRUE(a->IsVisible());
    group->SetVisible(0, false);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(group->HasVisibleOverride(0), 1);
    EXPECT_EQ(group->GetVisibleOverride(0), 0);
    // This model joins after the override was stored, so it takes the hidden state on entry and
    // not through SetVisible.
    ASSERT_TRUE(group->AddMember(b));
    EXPECT_FALSE(b->IsVisible()) << "a new member takes the override";
    ASSERT_TRUE(group->AddMember(lamp));
    EXPECT_EQ(group->GetCount(), 3u);

    group->BeginFade();
    EXPECT_EQ(a->materials[1].blendMode, IFadeMaterial::kFadingBlendMode);
    EXPECT_EQ(a->materials[1].alpha, 255);
    EXPECT_FALSE(b->fadeSwitch);
    // The fade to zero also shows the models again, although the override had hidden them. They
    // are then visible with an alpha of 0.
    group->FadeToZero();
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(b->materials[0].alpha, 0);
    group->SetAlpha(128);
    EXPECT_EQ(a->materials[0].alpha, 128);
    group->EndFade();
    EXPECT_EQ(b->materials[0].blendMode, IFadeMaterial::kOpaqueBlendMode);
    EXPECT_TRUE(b->fadeSwitch);
    group->HideModels();
    EXPECT_FALSE(a->IsVisible());
    group->ShowAndRestore();
    EXPECT_TRUE(a->IsVisible() && b->IsVisible());
    // The first model spans x from -1 to 1 and the second from 3 to 5, so the joined box runs from
    // -1 to 5.
    const math3d::BoundingBox box = group->GetModelBoundingBox();
    EXPECT_EQ(box.min, (Vector3{-1, -1, -1}));
    EXPECT_EQ(box.max, (Vector3{5, 1, 1})) << "the lamp's box takes no part";

    std::vector<std::string> seen;
    struct Names final : ObjectGroup::IVisitor {
        explicit Names(std::vector<std::string>& seen) : seen(seen) {}
        bool Visit(ISpaceObject* object) override {
            seen.push_back(object->GetName());
            // The answer is true after the first name and false after the second, so the lamp, the
            // third member, is not visited.
            return seen.size() < 2;
        }
        std::vector<std::string>& seen;
    } names(seen);
    group->ForEach(names);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"})) << "until the visitor answers false";

    // Taking the model out of slot 0 clears only the top bit. Its membership of the other group
    // goes when that group is removed by its slot number, 1.
    EXPECT_TRUE(group->RemoveMember(a));
    EXPECT_EQ(a->GetObjectGroupMask().words[0], 0x40000000u) << "the other group's bit stays";
    scene->RemoveObjectGroup(1);
    EXPECT_EQ(a->GetObjectGroupMask(), ObjectGroupMask{}) << "a removed group's members lose its bit";
    // A group without models gives a box at zero, not one with inverted or endless limits.
    EXPECT_EQ(ObjectGroup("empty", 5).GetModelBoundingBox().max, (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace zubo::world
