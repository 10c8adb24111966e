// The scene's drawing order and its queries about what the frame draws: the camera-sort step and the
// transparent list, billboards against numpy's and scipy's orientations
// (tests/fixtures/world/make_billboard_expectations.py), the visibility cells of the region map that
// Python's struct wrote (make_visibility_files.py), finished render dependencies and object managers
// taken back.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/scene_context.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/interface/i_render_dependency.h"
#include "engine/world/lighting/scene_rendering_query.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/scene_sfx_particle_models.h"
#include "engine/world/scene/billboard_basis.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_camera_sort.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "billboard_expectations.inc"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/recording_log.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"
#include "visibility_files.inc"

namespace zubo::world {
namespace {

class ContextRenderer final : public testing::RenderStandIn {
public:
    render::ISceneContext* CreateSceneContext() override { return new render::SceneContext; }
};

// An object that notes when the scene hands it the context; a transparent one asks to be sorted.
class SortedObject final : public VisibleObject<IVisibleObject>, public ISceneDrawable {
public:
    SortedObject(const char* objectName, std::vector<std::string>& drawn, bool transparent)
        : drawn(drawn), transparent(transparent) {
        SetName(objectName);
    }
    int32_t GetType() const override { return 0x100000; }
    bool IsTransparent() const override { return transparent; }
    float GetSortDistance(const Vector3& eye) override {
        return nanKey ? std::numeric_limits<float>::quiet_NaN() : VisibleObject::GetSortDistance(eye);
    }
    void Submit(render::ISceneContext&, const std::vector<render::ILightBase*>&) override {
        drawn.push_back(GetName());
        if (whenDrawn)
            whenDrawn();
    }

    std::vector<std::string>& drawn;
    bool transparent;
    bool nanKey = false;
    std::function<void()> whenDrawn;
};

// A visible object that hands the scene no draw items: it is sorted, yet draws nothing.
class UndrawnObject final : public VisibleObject<IVisibleObject> {
public:
    explicit UndrawnObject(bool transparent) : transparent(transparent) {}
    int32_t GetType() const override { return 0x100000; }
    bool IsTransparent() const override { return transparent; }

    bool transparent;
};

class SceneDrawingOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = scene->CreateCamera(true);
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        scene.reset();
        GetWorldSwitches() = saved;
    }
    SortedObject* Place(const char* objectName, const Vector3& at, bool transparent) {
        auto* object = new SortedObject(objectName, drawn, transparent);
        EXPECT_TRUE(scene->AddObject(object));
        object->GetSpaceNode()->SetPosition(at);
        object->GetSpaceNode()->SetBoundingBox(math3d::BoundingBox::FromCenter(at, {0.5f, 0.5f, 0.5f}), kWorldSpace);
        return object;
    }
    std::vector<std::string> Frame() {
        drawn.clear();
        scene->Update();
        scene->Render(0, 0, 0, 1.0f);
        return drawn;
    }

    const WorldSwitches saved = GetWorldSwitches();
    zubo::testing::EngineWideLog log;
    ContextRenderer renderer;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    ICamera* camera = nullptr;
    std::vector<std::string> drawn;
};

TEST(CameraSortWayTest, TheSwitchOfTheCamerasProjectionChoosesTheDepthWhenOn) {
    const WorldSwitches saved = GetWorldSwitches();
    struct Case {
        bool orthographic, orthoSwitch, perspectiveSwitch;
        CameraSortWay way;
    };
    for (const Case& c :
         {Case{false, true, false, CameraSortWay::kDistance}, Case{false, false, true, CameraSortWay::kZRange},
          Case{true, true, false, CameraSortWay::kZRange}, Case{true, false, true, CameraSortWay::kDistance}}) {
        GetWorldSwitches().orthoCameraSort = c.orthoSwitch;
        GetWorldSwitches().perspectiveCameraSort = c.perspectiveSwitch;
        EXPECT_EQ(ChooseCameraSortWay(c.orthographic), c.way) << c.orthographic << c.orthoSwitch << c.perspectiveSwitch;
    }
    GetWorldSwitches() = saved;
    EXPECT_EQ(ChooseCameraSortWay(false), CameraSortWay::kDistance) << "the options' defaults";
    EXPECT_EQ(ChooseCameraSortWay(true), CameraSortWay::kZRange);
}

// From the camera at the origin looking along +z: "far" and "wide" lie 25 away, "near" 24.5; along the
// view "wide" is only 24 deep. The opaque object draws in the view's order first, then the transparent ones back
// to front; the tie of the distance way keeps the view's order in every frame.
TEST_F(SceneDrawingOrderTest, TransparentObjectsDrawBackToFrontByEitherWayAndTiesKeepTheirOrder) {
    Place("solid", {0, 0, 4}, false);
    Place("near", {0, 0, 24.5f}, true);
    Place("far", {0, 0, 25}, true);
    Place("wide", {7, 0, 24}, true);
    struct Case {
        bool depthSwitch;
        std::vector<std::string> order;
    };
    for (const Case& c :
         {Case{false, {"solid", "far", "wide", "near"}}, Case{true, {"solid", "far", "near", "wide"}}}) {
        GetWorldSwitches().perspectiveCameraSort = c.depthSwitch;
        EXPECT_EQ(Frame(), c.order) << c.depthSwitch;
        EXPECT_EQ(Frame(), c.order) << "the next frame alike";
        const std::vector<TransparentRecord>& list = scene->GetTransparentList();
        ASSERT_EQ(list.size(), 3u);
        EXPECT_FLOAT_EQ(list[0].distance, 625.0f);
        EXPECT_FLOAT_EQ(list.back().distance, c.depthSwitch ? 576.0f : 600.25f);
        EXPECT_EQ(list[0].flag, 0) << "not drawn by the model pass";
    }
}

// Seeded scenes of drawn and undrawn, opaque and transparent objects, many at equal distances, in some of
// which one object's draw takes another out of the scene and frees it. The frame reads each object's
// transparency from the walk that prepared it and sorts only the transparent ones; it draws what the plain
// walk the test makes over the view's list draws (the drawn opaque objects in the list's order, then the
// transparent ones back to front, ties in the list's order), the freed object only where its turn came
// before it left, and its transparent list is the plain sort's.
TEST_F(SceneDrawingOrderTest, TheFrameDrawsWhatThePlainWalkOverTheViewsListDraws) {
    std::mt19937 random(273);
    struct Case {
        int objects;
        bool removal;
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{9, false}, Case{60, false}, Case{30, true},
                          Case{60, true}, Case{150, true}}) {
        scene = std::make_unique<Scene>(1, 2, 3);
        camera = scene->CreateCamera(true);
        struct Known {
            std::string name;
            bool drawn;
            bool transparent;
            float key;
        };
        std::vector<std::pair<ISpaceObject*, Known>> known;
        std::vector<SortedObject*> drawable;
        for (int i = 0; i < c.objects; ++i) {
            const Vector3 at{static_cast<float>(static_cast<int>(random() % 5) - 2), 0.0f,
                             static_cast<float>(6 + random() % 4)};
            const bool transparent = random() % 2 == 0;
            const bool drawn = random() % 4 != 0;
            const std::string name = "o" + std::to_string(i);
            ISpaceObject* object = nullptr;
            if (drawn) {
                drawable.push_back(Place(name.c_str(), at, transparent));
                object = drawable.back();
            } else {
                auto* undrawn = new UndrawnObject(transparent);
                ASSERT_TRUE(scene->AddObject(undrawn));
                undrawn->GetSpaceNode()->SetPosition(at);
                undrawn->GetSpaceNode()->SetBoundingBox(math3d::BoundingBox::FromCenter(at, {0.5f, 0.5f, 0.5f}),
                                                        kWorldSpace);
                object = undrawn;
            }
            known.push_back({object, {name, drawn, transparent, at.x * at.x + at.z * at.z}});
        }
        ISpaceObject* freed = nullptr;
        std::string remover;
        if (c.removal && drawable.size() >= 2) {
            SortedObject* first = drawable[random() % drawable.size()];
            SortedObject* victim = drawable[random() % drawable.size()];
            while (victim == first)
                victim = drawable[random() % drawable.size()];
            remover = first->GetName();
            first->whenDrawn = [this, victim, &freed] {
                if (freed != nullptr)
                    return;
                ISpaceNode* node = victim->GetSpaceNode();
                ASSERT_TRUE(scene->RemoveObject(victim));
                freed = victim;
                node->Release();
            };
        }
        for (int frame = 0; frame < 2; ++frame) {
            const std::vector<std::string> order = Frame();
            // The plain walk, by pointer alone: the freed object's memory is not read.
            const std::vector<ISpaceObject*>& list = scene->GetVisibleObjects();
            std::vector<std::pair<ISpaceObject*, const Known*>> opaque, sorted;
            for (ISpaceObject* object : list) {
                const auto found =
                    std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first == object; });
                ASSERT_NE(found, known.end());
                (found->second.transparent ? sorted : opaque).push_back({object, &found->second});
            }
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const auto& a, const auto& b) { return a.second->key > b.second->key; });
            std::vector<std::string> expected;
            bool removed = frame > 0 && freed != nullptr;
            for (const auto* part : {&opaque, &sorted}) {
                for (const auto& [object, k] : *part) {
                    if (!k->drawn || (removed && object == freed))
                        continue;
                    expected.push_back(k->name);
                    removed = removed || (freed != nullptr && k->name == remover);
                }
            }
            EXPECT_EQ(order, expected) << c.objects << " objects, frame " << frame;
            const std::vector<TransparentRecord>& transparentList = scene->GetTransparentList();
            ASSERT_EQ(transparentList.size(), sorted.size()) << c.objects << " objects, frame " << frame;
            for (size_t i = 0; i < sorted.size(); ++i)
                EXPECT_EQ(transparentList[i].object, sorted[i].first) << c.objects << " objects, place " << i;
            if (c.removal && frame == 0) {
                EXPECT_NE(freed, nullptr) << c.objects << " objects";
            }
            known.erase(std::remove_if(known.begin(), known.end(), [&](const auto& k) { return k.first == freed; }),
                        known.end());
        }
    }
}

TEST_F(SceneDrawingOrderTest, AnOrthographicCameraSortsByDepthAndAKeyThatIsNoNumberDrawsLast) {
    camera->SetOrtho(40.0f, 30.0f, 0.5f, 100.0f);
    SortedObject* odd = Place("odd", {0, 0, 20}, true);
    Place("far", {0, 0, 10}, true);
    Place("wide", {9, 0, 8}, true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"odd", "far", "wide"})) << "depth 20, 10 and 8, not distance";
    GetWorldSwitches().orthoCameraSort = false;
    odd->nanKey = true;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"wide", "far", "odd"})) << "distance 145 and 100, then no number";
}

TEST(SceneCameraSortTest, OnlyTransparentObjectsAreListedAndMarkedByPlace) {
    std::vector<std::string> drawn;
    Scene scene(1, 2, 3);
    std::vector<ISpaceObject*> objects;
    for (const auto& [name, z, transparent] : {std::tuple{"a", 3.0f, false}, std::tuple{"b", 5.0f, true},
                                               std::tuple{"c", 4.0f, false}, std::tuple{"d", 7.0f, true}}) {
        auto* object = new SortedObject(name, drawn, transparent);
        ASSERT_TRUE(scene.AddObject(object));
        object->GetSpaceNode()->SetPosition({0, 0, z});
        objects.push_back(object);
    }
    objects.push_back(nullptr);
    SceneCameraSort sort;
    sort.Sort(objects, {0, 0, 0}, {0, 0, 1}, CameraSortWay::kDistance);
    ASSERT_EQ(sort.GetList().size(), 2u);
    EXPECT_EQ(sort.GetList()[0].object, objects[3]);
    EXPECT_EQ(sort.GetList()[1].object, objects[1]);
    for (size_t place = 0; place < objects.size() + 1; ++place)
        EXPECT_EQ(sort.IsListed(place), place == 1 || place == 3) << place;
    sort.Sort({}, {0, 0, 0}, {0, 0, 1}, CameraSortWay::kZRange);
    EXPECT_TRUE(sort.GetList().empty());
    EXPECT_FALSE(sort.IsListed(1));
}

// Every type of every camera and object of the fixture, against the orientation numpy built from the same
// camera basis; the shared types are built once a frame and follow a new frame's camera.
TEST(BillboardBasisTest, OrientationsOfTypesOneToFiveAreNumpysFromTheCamerasBasis) {
    for (const BillboardCase& c : kBillboardCases) {
        Matrix camera;
        std::copy_n(c.camera, 16, &camera.m[0][0]);
        BillboardBasis basis;
        basis.Prepare(camera);
        math3d::Matrix3 rotation;
        ASSERT_TRUE(basis.Orient(c.type, {c.object[0], c.object[1], c.object[2]}, rotation));
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(rotation.m[i / 3][i % 3], c.rotation[i], 2e-5f) << "type " << c.type << " element " << i;
    }
    BillboardBasis basis;
    math3d::Matrix3 untouched;
    untouched.m[0][1] = 7.0f;
    for (int32_t type : {0, 6, -1}) {
        EXPECT_FALSE(basis.Orient(type, {1, 2, 3}, untouched)) << type;
        EXPECT_EQ(untouched.m[0][1], 7.0f);
    }
    Matrix turned = Matrix::MakeRotationY(0.5f);
    basis.Prepare(turned);
    math3d::Matrix3 first, again;
    basis.Orient(1, {1, 0, 5}, first);
    basis.Orient(1, {-30, 2, 1}, again);
    EXPECT_EQ(first, again) << "type 1 does not depend on the object";
    basis.Prepare(Matrix::Identity());
    basis.Orient(1, {1, 0, 5}, again);
    EXPECT_TRUE(again.IsIdentity()) << "built afresh for the next frame's camera";
}

// A node of each type under a turned parent: after a frame the shared types have the basis's orientation in
// the world, the node staying where it was; type 0 and an unknown type keep their rotation.
TEST_F(SceneDrawingOrderTest, TheFrameTurnsBillboardNodesToTheCamera) {
    static_cast<SpaceNode*>(camera->GetSpaceNode())
        ->SetPlacement({2.0f, 3.0f, -6.0f}, Vector3{0.1f, -0.3f, 1.0f}.Normalized(), {0.0f, 1.0f, 0.0f});
    SortedObject* parent = Place("parent", {0, 0, 5}, false);
    parent->GetSpaceNode()->SetRotation(math3d::Matrix3::FromMatrix4(Matrix::MakeRotationZ(0.7f)));
    std::vector<SortedObject*> children;
    for (int32_t type : {0, 1, 2, 3, 4, 5, 9}) {
        auto* child = new SortedObject("child", drawn, false);
        ASSERT_NE(parent->GetSpaceNode()->AddChild(child, false), nullptr);
        child->GetSpaceNode()->SetPosition({static_cast<float>(type) * 0.2f, 0.5f, 0.0f});
        child->GetSpaceNode()->SetBillboardType(type);
        child->GetSpaceNode()->SetBoundingBox(math3d::BoundingBox::FromCenter({0, 0.5f, 5}, {1, 1, 1}), kWorldSpace);
        children.push_back(child);
    }
    std::vector<math3d::Matrix3> before;
    std::vector<Vector3> places;
    for (SortedObject* child : children) {
        before.push_back(child->GetSpaceNode()->GetWorldRotation());
        places.push_back(child->GetSpaceNode()->GetWorldPosition());
    }
    Frame();
    BillboardBasis basis;
    basis.Prepare(camera->GetRenderCamera()->GetWorldMatrix());
    for (size_t i = 0; i < children.size(); ++i) {
        ISpaceNode& node = *children[i]->GetSpaceNode();
        const int32_t type = node.GetBillboardType();
        math3d::Matrix3 expected = before[i];
        basis.Orient(type, node.GetWorldPosition(), expected);
        const math3d::Matrix3& got = node.GetWorldRotation();
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(got.m[k / 3][k % 3], expected.m[k / 3][k % 3], 1e-5f) << "type " << type;
        EXPECT_TRUE(node.GetWorldPosition().NearlyEquals(places[i])) << "type " << type;
    }
}

// A particle model placed by its effect turns to the camera as it is placed, by its node's billboard type,
// with the orientation numpy's basis gives (the cases above); the scene's frame then leaves it so. A type-0
// node keeps the placement's rotation.
TEST_F(SceneDrawingOrderTest, AParticleModelIsTurnedToTheCameraAsItsEffectPlacesIt) {
    static_cast<SpaceNode*>(camera->GetSpaceNode())
        ->SetPlacement({-3.0f, 4.0f, -5.0f}, Vector3{0.2f, -0.4f, 1.0f}.Normalized(), {0.0f, 1.0f, 0.0f});
    SortedObject* effect = Place("effect", {0, 0, 5}, false);
    effect->GetSpaceNode()->SetRotation(math3d::Matrix3::FromMatrix4(Matrix::MakeRotationZ(0.4f)));
    BillboardBasis basis;
    basis.Prepare(camera->GetRenderCamera()->GetWorldMatrix());
    for (int32_t type : {0, 1, 2}) {
        Model* model = ModelFactory::Instance().CreateEmptyModel();
        ISfxParticleModel* handle = SceneSfxParticleModels::Instance().GetHookModel(*model);
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(handle->AttachTo(*effect->GetSpaceNode()));
        ISpaceNode& node = *handle->GetNode();
        node.SetBillboardType(type);
        math3d::Transform placed;
        placed.translation = {1.0f, 2.0f, 0.5f};
        placed.SetRotation(math3d::Matrix3::FromMatrix4(Matrix::MakeRotationX(1.1f)));
        handle->SetLocalTransform(placed);
        const math3d::Matrix3 unturned = node.GetWorldRotation();
        const Vector3 at = node.GetWorldPosition();
        handle->ApplyBillboard();
        math3d::Matrix3 expected = unturned;
        basis.Orient(type, at, expected);
        const math3d::Matrix3& got = node.GetWorldRotation();
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(got.m[k / 3][k % 3], expected.m[k / 3][k % 3], 1e-5f) << "type " << type << " element " << k;
        EXPECT_TRUE(node.GetWorldPosition().NearlyEquals(at)) << "type " << type;
        if (type == 0) {
            EXPECT_TRUE(got == unturned);
        }
        handle->Forget();
    }
}

// The region map of the fixture, seen from each of its cameras: -1 and every cell while its culling is off
// are visible; a model by its occlusion id, a terrain chunk by the id its chunk has in the occlusion ids.
TEST_F(SceneDrawingOrderTest, CellsAndTheirObjectsAreVisibleAsTheRegionMapSays) {
    EXPECT_TRUE(scene->IsCellVisible(3)) << "no region view yet";
    zubo::testing::ScratchFolder folder("scene-cells");
    std::filesystem::create_directories(folder.Path() / "vis");
    std::filesystem::copy_file(std::string(kVisibilityFixtureDir) + "/cgivismap.bin",
                               folder.Path() / "vis" / "cgivismap.bin");
    zubo::testing::ResFolderFiles files(folder.Path().c_str());
    utils::XmlDocHandle global;
    const std::string text = R"(<Global><CgiVisibilityMap Path="vis"/></Global>)";
    ASSERT_TRUE(global.LoadBuffer(text.data(), text.size()));
    scene->LoadEnv(*global.Get(), "cells");
    scene->CreateVisibilityData(10.0f, 0.0f);
    const std::string ids = "Terrain 2\n0,1 0\n2,1 1\n";
    ASSERT_TRUE(scene->GetOccludeIdMap().Load(reinterpret_cast<const uint8_t*>(ids.data()), ids.size()));
    Model* model = ModelFactory::Instance().CreateEmptyModel();
    ASSERT_TRUE(scene->AddObject(model));
    auto* chunk = new SortedObject("chunk", drawn, false);
    struct TerrainChunk final : VisibleObject<IVisibleObject> {
        int32_t GetType() const override { return SceneRenderingQuery::kTerrainKind; }
    };
    auto* terrain = new TerrainChunk;
    ASSERT_TRUE(scene->AddObject(chunk));
    ASSERT_TRUE(scene->AddObject(terrain));
    for (const RegionCase& c : kRegionCases) {
        camera->GetSpaceNode()->SetPosition({c.camera[0], c.camera[1], c.camera[2]});
        Frame();
        EXPECT_EQ(scene->IsCellVisible(c.id), c.visible) << c.camera[0] << " cell " << c.id;
        model->SetOccludeId(c.id);
        EXPECT_EQ(scene->IsObjectInVisibleCell(model), c.visible) << c.camera[0] << " model " << c.id;
        EXPECT_TRUE(scene->IsObjectInVisibleCell(chunk)) << "neither a model nor a terrain chunk";
        if (c.id == 0 || c.id == 1) {
            // Chunk (0, 1) holds id 0, chunk (2, 1) id 1.
            terrain->GetSpaceNode()->SetPosition({c.id == 0 ? 1.0f : 19.0f, 0.0f, 12.0f});
            EXPECT_EQ(scene->IsObjectInVisibleCell(terrain), c.visible) << c.camera[0] << " chunk of " << c.id;
        }
    }
    camera->GetSpaceNode()->SetPosition({15, 5, 5});
    Frame();
    model->SetOccludeId(0);
    ASSERT_FALSE(scene->IsCellVisible(0));
    scene->SetVisibilityCullingEnabled(false);
    EXPECT_TRUE(scene->IsCellVisible(0)) << "culling off";
    EXPECT_TRUE(scene->IsObjectInVisibleCell(model));
    EXPECT_TRUE(scene->IsObjectInVisibleCell(nullptr));
    scene.reset();
}

// Dependencies that say when they are finished, noting their ends and where they stood in the list then.
class FinishingDependency final : public IRenderDependency {
public:
    FinishingDependency(uint16_t id, Scene& scene, std::vector<std::string>& log) : id(id), scene(scene), log(log) {}
    uint16_t GetId() const override { return id; }
    bool GoesLast() const override { return true; }
    bool IsGlobal() const override { return false; }
    void SetScene(IWorldScene*) override {}
    void Render() override { log.push_back("render " + std::to_string(id)); }
    bool IsFinished() const override { return finished; }
    void End(int32_t reason) override {
        const auto& list = scene.GetRenderDependencies();
        const bool listed = std::find(list.begin(), list.end(), this) != list.end();
        log.push_back("end " + std::to_string(id) + " " + std::to_string(reason) + (listed ? " listed" : ""));
        if (leaveWhenEnded)
            scene.RemoveRenderDependency(this);
    }
    uint16_t id;
    Scene& scene;
    std::vector<std::string>& log;
    bool finished = false;
    bool leaveWhenEnded = false;
};

TEST_F(SceneDrawingOrderTest, FinishedDependenciesAreEndedWhileListedAndLeaveWithoutSkippingTheLast) {
    std::vector<std::string> events;
    std::vector<std::unique_ptr<FinishingDependency>> held;
    for (uint16_t id = 1; id <= 5; ++id) {
        held.push_back(std::make_unique<FinishingDependency>(id, *scene, events));
        ASSERT_TRUE(scene->AddRenderDependency(held.back().get()));
    }
    // The first leaves for the last, which is finished too; the fourth takes itself out as it ends.
    held[0]->finished = true;
    held[4]->finished = true;
    held[3]->finished = true;
    held[3]->leaveWhenEnded = true;
    Frame();
    EXPECT_EQ(events,
              (std::vector<std::string>{"end 1 0 listed", "end 5 0 listed", "end 4 0 listed", "render 2", "render 3"}));
    EXPECT_EQ(scene->GetRenderDependencies().size(), 2u);
    events.clear();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"render 2", "render 3"})) << "nothing ends twice";
    // The dependencies go before the scene that lists them.
    scene.reset();
}

class NamedMgr final : public IObjectMgr {
public:
    explicit NamedMgr(const char* kind) : kind(kind) {}
    const char* GetObjType() const override { return kind; }
    ISpaceObject* FindByName(const char*) override { return nullptr; }
    int32_t GetCount() const override { return 0; }
    void Update() override {}
    bool Add(ISpaceObject*) override { return false; }
    bool Remove(ISpaceObject*) override { return false; }
    void Release() override { delete this; }
    void ForEach(IObjectQuery&, const char*) override {}
    const char* kind;
};

TEST_F(SceneDrawingOrderTest, AManagerIsTakenBackOnceAndOnlyByTheOneRegistered) {
    auto* mgr = new NamedMgr("Reverb");
    ASSERT_TRUE(scene->RegisterObjectMgr(mgr));
    NamedMgr impostor("Reverb");
    EXPECT_FALSE(scene->UnregisterObjectMgr(&impostor)) << "another manager of the kind";
    EXPECT_TRUE(scene->UnregisterObjectMgr(mgr));
    EXPECT_FALSE(scene->UnregisterObjectMgr(mgr));
    EXPECT_EQ(scene->GetObjectMgr(kReverbAreaObject), nullptr);
    EXPECT_FALSE(scene->UnregisterObjectMgr(nullptr));
    ASSERT_TRUE(scene->RegisterObjectMgr(mgr)) << "the kind is free again";
    IObjectMgr* lines = scene->GetObjectMgr(kLineObject);
    EXPECT_FALSE(scene->UnregisterObjectMgr(lines)) << "the frame draws through it";
    EXPECT_EQ(scene->GetObjectMgr(kLineObject), lines);
    IObjectMgr* models = scene->GetObjectMgr(kModelObject);
    ASSERT_TRUE(scene->UnregisterObjectMgr(models));
    models->Release();
}

}  // namespace
}  // namespace zubo::world
