#pragma once

#include "engine/mirel2d/mirel/base/target_table.h"
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"

namespace mirel2d {

struct ccArray;

// Owns every running action and steps them once a frame, filed per node in the order the nodes
// first got actions. Each node with actions is retained until its last action goes. An action's
// step may remove any action, all actions of its own node included: the action being stepped and
// its node's record stay alive until the step and the node's turn end.
class ActionManager : public ActionManagerProtocol {
public:
    static ActionManager* create();

    ~ActionManager() override;

    // The paused flag counts only for a node without actions yet.
    void addAction(Action* action, Node* target, bool paused) override;
    void removeAllActions() override;
    void removeAllActionsFromTarget(Node* target) override;
    void removeAction(Action* action) override;
    void stopAction(Action* action) override;
    void removeActionByTag(int32_t tag, Node* target) override;
    void removeAllActionsByTag(int32_t tag, Node* target) override;
    Action* getActionByTag(int32_t tag, const Node* target) const override;
    ptrdiff_t getNumberOfRunningActionsInTarget(const Node* target) const override;
    void pauseTarget(Node* target) override;
    void resumeTarget(Node* target) override;
    // The nodes it paused, for resumeTargets.
    Vector<Node*> pauseAllRunningActions() override;
    void resumeTargets(const Vector<Node*>& targets) override;
    void update(float dt) override;

private:
    struct TargetRecord : TargetTableEntry<TargetRecord> {
        ccArray* actions = nullptr;
        Node* node = nullptr;
        ptrdiff_t actionIndex = 0;
        Action* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
    };

    ActionManager() = default;
    void removeActionAtIndex(ptrdiff_t index, TargetRecord* record);
    // Frees the record unless its node's turn is running, which frees it at the turn's end.
    void removeRecordOrDefer(TargetRecord* record);
    void deleteRecord(TargetRecord* record);

    TargetTable<TargetRecord> targets;
    TargetRecord* currentTarget = nullptr;
    bool currentTargetSalvaged = false;
};

}  // namespace mirel2d
