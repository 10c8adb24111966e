#pragma once

#include <cstdint>

namespace zubo::world {

// The scene's speaker manager as its description and its turn as the current scene reach it: the
// sound-event projects the scene loads, the default sounds it starts and its switch.
class ISpeakerMgr {
public:
    static constexpr int32_t kDefaultMusic = 0;
    static constexpr int32_t kDefaultEffect = 1;

    virtual bool LoadEventProject(const char* path) = 0;
    // Kind kDefaultMusic or kDefaultEffect; the name is an event name when isEvent, else a file.
    virtual bool PlayDefaultSound(int32_t kind, const char* name, bool isEvent) = 0;
    // The scene's speakers sound only while it is the current scene.
    virtual void SetEnabled(bool on) = 0;

protected:
    ~ISpeakerMgr() = default;
};

}  // namespace zubo::world
