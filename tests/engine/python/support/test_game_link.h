#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/game/event_queue.h"
#include "engine/python/game_link.h"

namespace zubo::python::testing {

// The game as the script host sees it, over the game's real event queue and a clock the test
// moves by hand.
class TestGameLink final : public IGameLink {
public:
    void PostEvent(common::IEvent* event) override { queue.PostEvent(event); }
    float GetLastFrameTime() override { return lastFrameTime; }
    double GetGameTime() override { return gameTime; }
    int32_t GetFrameCount() override { return frameCount; }
    float GetGlobalSpeedRate() override { return globalSpeedRate; }
    float GetDelaySpeedRate() override { return delaySpeedRate; }
    bool IsGestureRecognised(uint32_t gesture) override { return gestures.count(gesture) != 0; }
    void RemoveEventsFor(const void* object) override;
    void CancelTask(common::AsyncData* task) override { cancelledTasks.push_back(task); }

    // One frame of frameMs milliseconds: the clock moves, then the event step runs.
    void Step(float frameMs);

    game::EventQueue queue;
    float lastFrameTime = 0.0f;
    double gameTime = 0.0;
    int32_t frameCount = 0;
    float globalSpeedRate = 1.0f;
    float delaySpeedRate = 1.0f;
    std::set<uint32_t> gestures;
    std::vector<const void*> removedFor;
    std::vector<common::AsyncData*> cancelledTasks;
};

}  // namespace zubo::python::testing
