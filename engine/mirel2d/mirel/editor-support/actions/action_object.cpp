/*
 * Runs the nodes of one named animation together and finds out when they have all ended. Both
 * loaders fill in the name, loop flag and unit time, add the nodes and finish with the total
 * length. play() sets the nodes to time 0, starts them and schedules simulationActionUpdate, which
 * polls them on each tick; once they are done it runs the callback, then plays again or
 * unschedules itself. The scheduler and the callback are retained here and released in the
 * destructor.
 */
#include "engine/mirel2d/mirel/editor-support/actions/action_object.h"

#include <algorithm>
#include <string>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/nodes/director.h"

namespace mirelstudio {
namespace {

// Scheduling and unscheduling share this one selector, so that stop(), the destructor and the end
// of a play remove the same timer that play() added.
const mirel2d::SEL_SCHEDULE kUpdate = mirel2d::toScheduleSelector(&ActionObject::simulationActionUpdate);

}  // namespace

ActionObject::ActionObject() : scheduler(mirel2d::Director::getInstance()->getScheduler()) {
    if (scheduler != nullptr) {
        scheduler->retain();
    }
}

ActionObject::~ActionObject() {
    if (scheduler != nullptr) {
        scheduler->unscheduleSelector(kUpdate, this);
        scheduler->release();
    }
    if (callback != nullptr) {
        callback->release();
    }
}

void ActionObject::setUnitTime(float time) {
    unitTime = time;
    for (ActionNode* node : actionNodes) {
        node->setUnitTime(unitTime);
    }
}

void ActionObject::addActionNode(ActionNode* node) {
    if (node == nullptr) {
        return;
    }
    actionNodes.pushBack(node);
    node->setUnitTime(unitTime);
}

void ActionObject::removeActionNode(ActionNode* node) {
    if (node != nullptr) {
        actionNodes.eraseObject(node);
    }
}

// The longest span wins, counted from each node's own first frame: nodes with frames 0 to 10 and
// 20 to 44 have spans 10 and 24, so at a unit time of 0.1 the total is 2.4. Without nodes it is 0.
// The unit time and the nodes must be in place before this runs.
void ActionObject::computeTotalTime() {
    int longest = 0;
    for (ActionNode* node : actionNodes) {
        longest = std::max(longest, node->getLastFrameIndex() - node->getFirstFrameIndex());
    }
    totalTime = static_cast<float>(longest) * unitTime;
}

void ActionObject::play() {
    // Clears an earlier run first, so a second play() starts again from time 0 with the timer
    // removed and the paused flag down.
    stop();
    playing = true;
    updateToFrameByTime(0.0f);
    for (ActionNode* node : actionNodes) {
        node->playAction();
    }
    if (scheduler != nullptr) {
        scheduler->scheduleSelector(kUpdate, this, 0.0f, mirel2d::kRepeatForever, 0.0f, false);
    }
}

void ActionObject::play(mirel2d::CallFunc* func) {
    play();
    // Retained before the old callback is released: when the same object is passed again,
    // releasing first could destroy it. Null drops the callback, while the plain play() keeps it,
    // which lets a looping animation report each round.
    if (func != nullptr) {
        func->retain();
    }
    if (callback != nullptr) {
        callback->release();
    }
    callback = func;
}

// Ends the run without running the callback, which stays held for the next play. currentTime is
// left where it was.
void ActionObject::stop() {
    for (ActionNode* node : actionNodes) {
        node->stopAction();
    }
    if (scheduler != nullptr) {
        scheduler->unscheduleSelector(kUpdate, this);
    }
    playing = false;
    paused = false;
}

void ActionObject::updateToFrameByTime(float time) {
    currentTime = time;
    for (ActionNode* node : actionNodes) {
        node->updateActionToTimeLine(time);
    }
}

void ActionObject::simulationActionUpdate(float /*dt*/) {
    // The first unfinished node ends the check, so the slowest node decides when the play
    // completes. With no nodes the first tick completes it.
    for (ActionNode* node : actionNodes) {
        if (!node->isActionDoneOnce()) {
            return;
        }
    }
    // The callback may stop, replay or release this animation: keep it whole until the end.
    retain();
    if (callback != nullptr) {
        callback->execute();
    }
    // Read after the callback has run, so a callback that calls setLoop(false) makes this round
    // the last.
    if (loop) {
        play();
    } else {
        playing = false;
        if (scheduler != nullptr) {
            scheduler->unscheduleSelector(kUpdate, this);
        }
    }
    release();
}

void ActionObject::initWithDictionary(const rapidjson::Value& dictionary, mirel2d::Ref* root) {
    const JsonValueHelper* h = JsonValueHelper::getInstance();
    setName(h->getStringValue_json(dictionary, "name"));
    setLoop(h->getBooleanValue_json(dictionary, "loop"));
    setUnitTime(h->getFloatValue_json(dictionary, "unittime"));
    const int count = h->getArrayCount_json(dictionary, "actionnodelist");
    for (int i = 0; i < count; ++i) {
        auto* node = new ActionNode();
        node->initFromJson(h->getDictionaryFromArray_json(dictionary, "actionnodelist", i), root);
        addActionNode(node);
        // The node list holds its own reference by now, so the one from new is given up.
        node->release();
    }
    computeTotalTime();
}

// Keys may come in any order and unknown ones are skipped; a missing key leaves its member as it
// was. A null node or one without children adds nothing.
void ActionObject::initWithBinary(BinaryTreeLoader* loader, const BinaryTreeNode* node, mirel2d::Ref* root) {
    const int count = node != nullptr ? loader->getChildNum(node) : 0;
    const BinaryTreeNode* children = count > 0 ? loader->getChildArray(node) : nullptr;
    const BinaryTreeNode* nodeList = nullptr;
    for (int i = 0; children != nullptr && i < count; ++i) {
        const std::string key = loader->getName(children + i);
        const char* text = loader->getValue(children + i);
        if (key == "name") {
            setName(text);
        } else if (key == "loop") {
            setLoop(BinaryTreeLoader::valueToBool(text));
        } else if (key == "unittime") {
            setUnitTime(BinaryTreeLoader::valueToFloat(text));
        } else if (key == "actionnodelist") {
            nodeList = children + i;
        }
    }
    // The nodes come after every other key, so that they take the animation's unit time.
    const int nodeCount = nodeList != nullptr ? loader->getChildNum(nodeList) : 0;
    const BinaryTreeNode* nodes = nodeCount > 0 ? loader->getChildArray(nodeList) : nullptr;
    for (int i = 0; nodes != nullptr && i < nodeCount; ++i) {
        auto* actionNode = new ActionNode();
        actionNode->initFromBinary(loader, nodes + i, root);
        addActionNode(actionNode);
        actionNode->release();
    }
    computeTotalTime();
}

}  // namespace mirelstudio
