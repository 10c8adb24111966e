/*
 * Keeps what a document's animations need at run time: sequences looked up by name or id, and
 * tables of base values, objects and node sequences for each node. The tables use plain node
 * pointers as keys and do not keep the nodes alive; only holdNode does that. Objects are retained
 * while listed and released when replaced, forgotten or at destruction. A node that goes away
 * should therefore be passed to forgetNode, or have its entries moved to its successor.
 */
#include "engine/mirel2d/mirel/mirelbuilder/ccb_animation_manager.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelbuilder {

namespace {

// Leaves the pointers in the map, so the caller must drop the map or its entry right after.
void releaseAll(const std::unordered_map<std::string, mirel2d::Ref*>& byName) {
    for (const auto& [name, object] : byName) {
        object->release();
    }
}

}  // namespace

CCBAnimationManager* CCBAnimationManager::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) CCBAnimationManager(),
                                              [](CCBAnimationManager* made) { return made->init(); });
}

// The running sequence's completion holds the manager (see runAnimationsForSequenceIdTweenDuration),
// so no action of the root can outlive it.
CCBAnimationManager::~CCBAnimationManager() {
    // The root is a plain pointer and gets no release, while setDelegate gives back a delegate
    // that was retained.
    rootNode = nullptr;
    setDelegate(nullptr);
    for (const auto& [node, byName] : objects) {
        releaseAll(byName);
    }
    // Pairs with the retain in holdNode; the set lists a node once, so one release is due for
    // each.
    for (mirel2d::Node* node : heldNodes) {
        node->release();
    }
}

int32_t CCBAnimationManager::getSequenceId(const char* name) const {
    for (CCBSequence* sequence : sequences) {
        // Compares the text, not the pointers. With duplicate names the first sequence wins, and a
        // null name matches nothing.
        if (name != nullptr && std::string(sequence->getName()) == name) {
            return sequence->getSequenceId();
        }
    }
    return -1;
}

CCBSequence* CCBAnimationManager::findSequence(int32_t id) const {
    for (CCBSequence* sequence : sequences) {
        if (sequence->getSequenceId() == id) {
            return sequence;
        }
    }
    return nullptr;
}

float CCBAnimationManager::getSequenceDuration(const char* name) const {
    // An unknown name becomes id -1; when no sequence has that id, the duration is 0.
    CCBSequence* sequence = findSequence(getSequenceId(name));
    return sequence == nullptr ? 0.0f : sequence->getDuration();
}

const char* CCBAnimationManager::getRunningSequenceName() const {
    return runningSequence == nullptr ? nullptr : runningSequence->getName();
}

const mirel2d::Size& CCBAnimationManager::getContainerSize(mirel2d::Node* node) const {
    // A null node asks for the container around the root; otherwise a node's own content size is
    // the container.
    return node == nullptr ? rootContainerSize : node->getContentSize();
}

void CCBAnimationManager::addNodeSequences(mirel2d::Node* node, const NodeSequences& byId) {
    // Replaces the node's whole earlier set instead of merging into it.
    nodeSequences[node] = byId;
}

void CCBAnimationManager::setBaseValue(const mirel2d::Value& value, mirel2d::Node* node,
                                       const std::string& propertyName) {
    baseValues[node][propertyName] = value;
}

const mirel2d::Value& CCBAnimationManager::findBaseValue(mirel2d::Node* node, const std::string& propertyName) {
    // Indexing adds an empty entry on a miss, so there is a Value to refer to, and a mere lookup
    // can grow the table. That is why this method is not const.
    return baseValues[node][propertyName];
}

void CCBAnimationManager::setObject(mirel2d::Ref* object, mirel2d::Node* node, const std::string& propertyName) {
    // Null does not clear an entry; the object set before stays.
    if (object == nullptr) {
        return;
    }
    // Retained before the old one is released, so setting the same object again cannot drop its
    // last reference.
    object->retain();
    auto& byName = objects[node];
    auto found = byName.find(propertyName);
    if (found != byName.end()) {
        found->second->release();
        found->second = object;
    } else {
        byName.emplace(propertyName, object);
    }
}

mirel2d::Ref* CCBAnimationManager::findObject(mirel2d::Node* node, const std::string& propertyName) const {
    auto byNode = objects.find(node);
    if (byNode == objects.end()) {
        return nullptr;
    }
    auto found = byNode->second.find(propertyName);
    return found == byNode->second.end() ? nullptr : found->second;
}

namespace {

// Moves the from node's entry onto the to node, replacing what the to node had.
template <typename Table>
void moveEntry(Table& table, mirel2d::Node* from, mirel2d::Node* to) {
    auto found = table.find(from);
    if (found == table.end()) {
        return;
    }
    // Taken out and erased before table[to] is touched, because an insertion may invalidate found.
    auto moved = std::move(found->second);
    table.erase(found);
    table[to] = std::move(moved);
}

// Drops the node from a list of nodes and the names that go with them, index by index.
void dropListed(std::vector<mirel2d::Node*>& nodes, mirel2d::ValueVector& names, mirel2d::Node* node) {
    // Runs backwards so that an erase does not shift entries still to be visited, and a node
    // listed twice is removed twice. The names list may be shorter than the nodes, hence the bound
    // check.
    for (size_t i = nodes.size(); i-- > 0;) {
        if (nodes[i] == node) {
            nodes.erase(nodes.begin() + static_cast<ptrdiff_t>(i));
            if (i < names.size()) {
                names.erase(names.begin() + static_cast<ptrdiff_t>(i));
            }
        }
    }
}

}  // namespace

void CCBAnimationManager::moveAnimationsFromNode(mirel2d::Node* from, mirel2d::Node* to) {
    moveEntry(baseValues, from, to);
    // Objects need more care than the other tables because their entries carry references. If the
    // from node has none, the to node keeps its own.
    if (auto found = objects.find(from); found != objects.end()) {
        // Whatever the to node held is given back: its entry is replaced.
        if (auto old = objects.find(to); old != objects.end()) {
            releaseAll(old->second);
            objects.erase(old);
        }
        // The references move along with the pointers, so no retain or release is due.
        moveEntry(objects, from, to);
    }
    moveEntry(nodeSequences, from, to);
}

// Clears the tables, lists and root pointer that name the node, so that none is left dangling. It
// does not touch heldNodes: a held node stays retained until the manager goes.
void CCBAnimationManager::forgetNode(mirel2d::Node* node) {
    baseValues.erase(node);
    if (auto found = objects.find(node); found != objects.end()) {
        releaseAll(found->second);
        objects.erase(found);
    }
    nodeSequences.erase(node);
    dropListed(documentOutletNodes, documentOutletNames, node);
    dropListed(documentCallbackNodes, documentCallbackNames, node);
    if (rootNode == node) {
        rootNode = nullptr;
    }
}

void CCBAnimationManager::setDelegate(CCBAnimationManagerDelegate* value) {
    // The delegate type need not be a Ref, so the cast finds out. One that is not a Ref is not
    // kept alive and must be cleared here before it is destroyed, since the next call inspects it
    // again.
    auto* oldRef = dynamic_cast<mirel2d::Ref*>(delegate);
    auto* newRef = dynamic_cast<mirel2d::Ref*>(value);
    if (newRef != nullptr) {
        // Taking the new reference first keeps a delegate alive when it is set again.
        newRef->retain();
    }
    if (oldRef != nullptr) {
        oldRef->release();
    }
    delegate = value;
}

void CCBAnimationManager::addDocumentOutletNode(mirel2d::Node* node) {
    if (node != nullptr) {
        documentOutletNodes.push_back(node);
    }
}

namespace {

// Whether the node or a node below it holds the manager (a document's root holds its own as its user
// object): the manager holding such a node would make a cycle that nothing ever frees.
bool HoldsManager(const mirel2d::Node* node, const CCBAnimationManager* manager) {
    if (node->getUserObject() == manager) {
        return true;
    }
    // Searches the whole subtree depth first and stops at the first match.
    for (const mirel2d::Node* child : node->getChildren()) {
        if (HoldsManager(child, manager)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CCBAnimationManager::holdNode(mirel2d::Node* node) {
    // A second call for the same node adds no reference. The subtree is searched only now, so the
    // manager must not be attached at or below a held node later.
    if (node == nullptr || heldNodes.count(node) != 0 || HoldsManager(node, this)) {
        return;
    }
    heldNodes.insert(node);
    node->retain();
}

// A node may be listed more than once; forgetNode removes each occurrence.
void CCBAnimationManager::addDocumentCallbackNode(mirel2d::Node* node) {
    if (node != nullptr) {
        documentCallbackNodes.push_back(node);
    }
}

}  // namespace mirelbuilder
