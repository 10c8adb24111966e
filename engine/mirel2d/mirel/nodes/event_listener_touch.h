#pragma once

#include <functional>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event_listener.h"

namespace mirel2d {

class Touch;

// Hears each touch on its own; after it claims a touch at began it hears that touch to its end,
// and a swallowing listener keeps claimed touches from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_touch_one_by_one";

    static EventListenerTouchOneByOne* create();
    ~EventListenerTouchOneByOne() override;
    bool init();
    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

    void setSwallowTouches(bool value) { swallowTouches = value; }
    bool isSwallowTouches() const { return swallowTouches; }
    // Not retained: a touch stays here from the began it claimed to its ended or cancelled.
    const std::vector<Touch*>& getClaimedTouches() const { return claimedTouches; }

    // Answers whether the listener claims the touch.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;

    std::vector<Touch*> claimedTouches;
    bool swallowTouches = false;
};

// Hears the touches of an event together, less those a one-by-one listener swallowed.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_touch_all_at_once";
    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();
    ~EventListenerTouchAllAtOnce() override;
    bool init();
    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;
};

}  // namespace mirel2d
