#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d::extension {

// The handler a control calls for one of its events: a member function of the target, given the
// sending control and the event bit. Two handlers are the same when the member pointers are equal.
using ControlHandler = void (Ref::*)(Ref* sender, uint32_t event);

// Lets a control handler name a member function of a class derived from Ref.
template <typename T>
ControlHandler toControlHandler(void (T::*method)(Ref*, uint32_t)) {
    return static_cast<ControlHandler>(method);
}

// One registered target and handler for one event bit.
class Invocation : public Ref {
public:
    static Invocation* create(Ref* target, ControlHandler action, uint32_t event);

    // Calls the handler on the target with the sender and this record's event bit, when both are set.
    void invoke(Ref* sender) const;
    Ref* getTarget() const { return target; }
    ControlHandler getAction() const { return action; }
    uint32_t getEvent() const { return event; }

private:
    Invocation(Ref* target, ControlHandler action, uint32_t event) : target(target), action(action), event(event) {}

    Ref* target;
    ControlHandler action;
    uint32_t event;
};

}  // namespace mirel2d::extension
