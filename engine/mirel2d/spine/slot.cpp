/*
 * Resets a slot's colour and attachment from its setup data, finding the attachment by name
 * through the skeleton.
 */
#include "engine/mirel2d/spine/slot.h"

#include "engine/mirel2d/spine/skeleton.h"

namespace spine {

void Slot::setToSetupPose() {
    color = data.color;
    attachment = skeleton.getAttachment(data.index, data.attachmentName);
}

}  // namespace spine
