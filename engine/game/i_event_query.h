#pragma once

namespace zubo::common {
class IEvent;
}

namespace zubo::game {

// The visitor handed to the game's QueryEvents (the game's IGame::IQuery).
class IEventQuery {
public:
    // False stops the walk over the registered events.
    virtual bool Visit(common::IEvent* event) = 0;
    virtual ~IEventQuery() = default;
};

}  // namespace zubo::game
