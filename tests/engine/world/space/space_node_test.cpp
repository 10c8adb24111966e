/*
 * Drives SpaceNode through linking, listeners, attached objects, release, flushing, bindings and
 * bounds. Listeners, recording objects and the scene write to one shared journal, so the tests
 * check the order of calls as well as their results. Tests that need a scene link their nodes
 * under a SceneRootStandIn; changes then queue in the scene until FlushAll hands them on. Nodes
 * from Root are released at teardown together with what hangs below them, while a node that ends
 * up without a parent must be released by the test itself.
 */
#include "engine/world/space/space_node.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_attribute.h"
#include "tests/engine/world/node_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::Journal;
using testing::NameOf;
using testing::RecordingNodeScene;
using testing::RecordingObject;
using testing::SceneRootStandIn;

// Notes every notification with the listener's name; a listener may remove itself when told.
class RecordingListener final : public ISpaceNode::IListener {
public:
    // The journal is held by reference, so entries from several listeners and objects stand in one
    // list in the order the calls came. It must outlive the listener.
    RecordingListener(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}

    void OnObjectAttached(ISpaceNode* node, ISpaceObject* object) override {
        Note("attached " + object->GetName() + " to " + NameOf(node));
    }
    void OnObjectDetached(ISpaceNode* node, ISpaceObject* object) override {
        Note("detached " + object->GetName() + " from " + NameOf(node));
    }
    void OnChildRemoved(ISpaceNode* node, ISpaceNode* child) override {
        Note("removed " + NameOf(child) + " from " + NameOf(node));
    }
    // The note is written before the listener leaves, so the notice that makes it leave is still
    // in the journal.
    void OnChildAdded(ISpaceNode* node, ISpaceNode* child) override {
        Note("added " + NameOf(child) + " to " + NameOf(node));
        if (leaveOnNotice != nullptr)
            leaveOnNotice->RemoveListener(this);
    }
    void OnDestroy(ISpaceNode* node) override { Note("destroy " + NameOf(node)); }
    void OnLeaveScene(INodeScene*) override { Note("leave scene"); }
    void OnEnterScene(INodeScene*) override { Note("enter scene"); }

    // The node to leave on the next OnChildAdded; null keeps the listener registered. It is not
    // owned.
    ISpaceNode* leaveOnNotice = nullptr;

private:
    void Note(const std::string& text) { journal.push_back(name + ": " + text); }

    Journal& journal;
    std::string name;
};

class SpaceNodeTest : public ::testing::Test {
protected:
    // Releasing a root takes its subtree along, so only nodes without a parent belong in roots.
    // The live count is compared with its value when the fixture was built, not with zero, so
    // nodes alive before the test do not matter.
    void TearDown() override {
        for (SpaceNode* node : roots)
            node->Release();
        EXPECT_EQ(SpaceNode::GetLiveCount(), liveBefore) << "every node went back";
    }
    // The node is released at teardown, so the test must neither release it nor leave it linked
    // below another node.
    SpaceNode* Root(const char* name) {
        roots.push_back(SpaceNode::Create(name));
        return roots.back();
    }
    // Nothing here remembers the node: the caller links it into a tree that gets released or
    // releases it by hand.
    static SpaceNode* Make(const char* name) { return SpaceNode::Create(name); }
    // The cast picks the AddChild overload that takes a node; the other one takes an ISpaceObject
    // and returns a pointer, not a bool.
    static bool Link(SpaceNode* parent, SpaceNode* child, bool keepWorld = false) {
        return parent->AddChild(static_cast<ISpaceNode*>(child), keepWorld);
    }

    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }

    size_t liveBefore = SpaceNode::GetLiveCount();
    zubo::testing::EngineWideLog log;
    Journal journal;
    std::vector<SpaceNode*> roots;
};

TEST_F(SpaceNodeTest, LinkingRefusals) {
    RecordingNodeScene scene(journal);
    SceneRootStandIn sceneRoot(scene);
    SpaceNode* top = Root("top");
    SpaceNode* middle = Make("middle");
    SpaceNode* leaf = Make("leaf");
    // Outside the scene the tree is top, middle, leaf; inScene hangs under the scene's root and
    // loose stands alone. The cases below pick their pairs from these relations.
    ASSERT_TRUE(Link(top, middle));
    ASSERT_TRUE(Link(middle, leaf));
    SpaceNode* inScene = Make("in scene");
    ASSERT_TRUE(Link(sceneRoot.get(), inScene));
    SpaceNode* loose = Root("loose");

    struct Case {
        const char* what;
        SpaceNode* parent;
        SpaceNode* child;
        const char* message;  // null: refused silently
    };
    // Parent and child in one scene pass the scene test, so the parent test refuses them; loose
    // and the scene's root differ in scene and fail earlier. Putting top below leaf would close
    // the ring top, middle, leaf, top.
    const Case cases[] = {
        {"null child", top, nullptr, nullptr},
        {"child with a parent", loose, leaf,
         "SpaceNode::AddChild failed: object has parent already! parent name middle, object name leaf"},
        {"child in a scene", loose, sceneRoot.get(), "SpaceNode::AddChild failed: child belong to different scene!"},
        {"child in the same scene", sceneRoot.get(), inScene,
         "SpaceNode::AddChild failed: object has parent already! parent name root, object name in scene"},
        {"the node itself", loose, loose, nullptr},
        {"an ancestor outside a scene", leaf, top, nullptr},
        // Inside a scene the ancestor is caught by the scene test, with its message.
        {"an ancestor inside a scene", inScene, sceneRoot.get(),
         "SpaceNode::AddChild failed: child belong to different scene!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so an empty log afterwards proves that this very refusal was
        // silent.
        log.Clear();
        EXPECT_FALSE(Link(c.parent, c.child));
        if (c.message != nullptr)
            EXPECT_TRUE(HasError(c.message)) << ::testing::PrintToString(log.Texts());
        else
            EXPECT_TRUE(log.Texts().empty()) << ::testing::PrintToString(log.Texts());
    }
    // A refused link must leave both sides as they were: top still has only middle, and loose has
    // gained nothing.
    EXPECT_EQ(top->GetChildCount(), 1);
    EXPECT_EQ(loose->GetChildCount(), 0);

    log.Clear();
    // leaf is a child of middle, not of loose, and null is nobody's child; both calls log the same
    // message, hence the count of 2.
    EXPECT_FALSE(loose->RemoveChild(leaf));
    EXPECT_FALSE(loose->RemoveChild(nullptr));
    EXPECT_EQ(log.Count("SpaceNode::RemoveChild failed: Not my child!"), 2u);
    EXPECT_TRUE(loose->RemoveFromParent()) << "a node without a parent has nothing to leave";
    // A bare nullptr would fit both overloads, so the cast chooses the one for objects. That one
    // answers with the object, or null on failure.
    EXPECT_EQ(loose->AddChild(static_cast<ISpaceObject*>(nullptr), false), nullptr);
    EXPECT_TRUE(HasError("SpaceNode::AddChild failed: invalid child pointer"));
}

TEST_F(SpaceNodeTest, RemovalMovesTheLastChildIntoTheGap) {
    SpaceNode* parent = Root("parent");
    const char* names[] = {"a", "b", "c", "d"};
    std::vector<SpaceNode*> children;
    for (const char* name : names) {
        children.push_back(Make(name));
        ASSERT_TRUE(Link(parent, children.back()));
    }
    // Taking b out of a, b, c, d moves d from index 3 to index 1, which gives a, d, c. Child order
    // is therefore not kept across removals.
    ASSERT_TRUE(parent->RemoveChild(children[1]));
    // RemoveChild only unlinks. The node is still live and would show up in the live count at
    // teardown if it were not released here.
    children[1]->Release();
    struct Expected {
        int32_t index;
        const char* name;
    };
    for (const Expected& e : {Expected{0, "a"}, Expected{1, "d"}, Expected{2, "c"}})
        EXPECT_EQ(NameOf(parent->GetChild(e.index)), e.name) << e.index;
    // Three children are left, so index 3 is one past the end; it and a negative index both answer
    // null.
    EXPECT_EQ(parent->GetChild(3), nullptr);
    EXPECT_EQ(parent->GetChild(-1), nullptr);
    // The moved child knows its new place: removing it takes the right entry out.
    ASSERT_TRUE(children[3]->RemoveFromParent());
    children[3]->Release();
    // d left index 1, so c, then last at index 2, moved into its place.
    EXPECT_EQ(NameOf(parent->GetChild(0)), "a");
    EXPECT_EQ(NameOf(parent->GetChild(1)), "c");
    EXPECT_EQ(parent->GetChildCount(), 2);
    // This too unlinks without releasing, so a and c are still live and are released by hand
    // below.
    parent->RemoveAllChildren();
    EXPECT_EQ(parent->GetChildCount(), 0);
    children[0]->Release();
    children[2]->Release();
}

TEST_F(SpaceNodeTest, FindChildComparesTheNameBehindTheHash) {
    // Two names with one hash, found by a birthday search over the engine's own hash.
    std::unordered_map<uint32_t, std::string> seen;
    std::string first, second;
    // The names n0, n1, n2 and so on are all different, so a refused insertion means two names
    // with one hash; emplace then hands back the earlier entry. With evenly spread 32-bit hashes a
    // pair turns up after some 80,000 names on average.
    for (int i = 0; first.empty(); ++i) {
        std::string name = "n" + std::to_string(i);
        auto [entry, inserted] = seen.emplace(common::HashStdString(name), name);
        if (!inserted) {
            first = entry->second;
            second = name;
        }
    }
    ASSERT_EQ(common::HashStdString(first), common::HashStdString(second));

    SpaceNode* parent = Root("parent");
    SpaceNode* one = Make(first.c_str());
    // Siblings may share a name; the lookup below then has two full matches and must settle on
    // one.
    SpaceNode* twin = Make(first.c_str());
    ASSERT_TRUE(Link(parent, one));
    ASSERT_TRUE(Link(parent, twin));
    EXPECT_EQ(parent->FindChild(first.c_str()), one) << "the first in table order";
    EXPECT_EQ(parent->FindChild(second.c_str()), nullptr) << "a colliding name is not a match";
    EXPECT_EQ(parent->FindChild(nullptr), nullptr);
    // Now one and twin have different names but equal hashes under the same parent. The lookup
    // must compare the text and pass over one, which comes first in the table, to reach twin.
    twin->SetName(second.c_str());
    EXPECT_EQ(parent->FindChild(second.c_str()), twin);
    one->SetName("renamed");
    EXPECT_EQ(parent->FindChild("renamed"), one) << "renaming rekeys the parent's entry";
    EXPECT_EQ(parent->FindChild(first.c_str()), nullptr);
}

TEST_F(SpaceNodeTest, ListenersAreToldOnACopyOfTheirList) {
    SpaceNode* parent = Root("parent");
    RecordingListener leaving(journal, "leaving");
    RecordingListener staying(journal, "staying");
    leaving.leaveOnNotice = parent;
    EXPECT_TRUE(parent->AddListener(&leaving));
    EXPECT_TRUE(parent->AddListener(&staying));
    EXPECT_FALSE(parent->AddListener(&staying)) << "registered once";

    // leaving removes itself while it is told about this child, yet staying is still told, because
    // the round runs over a copy. The removal shows in the next round, where only staying hears of
    // the second child.
    ASSERT_TRUE(Link(parent, Make("first")));
    ASSERT_TRUE(Link(parent, Make("second")));
    EXPECT_EQ(journal, (Journal{"leaving: added first to parent", "staying: added first to parent",
                                "staying: added second to parent"}));
    EXPECT_FALSE(parent->RemoveListener(&leaving)) << "it left while it was told";
    // Both listeners are locals and die before teardown releases parent. A listener still
    // registered then would get OnDestroy after its own end.
    EXPECT_TRUE(parent->RemoveListener(&staying));
}

TEST_F(SpaceNodeTest, ObjectsEnterAndLeaveTheSceneWithTheirNode) {
    RecordingNodeScene scene(journal);
    SceneRootStandIn sceneRoot(scene);
    SpaceNode* node = Make("holder");
    RecordingListener listener(journal, "listener");
    node->AddListener(&listener);
    auto* object = new RecordingObject(journal, "obj");
    auto* other = new RecordingObject(journal, "other");

    EXPECT_TRUE(node->AttachObject(object));
    EXPECT_FALSE(node->AttachObject(other));
    EXPECT_FALSE(node->AttachObject(nullptr));
    EXPECT_TRUE(HasError("SpaceNode::AttachObject failed: has object attached already!"));
    EXPECT_TRUE(HasError("SpaceNode::AttachObject failed: invalid space object!"));
    EXPECT_EQ(node->GetObject(), object);
    EXPECT_EQ(object->GetSpaceNode(), node);

    journal.clear();
    // The object first learns of its new parent and then enters the scene; the node's listeners
    // come next, and the scene lists the object last.
    ASSERT_TRUE(Link(sceneRoot.get(), node));
    EXPECT_EQ(journal, (Journal{"obj linked under root", "obj enters", "listener: enter scene", "scene add obj"}));
    EXPECT_EQ(node->GetDepth(), 1u);

    journal.clear();
    // Listeners hear of the detachment first. The object is warned before they learn that the node
    // leaves the scene, and only then does it leave and drop off the scene's list. Detaching does
    // not release it, so the same pointer is attached again below.
    EXPECT_EQ(node->DetachObject(), object);
    EXPECT_EQ(journal, (Journal{"listener: detached obj from holder", "obj pre-leaves", "listener: leave scene",
                                "obj leaves", "scene remove obj"}));
    EXPECT_EQ(object->GetSpaceNode(), nullptr);
    EXPECT_EQ(node->DetachObject(), nullptr);

    journal.clear();
    // The node never left its parent, so this time there is no entry about being linked under
    // root.
    EXPECT_TRUE(node->AttachObject(object));
    EXPECT_EQ(journal,
              (Journal{"listener: attached obj to holder", "obj enters", "listener: enter scene", "scene add obj"}));

    journal.clear();
    // With its list emptied by hand, the scene no longer knows the object when the node leaves.
    // The node logs the error but still goes through the remaining steps and ends up without a
    // scene.
    scene.forgetObjects = false;
    scene.objects.clear();
    EXPECT_TRUE(node->RemoveFromParent());
    EXPECT_TRUE(HasError("SpaceNode::RemoveSceneObject failed: internal fatal error!"));
    EXPECT_EQ(journal, (Journal{"obj pre-leaves", "listener: leave scene", "obj leaves", "scene remove obj",
                                "obj unlinked from root"}));
    EXPECT_EQ(node->GetScene(), nullptr);
    node->RemoveListener(&listener);
    node->Release();
    // The release above took obj along with the node. other was refused by AttachObject, so it
    // still belongs to the test.
    other->Release();
}

TEST_F(SpaceNodeTest, AnObjectGetsANodeOfItsOwnWhenAddedAsAChild) {
    SpaceNode* parent = Root("parent");
    auto* object = new RecordingObject(journal, "obj");
    // The node made for the object hangs below parent and is released with it, so the test keeps
    // nothing to free.
    EXPECT_EQ(parent->AddChild(static_cast<ISpaceObject*>(object), false), object);
    ASSERT_NE(object->GetSpaceNode(), nullptr);
    EXPECT_EQ(object->GetSpaceNode()->GetParent(), parent);
    EXPECT_EQ(object->GetSpaceNode()->GetObject(), object);
    // An object that has a node brings that node along.
    SpaceNode* other = Root("other");
    ISpaceNode* own = object->GetSpaceNode();
    // AddChild refuses a node that still has a parent, so it has to leave the first one before it
    // can join other.
    ASSERT_TRUE(own->RemoveFromParent());
    EXPECT_EQ(other->AddChild(static_cast<ISpaceObject*>(object), false), object);
    EXPECT_EQ(own->GetParent(), other);
}

TEST_F(SpaceNodeTest, ReleaseGoesDepthFirstLastChildFirst) {
    RecordingListener listener(journal, "listener");
    // Made with Make and not Root, because the test releases the tree itself and teardown must not
    // do so again.
    SpaceNode* root = Make("root");
    SpaceNode* a = Make("a");
    SpaceNode* b = Make("b");
    SpaceNode* a1 = Make("a1");
    SpaceNode* a2 = Make("a2");
    ASSERT_TRUE(Link(root, a));
    ASSERT_TRUE(Link(root, b));
    ASSERT_TRUE(Link(a, a1));
    ASSERT_TRUE(Link(a, a2));
    for (SpaceNode* node : {root, a, b, a1, a2}) {
        node->AttachObject(new RecordingObject(journal, (node->GetName() + "'s object").c_str()));
        node->AddListener(&listener);
    }
    journal.clear();
    root->Release();
    // For each node the listeners are told first, then its object is unlinked from the parent's
    // object, then the children go from last to first, and only then is its own object released.
    // So b goes before a, a2 before a1, and root's object comes at the very end. root has no
    // parent, hence no unlinked entry for it.
    EXPECT_EQ(journal, (Journal{
                           "listener: destroy root",        "listener: destroy b",    "b's object unlinked from root",
                           "b's object pre-leaves",         "b's object released",    "listener: destroy a",
                           "a's object unlinked from root", "listener: destroy a2",   "a2's object unlinked from a",
                           "a2's object pre-leaves",        "a2's object released",   "listener: destroy a1",
                           "a1's object unlinked from a",   "a1's object pre-leaves", "a1's object released",
                           "a's object pre-leaves",         "a's object released",    "root's object pre-leaves",
                           "root's object released",
                       }));
}

TEST_F(SpaceNodeTest, MemorySizeCountsTheSubtree) {
    RecordingNodeScene scene(journal);
    SceneRootStandIn sceneRoot(scene);
    SpaceNode* parent = Make("parent");
    const size_t alone = parent->GetMemorySize();
    // The name counts by its letters alone, 6 for "parent", with no closing zero.
    EXPECT_EQ(alone, sizeof(SpaceNode) + std::string("parent").size());
    SpaceNode* child = Make("kid");
    ASSERT_TRUE(Link(parent, child));
    RecordingListener listener(journal, "listener");
    child->AddListener(&listener);
    ASSERT_TRUE(Link(sceneRoot.get(), parent));
    child->EnableSpatialEntry(true);
    // The parent adds its 6 letters and 12 bytes for one child. The child adds its own node, 3
    // letters, and 36 bytes in all for its one listener and its spatial entry.
    EXPECT_EQ(parent->GetMemorySize(), sizeof(SpaceNode) + 6 + 12 * 1 + sizeof(SpaceNode) + 3 + 4 + 32);
    // Locals die in reverse order, so the listener would be gone before the scene root that still
    // holds this tree.
    child->RemoveListener(&listener);
}

TEST_F(SpaceNodeTest, FlushHandsTheChangeToTheObjectOnce) {
    RecordingNodeScene scene(journal);
    SceneRootStandIn sceneRoot(scene);
    SpaceNode* node = Make("node");
    node->AttachObject(new RecordingObject(journal, "obj"));
    ASSERT_TRUE(Link(sceneRoot.get(), node));
    // Linking has already queued changes; they are flushed and the journal emptied so that only
    // the move below is counted.
    scene.FlushAll();
    journal.clear();

    node->SetTeleport(true);
    // The node sits in the queue once, however many setters ran before the flush.
    node->SetPosition({1, 2, 3});
    EXPECT_EQ(scene.QueuedCount(), 1u);
    EXPECT_EQ(scene.FlushAll(), 1u);
    // The object learns of the teleport before the move. The flag lasts for one flush and is off
    // again afterwards.
    EXPECT_EQ(journal, (Journal{"obj teleport 1", "obj moved"}));
    EXPECT_FALSE(node->IsTeleport());
    EXPECT_FALSE(node->Flush()) << "nothing changed since";
    EXPECT_EQ(node->GetWorldPosition(), (Vector3{1, 2, 3}));
    EXPECT_GE(node->GetAttachTime(), 0.0);
}

TEST_F(SpaceNodeTest, PlainStateDoesNotMarkTheNodeChanged) {
    SpaceNode* node = Root("node");
    // Clears whatever change the new node starts with, so that IsChanged below speaks only of the
    // setters in between.
    node->Flush();
    node->SetUserData(7);
    node->SetUserFlag(8);
    node->SetSceneFlag(9);
    node->SetInheritFlag(INHERIT_TRANSLATION);
    node->SetBillboardType(BILLBOARD_TYPE_UP);
    node->SetNodeMask(NodeMask{{1, 2, 3, 4}});
    node->EnableTrackUpdate(false);
    EXPECT_FALSE(node->IsChanged());
    EXPECT_EQ(node->GetUserData(), 7u);
    EXPECT_EQ(node->GetUserFlag(), 8u);
    EXPECT_EQ(node->GetSceneFlag(), 9);
    EXPECT_EQ(node->GetInheritFlag(), static_cast<uint32_t>(INHERIT_TRANSLATION));
    EXPECT_EQ(node->GetBillboardType(), BILLBOARD_TYPE_UP);
    EXPECT_EQ(node->GetNodeMask(), (NodeMask{{1, 2, 3, 4}}));
    EXPECT_FALSE(node->IsTrackUpdateEnabled());
    EXPECT_EQ(node->GetNodeType(), kSpaceNodeType);
    // The default has only bit 8, the value 0x100, clear.
    EXPECT_EQ(Root(nullptr)->GetInheritFlag(), 0xFFFFFEFFu) << "every bit but the animation's";
}

// The world stamp changes, and never to 0, whenever the node's world placement may have changed: its
// own moves, turns and scales, its parent's and grandparent's, a new parent; reading alone keeps it.
TEST_F(SpaceNodeTest, TheWorldStampChangesWithEveryChangeOfTheWorldPlacement) {
    SpaceNode* grandparent = Root("grandparent");
    SpaceNode* parent = Make("parent");
    SpaceNode* node = Make("node");
    ASSERT_TRUE(Link(grandparent, parent));
    ASSERT_TRUE(Link(parent, node));
    SpaceNode* other = Root("other");
    other->SetPosition({5, 0, 0});
    // The table holds plain function pointers, which only lambdas without captures convert to, so
    // the nodes are passed in through this struct.
    struct Family {
        SpaceNode *node, *parent, *grandparent, *other;
    } family{node, parent, grandparent, other};
    // The changes add up from one entry to the next. The new parent has to come last, because the
    // steps that move parent and grandparent need the node still below them.
    const std::pair<const char*, void (*)(Family&)> changes[] = {
        {"position",
         [](Family& f) {
             f.node->SetPosition({1, 2, 3});
         }},
        {"rotation", [](Family& f) { f.node->RotateY(0.5f); }},
        {"scale",
         [](Family& f) {
             f.node->SetScale({2, 2, 2});
         }},
        {"world position",
         [](Family& f) {
             f.node->SetWorldPosition({0, 1, 0});
         }},
        {"world scale",
         [](Family& f) {
             f.node->SetWorldScale({3, 1, 1});
         }},
        {"world matrix", [](Family& f) { f.node->SetWorldMatrix(Matrix::MakeTranslation(1, 1, 1)); }},
        {"parent moves",
         [](Family& f) {
             f.parent->SetPosition({0, 0, 4});
         }},
        {"parent turns", [](Family& f) { f.parent->RotateZ(0.25f); }},
        {"parent scales",
         [](Family& f) {
             f.parent->SetScale({1, 0.5f, 1});
         }},
        {"grandparent moves",
         [](Family& f) {
             f.grandparent->Slide({1, 0, 0});
         }},
        {"new parent",
         [](Family& f) {
             // AddChild refuses a node that still has a parent, so the old link must go first.
             f.parent->RemoveChild(f.node);
             f.other->AddChild(static_cast<ISpaceNode*>(f.node), false);
         }},
    };
    uint32_t stamp = node->GetWorldStamp();
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        apply(family);
        // Read before any flush or position query, so a change made on an ancestor has to show in
        // the node's stamp at once.
        const uint32_t next = node->GetWorldStamp();
        EXPECT_NE(next, stamp);
        EXPECT_NE(next, 0u);
        node->GetWorldPosition();
        node->Flush();
        EXPECT_EQ(node->GetWorldStamp(), next) << "reading and flushing change nothing";
        // Each stamp is compared only with the one just before it.
        stamp = next;
    }
    node->SetUserData(3);
    EXPECT_EQ(node->GetWorldStamp(), stamp) << "plain state is not the placement";
}

// The count a frame reads to skip turning nodes to the camera follows each node's type through changes,
// a return to none and the node's end.
TEST_F(SpaceNodeTest, BillboardNodesAreCountedWhileTheyHoldAType) {
    // The count covers the whole process, so the checks below are made relative to its value here.
    const int32_t before = SpaceNode::CountBillboardNodes();
    SpaceNode* first = SpaceNode::Create("first");
    SpaceNode* second = SpaceNode::Create("second");
    // counted is the number of these two nodes that hold a type after the step. Setting the same
    // type twice, or none twice, must not move it: the steps give 1, 1, 2, 1, 1, 2.
    const struct {
        SpaceNode* node;
        int32_t type;
        int32_t counted;
    } steps[] = {
        {first, BILLBOARD_TYPE_UP, 1},   {first, BILLBOARD_TYPE_UP, 1},   {second, BILLBOARD_TYPE_UP, 2},
        {first, BILLBOARD_TYPE_NONE, 1}, {first, BILLBOARD_TYPE_NONE, 1}, {first, BILLBOARD_TYPE_UP, 2},
    };
    for (const auto& step : steps) {
        step.node->SetBillboardType(step.type);
        EXPECT_EQ(SpaceNode::CountBillboardNodes(), before + step.counted) << "type " << step.type;
    }
    // first still holds a type from the last step, so its end alone must bring the count from 2
    // down to 1.
    first->Release();
    EXPECT_EQ(SpaceNode::CountBillboardNodes(), before + 1) << "a node that ends holds no type";
    second->Release();
    EXPECT_EQ(SpaceNode::CountBillboardNodes(), before);
}

TEST_F(SpaceNodeTest, AttributesAreAnOrderedTextMap) {
    IAttribute& attributes = Root("node")->GetAttributes();
    IAttributeIter* empty = attributes.CreateIterator();
    EXPECT_TRUE(empty->IsEnd()) << "an empty map's iterator starts at its end";
    // The caller owns the iterator and gives it back with Release.
    empty->Release();
    attributes.SetAttribute("zeta", "1");
    attributes.SetAttribute("alpha", "2");
    attributes.SetAttribute("alpha", "3");
    // The second value for alpha replaced the first, so three calls leave two entries.
    EXPECT_EQ(attributes.GetCount(), 2u);
    EXPECT_STREQ(attributes.GetAttribute("alpha"), "3");
    EXPECT_EQ(attributes.GetAttribute("missing"), nullptr);
    std::vector<std::string> pairs;
    IAttributeIter* iter = attributes.CreateIterator();
    for (; !iter->IsEnd(); iter->Next())
        pairs.push_back(std::string(iter->GetName()) + "=" + iter->GetValue());
    iter->Release();
    // alpha was set after zeta but comes first: the order follows the names, not the time of
    // insertion.
    EXPECT_EQ(pairs, (std::vector<std::string>{"alpha=3", "zeta=1"}));
    attributes.RemoveAttribute("alpha");
    attributes.RemoveAttribute("missing");
    EXPECT_EQ(attributes.GetCount(), 1u);
    EXPECT_EQ(attributes.GetAttribute("alpha"), nullptr);
    // Keys come out in byte order: capitals before small letters, bytes above 0x7F last.
    attributes.SetAttribute("\xC3\xA9t\xC3\xA9", "4");
    attributes.SetAttribute("Zed", "5");
    attributes.SetAttribute("zeta", "6");
    pairs.clear();
    iter = attributes.CreateIterator();
    for (; !iter->IsEnd(); iter->Next())
        pairs.push_back(std::string(iter->GetName()) + "=" + iter->GetValue());
    iter->Release();
    // The first bytes are 0x5A, 0x7A and 0xC3. They must be compared as unsigned, since 0xC3 taken
    // as a signed char is negative and would sort first.
    EXPECT_EQ(pairs, (std::vector<std::string>{"Zed=5", "zeta=6", "\xC3\xA9t\xC3\xA9=4"}));
}

// A model whose bone 3 sits at (0, 10, 0) and has no other bones or sockets.
class BoneModel final : public IModel {
public:
    void Show(bool, bool, bool) override {}
    // The matrix is filled in even when the answer is false, so a caller that ignored the result
    // would place the node at (0, 10, 0) for a bone that does not exist.
    bool GetBoneMatrix(uint16_t bone, Matrix& out) override {
        out = Matrix::MakeTranslation(0, 10, 0);
        return bone == 3;
    }
    bool GetSocketMatrix(uint16_t socket, Matrix& out) override {
        out = Matrix::MakeTranslation(0, 0, 20);
        return socket == 1;
    }
};

class FixedTarget final : public INodeBindTarget {
public:
    // Here too the output is written for every index, and only the result tells whether it counts;
    // index 1 answers false.
    bool GetBindTransform(uint32_t index, math3d::Transform& out) override {
        out.translation = {5, 0, 0};
        return index == 0;
    }
};

TEST_F(SpaceNodeTest, BoundNodesHangFromTheirBoneSocketOrTarget) {
    BoneModel model;
    FixedTarget target;
    SpaceNode* parent = Root("parent");
    // Placed far from the bone, socket and target positions, so a result of (100, 0, 0) can only
    // come from the parent.
    parent->SetWorldPosition({100, 0, 0});
    parent->UpdateWorld();
    struct Case {
        const char* what;
        uint16_t index;
        uint32_t type;
        bool useTarget;
        uint32_t targetIndex;
        Vector3 expected;
    };
    // Bone and socket positions are taken as they are, without adding the parent's 100. A missing
    // bone falls back to the parent's placement. A target wins over a bone that exists, and a
    // target that answers false gives the origin, not the bone or the parent.
    const Case cases[] = {
        {"bone", 3, kBindToBone, false, 0, {0, 10, 0}},
        {"socket", 1, 0, false, 0, {0, 0, 20}},
        {"missing bone", 4, kBindToBone, false, 0, {100, 0, 0}},
        {"target", 3, kBindToBone, true, 0, {5, 0, 0}},
        {"target without a placement", 3, kBindToBone, true, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpaceNode* child = Make("bound");
        ASSERT_TRUE(Link(parent, child));
        const uint16_t part = 2;
        child->SetBindInfo(&model, &c.index, &part, c.type);
        if (c.useTarget)
            child->SetBindTarget(&target, c.targetIndex);
        EXPECT_EQ(parent->FindBoundChild(c.index, part), child);
        EXPECT_EQ(child->GetWorldPosition(), c.expected);
        // The starting values for index, part and model differ from the expected ones in each
        // case, so an output left unwritten fails the checks.
        uint16_t index = 0, gotPart = 0;
        IModel* bound = nullptr;
        uint32_t type = 9;
        child->GetBindInfo(&index, &gotPart, &bound, &type);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(gotPart, part);
        EXPECT_EQ(bound, &model);
        EXPECT_EQ(type, c.type);
        ASSERT_TRUE(child->RemoveFromParent());
        child->GetBindInfo(&index, &gotPart, &bound, &type);
        EXPECT_EQ(index, kNoBinding) << "leaving the parent resets the binding";
        EXPECT_EQ(gotPart, kNoBinding);
        EXPECT_EQ(bound, nullptr);
        // The type goes back to the bone kind even for the socket case, which was bound with type
        // 0.
        EXPECT_EQ(type, kBindToBone);
        child->Release();
    }
}

TEST_F(SpaceNodeTest, BoundsInEachSpace) {
    RecordingNodeScene scene(journal);
    SceneRootStandIn sceneRoot(scene);
    SpaceNode* node = Make("node");
    ASSERT_TRUE(Link(sceneRoot.get(), node));
    // A node that was never given a box answers with a huge one, 100000 to each side of its
    // centre.
    EXPECT_EQ(node->GetBoundingBox(kLocalSpace).halfExtents, (Vector3{100000, 100000, 100000}));

    node->SetWorldPosition({10, 0, 0});
    node->SetScale({2, 3, 1});
    scene.FlushAll();
    // The box runs from (0, -1, -2) to (2, 3, 4). Scale (2, 3, 1) and the shift of 10 along x turn
    // that into (10, -3, -2) to (14, 9, 4).
    const math3d::BoundingBox local = math3d::BoundingBox::FromCenter({1, 1, 1}, {1, 2, 3});
    node->SetBoundingBox(local, kLocalSpace);
    const math3d::BoundingBox& world = node->GetBoundingBox(kWorldSpace);
    EXPECT_EQ(world.min, (Vector3{10, -3, -2}));
    EXPECT_EQ(world.max, (Vector3{14, 9, 4}));
    EXPECT_EQ(world.valid, 1u);

    log.Clear();
    const math3d::BoundingBox parentSpace = node->GetBoundingBox(kParentSpace);
    EXPECT_EQ(parentSpace.max, world.max) << "the parent space answers the world box";
    EXPECT_TRUE(log.Contains("We don't support get aabb in parent space currently!"));

    // This is the same world box as above, so dividing out the scale and shift must give back the
    // first local box: x from (10 - 10) / 2 = 0 to (14 - 10) / 2 = 2. The comparison is
    // approximate because of float rounding.
    node->SetBoundingBox(math3d::BoundingBox::FromCenter({12, 3, 1}, {2, 6, 3}), kWorldSpace);
    EXPECT_TRUE(node->GetBoundingBox(kLocalSpace).min.NearlyEquals({0, -1, -2}));
    EXPECT_TRUE(node->GetBoundingBox(kLocalSpace).max.NearlyEquals({2, 3, 4}));

    node->EnableSpatialEntry(true);
    SpatialEntry* entry = node->GetSpatialEntry();
    ASSERT_NE(entry, nullptr);
    // The half extents (1, 2, 3) have length 3.742, and the largest factor 3 makes that about
    // 11.22. The centre is that of the world box.
    EXPECT_FLOAT_EQ(entry->radius, 3.0f * Vector3(1, 2, 3).Length()) << "the largest world factor";
    EXPECT_TRUE(entry->center.NearlyEquals({12, 3, 1}));

    // Setting a default box resets the node to the huge one, which counts as valid again.
    node->SetBoundingBox(math3d::BoundingBox(), kLocalSpace);
    EXPECT_EQ(node->GetBoundingBox(kLocalSpace).halfExtents, (Vector3{100000, 100000, 100000}));
    EXPECT_EQ(node->GetBoundingBox(kLocalSpace).valid, 1u);
    // The reset radius is 100000 itself, not the diagonal of the huge box, and the largest factor
    // 3 gives 300000.
    EXPECT_FLOAT_EQ(entry->radius, 300000.0f) << "the reset radius under the world scale";
    node->EnableSpatialEntry(false);
    EXPECT_EQ(node->GetSpatialEntry(), nullptr);
    EXPECT_EQ(scene.entries.size(), 0u);
}

// Writes nothing to a journal, so a long chain of these leaves only the entries of the one
// recording object at its end.
class PlainObject final : public VisibleObject<IVisibleObject> {};

// A walk that called itself for each level would need a hundred thousand nested calls here and
// could exhaust the stack. Linking, flushing, passing state down and release all have to get
// through this depth.
TEST_F(SpaceNodeTest, AChainOfAHundredThousandNodes) {
    constexpr int kDepth = 100000;
    RecordingNodeScene scene(journal);
    SceneRootStandIn sceneRoot(scene);
    SpaceNode* top = Make("top");
    top->AttachObject(new PlainObject);
    SpaceNode* tail = top;
    // top is the first node, so the loop adds 99,999 more. Each sits 1 further along x than its
    // parent, which puts the tail at 99,999, still an exact float.
    for (int i = 1; i < kDepth; ++i) {
        SpaceNode* next = Make(nullptr);
        ASSERT_TRUE(Link(tail, next));
        next->SetPosition({1, 0, 0});
        next->AttachObject(i + 1 < kDepth ? static_cast<ISpaceObject*>(new PlainObject)
                                          : new RecordingObject(journal, "tail object"));
        tail = next;
    }
    // The chain joins the scene only once it is complete, so entering it has to update the depth
    // of all nodes in one go: top gets 1 and the tail 100000.
    ASSERT_TRUE(Link(sceneRoot.get(), top));
    EXPECT_EQ(tail->GetDepth(), static_cast<uint32_t>(kDepth));
    EXPECT_EQ(scene.FlushAll(), static_cast<size_t>(kDepth) + 1) << "the chain and the scene's root";
    EXPECT_EQ(tail->GetWorldPosition(), (Vector3{kDepth - 1, 0, 0}));

    top->SetPosition({0, 5, 0});
    // Moving top queues the whole chain, since each node's world position depends on it. The
    // scene's root stays out this time.
    EXPECT_EQ(scene.QueuedCount(), static_cast<size_t>(kDepth));
    scene.FlushAll();
    EXPECT_EQ(tail->GetWorldPosition(), (Vector3{kDepth - 1, 5, 0}));
    // Visibility, render level and camera influence reach the far end of the chain.
    auto* head = static_cast<PlainObject*>(top->GetObject());
    auto* end = static_cast<RecordingObject*>(tail->GetObject());
    // These three are set on the first object only; the tail's object must take them over through
    // all the objects between.
    head->SetVisible(false, false, false);
    head->SetRenderLevel(-8);
    head->SetAffectByCamera(false);
    EXPECT_FALSE(end->IsVisible());
    EXPECT_EQ(end->GetRenderLevel(), -8);
    EXPECT_FALSE(end->IsAffectedByCamera());
    top->GetAttributes().SetAttribute("k", "v");
    EXPECT_GT(top->GetMemorySize(), static_cast<size_t>(kDepth) * sizeof(SpaceNode));

    journal.clear();
    top->Release();
    // The tail's object is released before those above it, but they write no entries, so its line
    // is still the last in the journal.
    EXPECT_EQ(journal.back(), "tail object released");
}

}  // namespace
}  // namespace zubo::world
