#pragma once

#include <utility>

#include "engine/game/event_base.h"
#include "engine/python/script_event_traits.h"
#include "engine/render/i_texture.h"

namespace zubo::render {

// Waits for a sprite texture's end notice, acknowledges it and runs the callback; with multiple it
// stays registered for the next end. Holds one reference on the sprite; belongs to it, so the
// game's RemoveEventsFor(sprite) drops it.
template <typename Callback>
class SpriteEndEvent : public common::EventBase {
public:
    SpriteEndEvent(ITexture* sprite, Callback callback, bool multiple)
        : sprite(sprite), callback(std::move(callback)), multiple(multiple) {
        sprite->AddRef();
    }
    ~SpriteEndEvent() override { sprite->Release(); }

    const char* GetName() override { return " SpriteEndEvent"; }
    bool IsReady() override { return sprite->IsJustEnded(); }
    void Execute() override {
        sprite->AcknowledgeEnd();
        callback();
    }
    bool IsRunOnce() override { return !multiple; }
    bool IsScript() override { return python::IsScriptCallback<Callback>(); }
    bool IsFor(const void* object) override { return object == sprite; }
    bool Matches(const void*) override { return false; }

private:
    ITexture* sprite;
    Callback callback;
    bool multiple;
};

}  // namespace zubo::render
