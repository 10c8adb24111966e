#pragma once

#include <new>
#include <string>

#include "engine/game/event_base.h"
#include "engine/python/game_event_pool.h"
#include "engine/python/script_event_traits.h"

namespace zubo::game {

// A one-shot event that runs its callback in the next event step. Its storage comes from the
// pool of its kind and goes back there when the game destroys it.
template <typename Callback>
class GameEvent : public common::EventBase {
public:
    // An event with an empty callback, or null when the pool has no memory.
    static GameEvent* Take() {
        void* storage = Pool().Take();
        return storage != nullptr ? new (storage) GameEvent() : nullptr;
    }
    static GameEventPool& Pool() {
        static GameEventPool pool(sizeof(GameEvent));
        return pool;
    }

    const char* GetName() override { return " GameEvent"; }
    bool IsReady() override { return true; }
    void Execute() override { callback(); }
    bool IsRunOnce() override { return true; }
    void Destroy() override {
        this->~GameEvent();
        Pool().GiveBack(this);
    }
    bool IsScript() override { return python::IsScriptCallback<Callback>(); }
    bool Matches(const void* key) override { return python::CallbackMatches(callback, key); }

    Callback& GetCallback() { return callback; }

private:
    GameEvent() = default;

    Callback callback;
};

}  // namespace zubo::game
