#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/game/event_base.h"
#include "engine/python/game_link.h"
#include "engine/python/script_event_traits.h"

namespace zubo::utils {

// Calls its callback every `interval` milliseconds of game time while active. A late frame
// only moves the start by one interval, so a timer that fell behind fires once per frame until
// it has caught up.
template <typename Callback>
class TimerEvent : public common::EventBase {
public:
    TimerEvent(float interval, Callback callback) : interval(interval), callback(std::move(callback)) {}

    const char* GetName() override { return "TimerEvent"; }
    bool IsReady() override {
        if (active == 0) {
            return false;
        }
        python::IGameLink* game = python::GetGameLink();
        const double now = game != nullptr ? game->GetGameTime() : 0.0;
        if (now - start >= interval) {
            start += interval;
            return true;
        }
        return false;
    }
    void Execute() override { callback(); }
    bool IsRunOnce() override { return false; }
    bool IsScript() override { return python::IsScriptCallback<Callback>(); }
    bool Matches(const void* key) override { return python::CallbackMatches(callback, key); }
    void GetDebugInfo(std::string& out) override {
        out = python::DebugText()
                  .Add("Active: ", static_cast<int>(active))
                  .Add("Interval: ", interval)
                  .Add("Start: ", static_cast<float>(start))
                  .Text();
    }

    // Activating restarts the interval from the current game time.
    void SetActive(bool on) {
        active = on ? 1 : 0;
        if (on) {
            python::IGameLink* game = python::GetGameLink();
            start = game != nullptr ? game->GetGameTime() : 0.0;
        }
    }
    bool IsActive() const { return active != 0; }
    double GetStart() const { return start; }
    Callback& GetCallback() { return callback; }

private:
    uint8_t active = 0;
    float interval;
    Callback callback;
    double start = 0.0;
};

}  // namespace zubo::utils
