#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirelstudio::timeline {

// The user object a layout's node readers attach: the action tag by which the timeline finds the
// node its tracks animate.
class ActionTimelineData : public mirel2d::Ref {
public:
    static ActionTimelineData* create(int32_t actionTag);

    bool init(int32_t actionTag);
    void setActionTag(int32_t tag) { actionTag = tag; }
    int32_t getActionTag() const { return actionTag; }

private:
    int32_t actionTag = 0;
};

}  // namespace mirelstudio::timeline
