#include "engine/world/world_sfx_settings.h"

#include <algorithm>

#include "engine/game/i_game.h"
#include "engine/world/world.h"
#include "engine/world/world_services.h"

namespace zubo::world {
namespace {

constexpr float kDefaultFrameTimeMs = 1000.0f / 30.0f;

}  // namespace

WorldSfxSettings& WorldSfxSettings::Instance() {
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

void WorldSfxSettings::SetSfxRenderLevel(int32_t level) { renderLevel = std::clamp(level, 0, 4); }

}  // namespace zubo::world
