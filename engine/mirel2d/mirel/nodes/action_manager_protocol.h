#pragma once

#include <cstdint>
#include <functional>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"

namespace mirel2d {

class Action;
class Node;

// What nodes ask of the action manager that steps their actions: the manager lives with the
// actions, above the nodes it animates.
class ActionManagerProtocol : public Ref {
public:
    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAllActions() = 0;
    virtual void removeAllActionsFromTarget(Node* target) = 0;
    virtual void removeAction(Action* action) = 0;
    // A running action hears its stop, then is removed; one stepping now (stopped from its own step) is
    // only removed, since its step goes on after the call; one not running is only looked up for removal.
    virtual void stopAction(Action* action) = 0;
    virtual void removeActionByTag(int32_t tag, Node* target) = 0;
    virtual void removeAllActionsByTag(int32_t tag, Node* target) = 0;
    virtual Action* getActionByTag(int32_t tag, const Node* target) const = 0;
    virtual ptrdiff_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;
    virtual Vector<Node*> pauseAllRunningActions() = 0;
    virtual void resumeTargets(const Vector<Node*>& targets) = 0;
    virtual void update(float dt) = 0;
};

// Where the director gets its action manager when it is made: the actions library's, installed by
// whoever links that library (the engine's UI module, or a test). Without a factory the director
// has none until one is set.
using ActionManagerFactory = std::function<ActionManagerProtocol*()>;
void setActionManagerFactory(ActionManagerFactory factory);
// Autoreleased, or null without a factory.
ActionManagerProtocol* createActionManager();

}  // namespace mirel2d
