#pragma once

#include "engine/game/event_queue.h"
#include "tests/support/null_game.h"

namespace zubo::world::testing {

// The game's event queue and frame time, as movers and tracks use them.
class QueueGame final : public zubo::testing::NullGame {
public:
    void PostEvent(common::IEvent* event) override { queue.PostEvent(event); }
    void RemoveEvent(common::IEvent* event) override { queue.RemoveEvent(event); }
    void QueryEvents(const void* object, IQuery* query) override { queue.QueryEvents(object, query); }
    float GetFrameTime() override { return frameTime; }

    game::EventQueue queue;
    float frameTime = 10.0f;
};

}  // namespace zubo::world::testing
