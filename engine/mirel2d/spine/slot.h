#pragma once

#include "engine/mirel2d/spine/color.h"
#include "engine/mirel2d/spine/slot_data.h"

namespace spine {

class Attachment;
class Bone;
class Skeleton;

// A posed slot: its colour and the attachment it shows (null for none).
class Slot {
public:
    Slot(const SlotData& data, Skeleton& skeleton, Bone& bone) : data(data), skeleton(skeleton), bone(bone) {}

    const SlotData& getData() const { return data; }
    Bone& getBone() const { return bone; }
    Skeleton& getSkeleton() const { return skeleton; }
    void setToSetupPose();

    Color color;
    Attachment* attachment = nullptr;

private:
    const SlotData& data;
    Skeleton& skeleton;
    Bone& bone;
};

}  // namespace spine
