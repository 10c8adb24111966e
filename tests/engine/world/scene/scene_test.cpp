#include "engine/world/scene/scene.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_lod_groups.h"
#include "engine/world/space/i_streaming_unit.h"
#include "engine/world/space/object_group.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/support/recording_log.h"
#include "tests/support/fresh_process.h"

namespace zubo::world {
namespace {

using testing::CollectingQuery;
using testing::Journal;
using testing::KindObject;
using testing::RecordingMgr;

// Kinds the scene has no manager of: the tests give the first one a recording manager.
constexpr int32_t kLine = 0x4000;
// No test registers a manager for this kind, so its objects exercise the paths where nothing but
// the tree holds an object.
constexpr int32_t kDecal = kReverbAreaObject;

// Each test gets a new fixture, so indices, slots and journal entries start from nothing every
// time.
class SceneTest : public ::testing::Test {
protected:
    // Callers pass the bare message; the level prefix is added here because the log keeps it as
    // part of the text.
    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }
    // A manager of lines that the scene owns from now on.
    RecordingMgr* LineMgr() {
        // The type name decides the kind: a manager that calls itself "VolumeFog" is later found
        // under kLine. No test deletes the pointer after a successful registration, since the
        // scene releases the manager when it goes.
        auto* mgr = new RecordingMgr(journal, "VolumeFog");
        EXPECT_TRUE(scene->RegisterObjectMgr(mgr));
        return mgr;
    }

    // Members are destroyed in reverse order, so the scene goes first and can still write its
    // release entries to the journal and its messages to the log. Moving the scene above them
    // would break that.
    zubo::testing::EngineWideLog log;
    Journal journal;
    // Three different numbers, so that an identity returned in the wrong order would show. The
    // pointer lets a test end the scene early with reset().
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(7, 8, 9);
};

// Checks a scene straight after construction, before any test has registered a manager or added an
// object.
TEST_F(SceneTest, ConstructionBuildsTheTreeTheManagersAndTheSuffixes) {
    EXPECT_EQ(scene->GetIdentity(), (std::array<uint32_t, 3>{7, 8, 9}));
    SpaceNode* root = scene->GetRoot();
    EXPECT_EQ(root->GetName(), "SceneRoot");
    EXPECT_EQ(root->GetNodeType(), kSceneRootType);
    EXPECT_EQ(root->GetScene(), scene.get());
    // Fatal on failure, because the next lines dereference both children.
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChild(0)->GetName(), "DefaultScene");
    EXPECT_EQ(root->GetChild(1)->GetName(), "Preload");
    EXPECT_EQ(root->GetChild(0)->GetNodeType(), kSceneNodeType);
    EXPECT_EQ(root->GetChild(1)->GetNodeType(), kSceneNodeType);
    EXPECT_EQ(scene->GetNameSuffixes(), (std::vector<std::string>{"", "_t", "_e", "_n", "_m", "_t_n", "_t_m", "_e_n",
                                                                  "_e_m", "_b", "_t_b", "_e_b"}));
    // Pairs each kind bit with the type name its built-in manager must report. "Line" is 0x10
    // here, which is not the kLine that the other tests use.
    const std::vector<std::pair<uint32_t, std::string>> managers = {
        {0x1, "Light"},          {0x2, "Camera"},          {0x4, "Model"},    {0x8, "Sfx"},
        {0x10, "Line"},          {0x20, "Primitives"},     {0x40, "Speaker"}, {0x100, "Decal"},
        {0x200, "Vegetation"},   {0x400, "Road"},          {0x800, "Mirror"}, {0x1000, "TextObject"},
        {0x2000, "SimUiObject"}, {0x40000, "OpenWorldLod"}};
    for (const auto& [kind, type] : managers) {
        ASSERT_NE(scene->GetObjectMgr(kind), nullptr) << type;
        EXPECT_EQ(scene->GetObjectMgr(kind)->GetObjType(), type);
    }
    // These two bits are gaps among the built-in kinds, and looking one up gives null. 0x4000 is
    // the gap that LineMgr() fills in other tests.
    for (uint32_t kind : {0x80u, 0x4000u})
        EXPECT_EQ(scene->GetObjectMgr(kind), nullptr) << kind;
    float nearClip = 0.0f, farClip = 0.0f;
    scene->GetCameraClip(nearClip, farClip);
    EXPECT_EQ(nearClip, 1.0f);
    EXPECT_EQ(farClip, 10000.0f);
    EXPECT_TRUE(scene->IsRenderEnabled());
    EXPECT_FALSE(scene->IsActive());
}

// The serial counts across scenes, not within one, and the fixtures of other tests create scenes
// too. Only a process that has made none yet can expect exactly 1 and 2.
TEST(SceneSerialTest, EveryNewSceneTakesTheNextSerial) {
    // The process's first scenes.
    zubo::testing::ExpectInFreshProcess([] {
        Scene first(0, 0, 0);
        Scene second(0, 0, 0);
        EXPECT_EQ(first.GetSerial(), 1);
        EXPECT_EQ(second.GetSerial(), 2);
    });
}

// Covers one object that a manager holds and one that none holds, placed under different children
// of the root, so that teardown has to reach both.
TEST_F(SceneTest, TearDownReleasesTheObjectsBeforeTheirManagers) {
    LineMgr();
    scene->AddObject(new KindObject(journal, kLine, "a"));
    SpaceNode* preloaded = SpaceNode::Create("preloaded");
    preloaded->AttachObject(new KindObject(journal, kDecal, "b"));
    // The cast selects the overload that takes a node; AddChild also accepts an object directly,
    // as the update test below does.
    scene->GetPreloadNode()->AddChild(static_cast<ISpaceNode*>(preloaded), false);
    // Counted after both object nodes exist, so the difference after the reset is exactly what the
    // scene gave up.
    const size_t liveBefore = SpaceNode::GetLiveCount();
    // Drops the entries made while adding, leaving only those of the teardown.
    journal.clear();
    scene.reset();
    // "a" leaves its manager before it is released, and the manager goes last. "b" has no remove
    // entry because its kind has no manager.
    EXPECT_EQ(journal, (Journal{"VolumeFog remove a", "a released", "b released", "VolumeFog mgr released"}));
    EXPECT_EQ(SpaceNode::GetLiveCount(), liveBefore - 5) << "the root, its two children and the two object nodes";
}

TEST_F(SceneTest, RegisteringManagers) {
    struct Case {
        IObjectMgr* mgr;
        bool accepted;
        const char* error;
    };
    auto* line = new RecordingMgr(journal, "VolumeFog");
    auto* secondLine = new RecordingMgr(journal, "VolumeFog");
    auto* secondModel = new RecordingMgr(journal, "Model");
    // The rows depend on their order: secondLine is refused only because line was accepted just
    // before it. The second "Model" is refused at once, since the constructor already made a
    // manager of that type.
    const std::vector<Case> cases = {
        {nullptr, false, "Invalid object mgr! NULL mgr pointer or IObjectMgr::GetObjType() return NULL"},
        {line, true, nullptr},
        {secondLine, false, "VolumeFog mgr already registered in this scene!"},
        {secondModel, false, "Model mgr already registered in this scene!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene->RegisterObjectMgr(c.mgr), c.accepted);
        if (c.error != nullptr) {
            EXPECT_TRUE(HasError(c.error)) << c.error;
        }
    }
    EXPECT_EQ(scene->GetObjectMgr(kLine), line) << "the first of a kind stays";
    EXPECT_NE(scene->GetObjectMgr(kModelObject), secondModel);
    // A refused manager still belongs to the caller, so the two that were turned down are released
    // here. The accepted one is left to the scene.
    secondLine->Release();
    secondModel->Release();
}

TEST_F(SceneTest, ObjectGroupsFillTheirSlotsAndAFreedSlotIsReused) {
    // A null name gives no group even when creation is asked for.
    EXPECT_EQ(scene->GetObjectGroup(nullptr, true), nullptr);
    // With false the call only looks a name up. Nothing has been created yet, so there is nothing
    // to find.
    EXPECT_EQ(scene->GetObjectGroup("g0", false), nullptr);
    // Fills all 128 slots in order, so group "g0" gets index 0 and "g127" gets index 127.
    for (uint32_t i = 0; i < Scene::kObjectGroupCount; ++i) {
        ObjectGroup* group = scene->GetObjectGroup(("g" + std::to_string(i)).c_str(), true);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetIndex(), i);
        EXPECT_EQ(scene->GetObjectGroupAt(i), group);
    }
    EXPECT_EQ(scene->GetObjectGroup("g5", true), scene->GetObjectGroupAt(5)) << "an exact name finds its group";
    EXPECT_EQ(scene->GetObjectGroup("one more", true), nullptr) << "the 129th group has no slot";
    // Valid indices are 0 to 127; the first one past the end gives null.
    EXPECT_EQ(scene->GetObjectGroupAt(128), nullptr);
    // With the table full, slot 40 becomes the only free one, so the name refused above must now
    // land on index 40.
    scene->RemoveObjectGroup(40);
    ObjectGroup* reused = scene->GetObjectGroup("one more", true);
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->GetIndex(), 40u);
    EXPECT_EQ(reused->GetName(), "one more");
}

TEST_F(SceneTest, AddingAndRemovingObjects) {
    LineMgr();
    auto* line = new KindObject(journal, kLine, "line");
    auto* other = new KindObject(journal, kLine, "other");
    // A local scene, destroyed at the end of the test and before the fixture's journal. It frees
    // "other", which is why the test never releases that object.
    Scene otherScene(0, 0, 0);
    otherScene.AddObject(other);
    struct Case {
        const char* what;
        std::function<bool()> call;
        bool result;
        const char* error;
    };
    // The rows run in order on shared state: "remove" needs the earlier "add", and the last row
    // repeats the removal once the object is in no scene.
    const std::vector<Case> cases = {
        {"add null", [&] { return scene->AddObject(nullptr); }, false,
         "Scene::AddObject failed: invalid space object!"},
        {"add", [&] { return scene->AddObject(line); }, true, nullptr},
        {"remove null", [&] { return scene->RemoveObject(nullptr); }, false,
         "Scene::RemoveObject failed: invalid object!"},
        {"remove from another scene", [&] { return scene->RemoveObject(other); }, false,
         "Scene::RemoveObject failed: object is not in this scene!"},
        {"remove", [&] { return scene->RemoveObject(line); }, true, nullptr},
        {"remove when out of every scene", [&] { return scene->RemoveObject(line); }, false,
         "Scene::RemoveObject failed: object is not in this scene!"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so an error from an earlier row can neither satisfy a later check
        // nor spoil the empty-log check of a row that succeeds.
        log.Clear();
        EXPECT_EQ(c.call(), c.result) << c.what;
        if (c.error != nullptr)
            EXPECT_TRUE(HasError(c.error)) << c.what;
        else
            EXPECT_TRUE(log.Texts().empty()) << c.what;
    }
    // Removal detaches the node from the tree but does not free it, so the object is still valid
    // here and the test has to release it.
    EXPECT_EQ(line->GetSpaceNode()->GetParent(), nullptr);
    line->GetSpaceNode()->Release();
}

// A failed add must undo itself completely: no parent, no scene and no child left under the
// default node. The same object is then added again, which works only if the refusal left it
// usable.
TEST_F(SceneTest, AnObjectItsManagerRefusesLeavesTheSceneAgain) {
    RecordingMgr* mgr = LineMgr();
    mgr->refuse = true;
    auto* line = new KindObject(journal, kLine, "line");
    EXPECT_FALSE(scene->AddObject(line));
    EXPECT_EQ(line->GetSpaceNode()->GetParent(), nullptr);
    EXPECT_EQ(line->GetSpaceNode()->GetScene(), nullptr);
    EXPECT_EQ(scene->GetDefaultNode()->GetChildCount(), 0);
    EXPECT_FALSE(log.Contains("internal fatal error")) << "leaving does not ask the manager that never held it";
    mgr->refuse = false;
    EXPECT_TRUE(scene->AddObject(line));
    EXPECT_EQ(mgr->FindByName("line"), line);
}

// A lookup that trusted the hash alone would return the first object for both names, so this
// passes only if the names themselves are compared.
TEST_F(SceneTest, ManagersTellApartTwoNamesWithOneHash) {
    std::ifstream names(ZUBO_WORLD_FIXTURES "/murmur_collision.txt");
    std::string first, second;
    names >> first >> second;
    // If the fixture file can't be read, both names stay empty and their hashes are equal, so the
    // next assertion would pass without testing anything. This one stops the test first.
    ASSERT_FALSE(second.empty());
    ASSERT_EQ(common::HashStdString(first), common::HashStdString(second)) << "libmurmurhash found these two";
    LineMgr();
    IObjectMgr* mgr = scene->GetObjectMgr(kLine);
    auto* a = new KindObject(journal, kLine, first.c_str());
    auto* b = new KindObject(journal, kLine, second.c_str());
    scene->AddObject(a);
    scene->AddObject(b);
    EXPECT_EQ(mgr->FindByName(first.c_str()), a);
    EXPECT_EQ(mgr->FindByName(second.c_str()), b);
    EXPECT_EQ(mgr->FindByName(nullptr), nullptr);
    EXPECT_EQ(mgr->FindByName("nobody"), nullptr);
    // Given a name, ForEach visits only objects with exactly that name, even when another shares
    // its hash. Given null, it visits them all.
    CollectingQuery named;
    mgr->ForEach(named, second.c_str());
    EXPECT_EQ(named.seen, (std::vector<ISpaceObject*>{b}));
    CollectingQuery all;
    mgr->ForEach(all, nullptr);
    EXPECT_EQ(all.seen.size(), 2u);
    CollectingQuery first1;
    first1.limit = 1;
    mgr->ForEach(first1, nullptr);
    EXPECT_EQ(first1.seen.size(), 1u) << "a false Test ends the walk";
    EXPECT_TRUE(scene->RemoveObject(b));
    EXPECT_EQ(mgr->FindByName(first.c_str()), a) << "removing one leaves the other";
    EXPECT_EQ(mgr->GetCount(), 1);
    b->GetSpaceNode()->Release();
}

// Duplicate names are allowed. FindByName returns the one added earliest, and once that is removed
// the next takes its place.
TEST_F(SceneTest, ANameSharedByTwoObjectsFindsTheFirst) {
    LineMgr();
    auto* a = new KindObject(journal, kLine, "twin");
    auto* b = new KindObject(journal, kLine, "twin");
    scene->AddObject(a);
    scene->AddObject(b);
    EXPECT_EQ(scene->GetObjectMgr(kLine)->FindByName("twin"), a);
    CollectingQuery twins;
    scene->GetObjectMgr(kLine)->ForEach(twins, "twin");
    EXPECT_EQ(twins.seen, (std::vector<ISpaceObject*>{a, b})) << "a name visits every object of it";
    scene->RemoveObject(a);
    EXPECT_EQ(scene->GetObjectMgr(kLine)->FindByName("twin"), b);
    a->GetSpaceNode()->Release();
}

// Removing an entry leaves a hole instead of shifting the rest, so other objects keep their index.
// With a, b and c at 0, 1 and 2, removing b frees 1. Then d takes 1, and e, finding no hole, is
// appended at 3.
TEST_F(SceneTest, UpdateListHolesAreRefilledAtTheirDepth) {
    std::vector<KindObject*> objects;
    for (const char* name : {"a", "b", "c"}) {
        objects.push_back(new KindObject(journal, kDecal, name, true));
        scene->AddObject(objects.back());
    }
    // The index is read from the concrete node class, so the interface pointer is cast down. The
    // value is -1 while the object is not in the update list.
    auto indexOf = [](KindObject* object) {
        return static_cast<SpaceNode*>(object->GetSpaceNode())->GetUpdateListIndex();
    };
    EXPECT_EQ(indexOf(objects[1]), 1);
    scene->RemoveObject(objects[1]);
    EXPECT_EQ(indexOf(objects[1]), -1);
    auto* d = new KindObject(journal, kDecal, "d", true);
    scene->AddObject(d);
    EXPECT_EQ(indexOf(d), 1) << "the hole in the middle is taken first";
    auto* e = new KindObject(journal, kDecal, "e", true);
    scene->AddObject(e);
    EXPECT_EQ(indexOf(e), 3);
    auto* still = new KindObject(journal, kDecal, "still", false);
    scene->AddObject(still);
    EXPECT_EQ(indexOf(still), -1) << "an object without updates takes no entry";
    objects[1]->GetSpaceNode()->Release();
}

// The tree has parent and dropped side by side, with deep one level below parent. Parent was added
// before dropped and so is stepped first; its callback removes dropped before its turn comes.
// Dropped must then get no update, while deep still gets one.
TEST_F(SceneTest, TheUpdateStepsEveryUpdatingObjectShallowFirstAndSkipsOnesDroppedMeanwhile) {
    auto* deep = new KindObject(journal, kDecal, "deep", true);
    auto* parent = new KindObject(journal, kDecal, "parent", true);
    auto* dropped = new KindObject(journal, kDecal, "dropped", true);
    auto* still = new KindObject(journal, kDecal, "still", false);
    scene->AddObject(parent);
    scene->AddObject(dropped);
    scene->AddObject(still);
    parent->GetSpaceNode()->AddChild(deep, false);
    // The lambda captures the local by reference, which holds because Update() runs within this
    // test.
    parent->onUpdate = [&] { scene->RemoveObject(dropped); };
    journal.clear();
    scene->Update();
    // Only the order of the steps is under test, so entries of other sorts are filtered out.
    Journal updates;
    for (const std::string& line : journal) {
        if (line.find(" updated") != std::string::npos)
            updates.push_back(line);
    }
    EXPECT_EQ(updates, (Journal{"parent updated", "deep updated"}));
    dropped->GetSpaceNode()->Release();
}

// Adding a node to the scene also queues it as changed, which puts a, b and c at 0, 1 and 2. As in
// the update list, a removed entry leaves a hole that the next node takes.
TEST_F(SceneTest, ChangedNodeHolesAreRefilledAndQueuedOnce) {
    SpaceNode* a = SpaceNode::Create("a");
    SpaceNode* b = SpaceNode::Create("b");
    SpaceNode* c = SpaceNode::Create("c");
    for (SpaceNode* node : {a, b, c})
        scene->AddNode(node);
    EXPECT_EQ(b->GetChangedListIndex(), 1);
    scene->QueueChangedNode(b);
    EXPECT_EQ(b->GetChangedListIndex(), 1) << "a queued node is not queued again";
    scene->RemoveChangedNode(b);
    EXPECT_EQ(b->GetChangedListIndex(), -1);
    // Removing a node that is no longer queued must do nothing harmful: d still lands in the hole
    // at 1 afterwards.
    scene->RemoveChangedNode(b);
    SpaceNode* d = SpaceNode::Create("d");
    scene->AddNode(d);
    EXPECT_EQ(d->GetChangedListIndex(), 1);
}

TEST_F(SceneTest, DroppingAModelDropsEveryPairRecordNamingIt) {
    auto* model = new KindObject(journal, kModelObject, "m");
    auto* other = new KindObject(journal, kModelObject, "o");
    scene->AddObject(model);
    scene->AddObject(other);
    auto& pairs = scene->GetModelPairs();
    // The number in each record is a tag that identifies the survivors. Trace: 1 names the model,
    // so 5 moves into its place and stays, giving 5, 2, 3, 4. Record 2 stays. Record 3 goes and 4
    // takes its place, but 4 names the model as well and goes too, leaving 5, 2. A loop that
    // stepped on after a swap would miss record 4. A null partner matches nothing.
    pairs = {{model, other, {1}}, {other, other, {2}}, {other, model, {3}}, {model, model, {4}}, {other, nullptr, {5}}};
    scene->RemoveObject(model);
    std::vector<uint32_t> kept;
    for (const auto& pair : pairs)
        kept.push_back(pair.words[0]);
    EXPECT_EQ(kept, (std::vector<uint32_t>{5, 2}))
        << "the last record takes each dropped place and is looked at in turn";
    model->GetSpaceNode()->Release();
}

// Writes to the same journal as the recording manager, so the order between manager and listener
// can be checked. It keeps a reference, so the journal must outlive it.
class RecordingObjectListener final : public Scene::IObjectListener {
public:
    explicit RecordingObjectListener(Journal& journal) : journal(journal) {}
    void OnObjectAdded(ISpaceObject* object) override { journal.push_back("listener added " + object->GetName()); }
    void OnObjectRemoved(ISpaceObject* object) override { journal.push_back("listener removed " + object->GetName()); }

private:
    Journal& journal;
};

TEST_F(SceneTest, TheListenerHearsOfEveryArrivalAndOfLeavingObjectsNoManagerHeld) {
    RecordingObjectListener listener(journal);
    scene->SetObjectListener(&listener);
    LineMgr();
    auto* line = new KindObject(journal, kLine, "line");
    auto* decal = new KindObject(journal, kDecal, "decal");
    scene->AddObject(line);
    scene->AddObject(decal);
    scene->RemoveObject(line);
    scene->RemoveObject(decal);
    // On arrival the manager is told before the listener. On leaving, only the decal reaches the
    // listener, because the line's manager already dealt with its removal.
    EXPECT_EQ(journal, (Journal{"VolumeFog add line", "listener added line", "listener added decal",
                                "VolumeFog remove line", "listener removed decal"}));
    // The listener is a local that dies before the fixture's scene, so the scene must forget it
    // first.
    scene->SetObjectListener(nullptr);
    line->GetSpaceNode()->Release();
    decal->GetSpaceNode()->Release();
}

// A streaming unit whose progress and loaded chunks the test sets directly. With an empty list, no
// chunk exists.
class StreamingStandIn final : public IStreamingUnit {
public:
    float GetProgress() const override { return progress; }
    bool HasChunk(int32_t x, int32_t z) const override {
        for (const auto& [cx, cz] : chunks) {
            if (cx == x && cz == z)
                return true;
        }
        return false;
    }
    // With this size, a chunk centred on the origin reaches from -320 to 320, which the size test
    // relies on.
    float GetChunkSize() const override { return 640.0f; }

    float progress = 0.0f;
    std::vector<std::pair<int32_t, int32_t>> chunks;
};

// One loading unit type that serves as both terrain and landscape; its progress is returned as
// given, even above 1.
class LoadingStandIn final : public ILoadingUnit {
public:
    explicit LoadingStandIn(float progress) : progress(progress) {}
    float GetProgress() const override { return progress; }
    float progress;
};

TEST_F(SceneTest, ProgressWeighsItsUnits) {
    StreamingStandIn streaming;
    streaming.progress = 0.4f;
    LoadingStandIn terrain(0.8f), doneTerrain(1.5f), landscape(0.2f);
    struct Case {
        IStreamingUnit* streaming;
        ILoadingUnit* terrain;
        ILoadingUnit* landscape;
        float expected;
    };
    // Without streaming the result is 1 whatever the others say. Streaming with one other unit is
    // a plain average: (0.4 + 0.8) / 2 = 0.6. Progress above 1 counts as 1, so 1.5 gives (0.4 + 1)
    // / 2 = 0.7. With all three, the landscape weighs half and the other two a quarter each: 0.1 +
    // 0.2 + 0.1 = 0.4.
    const std::vector<Case> cases = {
        {nullptr, &terrain, &landscape, 1.0f},
        {&streaming, nullptr, nullptr, 0.4f},
        {&streaming, &terrain, nullptr, 0.6f},
        {&streaming, &doneTerrain, nullptr, 0.7f},
        {&streaming, nullptr, &landscape, 0.3f},
        {&streaming, &terrain, &landscape, 0.25f * 0.4f + 0.25f * 0.8f + 0.5f * 0.2f},
    };
    for (const Case& c : cases) {
        scene->SetStreamingUnit(c.streaming);
        scene->SetTerrainUnit(c.terrain);
        scene->SetLandscape(c.landscape);
        EXPECT_FLOAT_EQ(scene->GetProgress(), c.expected);
    }
    scene->SetStreamingUnit(nullptr);
}

TEST_F(SceneTest, SizeSpansTheStreamedChunks) {
    math3d::BoundingBox box;
    box.max = {5, 6, 7};
    box.min = {-1, -2, -3};
    scene->SetBounding(box);
    StreamingStandIn streaming;
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> chunks;
        Vector3 max, min;
    };
    // Chunks are centred on index times 640, so the extent runs half a chunk past the outermost
    // indices, and y is 0. In the third row x spans -160 to 159, giving -102720 to 102080, and z
    // spans -2 to 20, giving -1600 to 13120. Index 160 lies beyond the range searched, so that row
    // falls back to the bounding box, as the row without chunks does.
    const std::vector<Case> cases = {
        {{}, {5, 6, 7}, {-1, -2, -3}},
        {{{0, 0}}, {320, 0, 320}, {-320, 0, -320}},
        {{{-160, 3}, {159, -2}, {4, 20}}, {159.5f * 640, 0, 20.5f * 640}, {-160.5f * 640, 0, -2.5f * 640}},
        {{{160, 0}}, {5, 6, 7}, {-1, -2, -3}},
    };
    scene->SetStreamingUnit(&streaming);
    for (const Case& c : cases) {
        streaming.chunks = c.chunks;
        Vector3 max, min;
        scene->GetSize(max, min);
        EXPECT_EQ(max, c.max);
        EXPECT_EQ(min, c.min);
    }
    // With no streaming unit the size comes from the bounding box again, even though chunks were
    // found earlier.
    scene->SetStreamingUnit(nullptr);
    Vector3 max, min;
    scene->GetSize(max, min);
    EXPECT_EQ(max, box.max);
}

TEST_F(SceneTest, StatisticsCountEveryManagerInKindOrder) {
    LineMgr();
    scene->AddObject(new KindObject(journal, kLine, "l"));
    scene->AddObject(new KindObject(journal, kModelObject, "m1"));
    scene->AddObject(new KindObject(journal, kModelObject, "m2"));
    log.Clear();
    scene->PrintStatistics();
    std::vector<zubo::testing::RecordingLog::LevelledText> expected = {
        {-100, "/* Scene statistics begins........................................................ */"},
        {-100, "Total object count: 3"}};
    // Kinds are listed in ascending order, not in order of registration: 0x4000 was registered
    // last but comes before 0x40000. 0x80 is absent because it has no manager, while managers
    // without objects still get a line.
    for (uint32_t kind : {0x1u, 0x2u, 0x4u, 0x8u, 0x10u, 0x20u, 0x40u, 0x100u, 0x200u, 0x400u, 0x800u, 0x1000u, 0x2000u,
                          0x4000u, 0x40000u}) {
        const int32_t count = kind == 0x4 ? 2 : kind == 0x4000 ? 1 : 0;
        // Kinds are printed in decimal and followed by count and total, so kind 0x4 with two of
        // the three objects reads "4 object count: 2//3".
        expected.push_back({-100, "\t " + std::to_string(kind) + " object count: " + std::to_string(count) + "//3"});
    }
    expected.push_back({-100, "/* Scene statistics ends.......................................................... */"});
    EXPECT_EQ(log.LevelledTexts(), expected);
}

TEST_F(SceneTest, DetailObjectsAreHiddenUnlessTheWorldShowsDetail) {
    struct Case {
        bool showDetail;
        int32_t nodeFlag;
        bool visible;
    };
    // The last row sets another bit beside the detail flag, so the scene has to test the bit and
    // not compare the whole value.
    const std::vector<Case> cases = {{false, Scene::kDetailNodeFlag, false},
                                     {false, 0, true},
                                     {true, Scene::kDetailNodeFlag, true},
                                     {false, Scene::kDetailNodeFlag | 1, false}};
    for (const Case& c : cases) {
        World::Instance().SetShowSceneDetail(c.showDetail);
        auto* object = new testing::RecordingObject(journal, "detail");
        SpaceNode* node = SpaceNode::Create(nullptr);
        // Set before the node joins the scene, so the check covers what arriving does to the
        // object's visibility.
        node->SetSceneFlag(c.nodeFlag);
        node->AttachObject(object);
        scene->AddNode(node);
        EXPECT_EQ(object->IsVisible(), c.visible) << c.showDetail << " " << c.nodeFlag;
        node->Release();
    }
    // The world is shared by the whole process, so the setting is put back to keep it from leaking
    // into later tests.
    World::Instance().SetShowSceneDetail(false);
}

// Notes which objects the scene registers with its level-of-detail groups and forgets again.
class RecordingLodGroups final : public ILodGroups {
public:
    void Join(IVisibleObject* object) override { notes.push_back("join " + object->GetName()); }
    void Register(IVisibleObject* object) override { notes.push_back("register " + object->GetName()); }
    void Unregister(IVisibleObject* object) override { notes.push_back("unregister " + object->GetName()); }
    bool AddEffect(ILodEffect*) override { return true; }
    bool RemoveEffect(ILodEffect*) override { return true; }
    std::vector<std::string> notes;
};

// An object hidden as detail never joins the groups, yet it is unregistered when its node is
// released. Unregister must therefore accept objects that never joined.
TEST_F(SceneTest, VisibleObjectsJoinTheLodGroupsUnlessHiddenAsDetail) {
    RecordingLodGroups groups;
    scene->SetLodGroups(&groups);
    World::Instance().SetShowSceneDetail(false);
    SpaceNode* shown = SpaceNode::Create(nullptr);
    shown->AttachObject(new testing::RecordingObject(journal, "shown"));
    SpaceNode* detail = SpaceNode::Create(nullptr);
    detail->SetSceneFlag(Scene::kDetailNodeFlag);
    detail->AttachObject(new testing::RecordingObject(journal, "detail"));
    scene->AddNode(shown);
    scene->AddNode(detail);
    scene->AddObject(new KindObject(journal, kLightObject, "plain"));
    EXPECT_EQ(groups.notes, (std::vector<std::string>{"join shown"})) << "only visible objects take part";
    shown->Release();
    detail->Release();
    EXPECT_EQ(groups.notes, (std::vector<std::string>{"join shown", "unregister shown", "unregister detail"}));
    // The groups object is a local and would die before the fixture's scene, so the scene is ended
    // here while its pointer is still valid.
    scene.reset();
}

// The first and last elements are set to different values, so a copy that stops short or shifts
// would fail the comparison. Unknown and null names both report false.
TEST_F(SceneTest, PresetCamerasAreFoundByName) {
    std::array<float, 16> camera{};
    camera[0] = 1.0f;
    camera[15] = 16.0f;
    scene->SetPresetCamera("gate", camera);
    std::array<float, 16> read{};
    EXPECT_TRUE(scene->GetPresetCamera("gate", read));
    EXPECT_EQ(read, camera);
    EXPECT_FALSE(scene->GetPresetCamera("tower", read));
    EXPECT_FALSE(scene->GetPresetCamera(nullptr, read));
    scene->ClearPresetCameras();
    EXPECT_FALSE(scene->GetPresetCamera("gate", read));
}

// With false the call only asks for what exists and stays silent; with true it tries to build, and
// warns when the service is absent. The empty-log check must come before the first call that
// builds.
TEST_F(SceneTest, CollisionAndNavigationWarnWithoutTheirServices) {
    EXPECT_EQ(scene->GetCollisionScene(false), nullptr);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(scene->GetCollisionScene(true), nullptr);
    EXPECT_EQ(scene->GetNavigationObject(true), nullptr);
    EXPECT_TRUE(log.Has(common::kLogLevelWarning,
                        "[WARNING] IColSystem invalid, can't build collision detection for this scene"));
    EXPECT_TRUE(log.Has(common::kLogLevelWarning,
                        "[WARNING] IDetourSystem invalid, can't build collision detection for this scene"));
}

}  // namespace
}  // namespace zubo::world
