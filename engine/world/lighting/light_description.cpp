// A light made from one light description: the attributes of a "Lights" entry or a light file.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/lighting/light.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/i_world_host.h"

namespace zubo::world {
namespace {

// Usage bit 0x2: the light serves the baked lighting.
constexpr uint32_t kBaked = 0x2;
constexpr uint16_t kLightTrackChannels = 7;
// Lights of a description with no attenuation fall off with this linear factor.
constexpr float kDefaultLinearAttenuation = 0.045f;

// The default goes in twice, as the starting value and as the getter's own argument, so it comes
// back even from a getter that leaves the output alone. The three readers below do the same.
float ReadFloat(utils::IXmlDoc& element, const char* name, float def) {
    float value = def;
    element.GetAttrFloat("", name, &value, def);
    return value;
}

bool ReadBool(utils::IXmlDoc& element, const char* name, bool def) {
    bool value = def;
    element.GetAttrBool("", name, &value, def);
    return value;
}

int32_t ReadInt(utils::IXmlDoc& element, const char* name, int32_t def) {
    int32_t value = def;
    element.GetAttrInt("", name, &value, def);
    return value;
}

uint32_t ReadUInt(utils::IXmlDoc& element, const char* name, uint32_t def) {
    uint32_t value = def;
    element.GetAttrUInt("", name, &value, def);
    return value;
}

// A colour is an attribute, or a child of keys ("Time", "Color") making a curve over the day.
void ReadColor(utils::IXmlDoc& element, const char* name, Light& light, void (Light::*set)(const ColorF&, float)) {
    // Child keys win over an attribute of the same name, which is then not read at all, even when
    // no key parses.
    if (const int keys = element.GetChildCount(name); keys > 0) {
        for (int i = 0; i < keys; ++i) {
            float time = 0.0f;
            std::string text;
            element.GetChildAttrFloat(name, i, "Time", &time, 0.0f);
            element.GetChildAttrString(name, i, "Color", &text, "");
            uint32_t argb = 0;
            // A key whose colour does not parse is passed over and the other keys still count.
            if (ParseColor(&argb, text.c_str()))
                (light.*set)(ColorF(argb), time);
        }
        return;
    }
    std::string text;
    element.GetAttrString("", name, &text, "");
    uint32_t argb = 0;
    // The attribute form gives a single key at time 0. A missing, empty or unreadable one makes no
    // call, so the track stays as it was.
    if (!text.empty() && ParseColor(&argb, text.c_str()))
        (light.*set)(ColorF(argb), 0.0f);
}

void ReadVector(utils::IXmlDoc& element, const char* name, float out[3]) {
    // What out holds on entry is the default, copied first because out is also the target of the
    // read. Callers must fill it beforehand.
    const float def[3] = {out[0], out[1], out[2]};
    XmlReadVector3(element, "", name, out, def);
}

}  // namespace

Light* LightFactory::LoadFromXml(SpaceNode* parent, utils::IXmlDoc& description, bool staticLightSwitch) {
    LightInfo info;
    info.flags = ReadUInt(description, "Usage", ILight::kRuntime);
    info.type = static_cast<int32_t>(ReadUInt(description, "Type", ILight::kDirectional));
    // Set before the read, so that a description without a Direction keeps z at -1.
    info.direction[2] = -1.0f;
    ReadVector(description, "Direction", info.direction);
    // With the switch on, usage 0x2 stops here, while 0x1 or 0x3 goes on. The test comes before
    // Create, so there is no light to release.
    if (staticLightSwitch && (info.flags & kBaked) != 0 && (info.flags & ILight::kRuntime) == 0)
        return nullptr;

    std::string name;
    description.GetAttrString("", "Name", &name, "");
    // Without the runtime bit the light is off whatever Enable says: usage 0x2 with Enable true
    // gives false.
    info.enabled = ReadBool(description, "Enable", true) && (info.flags & ILight::kRuntime) != 0;
    ReadVector(description, "Position", info.position);
    const int32_t priority = static_cast<int32_t>(ReadUInt(description, "Priority", 0));
    if (info.type != ILight::kDirectional) {
        info.range = ReadFloat(description, "Range", 0.0f);
        info.attenuation[0] = ReadFloat(description, "Attenuation_0", 0.0f);
        info.attenuation[1] = ReadFloat(description, "Attenuation_1", 0.0f);
        info.attenuation[2] = ReadFloat(description, "Attenuation_2", 0.0f);
        // The linear default comes in only when all three factors are zero: a description with
        // just Attenuation_0 = 1 keeps 1, 0, 0.
        if (info.attenuation[0] == 0.0f && info.attenuation[1] == 0.0f && info.attenuation[2] == 0.0f)
            info.attenuation[1] = kDefaultLinearAttenuation;
    }
    if (info.type == ILight::kSpot) {
        info.innerConeAngle = ReadFloat(description, "InnerConeAngle", 0.0f);
        info.outerConeAngle = ReadFloat(description, "OuterConeAngle", 0.0f);
    }

    Light* light = Create(info.type);
    if (light == nullptr)
        return nullptr;
    if (!name.empty())
        light->SetName(name.c_str());
    // A refused light is released here, since the caller gets null and has no pointer to release
    // it by.
    if (parent != nullptr && parent->AddChild(light, false) == nullptr) {
        light->Release();
        return nullptr;
    }
    light->SetLightInfo(info);
    if ((info.flags & ILight::kLocal) != 0)
        light->SetGlobal(false);
    light->SetPriority(priority);

    std::string track;
    description.GetAttrString("", "Track", &track, "");
    auto* node = static_cast<SpaceNode*>(light->GetSpaceNode());
    // A track needs a name, a factory and a node to attach to. Lacking one of them, the light is
    // still returned, without a track.
    if (ITrackFactory* tracks = GetWorldHost().GetUnits().trackFactory;
        !track.empty() && tracks != nullptr && node != nullptr) {
        if (ITrack* made = tracks->CreateTrack(track.c_str())) {
            node->AttachToTrack(made, 0.0f, false, kLightTrackChannels, 0);
            made->Release();
        }
    }
    light->SetShadowDuplex(ReadBool(description, "ShadowDuplex", false));
    light->SetIntensity(ReadFloat(description, "Intensity", 1.0f));
    light->SetShadowDepthBias(ReadFloat(description, "ShadowDepthBias", 0.0f));
    light->SetShadowAlpha(ReadFloat(description, "ShadowAlpha", 1.0f));
    light->SetShadowWidth(ReadFloat(description, "ShadowWidth", 1.0f));
    light->SetShadowBlur(ReadBool(description, "IsShadowBlur", false));
    light->SetShadowQuality(ReadInt(description, "ShadowQuality", 1));
    float center = 0.0f, radius = 0.0f;
    bool fixed = false;
    // Read only for the sake of fixed, which has no attribute here: the description's centre and
    // radius replace the other two, and fixed goes back as it was.
    light->GetShadowCasterInfo(center, radius, fixed);
    light->SetShadowCasterInfo(ReadFloat(description, "ShadowCasterCenter", 0.0f),
                               ReadFloat(description, "ShadowCasterRadius", 0.0f), fixed);
    light->SetLispsmEnable(ReadBool(description, "LispsmEnable", false));
    light->SetLispsmRate(ReadFloat(description, "LispsmRate", 1.0f));
    light->SetShadowBlendAll(ReadBool(description, "ShadowBlendAll", false));
    std::array<float, 4> custom = light->GetCustomAttr();
    // The current value is the default, passed as a copy because custom is also the output. The
    // attribute carries the cut-off power and the shadow bias too, so a missing CustomAttr must
    // not reset it.
    XmlReadVector4(description, "", "CustomAttr", custom.data(), std::array<float, 4>(custom).data());
    light->SetCustomAttr(custom);
    // A missing channel gives -1, not the 0 a Light starts with.
    light->SetLightChannel(ReadInt(description, "LightChannel", -1));
    ReadColor(description, "Diffuse", *light, &Light::SetDiffuse);
    ReadColor(description, "Ambient", *light, &Light::SetAmbient);
    ReadColor(description, "Specular", *light, &Light::SetSpecular);
    return light;
}

}  // namespace zubo::world
