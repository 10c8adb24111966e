/*
 * Derives an effect's time from its group's clock and switches its state between active and
 * inactive, without touching any node.
 */
#include "engine/world/effects/control_sfx_base.h"

#include <algorithm>

#include "engine/world/effects/fx_group.h"

namespace zubo::world {

void ControlSfxBase::SetActive(bool on) { ChangeState(on ? kActive : kInactive); }

void ControlSfxBase::Restart() {
    curTime = 0.0f;
    ChangeState(kInactive);
}

void ControlSfxBase::SetCurTime(float seconds) {
    curTime = seconds;
    ChangeState(seconds > 0.0f && seconds <= lifeSpan ? kActive : kInactive);
}

void ControlSfxBase::DumpInfo(utils::IXmlDoc& parent) { DumpElement(parent, "ControlSfx", false); }

void ControlSfxBase::UpdateFrame() {
    const float groupTime = group != nullptr ? group->GetCurTime() : curTime;
    UpdateActivation(groupTime);
    // Held at 0 until the effect's turn comes: group time 3, start 1 and delay 0.5 give 1.5.
    curTime = std::max(0.0f, groupTime - startTime - GetCurrentDelay());
    if (IsExpired())
        OnExpire();
}

}  // namespace zubo::world
