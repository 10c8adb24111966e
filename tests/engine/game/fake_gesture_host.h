#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/client/interface/input_events.h"
#include "engine/game/i_event.h"
#include "engine/game/i_gesture.h"
#include "engine/game/i_gesture_host.h"

namespace zubo::game::testing {

// A game of 60 frames a second in a 1280 by 720 window whose frames the test counts by hand;
// it keeps the events handed to its queue and the ones taken out.
class FakeGestureHost final : public IGestureHost {
public:
    int32_t GetFrameCount() override { return frame; }
    int32_t GetFrameRate() override { return rate; }
    void GetWindowClientSize(int32_t* w, int32_t* h) override {
        *w = width;
        *h = height;
    }
    // Numbers the events as the game's queue does.
    void PostEvent(common::IEvent* event) override {
        event->SetId(nextId++);
        posted.push_back(event);
    }
    void RemoveEventById(uint32_t id) override { removed.push_back(id); }

    int32_t frame = 1000;
    int32_t rate = 60;
    int32_t width = 1280;
    int32_t height = 720;
    std::vector<common::IEvent*> posted;
    std::vector<uint32_t> removed;
    uint32_t nextId = 1;
};

struct TouchAt {
    int32_t id;
    int32_t x;
    int32_t y;
};

inline toolkit::TouchList Touches(std::initializer_list<TouchAt> touches) {
    toolkit::TouchList list;
    for (const TouchAt& at : touches) {
        auto touch = std::make_shared<toolkit::Touch>();
        touch->id = at.id;
        touch->position = {at.x, at.y};
        list.push_back(touch);
    }
    return list;
}

// Lets frames pass, with the gesture's step in each as the game runs it.
inline void RunFrames(FakeGestureHost& host, IGesture& gesture, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        ++host.frame;
        gesture.Update();
    }
}

}  // namespace zubo::game::testing
