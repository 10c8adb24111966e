/*
 * Logs the object group's address when it is destroyed; the members clean up themselves.
 */
#include "engine/mirel2d/mirel/nodes/tmx_object_group.h"

#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {

TMXObjectGroup::~TMXObjectGroup() { logWithLevel(20, "deallocing TMXObjectGroup: %p", static_cast<void*>(this)); }

}  // namespace mirel2d
