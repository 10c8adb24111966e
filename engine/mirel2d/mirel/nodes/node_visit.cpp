/*
 * Draws a node tree in two ways that have to keep the same step order. visit walks the tree and
 * runs the steps at once; update_visit_order records them in visitList, and
 * fast_visit_running_scene runs them from there. In both, a node's processParentFlags step comes
 * before its children's steps, which take their parent's modelViewTransform and childrenFlags. The
 * list, the replaying mark and the set of destroyed nodes are shared by all nodes, so only one
 * replay runs at a time. A step added to one way has to be added to the other.
 */
#include <unordered_set>
#include <vector>

#include "engine/mirel2d/mirel/nodes/camera.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"

// The traversal: the recursive walk, and the flat list of the same steps that the running scene is
// replayed from until its tree changes.
namespace mirel2d {

namespace {

// One step of one node. The pointers are plain and keep no node alive, which is why the replay
// checks them against destroyedInReplay before use.
struct VisitEntry {
    Node* node;
    // Null for the root, whose steps take rootTransform and rootFlags instead.
    Node* parent;
    // A call through this pointer still dispatches virtually, so an entry for
    // visitHelper_before_children reaches NodeGrid's override.
    Node::VisitOperation operation;
    // The node's draw data, asked when the list is built.
    const char* drawData = nullptr;
};

// How many entries ahead the replay fetches a node: a scene of many nodes outgrows the caches.
constexpr size_t kFetchAhead = 8;

// A prefetch is only a hint to the processor: it reads with no visible effect and does not fault
// on a bad address.
inline void fetch(const void* address) { __builtin_prefetch(address, 0, 3); }

// Kept from frame to frame and rebuilt only when the scene graph is marked as changed.
std::vector<VisitEntry> visitList;

// While the list is replayed, the nodes its steps destroyed; empty otherwise.
bool replaying = false;
// Holds addresses for comparison only; they are not followed.
std::unordered_set<const Node*> destroyedInReplay;

// The parent counts too, because the replay reads its matrix and flags for the child's step.
bool namesADestroyedNode(const VisitEntry& entry) {
    return destroyedInReplay.contains(entry.node) ||
           (entry.parent != nullptr && destroyedInReplay.contains(entry.parent));
}

// Both the walk and the list builder ask these kind tests, so a class whose kind is not listed
// does not get the step, even if it overrides the method.
bool hasPreVisit(uint8_t kind) { return kind == 6 || kind == 7 || kind == 9 || kind == 12; }

// Kind 8, NodeGrid, is here and in hasAfterChildren, which gives it a step on each side of its
// children.
bool hasBeforeChildren(uint8_t kind) {
    return kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 7 || kind == 8 || kind == 13;
}

bool hasAfterChildren(uint8_t kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 8 || kind == 13; }

constexpr uint8_t kKindStencil = 1;
constexpr uint8_t kKindSkipByte = 7;
constexpr uint8_t kKindNineSlice = 10;
constexpr uint8_t kKindDrawAllowed = 12;
constexpr uint8_t kKindVisitImpl = 11;

// Where the children with a negative local Z order end.
size_t negativeEnd(const Vector<Node*>& list) {
    // Stops at the first order of 0 or more, so the list must already be sorted: orders -2, -1, 0,
    // 3 give 2. An empty list gives 0.
    size_t index = 0;
    while (index < list.size() && list.at(index)->getLocalZOrder() < 0) {
        ++index;
    }
    return index;
}

}  // namespace

void Node::visitHelper_processParentFlags(IRenderer*, const Mat4& parentTransform, uint32_t parentFlags) {
    // The returned flags can be dropped, since processParentFlags also leaves them in
    // childrenFlags.
    processParentFlags(parentTransform, parentFlags);
}

void Node::visitHelper_pushMatrix(IRenderer*, const Mat4&, uint32_t) {
    director->pushMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW);
    // Replaces the pushed copy with this node's matrix, so the processParentFlags step has to run
    // first.
    director->loadMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW, modelViewTransform);
}

void Node::visitHelper_popMatrix(IRenderer*, const Mat4&, uint32_t) {
    director->popMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW);
}

void Node::visitHelper_draw(IRenderer* renderer, const Mat4&, uint32_t) {
    // Only the node's own drawing depends on the camera; its children are still visited and tested
    // by themselves.
    if (isVisitableByVisitingCamera()) {
        draw(renderer, modelViewTransform, childrenFlags);
    }
}

// Runs the four steps of a childless node as one entry.
void Node::visitHelper_leaf(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    processParentFlags(parentTransform, parentFlags);
    director->pushMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW);
    director->loadMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW, modelViewTransform);
    // The node's draw may destroy it: its pop is then the replay's, as for the separate steps.
    Director* stack = director;
    visitHelper_draw(renderer, parentTransform, parentFlags);
    // After the draw this may point to a destroyed node. Only its address is compared, and the
    // director is reached through the local copy, not the member.
    if (destroyedInReplay.empty() || !destroyedInReplay.contains(this)) {
        stack->popMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW);
    }
}

bool Node::isVisitableByVisitingCamera() const {
    const Camera* camera = Camera::getVisitingCamera();
    // With no visiting camera all nodes pass. Otherwise one common bit is enough: mask 5 matches
    // flag 4 but not flag 2.
    return camera == nullptr || (cameraMask & camera->getCameraFlag()) != 0;
}

// Starts from the matrix on top of the modelview stack, so a caller can place the tree by pushing
// one first.
void Node::visit() { visit(director->getRenderer(), director->getMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW), 1); }

void Node::draw() { draw(director->getRenderer(), modelViewTransform, 1); }

void Node::visit(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A fully transparent node is skipped with its whole branch, but not while a transform change
    // is waiting to be processed. This and the other early returns come before the push, so the
    // matrix stack stays balanced.
    if (!needRenderWhenNoOpacity && !transformUpdated && getDisplayedOpacity() == 0) {
        return;
    }
    if (!visibleOutside) {
        return;
    }
    uint8_t kind = getNodeKind();
    if (kind == kKindDrawAllowed && !isDrawAllowed()) {
        return;
    }
    if (hasPreVisit(kind)) {
        visitHelper_preVisit(renderer, parentTransform, parentFlags);
    }
    if (kind == kKindSkipByte && isVisitSkipped()) {
        return;
    }
    if ((visitFlags & kVisitSkipInvisible) != 0 && !isVisible()) {
        return;
    }
    if ((visitFlags & kVisitWidgetPreVisit) != 0) {
        visitHelper_adaptRenderers(renderer, parentTransform, parentFlags);
    }
    if ((visitFlags & kVisitProcessParentFlags) != 0) {
        visitHelper_processParentFlags(renderer, parentTransform, parentFlags);
    }
    if ((visitFlags & kVisitPushMatrix) != 0) {
        visitHelper_pushMatrix(renderer, parentTransform, parentFlags);
    }
    if (hasBeforeChildren(kind)) {
        visitHelper_before_children(renderer, parentTransform, parentFlags);
    }
    // The extra child is drawn inside whatever before_children opened and ahead of the ordinary
    // children. For the stencil kind, after_stencil follows directly, before any other child is
    // drawn.
    if (Node* kindChild = getKindChild()) {
        kindChild->visit(renderer, modelViewTransform, childrenFlags);
    }
    if (kind == kKindStencil) {
        visitHelper_after_stencil(renderer, parentTransform, parentFlags);
    }
    // Has to come before the split below, which relies on sorted children.
    sortAllChildren();
    // The walk holds the lists it goes over: a child's steps may change them.
    Vector<Node*> walked = (visitFlags & kVisitChildren) != 0 ? children : Vector<Node*>();
    // Children with a negative order are drawn before the node and so lie behind it, the others
    // after it. The protected children and the slices are split in the same way and nest inside:
    // children, protected, slices, own draw, slices, protected, children.
    size_t childSplit = negativeEnd(walked);
    for (size_t i = 0; i < childSplit; ++i) {
        walked.at(i)->visit(renderer, modelViewTransform, childrenFlags);
    }
    Vector<Node*> guarded;
    if ((visitFlags & kVisitProtectedChildren) != 0) {
        if (const Vector<Node*>* list = sortedProtectedChildren()) {
            guarded = *list;
        }
    }
    size_t guardedSplit = negativeEnd(guarded);
    for (size_t i = 0; i < guardedSplit; ++i) {
        guarded.at(i)->visit(renderer, modelViewTransform, childrenFlags);
    }
    Vector<Node*> slices;
    if (kind == kKindNineSlice) {
        // Has to run before the renderers are fetched, since it makes and sorts them.
        visitHelper_nineSliceBefore(renderer, parentTransform, parentFlags);
        slices = getNineSliceRenderers();
    }
    size_t sliceSplit = negativeEnd(slices);
    for (size_t i = 0; i < sliceSplit; ++i) {
        slices.at(i)->visit(renderer, modelViewTransform, childrenFlags);
    }
    if ((visitFlags & kVisitDraw) != 0) {
        visitHelper_draw(renderer, parentTransform, parentFlags);
    }
    for (size_t i = sliceSplit; i < slices.size(); ++i) {
        slices.at(i)->visit(renderer, modelViewTransform, childrenFlags);
    }
    for (size_t i = guardedSplit; i < guarded.size(); ++i) {
        guarded.at(i)->visit(renderer, modelViewTransform, childrenFlags);
    }
    for (size_t i = childSplit; i < walked.size(); ++i) {
        walked.at(i)->visit(renderer, modelViewTransform, childrenFlags);
    }
    if (hasAfterChildren(kind)) {
        // Comes before the pop, so the node's own matrix is still on top of the stack.
        visitHelper_after_children(renderer, parentTransform, parentFlags);
    }
    if ((visitFlags & kVisitPushMatrix) != 0) {
        visitHelper_popMatrix(renderer, parentTransform, parentFlags);
    }
    if (kind == kKindVisitImpl) {
        visitHelper_visitImpl(renderer, parentTransform, parentFlags);
    }
}

void Node::update_visit_order(Node* parentNode) {
    const auto* data = static_cast<const char*>(drawData());
    auto append = [&](VisitOperation operation) { visitList.push_back({this, parentNode, operation, data}); };
    uint8_t kind = getNodeKind();
    if (hasPreVisit(kind)) {
        append(&Node::visitHelper_preVisit);
    }
    // A node hidden now gets no further entries, nor does its branch, until the list is next
    // rebuilt.
    if ((visitFlags & kVisitSkipInvisible) != 0 && !isVisible()) {
        return;
    }
    if ((visitFlags & kVisitWidgetPreVisit) != 0) {
        append(&Node::visitHelper_adaptRenderers);
    }
    if ((visitFlags & kVisitProcessParentFlags) != 0) {
        append(&Node::visitHelper_processParentFlags);
    }
    if ((visitFlags & kVisitPushMatrix) != 0) {
        append(&Node::visitHelper_pushMatrix);
    }
    if (hasBeforeChildren(kind)) {
        append(&Node::visitHelper_before_children);
    }
    if (Node* kindChild = getKindChild()) {
        // Passing this node as the parent makes the child's steps take their matrix and flags from
        // it.
        kindChild->update_visit_order(this);
    }
    if (kind == kKindStencil) {
        append(&Node::visitHelper_after_stencil);
    }
    sortAllChildren();
    const Vector<Node*> empty;
    // References are enough here where visit takes copies: apart from the nine-slice preparation,
    // the steps are recorded and not run.
    const Vector<Node*>& walked = (visitFlags & kVisitChildren) != 0 ? children : empty;
    const Vector<Node*>* protectedList =
        (visitFlags & kVisitProtectedChildren) != 0 ? sortedProtectedChildren() : nullptr;
    const Vector<Node*>& guarded = protectedList != nullptr ? *protectedList : empty;
    size_t childSplit = negativeEnd(walked);
    size_t guardedSplit = negativeEnd(guarded);
    for (size_t i = 0; i < childSplit; ++i) {
        walked.at(i)->update_visit_order(this);
    }
    for (size_t i = 0; i < guardedSplit; ++i) {
        guarded.at(i)->update_visit_order(this);
    }
    Vector<Node*> slices;
    if (kind == kKindNineSlice) {
        // The renderer nodes are made and sorted now; each replay only refreshes them.
        visitHelper_nineSliceBefore(director->getRenderer(),
                                    parentNode != nullptr ? parentNode->modelViewTransform : Mat4::IDENTITY,
                                    parentNode != nullptr ? parentNode->childrenFlags : 0);
        append(&Node::visitHelper_nineSliceRefresh);
        slices = getNineSliceRenderers();
    }
    size_t sliceSplit = negativeEnd(slices);
    for (size_t i = 0; i < sliceSplit; ++i) {
        slices.at(i)->update_visit_order(this);
    }
    if ((visitFlags & kVisitDraw) != 0) {
        append(&Node::visitHelper_draw);
    }
    for (size_t i = sliceSplit; i < slices.size(); ++i) {
        slices.at(i)->update_visit_order(this);
    }
    for (size_t i = guardedSplit; i < guarded.size(); ++i) {
        guarded.at(i)->update_visit_order(this);
    }
    for (size_t i = childSplit; i < walked.size(); ++i) {
        walked.at(i)->update_visit_order(this);
    }
    if (hasAfterChildren(kind)) {
        append(&Node::visitHelper_after_children);
    }
    if ((visitFlags & kVisitPushMatrix) != 0) {
        append(&Node::visitHelper_popMatrix);
    }
    if (kind == kKindVisitImpl) {
        append(&Node::visitHelper_visitImpl);
    }
    // Has to be last, when the node's entries are complete and at the end of the list.
    joinLeafSteps();
}

// When a node's last four entries are its transform, push, draw and pop steps with nothing
// between them, one entry runs the four: the replay tests the same node for each of them.
void Node::fetchVisitFields() const {
    fetch(this);
    fetch(&modelViewTransform);
    // The matrix is 64 bytes long and may lie across two cache lines of that size; its first and
    // last bytes reach both.
    fetch(reinterpret_cast<const char*>(&modelViewTransform) + 63);
}

void Node::joinLeafSteps() {
    static const VisitOperation steps[] = {&Node::visitHelper_processParentFlags, &Node::visitHelper_pushMatrix,
                                           &Node::visitHelper_draw, &Node::visitHelper_popMatrix};
    const size_t count = visitList.size();
    if (count < 4) {
        return;
    }
    for (size_t i = 0; i < 4; ++i) {
        const VisitEntry& entry = visitList[count - 4 + i];
        // Anything recorded between the push and the draw, such as a child with a negative order,
        // or after the pop breaks the pattern, and the separate entries stay.
        if (entry.node != this || entry.operation != steps[i]) {
            return;
        }
    }
    // Keeps the first of the four, with its node and parent, and turns it into the joined step. Of
    // 10 entries 7 remain, and the one at index 6 becomes the leaf.
    visitList.resize(count - 3);
    visitList.back().operation = &Node::visitHelper_leaf;
}

void Node::fast_visit_running_scene(IRenderer* renderer, const Mat4& rootTransform, uint32_t rootFlags) {
    Node* root = Director::getInstance()->getRunningNode();
    if (root == nullptr) {
        return;
    }
    if (replaying) {
        // A step drawing the running scene again (a render texture of it) walks it the plain way:
        // the list is in use.
        root->visit(renderer, rootTransform, rootFlags);
        return;
    }
    if (isSceneGraphChanged()) {
        visitList.clear();
        root->update_visit_order(nullptr);
        // The sorts of the rebuild are part of it.
        setSceneGraphChanged(false);
    }
    Director* director = Director::getInstance();
    // The stack may already hold the caller's matrices, so the clean-up at the end goes down to
    // this depth and not to empty.
    size_t depth = director->getMatrixStackSize(Director::MATRIX_STACK_TYPE::MODELVIEW);
    replaying = true;
    // A step that changes the tree (a label's new text, a removed child) changes it for the next
    // frame's list; this frame goes on with the entries it started from, passing over the nodes
    // destroyed since.
    size_t count = visitList.size();
    // The count is fixed at the start, and the current size is tested as well in case the list
    // gets shorter.
    for (size_t index = 0; index < count && index < visitList.size(); ++index) {
        if (index + kFetchAhead < visitList.size()) {
            // Only addresses: a node destroyed meanwhile is not read.
            const VisitEntry& ahead = visitList[index + kFetchAhead];
            ahead.node->fetchVisitFields();
            if (ahead.drawData != nullptr) {
                for (size_t offset = 0; offset < 128; offset += 64) {
                    fetch(ahead.drawData + offset);
                }
            }
        }
        // Copied, so that the entry stays usable whatever its step does to the list.
        VisitEntry entry = visitList[index];
        // Has to come before the first use of the node or its parent below.
        if (!destroyedInReplay.empty() && namesADestroyedNode(entry)) {
            continue;
        }
        Node* node = entry.node;
        // Asked again for each step, since an earlier step or a change after the list was made may
        // have hidden the node.
        if ((node->visitFlags & kVisitSkipInvisible) != 0 && !node->isVisible()) {
            continue;
        }
        uint8_t kind = node->getNodeKind();
        if (kind == kKindSkipByte && node->isVisitSkipped()) {
            node->clearVisitSkipped();
            continue;
        }
        if (kind == kKindDrawAllowed && !node->isDrawAllowed()) {
            continue;
        }
        // The parent's processParentFlags entry stands earlier in the list, so these fields
        // already hold this frame's values.
        const Mat4& transform = entry.parent != nullptr ? entry.parent->modelViewTransform : rootTransform;
        uint32_t flags = entry.parent != nullptr ? entry.parent->childrenFlags : rootFlags;
        (node->*entry.operation)(renderer, transform, flags);
    }
    replaying = false;
    destroyedInReplay.clear();
    // A node destroyed between its push and its pop leaves its matrix behind.
    while (director->getMatrixStackSize(Director::MATRIX_STACK_TYPE::MODELVIEW) > depth) {
        director->popMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW);
    }
}

void Node::leaveVisitReplay(const Node* node) {
    // Outside a replay nothing is recorded. During one, a node must be reported as it is
    // destroyed, or its later entries would be run on freed memory.
    if (replaying) {
        destroyedInReplay.insert(node);
    }
}

// Counts entries and not nodes: a joined leaf counts as one.
size_t Node::getVisitListSize() { return visitList.size(); }

}  // namespace mirel2d
