/*
 * Steps the running actions of many nodes, with one record per node that holds its action array
 * and paused flag. addAction creates a record and retains the node; deleteRecord undoes both.
 * Actions may add or remove actions, themselves included, while update is stepping them. For that
 * reason the running action is retained on removal and the current record is only flagged, and
 * update releases or deletes them once it has finished with them.
 */
#include "engine/mirel2d/mirel/actions/action_manager.h"

#include "engine/mirel2d/mirel/actions/action.h"
#include "engine/mirel2d/mirel/base/c_array.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

ActionManager* ActionManager::create() {
    auto* manager = new ActionManager();
    manager->autorelease();
    return manager;
}

ActionManager::~ActionManager() {
    logWithLevel(20, "deallocing ActionManager: %p", static_cast<void*>(this));
    removeAllActions();
}

void ActionManager::deleteRecord(TargetRecord* record) {
    // The node is read first because the record is not used after its removal. The release comes
    // last: it may destroy the node, and by then no record points to it.
    Node* node = record->node;
    if (record->actions != nullptr) {
        ccArrayFree(record->actions);
    }
    targets.remove(record);
    node->release();
}

void ActionManager::removeRecordOrDefer(TargetRecord* record) {
    if (record == currentTarget) {
        // update is still walking this record, so it is only flagged here; update deletes it after
        // the action loop if it is still empty.
        currentTargetSalvaged = true;
    } else {
        deleteRecord(record);
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        log("mirel2d: addAction: no action or no target");
        return;
    }
    TargetRecord* record = targets.find(target);
    if (record == nullptr) {
        record = targets.append(target);
        // The paused argument counts just for a new record; a node already known keeps its present
        // state.
        record->paused = paused;
        target->retain();
        record->node = target;
    }
    if (record->actions == nullptr) {
        record->actions = ccArrayNew(4);
    } else if (record->actions->num == record->actions->max) {
        ccArrayDoubleCapacity(record->actions);
    }
    ccArrayAppendObject(record->actions, action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    for (TargetRecord* record = targets.first(); record != nullptr;) {
        // The next record is saved first, since the removal may delete this one.
        TargetRecord* next = record->next;
        removeAllActionsFromTarget(record->node);
        record = next;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (target == nullptr) {
        return;
    }
    TargetRecord* record = targets.find(target);
    if (record == nullptr) {
        return;
    }
    if (record->actions != nullptr) {
        // The running action's step is still on the stack, so it must outlive the emptying of the
        // array. The flag keeps it from being retained twice and tells update to release it.
        if (record->currentAction != nullptr && !record->currentActionSalvaged &&
            ccArrayContainsObject(record->actions, record->currentAction)) {
            record->currentAction->retain();
            record->currentActionSalvaged = true;
        }
        ccArrayRemoveAllObjects(record->actions);
    }
    removeRecordOrDefer(record);
}

void ActionManager::removeActionAtIndex(ptrdiff_t index, TargetRecord* record) {
    Action* action = static_cast<Action*>(record->actions->arr[index]);
    if (action == record->currentAction && !record->currentActionSalvaged) {
        record->currentAction->retain();
        record->currentActionSalvaged = true;
    }
    ccArrayRemoveObjectAtIndex(record->actions, index, true);
    // Keeps update's loop from skipping an action. With A, B, C and B running at index 1, removing
    // A or B sets the index to 0, and the loop's increment then reaches C at 1. Removing C leaves
    // the index alone.
    if (record->actionIndex >= index) {
        record->actionIndex--;
    }
    // The record may be deleted here, so callers must not use it afterwards without looking it up
    // again.
    if (record->actions->num == 0) {
        removeRecordOrDefer(record);
    }
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    TargetRecord* record = targets.find(action->getOriginalTarget());
    if (record == nullptr) {
        logWithLevel(0, "mirel2d: removeAction: Target not found");
        return;
    }
    if (record->actions == nullptr) {
        return;
    }
    ptrdiff_t index = ccArrayGetIndexOfObject(record->actions, action);
    if (index != kInvalidIndex) {
        removeActionAtIndex(index, record);
    }
}

void ActionManager::stopAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    TargetRecord* record = targets.find(action->getOriginalTarget());
    const bool running = record != nullptr && record->actions != nullptr &&
                         ccArrayGetIndexOfObject(record->actions, action) != kInvalidIndex;
    // An action inside its own step is removed without a call to stop.
    if (running && action != record->currentAction) {
        // Its stop may drop the last other reference to it.
        action->retain();
        action->stop();
        removeAction(action);
        action->release();
        return;
    }
    removeAction(action);
}

void ActionManager::removeActionByTag(int32_t tag, Node* target) {
    TargetRecord* record = targets.find(target);
    if (record == nullptr || record->actions == nullptr) {
        return;
    }
    for (ptrdiff_t i = 0; i < record->actions->num; ++i) {
        auto* action = static_cast<Action*>(record->actions->arr[i]);
        if (action->getTag() == tag && action->getOriginalTarget() == target) {
            removeActionAtIndex(i, record);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int32_t tag, Node* target) {
    TargetRecord* record = targets.find(target);
    if (record == nullptr || record->actions == nullptr) {
        return;
    }
    // The record may go with its last action.
    ptrdiff_t i = 0;
    // After a removal the next action moves into slot i, so i advances just when nothing was
    // removed. A record that update is walking stays in the list, and the count ends the loop
    // instead.
    while (targets.find(target) == record && i < record->actions->num) {
        auto* action = static_cast<Action*>(record->actions->arr[i]);
        if (action->getTag() == tag && action->getOriginalTarget() == target) {
            removeActionAtIndex(i, record);
        } else {
            ++i;
        }
    }
}

Action* ActionManager::getActionByTag(int32_t tag, const Node* target) const {
    TargetRecord* record = targets.find(target);
    if (record == nullptr || record->actions == nullptr) {
        return nullptr;
    }
    for (ptrdiff_t i = 0; i < record->actions->num; ++i) {
        auto* action = static_cast<Action*>(record->actions->arr[i]);
        if (action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

ptrdiff_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetRecord* record = targets.find(target);
    return record == nullptr || record->actions == nullptr ? 0 : record->actions->num;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetRecord* record = targets.find(target)) {
        record->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetRecord* record = targets.find(target)) {
        record->paused = false;
    }
}

// Returns just the nodes that were running, so handing the list to resumeTargets does not wake
// those paused earlier.
Vector<Node*> ActionManager::pauseAllRunningActions() {
    Vector<Node*> paused;
    for (TargetRecord* record = targets.first(); record != nullptr; record = record->next) {
        if (!record->paused) {
            record->paused = true;
            paused.pushBack(record->node);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& nodes) {
    for (Node* node : nodes) {
        resumeTarget(node);
    }
}

void ActionManager::update(float dt) {
    for (TargetRecord* record = targets.first(); record != nullptr;) {
        currentTarget = record;
        currentTargetSalvaged = false;
        if (!record->paused) {
            // The count is read anew each time, so an action added to this node during a step is
            // stepped in the same frame. The paused flag is not: a pause set during a step takes
            // effect in the next frame.
            for (record->actionIndex = 0; record->actions != nullptr && record->actionIndex < record->actions->num;
                 ++record->actionIndex) {
                auto* action = static_cast<Action*>(record->actions->arr[record->actionIndex]);
                record->currentAction = action;
                if (action == nullptr) {
                    continue;
                }
                record->currentActionSalvaged = false;
                action->step(dt);
                if (record->currentActionSalvaged) {
                    action->release();
                } else if (action->isDone()) {
                    action->stop();
                    // Cleared before the removal, or removeActionAtIndex would take the action for
                    // the running one and retain it with no release to follow. The lookup uses the
                    // original target, which stop must therefore leave in place.
                    record->currentAction = nullptr;
                    removeAction(action);
                }
                record->currentAction = nullptr;
            }
        }
        // Read only after the steps, which may have added or deleted neighbouring records; this
        // one is still there because its deletion is deferred.
        TargetRecord* next = record->next;
        // A step may have emptied the record and then added a new action; the record is then kept
        // despite the flag.
        if (currentTargetSalvaged && (record->actions == nullptr || record->actions->num == 0)) {
            deleteRecord(record);
        }
        record = next;
    }
    // Outside update no record is current, so removals delete emptied records at once.
    currentTarget = nullptr;
}

}  // namespace mirel2d
