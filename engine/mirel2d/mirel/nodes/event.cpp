#include "engine/mirel2d/mirel/nodes/event.h"

namespace mirel2d {

EventTouch::EventTouch() : Event(Type::TOUCH) { touches.reserve(kMaxTouches); }

}  // namespace mirel2d
