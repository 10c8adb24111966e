#include "engine/world/effects/control_sfx_base.h"

#include <algorithm>
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/model/xml_floats.h"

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

void ControlSfxBase::DumpInfo(utils::IXmlDoc& parent) {
    XmlView element{parent.AddChild("ControlSfx")};
    if (element == nullptr)
        return;
    element->SetAttrString("", "name", name);
    element->SetAttrString("", "type", std::to_string(kind).c_str());
    const bool visible = IsVisible();
    element->SetAttrBool("", "visible", &visible);
    element->SetAttrInt("", "state", &state);
    element->SetAttrFloat("", "frame_rate", &frameRate);
    element->SetAttrFloat("", "cur_time", &curTime);
}

void ControlSfxBase::UpdateFrame() {
    const float groupTime = group != nullptr ? group->GetCurTime() : curTime;
    UpdateActivation(groupTime);
    curTime = std::max(0.0f, groupTime - startTime - GetCurrentDelay());
    if (IsExpired())
        OnExpire();
}

}  // namespace zubo::world
