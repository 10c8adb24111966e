/*
 * Answers the effects' questions by asking the object that holds each value at the time of the
 * call: the world, the effect factory, the world controller or the game. These values are not
 * cached here, so a change shows at the next call.
 */
#include "engine/world/service/world_sfx_settings.h"

#include "engine/game/i_game.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/service/world.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {

WorldSfxSettings& WorldSfxSettings::Instance() {
    // Made at the first call and shared by all later ones.
    static WorldSfxSettings settings;
    return settings;
}

// The effect path last accepted by World::ReplaceResource.
std::string WorldSfxSettings::GetFallbackSfxPath() { return World::Instance().GetReplacement(kObjectKindEffect); }

// The factory's value times 1000: 0.02 becomes 20.
float WorldSfxSettings::GetSfxFrameTime() { return SfxFactory::Instance().GetTimeControl().GetFrameTime() * 1000.0f; }

render::ICameraBase* WorldSfxSettings::GetSfx2DCamera() { return SfxFactory::Instance().Get2DCamera(); }

uint32_t WorldSfxSettings::GetFrameNumber() {
    game::IGame* game = GetWorldServices().game;
    return game != nullptr ? static_cast<uint32_t>(game->GetFrameCount()) : 0;
}

int32_t WorldSfxSettings::GetSfxRenderLevel() { return WorldController::Instance().GetSfxRenderLevel(); }

float WorldSfxSettings::GetParticleRatio() { return WorldController::Instance().GetSpritesPercent(); }

uint32_t WorldSfxSettings::DrawEffectSeed(bool fromSecond) {
    return WorldController::Instance().DrawEffectSeed(fromSecond);
}

}  // namespace zubo::world
