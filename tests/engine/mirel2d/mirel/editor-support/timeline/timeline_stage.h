#pragma once

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace zubo::testing {

// Nodes with their own action manager, and the autorelease pool drained at the end.
struct TimelineStage {
    TimelineStage() { manager->retain(); }
    ~TimelineStage() {
        manager->removeAllActions();
        manager->release();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    TimelineStage(const TimelineStage&) = delete;
    TimelineStage& operator=(const TimelineStage&) = delete;

    // A node marked with the action tag.
    mirel2d::Node* node(int actionTag) const {
        mirel2d::Node* made = mirel2d::Node::create();
        made->setActionManager(manager);
        made->setUserObject(mirelstudio::timeline::ActionTimelineData::create(actionTag));
        return made;
    }

    mirel2d::ActionManager* manager = mirel2d::ActionManager::create();
};

}  // namespace zubo::testing
