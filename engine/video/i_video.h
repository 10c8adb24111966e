#pragma once

namespace zubo::video {

// The video module ("IVideo_1.1") as the game object drives it.
class IVideo {
public:
    virtual ~IVideo() = default;
    // False makes the game fail start-up.
    virtual bool Init() = 0;
    // Advances the playing videos by the time since the last update.
    virtual void Update() = 0;
};

}  // namespace zubo::video
