#pragma once

// The video manager ("IVideo_1.1"): makes the players and moves every live one forward once per
// game update. One per process. Main thread only.

#include <cstdint>
#include <set>

#include "engine/video/i_video.h"

namespace zubo::video {

class VideoPlayer;

class Video final : public IVideo {
public:
    // Milliseconds of a clock that wraps at 2^32.
    using Clock = uint32_t (*)();

    static Video& Instance();

    bool Init() override;
    void Update() override;
    IVideoPlayer* CreateVideoPlayer(const char* name, bool withAudio) override;

    // Destroys every live player.
    void Shutdown();
    uint32_t TickCount() const { return tickCount(); }
    // The engine's clock unless a test gives its own; null gives the engine's back.
    void SetClock(Clock clock);
    // A player's destructor takes it out of the live set.
    void Forget(VideoPlayer* player) { players.erase(player); }
    size_t GetPlayerCount() const { return players.size(); }

private:
    std::set<VideoPlayer*> players;
    Clock tickCount;

    Video();
};

}  // namespace zubo::video
