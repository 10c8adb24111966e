#pragma once

#include "engine/python/game_link.h"

namespace zubo::game {
class Game;
}

namespace zubo::pyclient {

// The game object as the script host sees it.
class PyGameLink final : public python::IGameLink {
public:
    explicit PyGameLink(game::Game& game) : game(game) {}

    void PostEvent(common::IEvent* event) override;
    float GetLastFrameTime() override;
    double GetGameTime() override;
    int32_t GetFrameCount() override;
    float GetGlobalSpeedRate() override;
    // The game keeps no delay speed rate of its own yet: delays run at the global rate.
    float GetDelaySpeedRate() override;
    // False without a gesture manager.
    bool IsGestureRecognised(uint32_t gesture) override;
    void RemoveEventsFor(const void* object) override;
    // Nothing without an asynchronous loader.
    void CancelTask(common::AsyncData* task) override;

private:
    game::Game& game;
};

}  // namespace zubo::pyclient
