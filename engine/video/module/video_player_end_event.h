#pragma once

#include <utility>

#include "engine/game/event_base.h"
#include "engine/video/i_video.h"
#include "engine/video/module/py_video_player.h"

namespace zubo::video {

// Fires on the first stop after it has seen its player play: the end of a file without loop, or a
// pause. Belongs to its script object, so the object's queries find it; an object that lost its
// player drops the event unrun.
template <typename Callback>
class VideoPlayerEndEvent final : public common::EventBase {
public:
    VideoPlayerEndEvent(const VideoPlayerObject* owner, Callback callback)
        : owner(owner), callback(std::move(callback)) {}

    const char* GetName() override { return "VideoPlayerEndEvent"; }
    bool IsReady() override {
        if (owner->player == nullptr) {
            return true;
        }
        const bool playing = owner->player->IsPlaying();
        if (!seenPlaying) {
            seenPlaying = playing;
            return false;
        }
        return !playing;
    }
    void Execute() override {
        if (owner->player != nullptr) {
            callback();
        }
    }
    bool IsScript() override { return true; }
    bool IsFor(const void* object) override { return object == owner; }
    bool Matches(const void*) override { return false; }

private:
    const VideoPlayerObject* owner;
    Callback callback;
    bool seenPlaying = false;
};

}  // namespace zubo::video
