/*
 * Carries out the shared work of objects placed in scenes: leaving object groups, refusing
 * renames, releasing the script wrapper's references and passing visibility, render level and
 * camera influence down the tree. Each downward pass starts a walk over a node's children; setting
 * the value on a visible child calls the same pass again, and that nested call only queues the
 * grandchildren on the running walk.
 */
#include "engine/world/space/space_object.h"

#include <utility>
#include <vector>

#include "engine/utils/log_front.h"
#include "engine/world/space/i_node_scene.h"

namespace zubo::world::space_object {
namespace {

// kDone leaves the child's subtree to the object just handled, or cuts it off; kPassOn makes the
// walk queue the child's children itself.
enum class Visit { kDone, kPassOn };

// The children still to be visited by one downward walk, deepest first on top. An object that is
// handed the value passes it on by calling the walk again; while a walk runs, that call only adds the
// object's children to it, so a tree of any depth is walked in the order recursion would take,
// without recursion.
template <typename Value>
struct DownwardWalk {
    std::vector<std::pair<ISpaceNode*, Value>> pending;

    void PushChildren(ISpaceNode& node, const Value& value) {
        for (int32_t i = node.GetChildCount() - 1; i >= 0; --i)
            pending.emplace_back(node.GetChild(i), value);
    }
};

template <typename Value, typename VisitChild>
void WalkDown(DownwardWalk<Value>*& active, ISpaceNode& node, const Value& value, VisitChild visit) {
    if (active != nullptr) {
        active->PushChildren(node, value);
        return;
    }
    DownwardWalk<Value> walk;
    active = &walk;
    walk.PushChildren(node, value);
    while (!walk.pending.empty()) {
        // A copy, because the pop and any push during the visit could invalidate a reference into
        // the vector.
        auto [child, childValue] = walk.pending.back();
        walk.pending.pop_back();
        if (visit(*child, childValue) == Visit::kPassOn)
            walk.PushChildren(*child, childValue);
    }
    // The walk lives on this stack frame, so the next outside call must find null and start its
    // own.
    active = nullptr;
}

IVisibleObject* VisibleObjectOf(ISpaceNode& node) {
    ISpaceObject* object = node.GetObject();
    return object != nullptr ? object->AsVisibleObject() : nullptr;
}

struct Visibility {
    bool visible;
    bool keepOwn;
};

// One running walk per kind of value, so different kinds can nest without mixing queues. The
// pointers have no lock: walks of one kind must not overlap between threads.
DownwardWalk<Visibility>* g_visibilityWalk = nullptr;
DownwardWalk<int8_t>* g_renderLevelWalk = nullptr;
DownwardWalk<bool>* g_cameraWalk = nullptr;

}  // namespace

void LeaveObjectGroups(ISpaceObject& object, INodeScene* scene) {
    ObjectGroupMask mask = object.GetObjectGroupMask();
    for (uint32_t word = 0; word < 4; ++word) {
        for (uint32_t bit = 0; bit < 32; ++bit) {
            if ((mask.words[word] & (1u << bit)) == 0)
                continue;
            // Bits count down from the top: word 1, bit 30 is 32 + 31 - 30, group 33.
            const uint32_t group = 32 * word + 31 - bit;
            if (scene == nullptr || !scene->RemoveFromObjectGroup(group, &object))
                common::LogError("Object group not found!");
        }
        mask.words[word] = 0;
    }
    object.SetObjectGroupMask(mask);
}

bool MayRename(const ISpaceObject& object, const char* newName) {
    ISpaceNode* node = object.GetSpaceNode();
    if (node == nullptr || node->GetScene() == nullptr)
        return true;
    ISpaceNode* parent = node->GetParent();
    common::LogError(
        "Do not change object name after it has parent! \n\tparent name: %s \n\told name: %s \n\tnew name: %s",
        parent != nullptr ? parent->GetName().c_str() : "", object.GetName().c_str(),
        newName != nullptr ? newName : "");
    return false;
}

AttachCounter* ReleaseScriptReference(AttachCounter* counter) { return counter->Release() > 0 ? counter : nullptr; }

void ForgetScriptObject(AttachCounter& counter, bool linked) {
    // Invalidated first, since the release may drop the last reference.
    counter.Invalidate();
    if (linked)
        counter.Release();
}

void ReportStillAttached() { common::LogError("you should call SafeReleaseWithChildren(space_object)"); }

void PassVisibilityDown(ISpaceNode& node, bool visible, bool keepOwn) {
    WalkDown(g_visibilityWalk, node, Visibility{visible, keepOwn}, [](ISpaceNode& child, const Visibility& value) {
        if ((child.GetInheritFlag() & INHERIT_VISIBLE) == 0)
            return Visit::kDone;
        IVisibleObject* object = VisibleObjectOf(child);
        if (object == nullptr)
            return Visit::kPassOn;
        // The object hands on its resolved value: shown from above with keepOwn while its own
        // setting is hidden, it stays hidden and its children receive false.
        object->SetVisible(value.visible, value.keepOwn, true);
        return Visit::kDone;
    });
}

void PassRenderLevelDown(ISpaceNode& node, int8_t level) {
    WalkDown(g_renderLevelWalk, node, level, [](ISpaceNode& child, int8_t value) {
        IVisibleObject* object = VisibleObjectOf(child);
        if ((child.GetInheritFlag() & INHERIT_RENDER_LEVEL) != 0 && object != nullptr)
            object->SetRenderLevel(value);
        // Done in every case: the level gets below a child only through its SetRenderLevel, so a
        // node without a visible object ends the branch.
        return Visit::kDone;
    });
}

void PassAffectByCameraDown(ISpaceNode& node, bool on) {
    WalkDown(g_cameraWalk, node, on, [](ISpaceNode& child, bool value) {
        IVisibleObject* object = VisibleObjectOf(child);
        if (object == nullptr)
            return Visit::kPassOn;
        object->SetAffectByCamera(value);
        return Visit::kDone;
    });
}

}  // namespace zubo::world::space_object
