// A model's sockets over its meshes, objects attached to them, and removing a mesh under attached
// objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/utils/frame_time_control.h"
#include "engine/world/model/i_track_reader.h"
#include "engine/world/sfx/track_reader.h"
#include "engine/world/space/i_model_object_maker.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model_objects/socket_object_mgr.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/node_test_support.h"

namespace zubo::world::testing {
namespace {

using ModelSocketsTest = ModelTest;

// A background task that the test finishes by setting its state; noted when it is given back.
class NotedTask final : public common::AsyncData {
public:
    explicit NotedTask(Journal& journal) : journal(journal) {}
    int32_t GetProgress() override { return 1; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override {
        journal.push_back("release task");
        delete this;
    }

private:
    Journal& journal;
};

// Makes a model of the head fixture for every path, a recording speaker for paths ending ".spk"; notes
// what it makes and the speakers it starts and stops.
class RecordingObjectMaker final : public IModelObjectMaker {
public:
    class Speaker final : public VisibleObject<IVisibleObject> {
    public:
        int32_t GetType() const override { return kSpeakerObject; }
        IVisibleObject* AsVisibleObject() override { return nullptr; }
    };

    RecordingObjectMaker() { SetModelObjectMaker(this); }
    ~RecordingObjectMaker() override { SetModelObjectMaker(nullptr); }
    ISpaceObject* CreateObject(const char* path, common::AsyncData*, bool visible) override {
        journal.push_back(std::string("make ") + path + (visible ? " shown" : " hidden"));
        if (refuse)
            return nullptr;
        if (std::string(path).find(".spk") != std::string::npos)
            return new Speaker;
        Model* model = ModelFactory::Instance().CreateModelFromFile("head.gim", false);
        model->SetVisible(visible, false, false);
        return model;
    }
    void PlaySpeaker(ISpaceObject&, bool play) override { journal.push_back(play ? "play" : "stop"); }
    common::AsyncData* StartObject(const char* path, common::AsyncData*, bool) override {
        if (!background)
            return nullptr;
        journal.push_back(std::string("start ") + path);
        started.push_back(new NotedTask(journal));
        return started.back();
    }
    ISpaceObject* TakeObject(common::AsyncData&) override {
        journal.push_back("take");
        return ModelFactory::Instance().CreateModelFromFile("head.gim", false);
    }

    Journal journal;
    bool refuse = false;
    // Objects load in the background; the tasks as they were started.
    bool background = false;
    std::vector<common::AsyncData*> started;
};

// trio's sockets hand, knee and tail, then armed's hand and foot.
TEST_F(ModelSocketsTest, SocketsOverTwoMeshes) {
    Model* model = Create("trio.gim");
    ASSERT_TRUE(model->AddMeshFile("armed.gim"));
    EXPECT_EQ(model->GetSocketCount(), 5u);
    const struct {
        uint32_t index;
        const char* name;
        uint32_t bindType;
    } sockets[] = {{0, "hand", 15}, {1, "knee", 3}, {2, "tail", 7}, {3, "hand", 7}, {4, "foot", 7}};
    for (const auto& s : sockets) {
        EXPECT_STREQ(model->GetSocketName(s.index), s.name) << s.index;
        EXPECT_EQ(model->GetSocketBindType(s.index), s.bindType) << s.index;
        EXPECT_TRUE(model->GetSocketMustShow(s.index)) << s.index;
    }
    EXPECT_EQ(model->GetSocketName(5), nullptr);
    EXPECT_EQ(model->GetSocketBindType(5), 0u);
    EXPECT_EQ(model->GetSocketBoneIndex(5), 0xFF);
    EXPECT_FALSE(model->GetSocketMustShow(5));
    Matrix matrix;
    EXPECT_FALSE(model->GetSocketLocalMatrix(5, matrix));
    EXPECT_TRUE(model->GetSocketLocalMatrix(4, matrix));
    // The first mesh wins a shared name.
    EXPECT_EQ(model->GetSocketIndex("hand"), 0u);
    EXPECT_EQ(model->GetSocketIndex("foot"), 4u);
    EXPECT_EQ(model->GetSocketIndex("wing"), 0xFFFFFFFFu);
    EXPECT_EQ(model->GetSocketIndex(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(model->GetSocketObjCount(2), 1u);
    EXPECT_STREQ(model->GetSocketObjFile(2, 0), "fx/spark.sfx");
    EXPECT_EQ(model->GetSocketObjFile(2, 1), nullptr);
    EXPECT_EQ(model->GetSocketObjFile(5, 0), nullptr);
    EXPECT_TRUE(model->IsSocketObjActive(2, 0));
    EXPECT_EQ(model->GetSocketObjRefSocket(5, 0), 0xFFFF);
    EXPECT_EQ(model->SetSocketObjectValue(2, 0, 7), 0u);
    EXPECT_EQ(model->SetSocketObjectValue(2, 0, 9), 7u);
    EXPECT_EQ(model->TakeSocketObjectValue(2, 0), 9u);
    EXPECT_EQ(model->TakeSocketObjectValue(2, 0), 0u);
    model->Release();
}

// A socket's track is its bound object: the socket's matrix follows the track, linearly between its keys
// and held at its end, as the model updates; a socket without one keeps its matrix to the bone.
TEST_F(ModelSocketsTest, ASocketTrackPlacesItsSocketMatrix) {
    SetTrackReader(&TrackReader::Instance());
    FrameTimeControl::Instance().SetFixedFrameTime(250.0f);
    Model* model = Create("tracked.gim");
    SetTrackReader(nullptr);
    ASSERT_NE(model, nullptr);
    bool sync = true;
    EXPECT_NE(model->GetSocketBoundObject(0, &sync), nullptr);
    EXPECT_FALSE(sync);
    EXPECT_EQ(model->GetSocketBoundObject(1, nullptr), nullptr);
    EXPECT_EQ(model->GetSocketBoundObject(2, nullptr), nullptr);
    EXPECT_TRUE(model->NeedsUpdate()) << "its tracks move on";
    for (const float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}) {
        Matrix matrix;
        ASSERT_TRUE(model->GetSocketMatrix(0, matrix, Model::kModelSpace));
        EXPECT_NEAR(matrix.GetTranslation().x, 4.0f * t, 1e-5f) << t;
        EXPECT_NEAR(matrix.GetTranslation().y, 0.0f, 1e-5f) << t;
        EXPECT_NEAR(matrix.GetTranslation().z, 2.0f * t, 1e-5f) << t;
        model->Update();
    }
    Matrix still;
    ASSERT_TRUE(model->GetSocketMatrix(1, still, Model::kModelSpace));
    const float toBone[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(still.m[i / 4][i % 4], toBone[i]) << i;
    FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
    model->Release();
}

// Attaching: the refusals and their messages, the inherit flags (bind type 15 gives 7 plus 0xF8; an
// override of 0 keeps the bind type), and a model without a node getting one.
TEST_F(ModelSocketsTest, AttachingToSockets) {
    Model* model = Create("trio.gim");
    EXPECT_FALSE(model->AttachToSocket(nullptr, 0, 0, 0));
    EXPECT_TRUE(files.log.Contains("AttachToSocket failed: invalid child pointer!"));
    Model* sword = Create("head.gim");
    EXPECT_FALSE(model->AttachToSocket(sword, 3, 0, 0));
    EXPECT_TRUE(files.log.Contains("auto create space node for model"));
    EXPECT_TRUE(files.log.Contains("Model::AttachToSocket failed: Invalid socket index!"));
    ASSERT_NE(model->GetSpaceNode(), nullptr);

    ASSERT_TRUE(model->AttachToSocket(sword, 0, 0, 0));
    ISpaceNode* swordNode = sword->GetSpaceNode();
    ASSERT_NE(swordNode, nullptr);
    EXPECT_EQ(swordNode->GetParent(), model->GetSpaceNode());
    EXPECT_EQ(swordNode->GetInheritFlag(), 7u | 0xF8u);
    EXPECT_EQ(model->FindSocketChild(0, 0), swordNode);
    uint16_t socket = 0, entry = 0;
    IModel* holder = nullptr;
    swordNode->GetBindInfo(&socket, &entry, &holder, nullptr);
    EXPECT_EQ(socket, 0);
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(holder, static_cast<IModel*>(model));

    // The pair is taken; −1 never is.
    Model* shield = Create("head.gim");
    EXPECT_FALSE(model->AttachToSocket(shield, 0, 0, 0));
    EXPECT_TRUE(files.log.Contains("AttachToSocket failed: it has obj_idx 0 int socket_idx 0 already!"));
    EXPECT_EQ(shield->GetSpaceNode(), nullptr) << "left as it was";
    ASSERT_TRUE(model->AttachToSocket(shield, 1, -1, 0));
    EXPECT_EQ(shield->GetSpaceNode()->GetInheritFlag(), 3u | 0xF8u);
    // Already a child of a node: refused with both names.
    EXPECT_FALSE(model->AttachToSocket(shield, 2, 0, 0));
    EXPECT_TRUE(
        files.log.Contains("has parent " + model->GetName() + " already! it can't be attach to another parent!"));
    // An override keeps its own bits.
    Model* banner = Create("head.gim");
    ASSERT_TRUE(model->AttachToSocket(banner, 2, 0, 0x1));
    EXPECT_EQ(banner->GetSpaceNode()->GetInheritFlag(), 0x1u | 0xF8u);
    model->GetSpaceNode()->Release();
}

// A plain model's socket matrix: its local matrix, then the node's local or world matrix (the world for a
// node without a parent); an object on the socket is placed there, not at the node.
TEST_F(ModelSocketsTest, SocketMatricesInTheThreeSpacesPlaceTheirObjects) {
    Model* model = Create("armed.gim");
    const uint16_t foot = static_cast<uint16_t>(model->GetSocketIndex("foot"));
    Matrix local;
    ASSERT_TRUE(model->GetSocketLocalMatrix(foot, local));
    EXPECT_EQ(local.GetTranslation(), Vector3(2.0f, 1.0f, 0.0f));
    EXPECT_NEAR(local.m[0][1], 1.0f, 1e-6f) << "the socket's quarter turn";
    Matrix matrix;
    ASSERT_TRUE(model->GetSocketMatrix(foot, matrix, Model::kWorldSpace));
    EXPECT_TRUE(files.log.Contains("can not get WORLD/PARENT socket matrix when is has no space node"));
    Journal heard;
    RecordingNodeScene scene{heard};
    SceneRootStandIn root{scene};
    SpaceNode* parent = SpaceNode::Create("parent");
    parent->SetScale(Vector3(2.0f, 2.0f, 2.0f));
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(parent), false));
    SpaceNode* node = SpaceNode::Create("node");
    node->AttachObject(model);
    node->SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    node->Flush();
    ASSERT_TRUE(model->GetSocketMatrix(foot, matrix, Model::kParentSpace));
    EXPECT_TRUE(matrix == local * node->GetWorldMatrix()) << "no parent: the world";
    ASSERT_TRUE(parent->AddChild(static_cast<ISpaceNode*>(node), false));
    node->Flush();
    ASSERT_EQ(node->GetWorldMatrix().m[0][0], 2.0f) << "under the scaled parent";
    const struct {
        int32_t space;
        Matrix expected;
    } cases[] = {{Model::kModelSpace, local},
                 {Model::kParentSpace, local * node->GetLocalMatrix()},
                 {Model::kWorldSpace, local * node->GetWorldMatrix()}};
    for (const auto& c : cases) {
        ASSERT_TRUE(model->GetSocketMatrix(foot, matrix, c.space));
        EXPECT_TRUE(matrix == c.expected) << c.space;
    }
    EXPECT_FALSE(model->GetSocketMatrix(9, matrix, Model::kWorldSpace));

    Model* charm = Create("head.gim");
    ASSERT_TRUE(model->AttachToSocket(charm, foot, 0, 0));
    auto* held = static_cast<SpaceNode*>(charm->GetSpaceNode());
    held->SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    held->Flush();
    EXPECT_EQ(held->GetWorldPosition(), Vector3(4.0f, 4.0f, 10.0f)) << "one along the socket's turned x, doubled";
    root->RemoveChild(parent);
    parent->Release();
}

// Removing the first mesh lets the objects of its sockets' entries go and moves the objects on later
// meshes' sockets down by its socket count.
TEST_F(ModelSocketsTest, RemovingAMeshRenumbersTheObjectsOnLaterSockets) {
    Model* model = Create("trio.gim");
    ASSERT_TRUE(model->AddMeshFile("armed.gim"));
    Model* spark = Create("head.gim");
    Model* glove = Create("head.gim");
    Model* boot = Create("head.gim");
    ASSERT_TRUE(model->AttachToSocket(spark, 2, 0, 0));
    ASSERT_TRUE(model->AttachToSocket(glove, 3, 0, 0));
    ASSERT_TRUE(model->AttachToSocket(boot, 4, 1, 0));
    ASSERT_TRUE(model->RemoveMesh("trio.gim", true));
    EXPECT_EQ(spark->GetSpaceNode()->GetParent(), nullptr);
    EXPECT_EQ(model->FindSocketChild(0, 0), glove->GetSpaceNode());
    EXPECT_EQ(model->FindSocketChild(1, 1), boot->GetSpaceNode());
    EXPECT_STREQ(model->GetSocketName(1), "foot");
    spark->GetSpaceNode()->Release();
    model->GetSpaceNode()->Release();
}

// The tail socket's entry becomes a natural child when the model is made with its bound objects or its
// mesh is added; reloading makes it anew, hidden, in place of the old one; switching the entry off
// hides it.
TEST_F(ModelSocketsTest, NaturalChildObjects) {
    RecordingObjectMaker maker;
    Model* model = ModelFactory::Instance().CreateModelFromFile("trio.gim", true);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(maker.journal, (Journal{"make fx/spark.sfx shown"}));
    ISpaceNode* first = model->FindSocketChild(2, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetObject()->AsVisibleObject()->IsVisible());

    model->ReloadSockets();
    ISpaceNode* second = model->FindSocketChild(2, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->GetParent(), nullptr) << "the old object is taken out, its node keeps it";
    EXPECT_FALSE(second->GetObject()->AsVisibleObject()->IsVisible());
    first->Release();

    model->OnActiveSocketBoundObj(2, 0, true);
    EXPECT_TRUE(second->GetObject()->AsVisibleObject()->IsVisible());
    model->OnActiveSocketBoundObj(2, 0, false);
    EXPECT_FALSE(second->GetObject()->AsVisibleObject()->IsVisible());

    // A refused object is logged with the model's file.
    maker.refuse = true;
    Model* plain = Create("head.gim");
    ASSERT_TRUE(plain->AddMeshFile("trio.gim"));
    EXPECT_TRUE(files.log.Contains("Failed to create natural child object fx/spark.sfx on model head.gim!"));
    plain->Release();
    model->GetSpaceNode()->Release();
}

// The socket object of a pair: the attached one, made when asked to create, parked for reuse and
// taken back from the parking instead of being made again.
TEST_F(ModelSocketsTest, SocketObjectsAreMadeParkedAndReused) {
    RecordingObjectMaker maker;
    Model* model = Create("trio.gim");
    common::AsyncData* task = reinterpret_cast<common::AsyncData*>(&maker);
    EXPECT_EQ(model->GetSocketObj(9, 0, true, &task), nullptr);
    EXPECT_EQ(task, nullptr);
    EXPECT_EQ(model->GetSocketObj(2, 0, false, nullptr), nullptr);
    EXPECT_TRUE(maker.journal.empty());
    ISpaceObject* made = model->GetSocketObj(2, 0, true, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(model->FindSocketChild(2, 0), made->GetSpaceNode());
    EXPECT_EQ(model->GetSocketObj(2, 0, true, nullptr), made);
    EXPECT_EQ(maker.journal.size(), 1u);
    EXPECT_EQ(model->GetSocketObj(2, 1, true, nullptr), nullptr) << "no such entry";

    model->RecycleSocketObj(2, 0);
    EXPECT_EQ(model->FindSocketChild(2, 0), nullptr);
    EXPECT_EQ(model->GetParkedSocketObjectCount(), 1u);
    EXPECT_EQ(model->GetSocketObj(2, 0, false, nullptr), nullptr);
    EXPECT_EQ(model->GetSocketObj(2, 0, true, nullptr), made);
    EXPECT_EQ(model->GetParkedSocketObjectCount(), 0u);
    EXPECT_EQ(maker.journal.size(), 1u) << "taken from the parking, not made again";
    // Parked objects go with their model.
    model->RecycleSocketObj(2, 0);
    model->GetSpaceNode()->Release();
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

// Removing a mesh takes the parked objects and kept values of its sockets with it and numbers those of later
// sockets down, as it does the attached objects: a later socket finds its own parked object again, and no
// socket is answered with the object of a socket that went.
TEST_F(ModelSocketsTest, RemovingAMeshRenumbersTheParkedObjectsAndValues) {
    RecordingObjectMaker maker;
    // armed's hand and foot, then trio's hand, knee and tail: the tail is socket 4.
    Model* model = Create("armed.gim");
    ASSERT_TRUE(model->AddMeshFile("trio.gim"));
    ISpaceObject* tail = model->GetSocketObj(4, 0, true, nullptr);
    ASSERT_NE(tail, nullptr);
    model->RecycleSocketObj(4, 0);
    EXPECT_EQ(model->SetSocketObjectValue(4, 0, 7), 0u);
    EXPECT_EQ(model->SetSocketObjectValue(1, 0, 9), 0u);
    ASSERT_TRUE(model->RemoveMesh("armed.gim", true));
    EXPECT_EQ(model->TakeSocketObjectValue(1, 0), 0u) << "the foot's value went with it";
    EXPECT_EQ(model->TakeSocketObjectValue(2, 0), 7u);
    EXPECT_EQ(model->GetSocketObj(2, 0, true, nullptr), tail);
    EXPECT_EQ(maker.journal.size(), 1u) << "taken from the parking, not made again";

    // Now trio first: its tail's parked object goes with trio, and armed's sockets find none.
    model->RecycleSocketObj(2, 0);
    ASSERT_TRUE(model->AddMeshFile("armed.gim"));
    ASSERT_TRUE(model->RemoveMesh("trio.gim", true));
    EXPECT_EQ(model->GetParkedSocketObjectCount(), 0u);
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 1);
    model->GetSpaceNode()->Release();
}

// With the world loading in the background, the pair's object is null and its task is reported while it
// loads; once loaded it is attached, and a failed load is logged and starts again when asked.
TEST_F(ModelSocketsTest, SocketObjectsLoadInTheBackground) {
    RecordingObjectMaker maker;
    maker.background = true;
    Model* model = Create("trio.gim");
    EXPECT_EQ(model->GetSocketObj(2, 0, true, nullptr), nullptr);
    ASSERT_EQ(maker.started.size(), 1u);
    common::AsyncData* task = nullptr;
    EXPECT_EQ(model->GetSocketObj(2, 0, false, &task), nullptr);
    EXPECT_EQ(task, maker.started[0]);
    EXPECT_EQ(model->GetSocketObj(2, 0, true, &task), nullptr) << "still loading";
    EXPECT_EQ(maker.started.size(), 1u);
    maker.started[0]->SetState(common::AsyncData::kFailed);
    EXPECT_EQ(model->GetSocketObj(2, 0, true, nullptr), nullptr);
    EXPECT_TRUE(files.log.Contains("Failed to create natural child object fx/spark.sfx on model trio.gim!"));
    EXPECT_EQ(model->GetLoadingSocketObjectCount(), 0u);
    EXPECT_EQ(model->GetSocketObj(2, 0, true, nullptr), nullptr);
    ASSERT_EQ(maker.started.size(), 2u);
    maker.started[1]->SetState(common::AsyncData::kLoaded);
    ISpaceObject* made = model->GetSocketObj(2, 0, true, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(model->FindSocketChild(2, 0), made->GetSpaceNode());
    EXPECT_EQ(model->GetSocketObj(2, 0, false, &task), made);
    EXPECT_EQ(task, nullptr);
    EXPECT_EQ(maker.journal,
              (Journal{"start fx/spark.sfx", "release task", "start fx/spark.sfx", "take", "release task"}));
    // A load still running is given back with its model.
    Model* other = Create("trio.gim");
    EXPECT_EQ(other->GetSocketObj(2, 0, true, nullptr), nullptr);
    maker.journal.clear();
    ModelFactory::Instance().DestroyModel(other);
    EXPECT_EQ(maker.journal, (Journal{"release task"}));
}

// At most 40 objects load at once; a removed mesh's sockets give their loads back and later ones move
// down; the tasks still loading are given back with the manager.
TEST_F(ModelSocketsTest, TheLoadingTableHoldsForty) {
    RecordingObjectMaker maker;
    maker.background = true;
    {
        SocketObjectMgr manager;
        for (uint16_t i = 0; i < SocketObjectMgr::kMaxLoading; ++i)
            EXPECT_TRUE(manager.StartLoad(i, 1, "a.gim", nullptr, maker));
        EXPECT_FALSE(manager.StartLoad(40, 1, "a.gim", nullptr, maker)) << "full";
        EXPECT_EQ(manager.GetLoadingTask(3, 1), maker.started[3]);
        EXPECT_EQ(manager.GetLoadingTask(3, 0), nullptr);
        ISpaceObject* object = nullptr;
        EXPECT_FALSE(manager.TakeLoaded(3, 1, maker, object));
        EXPECT_EQ(maker.started.size(), 40u);
        // A removed mesh's sockets 10 to 14 take their loads along; later sockets move down.
        maker.journal.clear();
        manager.RemoveSockets(10, 5);
        EXPECT_EQ(maker.journal, Journal(5, "release task"));
        EXPECT_EQ(manager.GetLoadingTask(15, 1), maker.started[20]);
        EXPECT_EQ(manager.GetLoadingTask(9, 1), maker.started[9]);
        EXPECT_EQ(manager.GetLoadingTask(39, 1), nullptr);
        EXPECT_EQ(manager.GetLoadingCount(), 35u);
        EXPECT_TRUE(manager.StartLoad(40, 1, "a.gim", nullptr, maker));
        maker.journal.clear();
    }
    EXPECT_EQ(maker.journal, Journal(36, "release task"));
}

// Without a node nothing is switched; a missing object is made when its entry goes on, and a speaker
// object starts and stops instead of showing.
TEST_F(ModelSocketsTest, SwitchingEntries) {
    RecordingObjectMaker maker;
    Model* model = Create("trio.gim");
    model->OnActiveSocketBoundObj(2, 0, true);
    EXPECT_TRUE(files.log.Contains("Model::OnActiveSocketBoundObj failed: model has no space node!"));
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    model->OnActiveSocketBoundObj(2, 0, false);
    EXPECT_TRUE(maker.journal.empty());
    model->OnActiveSocketBoundObj(2, 0, true);
    EXPECT_EQ(maker.journal, (Journal{"make fx/spark.sfx shown"}));
    ASSERT_NE(model->FindSocketChild(2, 0), nullptr);
    auto* speaker = new RecordingObjectMaker::Speaker;
    ASSERT_TRUE(model->AttachToSocket(speaker, 1, 0, 0));
    model->OnActiveSocketBoundObj(1, 0, false);
    model->OnActiveSocketBoundObj(1, 0, true);
    EXPECT_EQ(maker.journal, (Journal{"make fx/spark.sfx shown", "stop", "play"}));
    node->Release();
}

}  // namespace
}  // namespace zubo::world::testing
