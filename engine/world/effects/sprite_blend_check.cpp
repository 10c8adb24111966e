/*
 * Works out how many sheet frames a second a sprite will show and logs a warning with the group's
 * file and the effect's name when the rate reaches 15.
 */
#include "engine/world/effects/sprite_blend_check.h"

#include <algorithm>
#include <string>

#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/sfx_base.h"

namespace zubo::world {
namespace {

constexpr float kMostFpsShown = 1.0e9f;

}  // namespace

void CheckSpriteBlend(bool useAnimTime, render::ITexture& texture, float count, float speed, const SfxBase& effect) {
    const uint32_t frames = texture.GetFrameCount();
    if (texture.GetTextureType() != render::kTextureTypeSprite || frames <= 3)
        return;
    const float time = texture.GetDuration();
    float fps = 0.0f;
    // The duration is in milliseconds: 30 frames in 1000 ms at speed 0.5 give 15, which still
    // warns. A duration or count of 0 gives a rate of 0 and so no warning.
    if (useAnimTime)
        fps = time > 0.0f ? static_cast<float>(frames) * 1000.0f / time * speed : 0.0f;
    else
        fps = count > 0.0f ? static_cast<float>(frames) / count : 0.0f;
    if (fps < 15.0f)
        return;
    // A speed rate or a life far off asks for more frames a second than the warning's number holds.
    fps = std::min(fps, kMostFpsShown);
    const std::string file = effect.GetGroup() != nullptr ? effect.GetGroup()->GetFilename() : std::string();
    common::LogWarning("spr frame per second is %d, spr blend is not needed:%s %s", static_cast<int32_t>(fps),
                       file.c_str(), effect.GetSfxName());
}

}  // namespace zubo::world
