#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/game/event_base.h"
#include "engine/python/game_link.h"
#include "engine/python/script_event_traits.h"

namespace zubo::utils {

// Runs its callback once after `delay` milliseconds of frame time; a frame-scaled delay also
// follows the game's global and delay speed rates.
template <typename Callback>
class DelayEvent : public common::EventBase {
public:
    DelayEvent(float delay, bool frameScaled, Callback callback)
        : delay(delay), frameScaled(frameScaled ? 1 : 0), callback(std::move(callback)) {}

    const char* GetName() override { return "DelayEvent"; }
    bool IsReady() override {
        python::IGameLink* game = python::GetGameLink();
        float step = (game != nullptr ? game->GetLastFrameTime() : 0.0f) * timeScale;
        if (frameScaled != 0 && game != nullptr) {
            step = step * game->GetGlobalSpeedRate() * game->GetDelaySpeedRate();
        }
        elapsed += step;
        return elapsed >= delay;
    }
    void Execute() override { callback(); }
    bool IsRunOnce() override { return true; }
    bool IsScript() override { return python::IsScriptCallback<Callback>(); }
    bool Matches(const void* key) override { return python::CallbackMatches(callback, key); }
    // The time scale; 0 or less keeps the one set before.
    void SetDelay(float scale) override {
        if (scale > 0.0f) {
            timeScale = scale;
        }
    }
    void GetDebugInfo(std::string& out) override {
        out = python::DebugText()
                  .Add("Interval: ", delay)
                  .Add("FrameScaleInfluenced: ", static_cast<int>(frameScaled))
                  .Add("CurrentTime: ", elapsed)
                  .Text();
    }

    float GetElapsed() const { return elapsed; }
    float GetTimeScale() const { return timeScale; }
    Callback& GetCallback() { return callback; }

private:
    float delay;
    uint8_t frameScaled;
    float elapsed = 0.0f;
    float timeScale = 1.0f;
    Callback callback;
};

}  // namespace zubo::utils
