#pragma once

#include "engine/game/event_queue.h"
#include "tests/support/null_game.h"

namespace zubo::world::testing {

// The game's event queue, frame time and count, clock and effect-trigger count, as movers, tracks and triggers
// use them.
class QueueGame final : public zubo::testing::NullGame {
public:
    void PostEvent(common::IEvent* event) override { queue.PostEvent(event); }
    void RemoveEvent(common::IEvent* event) override { queue.RemoveEvent(event); }
    void RemoveEventById(uint32_t id) override { queue.RemoveEventById(id); }
    void RemoveEventsFor(const void* object) override { queue.RemoveEventsFor(object); }
    void QueryEvents(const void* object, IQuery* query) override { queue.QueryEvents(object, query); }
    float GetFrameTime() override { return frameTime; }
    int32_t GetFrameCount() override { return frames; }
    uint32_t GetTickCount() override { return ticks; }
    int32_t GetSfxTriggerCount() override { return firstPersonEffects; }
    void CountFirstPersonEffect() override { ++firstPersonEffects; }

    game::EventQueue queue;
    float frameTime = 10.0f;
    uint32_t ticks = 1000;
    int32_t firstPersonEffects = 0;
    // A skinned model steps once per frame: a test that steps one again counts a frame.
    int32_t frames = 0;
};

}  // namespace zubo::world::testing
