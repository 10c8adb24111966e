/*
 * Drives scene nodes along straight and homing paths on a clock the tests control, and checks
 * positions, arrival, refusals, change notifications and Python arrival callbacks. Frame() is the
 * motor: it advances g_now, has the world step the moving nodes, then lets the scene update flush
 * the changes. SceneMotionTest installs the clock and the game before a test body runs and
 * destroys the scene before it takes them away. SceneMoverCallbackTest builds on that with an
 * interpreter and a script object, and relies on arrival callbacks staying in the game's queue
 * until a test calls ProcessEvents().
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/utils/log_front.h"
#include "engine/world/scene/scene.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_node_movers.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_services.h"
#include "node_motion_expectations.inc"
#include "tests/engine/world/queue_game.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::Journal;
using testing::KindObject;
using testing::QueueGame;

// Shared by the tests of the process and not reset between them, so a test may rely only on how
// far the clock moves, not on its value.
double g_now = 1000.0;
double ReadTestClock() { return g_now; }

// A model whose bone 0 sits at a point the test moves.
class ModelStandIn final : public SpaceObject<ISpaceObject>, public IModel {
public:
    // The name is what MoveToModel is given to find its target, so it has to match the string the
    // test passes there.
    explicit ModelStandIn(const char* modelName) { SetName(modelName); }
    int32_t GetType() const override { return kModelObject; }
    void Show(bool, bool, bool) override {}
    // Bones other than 0 are refused with false and leave out untouched. For bone 0 the whole
    // matrix is replaced, so nothing the caller had in it survives.
    bool GetBoneMatrix(uint16_t bone, Matrix& out) override {
        if (bone != 0)
            return false;
        out = Matrix();
        out.SetTranslation(bonePosition);
        return true;
    }
    bool GetSocketMatrix(uint16_t, Matrix&) override { return false; }

    // Written directly by a test between frames. GetBoneMatrix reads it afresh on each call, so a
    // change shows at the next query.
    Vector3 bonePosition;
};

// Keeps names in the order of the notifications, so a test can compare the sequence and not just
// the set of moved nodes.
class MovedNodes final : public ISceneListener {
public:
    void OnNodeMoved(SpaceNode* node) override { moved.push_back(node->GetName()); }
    std::vector<std::string> moved;
};

class SceneMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock has to be in place before a test starts a move, otherwise the move's times
        // would not come from g_now.
        SpaceNode::SetMoverClock(ReadTestClock);
        GetWorldServices().game = &game;
    }
    void TearDown() override {
        // The scene goes first, while the game service and the test clock are still installed.
        // Derived fixtures also count on the scene being gone once this method returns.
        scene.reset();
        GetWorldServices().game = nullptr;
        SpaceNode::SetMoverClock(nullptr);
    }
    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }
    // A first-level node under "DefaultScene" at a position.
    SpaceNode* Mover(const char* name, const Vector3& position = {}) {
        SpaceNode* node = SpaceNode::Create(name);
        node->SetPosition(position);
        scene->AddNode(node);
        return node;
    }
    // One frame: the clock moves on, the world steps the moving nodes and the scene updates.
    void Frame(double ms = kHomingFrameMs) {
        // The clock advances before the step, so the movers see the new time. The scene update
        // comes last because it flushes the position changes the step made.
        g_now += ms;
        World::StepAutoMovingNodes(*scene, static_cast<float>(ms));
        scene->Update();
    }

    zubo::testing::EngineWideLog log;
    QueueGame game;
    Journal journal;
    // Held by pointer so that TearDown can destroy it ahead of the other members.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(0, 0, 0);
};

TEST_F(SceneMotionTest, TheFrameUpdateFlushesParentsBeforeChildren) {
    auto* parent = new KindObject(journal, kDecalObject, "parent");
    auto* child = new KindObject(journal, kDecalObject, "child");
    auto* grandChild = new KindObject(journal, kDecalObject, "grandchild");
    scene->AddObject(parent);
    parent->GetSpaceNode()->AddChild(child, false);
    child->GetSpaceNode()->AddChild(grandChild, false);
    // Building the tree marks nodes as changed too. This update flushes those changes and the
    // clear drops their entries, so the journal below holds only the three moves.
    scene->Update();
    journal.clear();
    // Queued deepest first; flushed shallowest first.
    grandChild->GetSpaceNode()->SetPosition({1, 0, 0});
    child->GetSpaceNode()->SetPosition({0, 1, 0});
    parent->GetSpaceNode()->SetPosition({0, 0, 1});
    scene->Update();
    EXPECT_EQ(journal, (Journal{"parent moved", "child moved", "grandchild moved"}));
    // The three offsets add up: (1,0,0) + (0,1,0) + (0,0,1) = (1,1,1). A grandchild flushed before
    // its ancestors could miss their part.
    EXPECT_EQ(grandChild->GetSpaceNode()->GetWorldPosition(), Vector3(1, 1, 1));
    // An index of -1 means the node is no longer in the changed list. A node left there would be
    // flushed again by the next update.
    for (ISpaceObject* object : std::vector<ISpaceObject*>{parent, child, grandChild})
        EXPECT_EQ(static_cast<SpaceNode*>(object->GetSpaceNode())->GetChangedListIndex(), -1);
    journal.clear();
    scene->Update();
    EXPECT_TRUE(journal.empty()) << "nothing changed since";
}

TEST_F(SceneMotionTest, MovingNodesAreSteppedInListOrder) {
    MovedNodes listener;
    World::Instance().SetSceneListener(&listener);
    // The names are deliberately out of alphabetical order, so stepping sorted by name would not
    // pass for stepping in list order.
    std::vector<SpaceNode*> nodes = {Mover("c"), Mover("a"), Mover("b")};
    for (SpaceNode* node : nodes)
        ASSERT_TRUE(node->MoveTo({0, 0, 100}, 0.01f, nullptr, nullptr, nullptr, true));
    EXPECT_EQ(scene->GetAutoMovingNodeCount(), 3u);
    Frame();
    EXPECT_EQ(listener.moved, (std::vector<std::string>{"c", "a", "b"}));
    // The listener is a local, so the world must drop its pointer before the body ends and
    // TearDown destroys the scene.
    World::Instance().SetSceneListener(nullptr);
}

TEST_F(SceneMotionTest, TheSceneUpdateLeavesMovingNodesToTheWorld) {
    SpaceNode* node = Mover("n");
    ASSERT_TRUE(node->MoveTo({0, 0, 100}, 0.01f, nullptr, nullptr, nullptr, true));
    // Only the clock and the scene update run here, without the world's step. The node must stay
    // put although its move has been under way for a whole frame.
    g_now += kHomingFrameMs;
    scene->Update();
    EXPECT_EQ(node->GetWorldPosition(), Vector3(0, 0, 0));
    Frame();
    EXPECT_GT(node->GetWorldPosition().z, 0.0f);
}

TEST_F(SceneMotionTest, AStraightMoverLandsExactlyOnItsDestination) {
    SpaceNode* node = Mover("n", {0.3f, 0.0f, -0.1f});
    const Vector3 destination{10.123f, -3.3f, 7.77f};
    ASSERT_TRUE(node->MoveTo(destination, 0.0123f, nullptr, nullptr, nullptr, true));
    const float length = (destination - Vector3(0.3f, 0.0f, -0.1f)).Length();
    int frames = 0;
    // The cap of 1000 turns a mover that doesn't arrive into a failed frame count instead of an
    // endless loop.
    while (node->IsAutoMoving() && frames < 1000) {
        Frame();
        ++frames;
        // The distance from the start may not exceed the path length, which catches a step that
        // overshoots the destination even for one frame.
        EXPECT_LE((node->GetWorldPosition() - Vector3(0.3f, 0.0f, -0.1f)).Length(), length + 1e-4f) << frames;
    }
    // The path is about 13.01 units long. With a 16 ms frame a step covers 0.0123 * 16 = 0.1968
    // units, so 66.1 steps are needed and the mover arrives in frame 67, on a shortened last step.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(length / (0.0123f * kHomingFrameMs))));
    // Compared exactly, not within a tolerance: the last step has to set the destination itself,
    // since a sum of float steps would be slightly off.
    EXPECT_EQ(node->GetWorldPosition(), destination);
    EXPECT_EQ(node->GetMover(), nullptr);
    EXPECT_EQ(scene->GetAutoMovingNodeCount(), 0u);
    // The node faces along its path: its forward row is the heading.
    const Vector3 heading = (destination - Vector3(0.3f, 0.0f, -0.1f)).Normalized();
    EXPECT_NEAR(node->GetRotation().GetRow(2).Dot(heading), 1.0f, 1e-5f);
}

TEST_F(SceneMotionTest, HomingPathsFollowTheTranscribedStepFrameByFrame) {
    for (const HomingCase& c : kHomingCases) {
        SCOPED_TRACE(c.name);
        SpaceNode* node = Mover(c.name, c.start);
        SpaceNode::HomingParams params;
        params.speed = c.speed;
        params.horizontalRate = c.horizontalRate;
        params.verticalRate = c.verticalRate;
        params.acceleration = c.acceleration;
        params.stopDistance = c.stopDistance;
        ASSERT_TRUE(node->MoveToPosition(c.target, params, nullptr, nullptr, nullptr));
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            Frame();
            const Vector3 position = node->GetWorldPosition();
            const Vector3& expected = c.frames[frame].position;
            ASSERT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
            // The tolerance grows with the distance from the origin but doesn't fall below 0.001:
            // an expected position 500 units out may differ by 0.5 per axis.
            const float tolerance = 1e-3f * std::max(1.0f, expected.Length());
            EXPECT_NEAR(position.x, expected.x, tolerance) << "frame " << frame;
            EXPECT_NEAR(position.y, expected.y, tolerance) << "frame " << frame;
            EXPECT_NEAR(position.z, expected.z, tolerance) << "frame " << frame;
            // Arrival is checked in each recorded frame, so a mover that ends too early fails just
            // as one that ends too late.
            EXPECT_EQ(!node->IsAutoMoving(), c.frames[frame].arrived) << "frame " << frame;
        }
        // Holds only if the recorded frames of a case run up to its arrival.
        EXPECT_EQ(node->GetMover(), nullptr);
        // Takes the finished node out before the next case adds its own to the same scene.
        node->Release();
    }
}

TEST_F(SceneMotionTest, AHomingMoverFollowsAModelAndEndsWhereItIsWhenTheModelGoes) {
    auto* model = new ModelStandIn("target");
    model->bonePosition = {0, 0, 500};
    scene->AddObject(model);
    SpaceNode* node = Mover("n");
    SpaceNode::HomingParams params;
    params.speed = 0.1f;
    ASSERT_TRUE(node->MoveToModel("target", 0, SpaceNode::kAimAtBone, params, nullptr, nullptr, nullptr));
    Frame();
    // At 0.1 units per millisecond a 16 ms frame covers 1.6 units towards the bone at z = 500.
    EXPECT_NEAR(node->GetWorldPosition().z, 1.6f, 1e-4f);
    // The bone jumps to the opposite side, so the next step of 1.6 leads back to 0. That shows the
    // target is read again during the move and not just when it starts.
    model->bonePosition = {0, 0, -500};
    Frame();
    EXPECT_NEAR(node->GetWorldPosition().z, 0.0f, 1e-4f) << "it turned towards the model's new place";
    // Once removed and released, the model can give no more bone positions. The next frame must
    // end the move without a last step, and the test no longer touches the pointer.
    scene->RemoveObject(model);
    model->GetSpaceNode()->Release();
    const Vector3 before = node->GetWorldPosition();
    Frame();
    EXPECT_EQ(node->GetWorldPosition(), before);
    EXPECT_FALSE(node->IsAutoMoving());
    EXPECT_EQ(scene->GetAutoMovingNodeCount(), 0u);
}

TEST_F(SceneMotionTest, RefusedMoves) {
    SpaceNode* firstLevel = Mover("first");
    SpaceNode* underRoot = SpaceNode::Create("under root");
    // The cast picks the AddChild overload for nodes, as there is another that takes objects. The
    // node ends up one level above those that AddNode places.
    scene->GetRoot()->AddChild(static_cast<ISpaceNode*>(underRoot), false);
    SpaceNode* deeper = SpaceNode::Create("deeper");
    firstLevel->AddChild(static_cast<ISpaceNode*>(deeper), false);
    SpaceNode* outside = SpaceNode::Create("outside");
    SpaceNode::HomingParams params;
    // A valid speed, so that in the MoveToModel cases only the bone or the aim is left to be
    // refused.
    params.speed = 1.0f;
    struct Case {
        const char* what;
        SpaceNode* node;
        std::function<bool(SpaceNode*)> move;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"zero speed", firstLevel,
         [](SpaceNode* n) {
             return n->MoveTo({1, 0, 0}, 0.0f, nullptr, nullptr, nullptr, true);
         },
         "Invalid moveto speed!"},
        {"outside a scene", outside,
         [](SpaceNode* n) {
             return n->MoveTo({1, 0, 0}, 1.0f, nullptr, nullptr, nullptr, true);
         },
         "Moveto() failed, space node is not in scene!"},
        {"directly under the root", underRoot,
         [](SpaceNode* n) {
             return n->MoveTo({1, 0, 0}, 1.0f, nullptr, nullptr, nullptr, true);
         },
         "Moveto() failed, only useful for space node which is in first level!"},
        {"below the first level", deeper,
         [](SpaceNode* n) {
             return n->MoveTo({1, 0, 0}, 1.0f, nullptr, nullptr, nullptr, true);
         },
         "Moveto() failed, only useful for space node which is in first level!"},
        {"negative bone", firstLevel,
         [&](SpaceNode* n) {
             // The scene holds no model "m", yet the expected message is about the bone, so the
             // arguments must be checked whether or not the model exists.
             return n->MoveToModel("m", -1, SpaceNode::kAimAtBone, params, nullptr, nullptr, nullptr);
         },
         "Invalid bone or socket !"},
        {"unknown aim", firstLevel,
         [&](SpaceNode* n) { return n->MoveToModel("m", 0, 3, params, nullptr, nullptr, nullptr); },
         "Invalid aim_type, must be BIND_TYPE_BONE or BIND_TYPE_SOCKET !"},
    };
    for (const Case& c : cases) {
        // Two cases expect the same message. Without the clear, the later one could pass on the
        // text logged by the earlier one.
        log.Clear();
        EXPECT_FALSE(c.move(c.node)) << c.what;
        EXPECT_TRUE(HasError(c.error)) << c.what;
        EXPECT_EQ(c.node->GetMover(), nullptr) << c.what;
    }
    EXPECT_EQ(scene->GetAutoMovingNodeCount(), 0u);
    // This node never joined the scene, so destroying the scene doesn't cover it and the test
    // releases it.
    outside->Release();
}

TEST_F(SceneMotionTest, StoppingEndsTheMoveWithoutACall) {
    SpaceNode* node = Mover("n");
    // Ten units at 0.01 per millisecond take 1000 ms, so the node is still well on its way when it
    // is stopped one frame later.
    ASSERT_TRUE(node->MoveTo({0, 0, 10}, 0.01f, nullptr, nullptr, nullptr, true));
    Frame();
    node->StopMoveTo();
    EXPECT_FALSE(node->IsAutoMoving());
    EXPECT_EQ(scene->GetAutoMovingNodeCount(), 0u);
    const Vector3 stoppedAt = node->GetWorldPosition();
    Frame();
    EXPECT_EQ(node->GetWorldPosition(), stoppedAt);
    ASSERT_TRUE(node->MoveTo({0, 0, 10}, 0.01f, nullptr, nullptr, nullptr, true));
    // Passing null has to be harmless. The node is then released in mid-move, and the scene's
    // count must drop without a StopMoveTo.
    scene->RemoveObject(nullptr);
    node->Release();
    EXPECT_EQ(scene->GetAutoMovingNodeCount(), 0u) << "a released node leaves the moving nodes";
}

// The interpreter runs the arrival callbacks the game's queue holds.
class SceneMoverCallbackTest : public SceneMotionTest {
protected:
    // The type is filled in a temporary and copied into the static once, before PyType_Ready sees
    // it. Its address must stay fixed afterwards, because instances and the interpreter point to
    // it. The basic size is that of AttachCounter, since SetUp casts an instance to that type.
    static PyTypeObject* CounterType() {
        static PyTypeObject type = [] {
            PyTypeObject t{};
            Py_TYPE(&t) = &PyType_Type;
            t.tp_name = "world_test.mover_object";
            t.tp_basicsize = sizeof(AttachCounter);
            t.tp_flags = Py_TPFLAGS_DEFAULT;
            t.tp_dealloc = [](PyObject* self) { Py_TYPE(self)->tp_free(self); };
            return t;
        }();
        return &type;
    }
    void SetUp() override {
        SceneMotionTest::SetUp();
        if (!Py_IsInitialized())
            Py_Initialize();
        // Fills in the inherited tp_alloc and tp_free that the fixture and tp_dealloc use, so it
        // must precede the first allocation. Repeating it for each test is harmless, as a ready
        // type returns 0 at once.
        ASSERT_EQ(PyType_Ready(CounterType()), 0);
        globals = PyDict_New();
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        // The same dictionary serves as globals and locals, so "calls" lands where arrived() looks
        // it up when it runs later.
        PyObject* ran = PyRun_String("calls = []\ndef arrived(obj, data):\n    calls.append((obj, data))\n",
                                     Py_file_input, globals, globals);
        ASSERT_NE(ran, nullptr);
        Py_DECREF(ran);
        // A borrowed reference that lives as long as globals does, which is why TearDown doesn't
        // release it.
        callback = PyDict_GetItemString(globals, "arrived");
        scriptObject = CounterType()->tp_alloc(CounterType(), 0);
        object = new KindObject(journal, kDecalObject, "mover");
        object->SetScriptObject(reinterpret_cast<AttachCounter*>(scriptObject));
        scene->AddObject(object);
        node = static_cast<SpaceNode*>(object->GetSpaceNode());
    }
    void TearDown() override {
        // The scene and the object holding the script object must be gone before the references
        // below are dropped.
        SceneMotionTest::TearDown();
        Py_DECREF(scriptObject);
        Py_DECREF(globals);
    }
    PyObject* Calls() { return PyDict_GetItemString(globals, "calls"); }
    void ExpectOneCall(PyObject* data) {
        // On an empty list the assertion leaves this helper, so the item lookups below don't run
        // on a missing entry.
        ASSERT_EQ(PyList_Size(Calls()), 1);
        PyObject* call = PyList_GetItem(Calls(), 0);
        EXPECT_EQ(PyTuple_GetItem(call, 0), scriptObject);
        EXPECT_EQ(PyTuple_GetItem(call, 1), data);
    }

    PyObject* globals = nullptr;
    PyObject* callback = nullptr;
    PyObject* scriptObject = nullptr;
    KindObject* object = nullptr;
    SpaceNode* node = nullptr;
};

TEST_F(SceneMoverCallbackTest, ArrivalCallsBackFromTheGamesQueueWithTheObjectAndTheUserData) {
    PyObject* data = PyInt_FromLong(42);
    // One unit at 0.1 per millisecond is less than a 16 ms frame covers, so the node arrives in
    // the first frame.
    ASSERT_TRUE(node->MoveTo({0, 0, 1}, 0.1f, callback, nullptr, data, true));
    Frame();
    EXPECT_FALSE(node->IsAutoMoving());
    EXPECT_EQ(PyList_Size(Calls()), 0) << "the call waits in the queue";
    // Stopping after the arrival must not withdraw the call that is already queued.
    node->StopMoveTo();
    game.queue.ProcessEvents();
    ExpectOneCall(data);
    Py_DECREF(data);
}

TEST_F(SceneMoverCallbackTest, ADestinationAtTheStartCallsBackAtOnceWithNone) {
    const Vector3 start{3, 4, 5};
    // The start is passed explicitly and equals the destination. The move succeeds without
    // creating a mover, places the node there and still queues the callback, with None standing
    // for the null user data.
    ASSERT_TRUE(node->MoveTo(start, 1.0f, callback, &start, nullptr, true));
    EXPECT_EQ(node->GetMover(), nullptr);
    EXPECT_EQ(scene->GetAutoMovingNodeCount(), 0u);
    EXPECT_EQ(node->GetWorldPosition(), start);
    game.queue.ProcessEvents();
    ExpectOneCall(Py_None);
}

TEST_F(SceneMoverCallbackTest, ANewMoveBeforeArrivalDropsTheFirstCallback) {
    ASSERT_TRUE(node->MoveTo({0, 0, 100}, 0.05f, callback, nullptr, nullptr, true));
    Frame();
    // After one 16 ms frame the node is at z = 0.8, so this faster move covers the remaining 0.2
    // in the next frame. It arrives without a callback, and the first move's must not fire in its
    // place.
    ASSERT_TRUE(node->MoveTo({0, 0, 1}, 1.0f, nullptr, nullptr, nullptr, true));
    Frame();
    game.queue.ProcessEvents();
    EXPECT_EQ(PyList_Size(Calls()), 0);
}

}  // namespace
}  // namespace zubo::world
