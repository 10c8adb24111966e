/*
 * Answers effects' questions about the world by asking the world, its controller or the game. The
 * game is looked up on each call, and fixed values stand in while there is none.
 */
#include "engine/world/world_sfx_settings.h"

#include "engine/game/i_game.h"
#include "engine/world/world.h"
#include "engine/world/world_controller.h"
#include "engine/world/world_services.h"

namespace zubo::world {
namespace {

// About 33.3 ms, one frame at 30 frames a second.
constexpr float kDefaultFrameTimeMs = 1000.0f / 30.0f;

}  // namespace

WorldSfxSettings& WorldSfxSettings::Instance() {
    // Built on the first call and shared by later callers.
    static WorldSfxSettings settings;
    return settings;
}

const char* WorldSfxSettings::GetFallbackSfxPath() { return World::Instance().GetReplacement(kObjectKindEffect); }

float WorldSfxSettings::GetSfxFrameTime() {
    game::IGame* game = GetWorldServices().game;
    return game != nullptr ? game->GetFrameTime() : kDefaultFrameTimeMs;
}

uint32_t WorldSfxSettings::GetFrameNumber() {
    game::IGame* game = GetWorldServices().game;
    return game != nullptr ? static_cast<uint32_t>(game->GetFrameCount()) : 0;
}

int32_t WorldSfxSettings::GetSfxRenderLevel() { return WorldController::Instance().GetSfxRenderLevel(); }

uint32_t WorldSfxSettings::DrawEffectSeed(bool fromSecond) {
    return WorldController::Instance().DrawEffectSeed(fromSecond);
}

}  // namespace zubo::world
