#pragma once

#include <utility>

#include "engine/game/event_base.h"
#include "engine/python/script_event_traits.h"

namespace zubo::utils {

// Runs its callback in the next event step.
template <typename Callback>
class ImmeEvent : public common::EventBase {
public:
    explicit ImmeEvent(Callback callback) : callback(std::move(callback)) {}

    const char* GetName() override { return " ImmeEvent"; }
    bool IsReady() override { return true; }
    void Execute() override { callback(); }
    bool IsRunOnce() override { return true; }
    bool IsScript() override { return python::IsScriptCallback<Callback>(); }
    bool Matches(const void* key) override { return false; }

private:
    Callback callback;
};

}  // namespace zubo::utils
