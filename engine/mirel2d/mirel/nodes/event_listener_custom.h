#pragma once

#include <functional>
#include <string>

#include "engine/mirel2d/mirel/nodes/event_listener.h"

namespace mirel2d {

class EventCustom;

// Hears the custom events of one name: the name is its listener ID.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);
    bool init(const std::string& eventName, const Callback& callback);
    bool checkAvailable() override;
    EventListenerCustom* clone() override;

private:
    Callback onCustomEvent;
};

}  // namespace mirel2d
