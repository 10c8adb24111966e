/*
 * Converts the stored window points of a touch or mouse through the director on each call without
 * caching, so the delta compares two converted points.
 */
#include "engine/mirel2d/mirel/nodes/pointer_location.h"

#include "engine/mirel2d/mirel/nodes/director.h"

namespace mirel2d {

Vec2 PointerLocation::getLocation() const { return Director::getInstance()->convertToGL(point); }

Vec2 PointerLocation::getPreviousLocation() const { return Director::getInstance()->convertToGL(previousPoint); }

Vec2 PointerLocation::getStartLocation() const { return Director::getInstance()->convertToGL(startPoint); }

Vec2 PointerLocation::getDelta() const { return getLocation() - getPreviousLocation(); }

}  // namespace mirel2d
