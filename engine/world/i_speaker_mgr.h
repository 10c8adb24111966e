#pragma once

#include <cstdint>

namespace zubo::world {

// The scene's speaker manager as its description reaches it: the sound-event projects the scene
// loads and the default sounds it starts.
class ISpeakerMgr {
public:
    static constexpr int32_t kDefaultMusic = 0;
    static constexpr int32_t kDefaultEffect = 1;

    virtual bool LoadEventProject(const char* path) = 0;
    // Kind kDefaultMusic or kDefaultEffect; the name is an event name when isEvent, else a file.
    virtual bool PlayDefaultSound(int32_t kind, const char* name, bool isEvent) = 0;

protected:
    ~ISpeakerMgr() = default;
};

}  // namespace zubo::world
