#pragma once

#include "engine/world/space/simple_mgr.h"

namespace zubo::world {

// A scene's lights by name ("Light"); any object is taken. Main thread.
class LightMgr final : public SimpleMgr {
public:
    LightMgr() : SimpleMgr("Light") {}

    // Every light takes the colours (and track place) of the day's time in seconds.
    void UpdateDayTime(float seconds);

private:
    ~LightMgr() override = default;
};

}  // namespace zubo::world
