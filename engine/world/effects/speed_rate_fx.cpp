/*
 * Reads a speed curve over the effect's life each frame and sends the rate to the game's time
 * scale or to the host model's animation, and sends 1.0 when the effect is switched off, shut
 * down, released or expired. Activation, delay and expiry follow a clock advanced here, which
 * InitFromData and Restart set back to zero.
 */
#include "engine/world/effects/speed_rate_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/game/i_game.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/sfx/sfx_camera_sound_data.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

constexpr uint16_t kEveryAnimation = 0xFFFF;
constexpr int32_t kSkeletalAnimation = 1;

}  // namespace

bool SpeedRateFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!SfxBase::InitFromData(data, flags))
        return false;
    const auto& speed = static_cast<const SpeedFxData&>(*data);
    globalControl = speed.globalCtrl;
    speedRate = speed.speedRate;
    ownClock = 0.0f;
    return true;
}

void SpeedRateFx::SetActive(bool on) {
    ControlSfxBase::SetActive(on);
    if (!on)
        ApplyRate(1.0f);
}

void SpeedRateFx::Restart() {
    ControlSfxBase::Restart();
    ownClock = 0.0f;
}

void SpeedRateFx::Shutdown(bool directly) {
    ControlSfxBase::Shutdown(directly);
    ApplyRate(1.0f);
}

void SpeedRateFx::ApplyRate(float rate) {
    // A NaN compares false with 0 and would pass the second test alone, so finiteness is asked
    // first.
    if (!std::isfinite(rate) || rate < 0.0f)
        rate = 0.0f;
    if (globalControl) {
        if (game::IGame* game = GetWorldServices().game)
            game->SetTimeScale(rate, kTimeScaleChannel);
    } else if (ISfxHostModel* owner = FindHostModel()) {
        owner->SetAnimRate(rate, kEveryAnimation, kSkeletalAnimation);
    }
}

void SpeedRateFx::UpdateFrame() {
    ownClock += SfxFactory::Instance().GetTimeControl().GetPartlyScaledFrameTime();
    UpdateActivation(ownClock);
    // Time before the start or inside the delay counts as 0: clock 5, start 2 and delay 1 give 2.
    curTime = std::max(0.0f, ownClock - startTime - GetCurrentDelay());
    if (IsExpired()) {
        OnExpire();
        ApplyRate(1.0f);
    } else if (state == kActive) {
        // A curve without keys or a life of 0 leaves time at its normal speed.
        ApplyRate(speedRate.GetKeyCount() != 0 && lifeSpan > 0.0f ? speedRate.Evaluate(curTime / lifeSpan) : 1.0f);
    }
}

uint32_t SpeedRateFx::GetMemSize() const {
    return SfxBase::GetMemSize() + 88 + 8 * static_cast<uint32_t>(speedRate.GetKeyCount());
}

}  // namespace zubo::world
