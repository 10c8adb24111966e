/*
 * Creates autoreleased records of a target and its handler, and calls the handler through the
 * member pointer; a failed allocation comes back as null.
 */
#include "engine/mirel2d/mirel/extension/invocation.h"

#include <new>

namespace mirel2d::extension {

Invocation* Invocation::create(Ref* target, ControlHandler action, uint32_t event) {
    auto* invocation = new (std::nothrow) Invocation(target, action, event);
    if (invocation != nullptr) {
        invocation->autorelease();
    }
    return invocation;
}

void Invocation::invoke(Ref* sender) const {
    if (target != nullptr && action != nullptr) {
        (target->*action)(sender, event);
    }
}

}  // namespace mirel2d::extension
