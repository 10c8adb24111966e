#include "engine/video/module/video.h"

#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/game/game_options.h"
#include "engine/game/i_game.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/elapsed_time.h"
#include "engine/video/module/video_player.h"
#include "engine/video/module/xvid_decoder.h"

namespace zubo::video {
namespace {

// The engine's clock; in a run with a fixed frame time the game's, which its frames step. The game's clock
// is asked only then: otherwise a recording session would record, and a replay take, a tick per video frame.
uint32_t EngineTickCount() {
    if (game::GetGameOptions().fixedFrameTime.value > 0.0f)
        if (auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame))
            return game->GetTickCount();
    return static_cast<uint32_t>(static_cast<uint64_t>(common::GetElapsedTimeMs()));
}

}  // namespace

Video::Video() : tickCount(&EngineTickCount) {}

Video& Video::Instance() {
    static Video video;
    return video;
}

bool Video::Init() {
    static const bool initialised = (XvidDecoder::InitGlobal(), true);
    return initialised;
}

void Video::Update() {
    const uint32_t now = tickCount();
    for (VideoPlayer* player : players) {
        player->Update(now);
    }
}

IVideoPlayer* Video::CreateVideoPlayer(const char* name, bool withAudio) {
    if (name == nullptr) {
        return nullptr;
    }
    auto* player = new VideoPlayer(*this);
    std::string path = name;
    if (auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem)) {
        files->MakeAbsolute(path, name);
    }
    if (!player->Open(path, withAudio, GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer),
                      GetEngineInterface<audio::IAudio>(EngineInterface::kAudio))) {
        player->Destroy();
        return nullptr;
    }
    players.insert(player);
    return player;
}

void Video::Shutdown() {
    while (!players.empty()) {
        (*players.begin())->Destroy();
    }
}

void Video::SetClock(Clock clock) { tickCount = clock != nullptr ? clock : &EngineTickCount; }

}  // namespace zubo::video
