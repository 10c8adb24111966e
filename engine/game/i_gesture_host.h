#pragma once

#include <cstdint>

namespace zubo::common {
class IEvent;
}

namespace zubo::game {

// What the gestures take from the running game: frame counts measure every time limit, the
// window's client size scales every distance limit, and the gesture events live in its queue.
class IGestureHost {
public:
    virtual ~IGestureHost() = default;
    virtual int32_t GetFrameCount() = 0;
    virtual int32_t GetFrameRate() = 0;
    virtual void GetWindowClientSize(int32_t* width, int32_t* height) = 0;
    virtual void PostEvent(common::IEvent* event) = 0;
    // By the id the queue gave the event: the queue may have dropped the event itself by now.
    virtual void RemoveEventById(uint32_t id) = 0;
};

}  // namespace zubo::game
