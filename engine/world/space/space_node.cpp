/*
 * Implements the tree of nodes that places objects in a scene: linking children, taking each
 * node's object in and out of the scene, passing on changes of placement and releasing subtrees. A
 * child knows its index in the parent's table, and both sides must change together. Moves are
 * first only marked: SetTransformDirty queues a subtree with the scene, and Flush later works out
 * the world values and tells the object. Release takes a node from its parent, and so from its
 * scene, before its slot returns to the pool. The walks keep their own stack instead of recursing.
 */
#include "engine/world/space/space_node.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "engine/utils/hashing.h"
#include "engine/utils/i_utils.h"
#include "engine/math3d/trans_info.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/attribute.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/space/space_node_movers.h"
#include "engine/world/space/space_node_pool.h"
#include "engine/world/space/unique_name_generator.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// Goes up when a slot is handed out and down in Destroy. Relaxed order is enough for a mere count
// that guards no other data.
std::atomic<size_t> g_liveNodes{0};

UniqueNameGenerator& NodeNames() {
    static UniqueNameGenerator names("node");
    return names;
}

double ReadAttachClock() {
    utils::IUtils* utils = GetWorldServices().utils;
    return utils != nullptr ? utils->GetTimeMs() : 0.0;
}

// Visits root and its subtree parents first, children in table order.
template <typename Visit>
void WalkPreOrder(SpaceNode* root, Visit visit) {
    std::vector<SpaceNode*> pending{root};
    while (!pending.empty()) {
        SpaceNode* node = pending.back();
        pending.pop_back();
        // A false skips the subtree under this node, not the rest of the walk. Children are read
        // only after the visit, and nodes still pending must not be freed by it.
        if (!visit(*node))
            continue;
        // Pushed last to first, so that child 0 is popped first.
        for (int32_t i = node->GetChildCount() - 1; i >= 0; --i)
            pending.push_back(static_cast<SpaceNode*>(node->GetChild(i)));
    }
}

}  // namespace

SpaceNodePool& SpaceNode::GetPool() {
    // Scene nodes share the slots of plain nodes.
    static SpaceNodePool pool(std::max(sizeof(SpaceNode), sizeof(SceneNode)));
    return pool;
}

void* SpaceNode::AllocateSlot() {
    void* slot = GetPool().Allocate();
    if (slot != nullptr)
        g_liveNodes.fetch_add(1, std::memory_order_relaxed);
    return slot;
}

// A null name gets a generated one; an empty name stays empty. Null comes back when the pool has
// no slot.
SpaceNode* SpaceNode::Create(const char* name, int32_t nodeType) {
    void* slot = AllocateSlot();
    if (slot == nullptr)
        return nullptr;
    return ::new (slot) SpaceNode(name != nullptr ? std::string(name) : NodeNames().Next(), nodeType);
}

void SpaceNode::Destroy(SpaceNode* node) {
    if (node == nullptr || !GetPool().Claim(node))
        return;
    // TearDown is virtual and must run while the node is whole: called from ~SpaceNode, it would
    // no longer reach the override in SceneNode.
    node->TearDown(false);
    node->~SpaceNode();
    GetPool().Return(node);
    g_liveNodes.fetch_sub(1, std::memory_order_relaxed);
}

size_t SpaceNode::GetLiveCount() { return g_liveNodes.load(std::memory_order_relaxed); }

// Members are built in the order of their declaration in the class, not of this list. So nameHash
// must be declared before name, which moves the text away, and localBox before worldBox, which
// copies it.
SpaceNode::SpaceNode(std::string nodeName, int32_t type)
    : nameHash(common::HashStdString(nodeName)),
      name(std::move(nodeName)),
      localBox(math3d::BoundingBox::FromCenter({}, {kDefaultHalfExtent, kDefaultHalfExtent, kDefaultHalfExtent})),
      worldBox(localBox),
      localRadius(kDefaultHalfExtent),
      nodeType(type) {}

namespace {
// Nodes are made and dropped on the loader's worker too.
std::atomic<int32_t> billboardNodes{0};
}  // namespace

SpaceNode::~SpaceNode() {
    // Takes the node out of the billboard count, which would otherwise stay too high after it is
    // gone.
    SetBillboardType(BILLBOARD_TYPE_NONE);
    StopMoveTo();
    ReleaseTracks();
}

void SpaceNode::SetBillboardType(int32_t type) {
    const bool was = billboardType != BILLBOARD_TYPE_NONE;
    const bool is = type != BILLBOARD_TYPE_NONE;
    billboardType = type;
    // Only a change between none and some type counts: going from none to one type, to another and
    // back to none adds 1, 0 and -1.
    if (is != was)
        billboardNodes.fetch_add(is ? 1 : -1, std::memory_order_relaxed);
}

int32_t SpaceNode::CountBillboardNodes() { return billboardNodes.load(std::memory_order_relaxed); }

template <typename Notify>
void SpaceNode::NotifyListeners(Notify notify) {
    if (listeners.empty())
        return;
    // A listener may add or remove listeners while it is told.
    const std::vector<IListener*> copy = listeners;
    // A listener removed during the round is still told in it, as the copy has it, so it must live
    // until the round ends. One added during the round waits for the next event.
    for (IListener* listener : copy)
        notify(*listener);
}

// ---- Hierarchy ----------------------------------------------------------------------------------

ISpaceObject* SpaceNode::AddChild(ISpaceObject* child, bool keepWorld) {
    if (child == nullptr) {
        common::LogError("SpaceNode::AddChild failed: invalid child pointer");
        return nullptr;
    }
    // An object that already sits on a node brings that node along; only a loose object gets a new
    // one.
    if (ISpaceNode* node = child->GetSpaceNode())
        return AddChild(node, keepWorld) ? child : nullptr;
    SpaceNode* node = Create(nullptr);
    if (node == nullptr)
        return nullptr;
    // Attached before the link, while the new node has no scene; the link below then takes node
    // and object into the scene together.
    node->AttachObject(child);
    if (AddChild(static_cast<ISpaceNode*>(node), keepWorld))
        return child;
    // Release would release an attached object too. Detaching it first leaves the object with the
    // caller when the link fails.
    node->DetachObject();
    node->Release();
    common::LogError("SpaceNode::AddChild failed: fatal internal error!");
    return nullptr;
}

bool SpaceNode::AddChild(ISpaceNode* childNode, bool keepWorld) {
    auto* child = static_cast<SpaceNode*>(childNode);
    if (child == nullptr)
        return false;
    if (child->parent != nullptr) {
        common::LogError("SpaceNode::AddChild failed: object has parent already! parent name %s, object name %s",
                         child->parent->name.c_str(), child->name.c_str());
        return false;
    }
    if (child->scene != nullptr) {
        common::LogError("SpaceNode::AddChild failed: child belong to different scene!");
        return false;
    }
    // Inside a scene the child is known to be outside it, so it cannot be an ancestor.
    if (scene == nullptr && child->Contains(this))
        return false;
    // Listeners hear of the child before it is linked: its parent is still null and the table does
    // not have it yet.
    NotifyListeners([&](IListener& listener) { listener.OnChildAdded(this, child); });
    UpdateWorld();
    child->UpdateWorld();
    // The child's world placement is expressed relative to this node and becomes its local one.
    // Under an unrotated, unscaled parent at x = 10, a child at world x = 12 gets local x = 2.
    // Both world values must be up to date first, hence the two updates above.
    if (keepWorld) {
        math3d::Transform relative = child->world;
        relative.MakeRelative(world);
        child->local = relative;
    }
    child->parent = this;
    child->indexInParent = static_cast<int32_t>(children.size());
    children.push_back({child->nameHash, child});
    child->attachTime = ReadAttachClock();
    if (child->object != nullptr)
        child->object->OnNodeAttached(this);
    // Needs the parent link set above, since depth is taken from the parent. With no scene on
    // either side the walk ends at once, and depth is filled in when the tree joins one.
    child->SetScene(scene);
    // The new parent changes the world placement of the whole subtree, even where no local value
    // changed.
    child->SetTransformDirty();
    return true;
}

bool SpaceNode::Contains(const SpaceNode* node) const {
    // Up from node and down through this subtree in step: the shorter walk decides, so linking a new
    // leaf under a deep chain costs nothing like the chain's depth.
    const SpaceNode* up = node;
    std::vector<const SpaceNode*> down{this};
    // Either walk running out proves the answer is no: all ancestors of the node were compared, or
    // the whole subtree was. For a childless node the downward list is empty after one round.
    while (up != nullptr && !down.empty()) {
        if (up == this)
            return true;
        up = up->parent;
        const SpaceNode* next = down.back();
        down.pop_back();
        if (next == node)
            return true;
        for (const ChildEntry& entry : next->children)
            down.push_back(entry.node);
    }
    return false;
}

bool SpaceNode::RemoveChild(ISpaceNode* childNode) {
    auto* child = static_cast<SpaceNode*>(childNode);
    if (child == nullptr || child->parent != this) {
        common::LogError("SpaceNode::RemoveChild failed: Not my child!");
        return false;
    }
    NotifyListeners([&](IListener& listener) { listener.OnChildRemoved(this, child); });
    const auto index = static_cast<size_t>(child->indexInParent);
    // The last child fills the gap, so removal needs no shifting but does not keep the order:
    // taking b from a, b, c, d leaves a, d, c. The moved child's index must follow, or its own
    // removal would later take out the wrong entry.
    if (index + 1 != children.size()) {
        children[index] = children.back();
        children[index].node->indexInParent = static_cast<int32_t>(index);
    }
    children.pop_back();
    // Runs while the parent pointer is still set, so callbacks on leaving the scene can still
    // reach the parent.
    child->ClearScene();
    child->parent = nullptr;
    child->indexInParent = -1;
    if (child->object != nullptr)
        child->object->OnNodeDetached(this);
    // The binding is looked up among the children of a parent, so it ends with the link.
    child->ResetBinding();
    return true;
}

bool SpaceNode::RemoveFromParent() { return parent == nullptr || parent->RemoveChild(this); }

// Unlinks the children without releasing them. Going from the back means no entry has to be moved
// into a gap.
void SpaceNode::RemoveAllChildren() {
    while (!children.empty())
        RemoveChild(children.back().node);
}

ISpaceNode* SpaceNode::GetChild(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < children.size() ? children[index].node : nullptr;
}

ISpaceNode* SpaceNode::FindChild(const char* childName) const {
    if (childName == nullptr)
        return nullptr;
    // The hash picks the candidates; the name decides, so a colliding name never answers.
    const uint32_t hash = common::HashString(childName);
    for (const ChildEntry& entry : children) {
        if (entry.nameHash == hash && entry.node->name == childName)
            return entry.node;
    }
    return nullptr;
}

void SpaceNode::QueryChildren(IQueryChild& query) const {
    // The query must not add or remove children here, as that would invalidate the running loop.
    for (const ChildEntry& entry : children) {
        if (!query.Visit(entry.node))
            return;
    }
}

SpaceNode* SpaceNode::FindBoundChild(uint16_t index, uint16_t part) const {
    for (const ChildEntry& entry : children) {
        if (entry.node->bindIndex == index && entry.node->bindPart == part)
            return entry.node;
    }
    return nullptr;
}

void SpaceNode::SetName(const char* newName) {
    name = newName != nullptr ? newName : "";
    nameHash = common::HashStdString(name);
    // The parent's table has its own copy of the hash; left old, FindChild would miss the child
    // under its new name.
    if (parent != nullptr)
        parent->children[indexInParent].nameHash = nameHash;
}

std::string SpaceNode::GetFilename() const { return object != nullptr ? object->GetFilename() : std::string(); }

// ---- Listeners ----------------------------------------------------------------------------------

bool SpaceNode::AddListener(IListener* listener) {
    if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
        return false;
    listeners.push_back(listener);
    return true;
}

bool SpaceNode::RemoveListener(IListener* listener) {
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found == listeners.end())
        return false;
    *found = listeners.back();
    // The last listener takes the free place, so listeners are not told in a fixed order.
    listeners.pop_back();
    return true;
}

// ---- Objects ------------------------------------------------------------------------------------

bool SpaceNode::AttachObject(ISpaceObject* newObject) {
    if (newObject == nullptr) {
        common::LogError("SpaceNode::AttachObject failed: invalid space object!");
        return false;
    }
    // Node and object belong to each other one to one, so both sides must be free.
    if (object != nullptr || newObject->GetSpaceNode() != nullptr) {
        common::LogError("SpaceNode::AttachObject failed: has object attached already!");
        return false;
    }
    NotifyListeners([&](IListener& listener) { listener.OnObjectAttached(this, newObject); });
    object = newObject;
    object->SetSpaceNode(this);
    // Outside a scene nothing more is done; SetScene takes the object in when the node joins one.
    if (scene != nullptr)
        TakeObjectIntoScene();
    return true;
}

// Needs both an object and a scene. The scene files the object only after the object and the
// listeners were told.
void SpaceNode::TakeObjectIntoScene() {
    object->OnEnterScene(scene);
    NotifyListeners([&](IListener& listener) { listener.OnEnterScene(scene); });
    scene->AddSceneObject(object);
}

ISpaceObject* SpaceNode::DetachObject() {
    if (object == nullptr)
        return nullptr;
    ISpaceObject* detached = object;
    NotifyListeners([&](IListener& listener) { listener.OnObjectDetached(this, detached); });
    // Must come before the object pointer is cleared, since it is through that pointer that the
    // object leaves the scene. The object itself is not released but handed to the caller.
    RemoveSceneObject();
    detached->DetachSpaceNode(this);
    object = nullptr;
    return detached;
}

// Called with the scene pointer still set, or the spatial entry and the object could not be taken
// out of the scene. A node without an object still loses its spatial entry and its running move.
// False means there is an object but no scene.
bool SpaceNode::RemoveSceneObject() {
    if (object != nullptr)
        object->OnPreLeaveScene(scene);
    if (spatialEntry != nullptr) {
        if (scene != nullptr)
            scene->RemoveSpatialEntry(spatialEntry);
        else
            common::LogError("*************** fatal internal error!****************");
        spatialEntry = nullptr;
    }
    StopMoveTo();
    if (object == nullptr)
        return true;
    if (scene == nullptr)
        return false;
    NotifyListeners([&](IListener& listener) { listener.OnLeaveScene(scene); });
    object->OnLeaveScene(scene);
    if (!scene->DropSceneObject(object))
        common::LogError("SpaceNode::RemoveSceneObject failed: internal fatal error!");
    return true;
}

// ---- Scene membership and change propagation ----------------------------------------------------

void SpaceNode::SetScene(INodeScene* newScene) {
    std::vector<SpaceNode*> entered;
    WalkPreOrder(this, [newScene, &entered](SpaceNode& node) {
        // A node already in the scene ends the walk there, its subtree being taken to be in it
        // too.
        if (node.scene == newScene)
            return false;
        // Scene nodes are only noted here and told after the walk, when their whole subtree is in
        // the scene.
        if (newScene != nullptr && node.nodeType == kSceneNodeType)
            entered.push_back(&node);
        // Parents are visited first, so the parent's depth is already the new one: under a parent
        // of depth 2 the child gets 3 and its own child 4.
        if (node.parent != nullptr)
            node.depth = node.parent->depth + 1;
        node.scene = newScene;
        if (newScene != nullptr) {
            newScene->QueueChangedNode(&node);
            if (node.track != nullptr || node.blendingOutTrack != nullptr)
                newScene->AddTrackedNode(&node);
            if (node.object != nullptr)
                node.TakeObjectIntoScene();
        }
        return true;
    });
    for (SpaceNode* node : entered)
        node->OnEnterScene();
}

void SpaceNode::ClearScene() {
    // The first pass tells the scene nodes while all nodes and objects below them are still in the
    // scene; the second pass takes them out. In a single pass nodes visited earlier would already
    // have left when a lower scene node is told.
    WalkPreOrder(this, [](SpaceNode& node) {
        if (node.scene == nullptr)
            return false;
        if (node.nodeType == kSceneNodeType)
            node.OnLeaveScene();
        return true;
    });
    // A subtree outside every scene has nothing to leave.
    WalkPreOrder(this, [](SpaceNode& node) {
        if (node.scene == nullptr)
            return false;
        // The scene must not keep a pointer in its queues to a node that may go back to the pool.
        node.scene->RemoveChangedNode(&node);
        if (node.track != nullptr || node.blendingOutTrack != nullptr)
            node.scene->RemoveTrackedNode(&node);
        node.RemoveSceneObject();
        // Cleared last, as the calls above still go through it.
        node.scene = nullptr;
        return true;
    });
}

void SpaceNode::SetTransformDirty() {
    WalkPreOrder(this, [](SpaceNode& node) {
        if (node.scene != nullptr)
            node.scene->QueueChangedNode(&node);
        node.changed = true;
        node.worldDirty = true;
        // The cached matrices describe the old placement.
        node.InvalidateMatrices();
        return true;
    });
}

// Brings this one node up to date; its descendants were marked and queued on their own by
// SetTransformDirty. Returns whether there was anything to do.
bool SpaceNode::Flush() {
    const bool wasChanged = changed;
    if (changed) {
        worldMatrixValid = false;
        worldBoxValid = false;
        UpdateWorld();
        UpdateSpatialBounds();
        // The stored start pose follows the node only when no blend is running; during one it has
        // to stay.
        if (startPose != nullptr && blendLeft <= 0.0f)
            SaveStartPose();
        if (object != nullptr) {
            object->OnTeleport(teleport);
            // The teleport mark counts for one report. Without an object it stays set until there
            // is one to tell.
            teleport = false;
            object->NotifyMoved();
        }
        changed = false;
    }
    if (scene != nullptr)
        scene->RemoveChangedNode(this);
    return wasChanged;
}

// ---- Binding ------------------------------------------------------------------------------------

void SpaceNode::GetBindInfo(uint16_t* index, uint16_t* part, IModel** model, uint32_t* type) const {
    if (index != nullptr)
        *index = bindIndex;
    if (part != nullptr)
        *part = bindPart;
    if (model != nullptr)
        *model = bindModel;
    if (type != nullptr)
        *type = bindType;
}

void SpaceNode::SetBindInfo(IModel* model, const uint16_t* index, const uint16_t* part, uint32_t type) {
    // Model and type are overwritten in each call, while a null index or part keeps the old value.
    bindModel = model;
    if (index != nullptr)
        bindIndex = *index;
    if (part != nullptr)
        bindPart = *part;
    bindType = type;
}

void SpaceNode::SetBindTarget(INodeBindTarget* target, uint32_t index) {
    bindTarget = target;
    bindTargetIndex = index;
}

void SpaceNode::ResetBinding() {
    bindModel = nullptr;
    bindIndex = kNoBinding;
    bindPart = kNoBinding;
    bindType = kBindToBone;
    bindTarget = nullptr;
    bindTargetIndex = 0;
}

// ---- Attributes and memory ----------------------------------------------------------------------

IAttribute& SpaceNode::GetAttributes() {
    if (attributes == nullptr)
        attributes = std::make_unique<Attribute>();
    return *attributes;
}

size_t SpaceNode::GetMemorySize() const {
    constexpr size_t kChildEntryBytes = 12;
    constexpr size_t kSpatialEntryBytes = 32;
    constexpr size_t kListenerBytes = 4;
    size_t total = 0;
    std::vector<const SpaceNode*> pending{this};
    while (!pending.empty()) {
        const SpaceNode* node = pending.back();
        pending.pop_back();
        // An estimate with fixed weights, not exact sizes. A childless node with room for 4
        // entries, a name of 6 characters, 2 listeners, no file name and no spatial entry counts
        // sizeof(SpaceNode) + 48 + 6 + 8.
        total += sizeof(SpaceNode) + kChildEntryBytes * node->children.capacity() + node->name.size() +
                 node->GetFilename().size() + kListenerBytes * node->listeners.size();
        if (node->spatialEntry != nullptr)
            total += kSpatialEntryBytes;
        for (const ChildEntry& entry : node->children)
            pending.push_back(entry.node);
    }
    return total;
}

// ---- Release ------------------------------------------------------------------------------------

bool SpaceNode::BeginRelease() {
    if (!listeners.empty()) {
        NotifyListeners([&](IListener& listener) { listener.OnDestroy(this); });
        // OnDestroy is the last event these listeners get; the detaching of the object that
        // follows finds an empty list.
        listeners.clear();
    }
    if (parent != nullptr && !parent->RemoveChild(this)) {
        common::LogError("Fatal error, unable to remove from parent!");
        return false;
    }
    return true;
}

void SpaceNode::FinishRelease() {
    // The node's object is released along with it. The children must be gone by now and
    // BeginRelease done.
    if (ISpaceObject* detached = DetachObject())
        detached->Release();
    Destroy(this);
}

void SpaceNode::Release() {
    if (!BeginRelease())
        return;
    // Each node's children go last first before the node itself, without recursion.
    std::vector<SpaceNode*> pending{this};
    while (!pending.empty()) {
        SpaceNode* node = pending.back();
        if (!node->children.empty()) {
            SpaceNode* child = node->children.back().node;
            // This also takes the child out of the node's table, so the next look at the node
            // finds the child before it. For a root with children a and b, where a has a child c,
            // the nodes are finished in the order b, c, a, root.
            if (child->BeginRelease()) {
                pending.push_back(child);
                continue;
            }
            // Not reached while the tables agree; the child is cut loose rather than left pointing at
            // a node that goes back to the pool.
            child->parent = nullptr;
            child->indexInParent = -1;
            node->children.pop_back();
            continue;
        }
        pending.pop_back();
        node->FinishRelease();
    }
}

}  // namespace zubo::world
