#include "engine/world/space/space_object.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utils/log_front.h"
#include "engine/world/space/component_update_registry.h"
#include "tests/engine/world/node_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::CountedStandIn;
using testing::Journal;
using testing::RecordingNodeScene;
using testing::RecordingObject;
using testing::SceneRootStandIn;

// Two empty classes that make the templates concrete without overriding anything, so the tests see
// the behaviour of the bases themselves.
class PlainSpaceObject final : public SpaceObject<ISpaceObject> {};
class PlainVisibleObject final : public VisibleObject<IVisibleObject> {};

// Writes scene events into the journal under its own name. Release deletes the listener, so it has
// to be made with new, and the journal it refers to must outlive it.
class RecordingPhysics final : public ISpaceObject::IPhysicsListener {
public:
    RecordingPhysics(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void Release() override {
        journal.push_back(name + " released");
        delete this;
    }
    void OnEnterScene(INodeScene*) override { journal.push_back(name + " enters"); }
    void OnLeaveScene(INodeScene*) override { journal.push_back(name + " leaves"); }
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return false; }
    void GetBoundingBox(math3d::BoundingBox&) const override {}

private:
    Journal& journal;
    std::string name;
};

class SpaceObjectTest : public ::testing::Test {
protected:
    void SetUp() override { CountedStandIn::journal = &journal; }
    void TearDown() override {
        // The nodes go first: tearing down their objects can still run the script wrapper's hooks,
        // which write through the static pointer that is cleared afterwards.
        for (SpaceNode* node : roots)
            node->Release();
        CountedStandIn::journal = nullptr;
    }
    SpaceNode* Root(const char* name) {
        roots.push_back(SpaceNode::Create(name));
        return roots.back();
    }
    // A node under parent carrying the object (or none).
    static SpaceNode* Under(ISpaceNode* parent, ISpaceObject* object, uint32_t flags = INHERIT_ALL_FLAG) {
        // The flags and the object are in place before the link, so linking handles a complete
        // node. The node is not added to roots: it belongs to its parent, and a test that unlinks
        // it must release it.
        SpaceNode* node = SpaceNode::Create(nullptr);
        node->SetInheritFlag(flags);
        if (object != nullptr)
            node->AttachObject(object);
        parent->AddChild(static_cast<ISpaceNode*>(node), false);
        return node;
    }
    // A parent object with three children: one inheriting everything, one with plainFlags and one
    // below an empty node with emptyFlags.
    struct Family {
        // The order of these members matters, because the tests unpack them by position with
        // structured bindings.
        PlainVisibleObject* parent;
        PlainVisibleObject* inheriting;
        PlainVisibleObject* plain;
        PlainVisibleObject* below;
    };
    Family MakeFamily(uint32_t plainFlags, uint32_t emptyFlags) {
        Family family{new PlainVisibleObject, new PlainVisibleObject, new PlainVisibleObject, new PlainVisibleObject};
        SpaceNode* root = Root("root");
        root->AttachObject(family.parent);
        Under(root, family.inheriting);
        Under(root, family.plain, plainFlags);
        // The inner call makes a node without an object, and the outer one hangs the last object
        // below it with full inheritance. What reaches that object thus depends on how the empty
        // node passes things on.
        Under(Under(root, nullptr, emptyFlags), family.below);
        return family;
    }
    // Adds the level prefix, so callers give the message alone.
    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }

    zubo::testing::EngineWideLog log;
    Journal journal;
    std::vector<SpaceNode*> roots;
};

TEST_F(SpaceObjectTest, Defaults) {
    auto* plain = new PlainSpaceObject;
    EXPECT_EQ(plain->GetName(), "untitled_obj");
    EXPECT_EQ(plain->GetFilename(), "");
    EXPECT_EQ(plain->GetObjectGroupMask(), ObjectGroupMask{});
    EXPECT_TRUE(plain->IsFrameSkippingEnabled());
    EXPECT_EQ(plain->GetType(), -1);
    EXPECT_STREQ(plain->GetTypeName(), "spaceobj base");
    EXPECT_EQ(plain->AsVisibleObject(), nullptr);
    EXPECT_FALSE(plain->NeedsUpdate());
    EXPECT_EQ(plain->GetSpaceNode(), nullptr);
    EXPECT_EQ(plain->GetScriptObject(), nullptr);
    EXPECT_EQ(plain->GetPhysicsListener(), nullptr);
    plain->EnableFrameSkipping(false);
    EXPECT_FALSE(plain->IsFrameSkippingEnabled());
    // No node holds this object, so the test releases it itself.
    plain->Release();

    auto* visible = new PlainVisibleObject;
    EXPECT_EQ(visible->AsVisibleObject(), visible);
    EXPECT_TRUE(visible->IsVisible());
    EXPECT_EQ(visible->GetRenderLevel(), 0);
    EXPECT_TRUE(visible->IsAffectedByCamera());
    EXPECT_EQ(visible->GetBiasOffset(), 0.0f);
    EXPECT_FALSE(visible->PreRender());
    EXPECT_EQ(visible->GetRenderCondition(), 0);
    EXPECT_TRUE(visible->IsRenderConditionMet());
    EXPECT_EQ(visible->GetSortDepth({}, {0, 0, 1}), 0.0f) << "no node, no depth";
    visible->Release();
}

TEST_F(SpaceObjectTest, SortKeysMeasureFromTheCamera) {
    auto* object = new PlainVisibleObject;
    SpaceNode* node = Root("node");
    node->AttachObject(object);
    // Seen from the camera at (0, 0, 2), the node is 10 away along the view direction, and the
    // depth key is that length squared, 100. The x and y offsets do not count there. The distance
    // key uses all axes: 9 + 16 + 144 = 169. The bias is added after squaring in both.
    node->SetWorldPosition({3, 4, 12});
    object->SetBiasOffset(0.5f);
    EXPECT_FLOAT_EQ(object->GetSortDepth({0, 0, 2}, {0, 0, 1}), 100.0f + 0.5f);
    EXPECT_FLOAT_EQ(object->GetSortDistance({0, 0, 0}), 169.0f + 0.5f);
}

TEST_F(SpaceObjectTest, LeavingTheSceneLeavesEveryGroupOfTheMask) {
    RecordingNodeScene scene(journal);
    scene.groups = {0, 63, 127};
    SceneRootStandIn sceneRoot(scene);
    auto* object = new RecordingObject(journal, "obj");
    SpaceNode* node = Under(sceneRoot.get(), object);
    ObjectGroupMask mask;
    // Group n sits in word n / 32, counted from the highest bit down: group 63 is word 1, bit 0,
    // and group 126 is word 3, bit 1.
    mask.words[0] = 0x80000000u;  // group 0
    mask.words[1] = 0x00000001u;  // group 63
    mask.words[3] = 0x00000003u;  // group 126, which the scene lacks, and group 127
    object->SetObjectGroupMask(mask);
    // Drops the entries from linking and joining groups, so the comparison below covers the
    // removal alone.
    journal.clear();
    ASSERT_TRUE(node->RemoveFromParent());
    // In the last word 127 comes before 126, the lower bit first. Group 126 logs an error because
    // the scene lacks it, but the removal carries on to its end and the mask is empty afterwards.
    EXPECT_EQ(journal,
              (Journal{"obj pre-leaves", "obj leaves", "group 0 drops obj", "group 63 drops obj", "group 127 drops obj",
                       "group 126 drops obj", "scene remove obj", "obj unlinked from root"}));
    EXPECT_TRUE(HasError("Object group not found!"));
    EXPECT_EQ(object->GetObjectGroupMask(), ObjectGroupMask{});
    // After the removal no parent owns the node and it was never put into roots, so it is released
    // here.
    node->Release();
}

TEST_F(SpaceObjectTest, RenamingIsRefusedInAScene) {
    RecordingNodeScene scene(journal);
    SceneRootStandIn sceneRoot(scene);
    auto* object = new PlainVisibleObject;
    SpaceNode* loose = Root("loose");
    loose->AttachObject(object);
    // Being on a node is no obstacle to renaming as long as that node has no parent.
    EXPECT_TRUE(object->SetName("first"));
    // The node has no parent at this point, and the call must still report success.
    ASSERT_TRUE(loose->RemoveFromParent());
    // The scene root takes the node over next, so it leaves the list; otherwise TearDown would
    // release it a second time.
    roots.pop_back();
    ASSERT_TRUE(sceneRoot->AddChild(static_cast<ISpaceNode*>(loose), false));
    EXPECT_FALSE(object->SetName("second"));
    EXPECT_EQ(object->GetName(), "first");
    EXPECT_TRUE(
        HasError("Do not change object name after it has parent! \n\tparent name: root \n\told name: first \n\tnew "
                 "name: second"));
}

TEST_F(SpaceObjectTest, PhysicsListenerRules) {
    RecordingNodeScene scene(journal);
    SceneRootStandIn sceneRoot(scene);
    auto* object = new PlainVisibleObject;
    auto* first = new RecordingPhysics(journal, "first");
    auto* second = new RecordingPhysics(journal, "second");
    object->SetPhysicsListener(first);
    // A second listener is refused while one is set, and the first stays in place. To change it,
    // the slot has to be emptied with null first.
    object->SetPhysicsListener(second);
    EXPECT_TRUE(HasError("SetPhysicsListener() failed!"));
    EXPECT_EQ(object->GetPhysicsListener(), first);
    object->SetPhysicsListener(nullptr);
    EXPECT_EQ(object->GetPhysicsListener(), nullptr) << "null always succeeds";
    object->SetPhysicsListener(second);
    EXPECT_EQ(object->GetPhysicsListener(), second);
    // Clearing the slot did not release the listener, so that is left to the test. The second one
    // stays set and is released when the object is destroyed, as the last journal entry shows.
    first->Release();

    journal.clear();
    // The listener hears of the scene before the scene records the object, both on entering and on
    // leaving.
    SpaceNode* node = Under(sceneRoot.get(), object);
    ASSERT_TRUE(node->RemoveFromParent());
    node->Release();
    EXPECT_EQ(journal, (Journal{"second enters", "scene add untitled_obj", "second leaves", "scene remove untitled_obj",
                                "second released"}));
}

TEST_F(SpaceObjectTest, DestroyingAnAttachedObjectDetachesIt) {
    SpaceNode* node = Root("node");
    auto* object = new PlainVisibleObject;
    node->AttachObject(object);
    // The object goes while its node still holds it. This is logged as an error, but the node's
    // pointer must be cleared, or TearDown would reach a deleted object through it.
    object->Release();
    EXPECT_TRUE(HasError("you should call SafeReleaseWithChildren(space_object)"));
    EXPECT_EQ(node->GetObject(), nullptr);
}

TEST_F(SpaceObjectTest, VisibilityPassesToTheChildrenThatInheritIt) {
    // One row for each combination of hiding or showing with or without keeping the children's own
    // wishes. The second and fourth rows differ only in keepOwn: a child that wished to be hidden
    // is shown in the second and stays hidden in the fourth.
    struct Case {
        const char* what;
        bool keepOwn;
        bool childOwn;  // the child's own wish, set before the parent's call
        bool parentShows;
        bool inheritingChild;
        bool passedThrough;
        bool plainChild;
    };
    const Case cases[] = {
        {"hide, script style", false, true, false, false, false, true},
        {"show, script style", false, false, true, true, true, true},
        {"hide keeping own wishes", true, true, false, false, false, true},
        {"show keeping own wishes", true, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The plain child's node lacks the visibility flag, while the empty node has all flags, so
        // visibility must pass through it although it carries no object.
        auto [parent, inheriting, plain, below] = MakeFamily(INHERIT_ALL_FLAG & ~INHERIT_VISIBLE, INHERIT_ALL_FLAG);
        inheriting->SetVisible(c.childOwn, true, false);
        // Puts the parent into the opposite state first, so that the next call is a real change in
        // every row. In the last row this hides the object below the empty node, which must show
        // again afterwards: the hiding did not erase its own wish.
        parent->SetVisible(!c.parentShows, false, false);
        parent->SetVisible(c.parentShows, c.keepOwn, false);
        EXPECT_EQ(parent->IsVisible(), c.parentShows);
        EXPECT_EQ(inheriting->IsVisible(), c.inheritingChild);
        EXPECT_EQ(below->IsVisible(), c.passedThrough);
        EXPECT_EQ(plain->IsVisible(), c.plainChild) << "a child that does not inherit keeps its state";
    }
}

TEST_F(SpaceObjectTest, RenderLevelAndCameraInfluencePassDown) {
    auto [parent, inheriting, plain, below] =
        MakeFamily(INHERIT_ALL_FLAG & ~INHERIT_RENDER_LEVEL & ~INHERIT_VISIBLE, 0);

    struct Level {
        int8_t given;
        int8_t kept;
    };
    // Accepted levels run from -8 to 7. A value outside is ignored and the previous one stays: 8
    // leaves -8 in place, and -9 leaves 7. The rows build on each other, so their order matters.
    for (const Level& level : {Level{-8, -8}, Level{8, -8}, Level{7, 7}, Level{-9, 7}}) {
        parent->SetRenderLevel(level.given);
        // The cast makes the message print a number, since a stream writes an int8_t as a
        // character.
        EXPECT_EQ(parent->GetRenderLevel(), level.kept) << int(level.given);
        EXPECT_EQ(inheriting->GetRenderLevel(), level.kept) << int(level.given);
    }
    EXPECT_EQ(plain->GetRenderLevel(), 0) << "not inherited";
    EXPECT_EQ(below->GetRenderLevel(), 0) << "an empty node does not pass the level on";

    parent->SetAffectByCamera(false);
    // The plain child lacks two flags and the empty node has none at all, yet the camera setting
    // reaches all three objects.
    for (PlainVisibleObject* object : {inheriting, plain, below})
        EXPECT_FALSE(object->IsAffectedByCamera()) << "whatever the inherit flags";
}

TEST_F(SpaceObjectTest, TheScriptObjectIsHeldForEveryLink) {
    auto* object = new PlainVisibleObject;
    // The wrapper starts with one reference, which stands for the script's own. Each link of the
    // node to a parent adds one and each unlinking drops it, so the count goes 1, 2, 1, 2 and ends
    // at 1 after the teardown.
    AttachCounter* wrapper = CountedStandIn::Make();
    object->SetScriptObject(wrapper);
    EXPECT_EQ(wrapper->GetRefCount(), 1) << "setting it takes no reference";
    SpaceNode* parent = Root("parent");
    SpaceNode* node = SpaceNode::Create("node");
    node->AttachObject(object);
    EXPECT_EQ(wrapper->GetRefCount(), 1) << "a detached node holds none";
    ASSERT_TRUE(parent->AddChild(static_cast<ISpaceNode*>(node), false));
    EXPECT_EQ(wrapper->GetRefCount(), 2);
    ASSERT_TRUE(node->RemoveFromParent());
    EXPECT_EQ(wrapper->GetRefCount(), 1);
    ASSERT_TRUE(parent->AddChild(static_cast<ISpaceNode*>(node), false));
    journal.clear();
    // The node is released while still linked, so it has to unlink itself from the parent, which
    // TearDown releases later.
    node->Release();
    EXPECT_EQ(journal, (Journal{"release hook"}))
        << "unlinking drops the link's reference; the teardown tells the wrapper and leaves the script's";
    EXPECT_EQ(wrapper->GetRefCount(), 1);
    wrapper->Release();
    // The journal was not cleared in between, so its first entry is the one from the teardown
    // above and the other two come from this last release.
    EXPECT_EQ(journal, (Journal{"release hook", "release hook", "wrapper freed"}));
}

TEST_F(SpaceObjectTest, AnObjectDestroyedOnALinkedNodeDropsOnlyTheLinksReference) {
    auto* object = new PlainVisibleObject;
    AttachCounter* wrapper = CountedStandIn::Make();
    object->SetScriptObject(wrapper);
    SpaceNode* parent = Root("parent");
    SpaceNode* node = SpaceNode::Create("node");
    node->AttachObject(object);
    ASSERT_TRUE(parent->AddChild(static_cast<ISpaceNode*>(node), false));
    ASSERT_EQ(wrapper->GetRefCount(), 2);
    journal.clear();
    // This time the object goes and the node stays linked. The link's reference must be dropped
    // now, because the node no longer has an object through which to do it later.
    object->Release();
    EXPECT_EQ(wrapper->GetRefCount(), 1) << "the script's reference is left";
    EXPECT_EQ(journal, (Journal{"release hook"}));
    EXPECT_EQ(node->GetObject(), nullptr);
    wrapper->Release();
    node->Release();
}

TEST_F(SpaceObjectTest, TheCounterIsTheInterpretersObjectHeader) {
    // Another user in the same process may have started the interpreter already.
    if (!Py_IsInitialized())
        Py_Initialize();
    // Both are static: the deallocator must be a lambda without captures to become a C function
    // pointer, so the count cannot be a local variable, and the interpreter keeps pointers to the
    // type object.
    static int freed = 0;
    static PyTypeObject type = [] {
        PyTypeObject t{};
        Py_TYPE(&t) = &PyType_Type;
        t.tp_name = "world_test.counted";
        // The allocated block must be large enough to be viewed as an AttachCounter, as the cast
        // below does.
        t.tp_basicsize = sizeof(AttachCounter);
        t.tp_flags = Py_TPFLAGS_DEFAULT;
        t.tp_dealloc = [](PyObject* self) {
            ++freed;
            Py_TYPE(self)->tp_free(self);
        };
        return t;
    }();
    // This call fills the empty slots from the base type, among them tp_alloc and tp_free, so it
    // has to come before the first allocation.
    ASSERT_EQ(PyType_Ready(&type), 0);
    PyObject* made = type.tp_alloc(&type, 0);
    ASSERT_NE(made, nullptr);
    auto* counter = reinterpret_cast<AttachCounter*>(made);
    EXPECT_EQ(counter->GetRefCount(), 1);
    PyObject* list = PyList_New(0);
    PyList_Append(list, made);
    EXPECT_EQ(counter->GetRefCount(), 2) << "the interpreter's reference is counted in the same header";
    // The count is changed from both sides in turn: 1 when made, 2 in the list, 3 after AddRef, 2
    // after Release, 1 once the list is gone, and 0 at the last Release, which has to run the
    // type's deallocator.
    counter->AddRef();
    EXPECT_EQ(Py_REFCNT(made), 3);
    EXPECT_EQ(counter->Release(), 2);
    Py_DECREF(list);
    EXPECT_EQ(counter->Release(), 0);
    EXPECT_EQ(freed, 1) << "the type's deallocator freed it";
}

// Each callback notes itself first and then runs an optional hook, through which a test can change
// the registry in the middle of a run. The destructor also writes to the journal, so the journal
// must outlive the component.
class RecordingComponent final : public ZBIComponent {
public:
    RecordingComponent(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}
    ~RecordingComponent() override { journal.push_back(name + " deleted"); }
    void Update() override {
        journal.push_back(name + " update");
        if (onUpdate)
            onUpdate();
    }
    void Activate() override {
        journal.push_back(name + " activate");
        if (onActivate)
            onActivate();
    }
    void OnDetach() override { journal.push_back(name + " detach"); }

    std::function<void()> onUpdate;
    std::function<void()> onActivate;

private:
    Journal& journal;
    std::string name;
};

TEST_F(SpaceObjectTest, TheComponentRegistryUpdatesThenActivates) {
    ComponentUpdateRegistry registry;
    RecordingComponent a(journal, "a"), b(journal, "b"), c(journal, "c"), d(journal, "d");
    registry.EnableUpdate(&a, true);
    registry.EnableUpdate(&b, true);
    registry.Register(&c, true);
    registry.Register(&d, true);
    // Registered and withdrawn again before any run, so the first run must not activate it.
    registry.Register(&d, false);
    // The component leaves the update list from inside its own update, and the one after it must
    // still get its turn.
    a.onUpdate = [&] { registry.EnableUpdate(&a, false); };  // leaves while called
    c.onActivate = [&] { registry.Register(&d, true); };     // waits for the next run
    registry.Step();
    // Updates come before activations. The fourth component was registered during an activation,
    // so it is missing here and appears in the next run.
    EXPECT_EQ(journal, (Journal{"a update", "b update", "c activate"}));
    journal.clear();
    registry.Run();
    EXPECT_EQ(journal, (Journal{"b update", "d activate"}));
    // An activation happens once and ends the registration, while an update repeats until it is
    // switched off.
    EXPECT_FALSE(registry.IsRegistered(&c));
    EXPECT_TRUE(registry.IsUpdating(&b));
}

TEST_F(SpaceObjectTest, TheContainerTearsItsComponentsDown) {
    auto* object = new PlainVisibleObject;
    auto* component = new RecordingComponent(journal, "anim");
    ASSERT_TRUE(object->AddComponent(component));
    EXPECT_FALSE(object->AddComponent(component)) << "one per type";
    EXPECT_EQ(object->GetComponent<RecordingComponent>(), component);
    // The registry is shared by the whole process, so an entry that survived the object would
    // leave a pointer to a deleted component for later runs.
    ComponentUpdateRegistry::Instance().EnableUpdate(component, true);
    ComponentUpdateRegistry::Instance().Register(component, true);
    object->Release();
    // The component is told of the detachment before it is deleted, and neither an update nor an
    // activation may slip in.
    EXPECT_EQ(journal, (Journal{"anim detach", "anim deleted"}));
    EXPECT_FALSE(ComponentUpdateRegistry::Instance().IsUpdating(component));
    EXPECT_FALSE(ComponentUpdateRegistry::Instance().IsRegistered(component));

    auto* kept = new PlainVisibleObject;
    RecordingComponent outside(journal, "outside");
    kept->AddComponent(&outside);
    // This component lives on the stack, while releasing the object deletes the components it
    // holds. It has to be taken out by its type key before that release.
    kept->RemoveComponent(ZBComponentContainer<IVisibleObject>::KeyOf<RecordingComponent>());
    EXPECT_EQ(kept->GetComponent<RecordingComponent>(), nullptr);
    kept->Release();
}

}  // namespace
}  // namespace zubo::world
