/*
 * Keeps the structure of the UI tree and drives the life cycle through it. Adding a child checks
 * it, appends it, then links, enters and tints it; removal runs the exit steps while the child is
 * still linked and held. Siblings are sorted lazily by Z order and arrival. Scheduling, actions
 * and events are forwarded to managers that the node retains, and they are paused and resumed with
 * its running state. Life-cycle walks go over a copy of the child list, so that callbacks may
 * change the list itself.
 */
#include "engine/mirel2d/mirel/nodes/node.h"

#include <algorithm>
#include <regex>

#include "engine/filesystem/all_zpk_files_hash.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"
#include "engine/mirel2d/mirel/nodes/component.h"
#include "engine/mirel2d/mirel/nodes/component_container.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"

namespace mirel2d {

namespace {

// One counter serves all nodes, so a child that changes parents still gets a number later than
// those of its new siblings.
int32_t orderOfArrivalCounter = 0;
bool sceneGraphChanged = false;

ScriptEngineProtocol* scriptEngine() { return ScriptEngineManager::getInstance()->getScriptEngine(); }

// Handles one path level per call. The text before the first slash is a regular expression that
// must match a child's whole name, and the rest is searched under each match: "a/b" hands the
// callback each b below an a. True means that the callback asked to stop.
bool searchDirect(const Node* node, const std::string& name, const std::function<bool(Node*)>& callback) {
    size_t slash = name.find('/');
    std::string pattern = slash == std::string::npos ? name : name.substr(0, slash);
    bool hasSubPath = slash != std::string::npos;
    std::string subPath = hasSubPath ? name.substr(slash + 1) : std::string();
    std::regex compiled;
    // A malformed pattern is logged and counts as no match, so the exception never reaches the
    // caller.
    try {
        compiled = std::regex(pattern);
    } catch (const std::regex_error&) {
        log("mirel2d: enumerateChildren: bad name pattern \"%s\"", pattern.c_str());
        return false;
    }
    // A callback may change the children: walk a retained copy.
    Vector<Node*> children = node->getChildren();
    for (Node* child : children) {
        if (!std::regex_match(child->getName(), compiled)) {
            continue;
        }
        // Only the last path level reaches the callback. A true answer unwinds every level of the
        // search.
        if (hasSubPath ? searchDirect(child, subPath, callback) : callback(child)) {
            return true;
        }
    }
    return false;
}

// Applies the whole pattern to this node's children, then starts it afresh from each child, so
// matches near the top are reported before those deeper in the same branch.
bool searchRecursive(const Node* node, const std::string& name, const std::function<bool(Node*)>& callback) {
    if (searchDirect(node, name, callback)) {
        return true;
    }
    Vector<Node*> children = node->getChildren();
    for (Node* child : children) {
        if (searchRecursive(child, name, callback)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A failed init deletes the node directly, since it is not yet autoreleased. A caller that wants
// to keep the result must retain it or add it to a parent.
Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

int32_t Node::nextOrderOfArrival() { return orderOfArrivalCounter++; }
bool Node::isSceneGraphChanged() { return sceneGraphChanged; }
void Node::setSceneGraphChanged(bool changed) { sceneGraphChanged = changed; }

// The managers are retained one by one because each can later be replaced for this node alone. The
// action manager may be null and is checked before use; the scheduler and the dispatcher are used
// unchecked and must exist.
Node::Node()
    : director(Director::getInstance()),
      scheduler(director->getScheduler()),
      actionManager(director->getActionManager()),
      eventDispatcher(director->getEventDispatcher()) {
    scheduler->retain();
    if (actionManager != nullptr) {
        actionManager->retain();
    }
    eventDispatcher->retain();
    ScriptEngineProtocol* engine = scriptEngine();
    scriptType = engine != nullptr ? engine->getScriptType() : 0;
}

Node::~Node() {
    sceneGraphChanged = true;
    // A replay of the visit list may still hold entries for this node, and they must be passed
    // over before the pointer dies.
    leaveVisitReplay(this);
    logWithLevel(20, "deallocing Node: %p - tag: %i", static_cast<void*>(this), tag);
    if (updateScriptHandler != 0 && scriptEngine() != nullptr) {
        scriptEngine()->removeScriptHandler(updateScriptHandler);
    }
    setScriptData(nullptr);
    replaceRetained(&userObject, static_cast<Ref*>(nullptr));
    replaceRetained(&glProgramState, static_cast<GLProgramState*>(nullptr));
    // Children retained elsewhere outlive this node, and their parent pointer is a plain one that
    // would dangle.
    for (Node* child : children) {
        child->parent = nullptr;
    }
    removeAllComponents();
    componentContainer.reset();
    if (actionManager != nullptr) {
        actionManager->release();
    }
    scheduler->release();
    // The listeners go first, because the release below may be the dispatcher's last.
    eventDispatcher->removeEventListenersForTarget(this);
    eventDispatcher->release();
}

std::string Node::getDescription() const { return "<Node | Tag = " + std::to_string(tag); }

void Node::setName(const std::string& value) {
    name = value;
    // getChildByName compares this hash before the text, so the name and the hash must change
    // together.
    nameHash = zubo::filesystem::Fnv1a32(value.data(), value.size());
}

void Node::setUserObject(Ref* object) { replaceRetained(&userObject, object); }

void Node::inheritUserObject(Node* node) { setUserObject(node->getUserObject()); }

void Node::setScriptData(void* object) {
    ScriptEngineProtocol* engine = scriptEngine();
    if (engine == nullptr || engine->getScriptType() != kScriptTypePython) {
        return;
    }
    // The new object is retained before the old one is released, so setting the object already
    // held cannot drop its last reference.
    if (object != nullptr) {
        engine->retainScriptObject(object);
    }
    if (scriptData != nullptr) {
        engine->releaseScriptObject(scriptData);
    }
    scriptData = object;
}

void Node::setGLProgramState(GLProgramState* state) {
    if (state != glProgramState) {
        replaceRetained(&glProgramState, state);
    }
}

void Node::setGLProgram(GLProgram* program) {
    // A state that already holds this program is kept, even if the lookup below would give another
    // one.
    if (glProgramState != nullptr && glProgramState->getGLProgram() == program) {
        return;
    }
    setGLProgramState(program != nullptr ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr);
}

GLProgram* Node::getGLProgram() const { return glProgramState != nullptr ? glProgramState->getGLProgram() : nullptr; }

// Climbs one parent at a time and ends at the first whose flag is off. This version only passes
// the event on; acting on it takes an override.
void Node::interceptTouchEventByNode(int32_t event, Node* sender, Touch* touch) {
    if (parent != nullptr && parent->processTransitionEvent) {
        parent->interceptTouchEventByNode(event, sender, touch);
    }
}

void Node::refreshLayout() {
    for (Node* child : children) {
        child->refreshLayout();
    }
}

void Node::reloadTextureChildren() {
    reloadTexture();
    for (Node* child : children) {
        child->reloadTextureChildren();
    }
}

void Node::unloadTextureChildren() {
    unloadTexture();
    for (Node* child : children) {
        child->unloadTextureChildren();
    }
}

void Node::updateTransform() {
    for (Node* child : children) {
        child->updateTransform();
    }
}

// ---- Children ----

void Node::addChild(Node* child) { addChild(child, child->localZOrder, child->name); }

// Passing the child's own name lets the overload that stores a name leave it unchanged, and the
// tag is not touched.
void Node::addChild(Node* child, int32_t z) { addChild(child, z, child->name); }

bool Node::canAdopt(const Node* child) const {
    if (child == nullptr) {
        log("mirel2d: addChild: the child is null");
        return false;
    }
    if (child->parent != nullptr) {
        log("mirel2d: addChild: the child already has a parent");
        return false;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // the recursive walks endless.
    for (const Node* ancestor = this; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor == child) {
            log("mirel2d: addChild: a node cannot be its own descendant");
            return false;
        }
    }
    return true;
}

void Node::propagateFontScaleTo(Node* child) {
    // A positive original scale stands in for the current X scale: with a font scale of 2 and an
    // original scale of 0.5 the child gets 1, whatever scaleX is.
    if (originalScaleX > 0.0f) {
        child->resetFontScale(fontScale * originalScaleX);
        return;
    }
    float factor = scaleX;
    // The flag is used up by the first child added. That child gets a factor of 1 and carries the
    // flag itself only while its font scale is reset, so its own children can be treated alike.
    if (useDefaultScaleWhenAddChild) {
        useDefaultScaleWhenAddChild = false;
        child->setUseDefaultScaleWhenAddChild(true);
        factor = 1.0f;
    }
    child->resetFontScale(fontScale * factor);
    child->setUseDefaultScaleWhenAddChild(false);
}

void Node::finishAdoption(Node* child) {
    // Linked before it enters, so that code run by onEnter can already reach the parent.
    child->setParent(this);
    child->setOrderOfArrival(nextOrderOfArrival());
    // A child of a running node enters at once. If the node's transition is still going on, the
    // second step comes later, with the node's own onEnterTransitionDidFinish.
    if (running) {
        child->onEnter();
        if (transitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
    if (cascadeColorEnabled) {
        child->updateDisplayedColor(displayedColor);
    }
    if (cascadeOpacityEnabled) {
        child->updateDisplayedOpacity(displayedOpacity);
    }
}

bool Node::insertChild(Node* child, int32_t z) {
    if (!canAdopt(child)) {
        return false;
    }
    propagateFontScaleTo(child);
    if (children.empty()) {
        children.reserve(4);
    }
    transformUpdated = true;
    // The child goes to the end of the list whatever its Z order; the flag makes the next
    // sortAllChildren put it in place.
    reorderChildDirty = true;
    children.pushBack(child);
    child->_setLocalZOrder(z);
    return true;
}

void Node::addChild(Node* child, int32_t z, int32_t newTag) {
    if (insertChild(child, z)) {
        // Stored before finishAdoption, which may run the child's enter callback, so a lookup by
        // tag from there finds it.
        child->setTag(newTag);
        finishAdoption(child);
    }
}

void Node::addChild(Node* child, int32_t z, const std::string& newName) {
    if (insertChild(child, z)) {
        child->setName(newName);
        finishAdoption(child);
    }
}

void Node::addChildToCenter(Node* child) {
    addChild(child);
    // Half the current size: 200 by 100 puts the child at (100, 50). A later change of size does
    // not move it.
    child->setPosition(contentSize.width * 0.5f, contentSize.height * 0.5f);
}

// With duplicate tags the first in the list's present order wins, and a sort can change which one
// that is.
Node* Node::getChildByTag(int32_t wanted) const {
    for (Node* child : children) {
        if (child != nullptr && child->tag == wanted) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& wanted) const {
    uint32_t hash = zubo::filesystem::Fnv1a32(wanted.data(), wanted.size());
    for (Node* child : children) {
        // The hash rules out most names cheaply; the text comparison settles two names that share
        // a hash.
        if (child->nameHash == hash && child->name == wanted) {
            return child;
        }
    }
    return nullptr;
}

void Node::enumerateChildren(const std::string& pattern, const std::function<bool(Node*)>& callback) const {
    std::string rest = pattern;
    // At least one character must follow the marker: "//a" looks for a at every depth, while "//"
    // alone stays an ordinary pattern.
    bool recursive = rest.size() > 2 && rest.compare(0, 2, "//") == 0;
    if (recursive) {
        rest.erase(0, 2);
    }
    bool fromParent = rest.size() > 3 && rest.compare(rest.size() - 3, 3, "/..") == 0;
    if (fromParent) {
        rest.erase(rest.size() - 3);
        rest = "[[:alnum:]]+/" + rest;
    }
    if (recursive) {
        searchRecursive(this, rest, callback);
    } else {
        searchDirect(this, rest, callback);
    }
}

void Node::setParent(Node* value) {
    parent = value;
    // The matrices to and from world space run through the parent, so a new link makes the node's
    // transform count as changed.
    markTransformDirty();
}

void Node::removeFromParentAndCleanup(bool cleanupToo) {
    if (parent != nullptr) {
        parent->removeChild(this, cleanupToo);
    }
}

// The order matters: the exit steps and the cleanup can still reach the parent, and the link is
// cut last. The caller must keep the child alive throughout and take it off the list.
void Node::releaseChild(Node* child, bool cleanupToo) {
    if (running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and scheduled callbacks are merely paused by onExit and go on when
    // the child enters again.
    if (cleanupToo) {
        child->cleanup();
    }
    child->setParent(nullptr);
}

void Node::releaseAll(Vector<Node*>& list, bool cleanupToo) {
    // Taken first, so that exits that touch the list do not change what is walked.
    Vector<Node*> leaving = std::move(list);
    // Assigned afresh so that the list is surely empty, whatever the move left in it.
    list = Vector<Node*>();
    for (Node* child : leaving) {
        releaseChild(child, cleanupToo);
    }
}

void Node::removeChild(Node* child, bool cleanupToo) {
    // A node that is not in the list gives a negative index and is ignored.
    ptrdiff_t index = children.empty() ? -1 : children.getIndex(child);
    if (index >= 0) {
        // Held through its exit, which may take it out of the list itself.
        child->retain();
        releaseChild(child, cleanupToo);
        // Erased by object, since the exit callbacks may have shifted the index found above.
        children.eraseObject(child);
        child->release();
    }
}

void Node::removeChildByTag(int32_t wanted, bool cleanupToo) {
    Node* child = getChildByTag(wanted);
    if (child == nullptr) {
        logWithLevel(0, "mirel2d: removeChildByTag(tag = %d): child not found!", wanted);
        return;
    }
    removeChild(child, cleanupToo);
}

void Node::removeChildByName(const std::string& wanted, bool cleanupToo) {
    Node* child = getChildByName(wanted);
    if (child == nullptr) {
        logWithLevel(0, "mirel2d: removeChildByName(name = %s): child not found!", wanted.c_str());
        return;
    }
    removeChild(child, cleanupToo);
}

void Node::removeAllChildrenWithCleanup(bool cleanupToo) { releaseAll(children, cleanupToo); }

void Node::reorderChild(Node* child, int32_t z) {
    reorderChildDirty = true;
    // A fresh number puts the child after its siblings of equal Z order, even when its Z order has
    // not changed.
    child->setOrderOfArrival(nextOrderOfArrival());
    child->_setLocalZOrder(z);
}

// Arrival breaks ties between equal Z orders. std::sort is not stable, so without it such siblings
// could swap places from one sort to the next.
bool Node::comesBefore(const Node* a, const Node* b) {
    return a->getLocalZOrder() < b->getLocalZOrder() ||
           (a->getLocalZOrder() == b->getLocalZOrder() && a->orderOfArrival < b->orderOfArrival);
}

void Node::sortAllChildren() {
    // Any number of additions and reorders since the last call cost a single sort.
    if (!reorderChildDirty) {
        return;
    }
    std::sort(children.begin(), children.end(), comesBefore);
    reorderChildDirty = false;
    sceneGraphChanged = true;
}

// Top only among siblings of the same Z order, as arrival is just the tie-break; a sibling with a
// higher Z order stays above.
void Node::setChildTop(Node* child) {
    reorderChildDirty = true;
    child->setOrderOfArrival(nextOrderOfArrival());
    eventDispatcher->setDirtyForNode(child);
}

void Node::setLocalZOrder(int32_t z) {
    if (z == localZOrder) {
        return;
    }
    // Stored before the parent is told, so a repeated call with the same value returns early.
    localZOrder = z;
    if (parent != nullptr) {
        parent->reorderChild(this, z);
    }
    eventDispatcher->setDirtyForNode(this);
}

void Node::setGlobalZOrder(float z) {
    if (z == globalZOrder) {
        return;
    }
    // Global order plays no part in comesBefore, so the siblings need no new sort.
    globalZOrder = z;
    eventDispatcher->setDirtyForNode(this);
}

// ---- Life cycle ----

void Node::onEnter() {
    // The node does not count as running yet, so children added by the callback are not entered by
    // finishAdoption. They enter in the walk below, whose copy is taken afterwards.
    if (onEnterCallback) {
        onEnterCallback();
    }
    transitionFinished = false;
    Vector<Node*> entering = children;
    for (Node* child : entering) {
        child->onEnter();
    }
    // Whatever was scheduled or run before this point started paused, because running was still
    // false. This sets it going.
    resume();
    running = true;
    sceneGraphChanged = true;
}

void Node::onEnterTransitionDidFinish() {
    if (onEnterTransitionDidFinishCallback) {
        onEnterTransitionDidFinishCallback();
    }
    // Set before the walk, so a child added to this running node by a callback gets both entry
    // steps from finishAdoption.
    transitionFinished = true;
    Vector<Node*> finishing = children;
    for (Node* child : finishing) {
        child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    if (onExitTransitionDidStartCallback) {
        onExitTransitionDidStartCallback();
    }
    Vector<Node*> starting = children;
    for (Node* child : starting) {
        child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    if (onExitCallback) {
        onExitCallback();
    }
    // Paused and marked as not running before the children exit, so a child added meanwhile is not
    // entered.
    pause();
    running = false;
    Vector<Node*> leaving = children;
    for (Node* child : leaving) {
        child->onExit();
    }
    sceneGraphChanged = true;
}

// Ends for good what onExit only paused, here and in the whole subtree. Event listeners are not
// removed here; they stay until the destructor or a change of dispatcher.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (scriptType != 0 && scriptEngine() != nullptr) {
        ScriptNodeEventData data{this, &kNodeOnCleanup};
        ScriptEvent event{ScriptEventType::kNodeEvent, &data};
        scriptEngine()->sendEvent(&event);
    }
    Vector<Node*> cleaning = children;
    for (Node* child : cleaning) {
        child->cleanup();
    }
}

void Node::update(float dt) {
    // The script handler runs before the components, and a handler without an installed engine is
    // passed over.
    if (updateScriptHandler != 0 && scriptEngine() != nullptr) {
        ScriptScheduleData data{updateScriptHandler, dt, nullptr};
        ScriptEvent event{ScriptEventType::kSchedule, &data};
        scriptEngine()->sendEvent(&event);
    }
    if (componentContainer != nullptr && !componentContainer->isEmpty()) {
        componentContainer->visit(dt);
    }
}

// ---- Scheduler, actions and events ----

void Node::setScheduler(Scheduler* value) {
    if (value == scheduler) {
        return;
    }
    // Callbacks are dropped, not moved to the new scheduler, so the caller must schedule them
    // again.
    scheduler->unscheduleTarget(this);
    replaceRetained(&scheduler, value);
}

// The last argument asks for a paused start while the node is not running; the resume in onEnter
// then releases it.
void Node::scheduleUpdateWithPriority(int32_t priority) { scheduler->scheduleUpdate(this, priority, !running); }

void Node::unscheduleUpdate() {
    scheduler->unschedulePerFrame(this);
    if (updateScriptHandler != 0) {
        if (scriptEngine() != nullptr) {
            scriptEngine()->removeScriptHandler(updateScriptHandler);
        }
        // Zeroed so that neither update nor the destructor uses a handler already removed.
        updateScriptHandler = 0;
    }
}

void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kRepeatForever, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval, uint32_t repeat, float delay) {
    scheduler->scheduleSelector(selector, this, interval, repeat, delay, !running);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    if (selector != nullptr) {
        scheduler->unscheduleSelector(selector, this);
    }
}

bool Node::isScheduled(const std::string& key) const { return scheduler->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler->unscheduleTarget(this); }

void Node::pause() {
    scheduler->pauseTarget(this);
    if (actionManager != nullptr) {
        actionManager->pauseTarget(this);
    }
    eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler->resumeTarget(this);
    if (actionManager != nullptr) {
        actionManager->resumeTarget(this);
    }
    eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::setActionManager(ActionManagerProtocol* manager) {
    if (manager == actionManager) {
        return;
    }
    // Stopped while the old manager is still held; running actions are not carried over to the new
    // one.
    stopAllActions();
    replaceRetained(&actionManager, manager);
}

Action* Node::runAction(Action* action) {
    if (actionManager == nullptr || action == nullptr) {
        log("mirel2d: runAction: no action manager or no action");
        // The action comes back even when it was not started, so the result does not tell whether
        // it runs.
        return action;
    }
    actionManager->addAction(action, this, !running);
    return action;
}

void Node::stopAllActions() {
    if (actionManager != nullptr) {
        actionManager->removeAllActionsFromTarget(this);
    }
}

void Node::stopAction(Action* action) {
    if (actionManager != nullptr) {
        actionManager->stopAction(action);
    }
}

void Node::stopActionByTag(int32_t wanted) {
    if (actionManager != nullptr) {
        actionManager->removeActionByTag(wanted, this);
    }
}

void Node::stopAllActionsByTag(int32_t wanted) {
    if (actionManager != nullptr) {
        actionManager->removeAllActionsByTag(wanted, this);
    }
}

Action* Node::getActionByTag(int32_t wanted) const {
    return actionManager != nullptr ? actionManager->getActionByTag(wanted, this) : nullptr;
}

ptrdiff_t Node::getNumberOfRunningActions() const {
    return actionManager != nullptr ? actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (dispatcher == eventDispatcher) {
        return;
    }
    // The old dispatcher forgets this node's listeners before it may be released. They are not
    // registered with the new one.
    eventDispatcher->removeEventListenersForTarget(this);
    replaceRetained(&eventDispatcher, dispatcher);
}

// ---- Components ----

bool Node::addComponent(Component* component) {
    // Made with the first component, so a node without any carries just a null pointer.
    if (componentContainer == nullptr) {
        componentContainer = std::make_unique<ComponentContainer>(this);
    }
    return componentContainer->add(component);
}

bool Node::removeComponent(Component* component) {
    return componentContainer != nullptr && componentContainer->remove(component);
}

bool Node::removeComponent(const std::string& componentName) {
    return componentContainer != nullptr && componentContainer->remove(componentName);
}

void Node::removeAllComponents() {
    if (componentContainer != nullptr) {
        componentContainer->removeAll();
    }
}

Component* Node::getComponent(const std::string& componentName) const {
    return componentContainer != nullptr ? componentContainer->get(componentName) : nullptr;
}

// ---- Visibility ----

void Node::setVisible(bool value) {
    if (value == visible) {
        return;
    }
    visible = value;
    sceneGraphChanged = true;
    // Only showing needs this: an ancestor may have moved while the node was hidden and passed
    // over.
    if (visible) {
        markTransformDirty();
    }
}

// Looks only at the ancestors of the node passed in, not at that node's own flag, which is why
// isReallyVisible tests both. A null node or one without a parent gives true.
bool Node::isAncestorsVisible(const Node* node) const {
    for (; node != nullptr; node = node->parent) {
        if (node->parent != nullptr && !node->parent->isVisible()) {
            return false;
        }
    }
    return true;
}

void Node::setVisibleOutside(bool value) {
    // Only the change from false to true marks the transform; other calls just store the value.
    if (value && !visibleOutside) {
        markTransformDirty();
    }
    visibleOutside = value;
}

void Node::setCameraMask(uint16_t mask, bool applyChildren) {
    cameraMask = mask;
    // Replaces the mask of every descendant rather than combining the two. Children added later
    // keep their own mask.
    if (applyChildren) {
        for (Node* child : children) {
            child->setCameraMask(mask, applyChildren);
        }
    }
}

}  // namespace mirel2d
