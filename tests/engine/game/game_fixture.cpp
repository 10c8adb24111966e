#include "game_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/game_paths.h"
#include "engine/game/i_service.h"
#include "engine/utils/i_log.h"

namespace zubo::game::testing {

int GameFixture::quitRequests = 0;

// Releases nothing: the renderer keeps its requests.
class CaptureFinishedEvent final : public common::EventBase {
public:
    const char* GetName() override { return "CaptureFinished"; }
    bool IsReady() override { return false; }
    void Execute() override {}
    bool IsScript() override { return false; }
    bool Matches(const void*) override { return false; }
};

common::IEvent* RecordingGame::MakeCaptureFinishEvent(common::AsyncData* request) {
    journal->push_back("capture finished event");
    finishedRequests.push_back(request);
    return new CaptureFinishedEvent();
}

GameFixture::GameFixture() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/zubo_game_XXXXXX";
    systemWorkDir = mkdtemp(pattern);
    workDir = systemWorkDir;
    // Engine paths use backslashes, while systemWorkDir keeps the slashes that remove_all needs at
    // the end.
    std::replace(workDir.begin(), workDir.end(), '/', '\\');
    SetGamePaths(workDir.c_str(), workDir.c_str(), "zubo");

    // The registry accepts pointers of unrelated types, so each cast fixes the interface's own
    // address before the type is lost.
    registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&log));
    registry.RegisterInterface("IUtils_1.2", static_cast<utils::IUtils*>(&utils));
    registry.RegisterInterface("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
    registry.RegisterInterface("IWorld_1.51", static_cast<world::IWorld*>(&world));
    registry.RegisterInterface("IAudio_1.16", static_cast<audio::IAudio*>(&audio));
    registry.RegisterInterface("IVideo_1.1", static_cast<video::IVideo*>(&video));
    registry.RegisterInterface("IMIRELUI_3.1.1", static_cast<mirelui::IMirelUI*>(&ui));
    registry.RegisterInterface("ICollision_1_9", static_cast<collision::ICollision*>(&collision));
    registry.RegisterInterface("DriverService_Root", static_cast<IDriverService*>(&services));
    registry.RegisterInterface("ID3DDevice_1.2", static_cast<device::ID3DDevice*>(&device));
    // The client's LoadUtils keeps the utilities engine-wide before the game starts.
    SetEngineInterface(EngineInterface::kUtils, static_cast<utils::IUtils*>(&utils));
    config.NewDocument("lmq3d");
    quitRequests = 0;
    game = std::make_unique<RecordingGame>(registry, &journal);
    frameLoop = std::make_unique<GameFrameLoop>(*game, &clock);
}

GameFixture::~GameFixture() {
    game->Shutdown();
    AsyncLoader::Instance().Stop();
    game.reset();
    ClearEngineInterfaces();
    SetGamePaths("", "", "");
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(systemWorkDir, ignored);
}

void GameFixture::LoadConfig(const std::string& text) { config.LoadBuffer(text.data(), text.size()); }

void GameFixture::InitGame() {
    GameParams params;
    params.window = &window;
    params.name = "test";
    params.config = &config;
    params.loader = &loader;
    params.frameLoop = frameLoop.get();
    // A lambda without captures is enough because the counter is static.
    params.onQuitRequest = [] { ++quitRequests; };
    game->Init(params);
}

void GameFixture::RunFor(uint32_t ms) {
    for (uint32_t i = 0; i < ms; ++i) {
        clock.Advance(1);
        frameLoop->Step();
    }
}

std::string GameFixture::WorkPath(const std::string& name) const { return workDir + "\\" + name; }

}  // namespace zubo::game::testing
