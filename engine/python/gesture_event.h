#pragma once

#include <cstdint>
#include <utility>

#include "engine/game/event_base.h"
#include "engine/python/game_link.h"
#include "engine/python/script_event_traits.h"

namespace zubo::utils {

// Calls its callback in every frame in which the gesture manager recognises the gesture.
template <typename Callback>
class GestureEvent : public common::EventBase {
public:
    GestureEvent(uint32_t gesture, Callback callback) : gesture(gesture), callback(std::move(callback)) {}

    const char* GetName() override { return "GestureEvent"; }
    bool IsReady() override {
        python::IGameLink* game = python::GetGameLink();
        return game != nullptr && game->IsGestureRecognised(gesture);
    }
    void Execute() override { callback(); }
    bool IsRunOnce() override { return false; }
    bool IsScript() override { return python::IsScriptCallback<Callback>(); }
    bool Matches(const void* key) override { return python::CallbackMatches(callback, key); }

    uint32_t GetGesture() const { return gesture; }

private:
    uint32_t gesture;
    Callback callback;
};

}  // namespace zubo::utils
