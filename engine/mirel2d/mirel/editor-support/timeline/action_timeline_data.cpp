/*
 * Makes the object that carries a node's action tag; ActionTimeline::startWithTarget reads it from
 * the node's user object to choose the tracks for that node.
 */
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h"

#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirelstudio::timeline {

ActionTimelineData* ActionTimelineData::create(int32_t actionTag) {
    return mirel2d::autoreleasedIfInitialised(new ActionTimelineData(),
                                              [actionTag](ActionTimelineData* data) { return data->init(actionTag); });
}

bool ActionTimelineData::init(int32_t tag) {
    actionTag = tag;
    return true;
}

}  // namespace mirelstudio::timeline
