/*
 * Reads the scene-wide settings from one XML element into the scene's env block and starts loading
 * the resources that element names. Small helpers wrap the attribute getters so that a missing
 * attribute falls back to a given default, and LoadEnv goes through the child elements with them
 * one after another. What a missing element means differs by setting: some keep their present
 * value, others are reset or read from older attributes on the element itself. Loading over a
 * configured scene can therefore end differently from loading into a fresh one.
 */
#include <cstring>
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_dynamic_gi_store.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_values.h"

// The "Global" element of a scene description: the scene-wide environment settings.
namespace zubo::world {
namespace {

// A legacy colour int holds 0x00BBGGRR; it packs with alpha 255.
uint32_t EnvLegacyColor(int32_t value) {
    // The top byte of the input never reaches the result; the fixed alpha takes its place.
    const auto bits = static_cast<uint32_t>(value);
    // Swaps the outer two bytes and keeps the middle one: 0x00112233 becomes 0xFF332211, and 0
    // becomes opaque black, 0xFF000000.
    return 0xFF000000u | ((bits & 0xFF) << 16) | (bits & 0xFF00) | ((bits >> 16) & 0xFF);
}

// The value starts as the default, so the result is defined even if the getter leaves its output
// alone. EnvInt and EnvColor work the same way.
float EnvFloat(utils::IXmlDoc& node, const char* name, float def) {
    float value = def;
    node.GetAttrFloat(nullptr, name, &value, def);
    return value;
}

int32_t EnvInt(utils::IXmlDoc& node, const char* name, int32_t def) {
    int32_t value = def;
    node.GetAttrInt(nullptr, name, &value, def);
    return value;
}

// A missing attribute and an empty one both give an empty string, so callers cannot tell them
// apart.
std::string EnvString(utils::IXmlDoc& node, const char* name) {
    std::string text;
    node.GetAttrString(nullptr, name, &text, "");
    return text;
}

uint32_t EnvColor(utils::IXmlDoc& node, const char* name, uint32_t def) {
    uint32_t value = def;
    XmlReadColor(node, nullptr, name, &value, def);
    return value;
}

// The present values serve as defaults, so attributes left out of the element change nothing.
void EnvReadBakeInfo(utils::IXmlDoc& node, BakeInfo& info) {
    node.GetAttrBool(nullptr, "enable_GI", &info.enableGI, info.enableGI);
    // The defaults are copied first because the reads below write into the arrays they come from.
    const std::array<float, 4> sky = info.skyLightColor;
    const std::array<float, 4> ambient = info.globalAmbientColor;
    XmlReadVector4(node, nullptr, "sky_light_color", info.skyLightColor.data(), sky.data());
    XmlReadVector4(node, nullptr, "globalAmbientColor", info.globalAmbientColor.data(), ambient.data());
}

// Missing attributes do not all behave alike. Most fields keep their present value, but the colour
// goes back to 0xFFFFFFFF, Start and Custom0 to 0, and Custom3 and Custom4 to 1.
void EnvReadFogElement(utils::IXmlDoc& fogNode, FogInfo& fog) {
    fogNode.GetAttrBool(nullptr, "Culling", &fog.culling, fog.culling);
    fog.type = EnvInt(fogNode, "Type", fog.type);
    fog.mode = EnvInt(fogNode, "Mode", fog.mode);
    fog.SetColor(EnvColor(fogNode, "Color", 0xFFFFFFFFu));
    fog.SetStart(EnvFloat(fogNode, "Start", 0.0f));
    fog.end = EnvFloat(fogNode, "End", fog.end);
    fog.density = EnvFloat(fogNode, "Density", fog.density);
    fog.shaderDensity = EnvFloat(fogNode, "ShaderDensity", fog.shaderDensity);
    fog.SetHeight(EnvFloat(fogNode, "Custom0", 0.0f));
    fog.custom1 = EnvFloat(fogNode, "Custom1", fog.custom1);
    fog.custom2 = EnvFloat(fogNode, "Custom2", fog.custom2);
    fog.custom3 = EnvFloat(fogNode, "Custom3", 1.0f);
    fog.custom4 = EnvFloat(fogNode, "Custom4", 1.0f);
    fog.exponent = EnvFloat(fogNode, "Exponent", fog.exponent);
    fog.maxValue = EnvFloat(fogNode, "FogMaxValue", fog.maxValue);
    // HeightStartDis is read for types 2 and 4; with another type heightStartDistance stays as it
    // was. The type was read above, so this test sees the new one.
    if (fog.type == 2 || fog.type == 4) {
        fog.shaderDensity = EnvFloat(fogNode, "ShaderDensity", fog.shaderDensity);
        fog.heightStartDistance = EnvFloat(fogNode, "HeightStartDis", fog.heightStartDistance);
    } else {
        fog.density = EnvFloat(fogNode, "Density", fog.density);
    }
}

// Takes the fog from attributes of the scene-wide element itself, for descriptions that have
// AmbientLight but no Fog element. Without a Type attribute the fog becomes type 2, whatever it
// was before.
void EnvReadLegacyFog(utils::IXmlDoc& global, FogInfo& fog) {
    fog.type = EnvInt(global, "Type", 2);
    fog.mode = EnvInt(global, "FogMode", fog.mode);
    // The int is taken bit for bit, without the byte swap of EnvLegacyColor. The default is the
    // saved colour, packed and cast to int and back, which keeps all 32 bits.
    fog.SetColor(static_cast<uint32_t>(EnvInt(global, "FogColor", static_cast<int32_t>(fog.color.saved.Pack()))));
    fog.SetStart(EnvFloat(global, "FogStart", 0.0f));
    fog.end = EnvFloat(global, "FogEnd", fog.end);
    fog.density = EnvFloat(global, "FogDensity", fog.density);
    // The minimum and maximum height land in the same fields as Custom0 and Custom1 of the Fog
    // element.
    fog.SetHeight(EnvFloat(global, "FogMinHeight", 0.0f));
    fog.custom1 = EnvFloat(global, "FogMaxHeight", fog.custom1);
}

}  // namespace

// dataName appears only in the warning about missing bake info and may be null.
void Scene::LoadEnv(utils::IXmlDoc& global, const char* dataName) {
    LoadEnvSky(global);
    if (XmlView properties{global.GetNode("UserProperty")}) {
        const int count = properties->GetChildCount(nullptr);
        for (int i = 0; i < count; ++i) {
            std::string key;
            std::string value;
            properties->GetChildAttrString(nullptr, i, "key", &key, "");
            properties->GetChildAttrString(nullptr, i, "value", &value, "");
            // Pairs are added to the properties already held. A repeated key takes the later
            // value, and an empty value is skipped, so it cannot clear an earlier one.
            if (!key.empty() && !value.empty()) {
                env.userProperties[key] = value;
            }
        }
    }
    if (XmlView envMap{global.GetNode("DefaultEnvMap")}) {
        const std::string path = EnvString(*envMap, "Tex");
        if (path.empty()) {
            common::LogError("Path of Prefiltered Environment map is empty");
        } else {
            LoadEnvironmentMap(path);
        }
    }
    // The element holds a packed colour. Without it the BackGroundColor int is converted instead,
    // and if that is missing too the background becomes opaque black.
    if (XmlView background{global.GetNode("BackgroudColor")}) {
        env.backgroundColor = EnvColor(*background, "Color", 0xFFFFFFFFu);
    } else {
        env.backgroundColor = EnvLegacyColor(EnvInt(global, "BackGroundColor", 0));
    }
    if (XmlView skybox{global.GetNode("Skybox")}) {
        SetSkyBoxPath(EnvString(*skybox, "path"));
    }
    // Without the element the shadow alpha stays; with the element but no value it becomes 0.
    if (XmlView shadow{global.GetNode("ShadowAlpha")}) {
        SetEnvironmentShadowAlpha(EnvFloat(*shadow, "value", 0.0f));
    }
    if (XmlView bake{global.GetNode("BakeInfoTex")}) {
        EnvReadBakeInfo(*bake, env.bakeTex);
    } else {
        // A null pointer must not reach %s, so an empty string stands in for it.
        common::LogWarning("env without bakeinfo, forget to update %s ?", dataName != nullptr ? dataName : "");
    }
    if (XmlView bake{global.GetNode("BakeInfoPC")}) {
        EnvReadBakeInfo(*bake, env.bakePointCloud);
    }
    // An absent element clears the stored name, while an element with an empty config stores the
    // empty name; in neither case is LoadPostProcess called.
    if (XmlView post{global.GetNode("PostProcess")}) {
        env.postProcessConfig = EnvString(*post, "config");
        if (!env.postProcessConfig.empty()) {
            LoadPostProcess(env.postProcessConfig.c_str());
        }
    } else {
        env.postProcessConfig.clear();
    }
    // Both branches write both fields, so a tint from an earlier load cannot linger: no element
    // means white with factor 0.
    if (XmlView tint{global.GetNode("LightmapTintInfo")}) {
        env.tintColor = EnvColor(*tint, "TintColor", 0xFFFFFFFFu);
        env.tintFactor = EnvFloat(*tint, "TintFactor", 0.0f);
    } else {
        env.tintColor = 0xFFFFFFFFu;
        env.tintFactor = 0.0f;
    }
    if (XmlView maps{global.GetNode("IrradianceMap")}) {
        LoadIrradianceMaps(*maps);
    }
    if (XmlView cloth{global.GetNode("APEXClothing")}) {
        // The names match the slots of env.cloth by position, so reordering them would move values
        // between slots. The loop runs to the size of env.cloth, which must not exceed these six
        // names.
        const char* names[6] = {"VelocityHorizontalAngle", "VelocitySize",   "MaxVelocityAngleChange",
                                "VelocityFrequence",       "AdaptionChange", "AdaptionFrequency"};
        for (size_t i = 0; i < env.cloth.size(); ++i) {
            env.cloth[i] = EnvFloat(*cloth, names[i], env.cloth[i]);
        }
    }
    // AmbientLight also decides how fog is read. With it, the fog comes from the Fog element or,
    // failing that, from the older attributes. Without it, only the ambient and fog colours are
    // taken, as legacy ints, and the other fog fields keep their values.
    if (XmlView ambient{global.GetNode("AmbientLight")}) {
        env.ambientColor = EnvColor(*ambient, "Color", 0xFFFFFFFFu);
        if (XmlView fog{global.GetNode("Fog")}) {
            EnvReadFogElement(*fog, env.fog);
        } else {
            EnvReadLegacyFog(global, env.fog);
        }
    } else {
        env.ambientColor = EnvLegacyColor(EnvInt(global, "AmbientColor", 0));
        env.fog.SetColor(EnvLegacyColor(EnvInt(global, "FogColor", 0)));
    }
    if (XmlView cameras{global.GetNode("Cameras")}) {
        defaultNear = EnvFloat(*cameras, "DefaultMinZ", 1.0f);
        defaultFar = EnvFloat(*cameras, "DefaultMaxZ", 10000.0f);
        // A camera that is already active gets the new range at once; otherwise the two defaults
        // are just stored.
        if (activeCamera != nullptr) {
            activeCamera->SetZRange(defaultNear, defaultFar);
        }
    }
    if (XmlView background{global.GetNode("Background")}) {
        env.backgroundTexture = EnvString(*background, "TextureFile");
    }
    if (XmlView giMap{global.GetNode("DynamicGiMap")}) {
        const std::string folder = EnvString(*giMap, "Path");
        // The map file is looked for only when there is a store to receive it. A folder "maps/a"
        // leads to "maps/a/dynamicGiMap.bin".
        if (!folder.empty() && dynamicGi != nullptr) {
            const std::string path = folder + "/dynamicGiMap.bin";
            if (ResFile file = OpenResFile(path.c_str())) {
                dynamicGi->LoadMap(file->GetBuffer(), file->GetSize());
            } else {
                common::LogError("can't find dynamic gi map file:%s", path.c_str());
            }
        }
    }
    // Cleared before the element is looked for, so a description without SceneRadiance does not
    // inherit the values of the one before.
    env.radiance = {};
    if (XmlView radiance{global.GetNode("SceneRadiance")}) {
        // The position of a name is the slot in env.radiance, and a side without an attribute
        // reads as zero.
        const char* names[6] = {"PX", "NX", "PY", "NY", "PZ", "NZ"};
        const float zero[3] = {};
        for (size_t i = 0; i < env.radiance.size(); ++i) {
            XmlReadVector3(*radiance, nullptr, names[i], env.radiance[i].data(), zero);
        }
    }
    // Runs outside the element's block so that the zeros reach the store as well when no radiance
    // is given.
    if (dynamicGi != nullptr) {
        dynamicGi->SetRadiance(env.radiance);
    }
    if (XmlView visibility{global.GetNode("CgiVisibilityMap")}) {
        LoadVisibilityMap(*visibility);
    }
    // Without the element the wind stays as it is; with it, a missing attribute sets that value to
    // 0.
    if (XmlView wind{global.GetNode("Wind")}) {
        env.windStrength = EnvFloat(*wind, "WindStrength", 0.0f);
        env.windFrequency = EnvFloat(*wind, "WindFreq", 0.0f);
    }
    // The switch of the content folder's time of day; without the attribute it stays as it is.
    bool timeOfDay = timeOfDayEnabled;
    global.GetAttrBool(nullptr, "TimeOfDay", &timeOfDay, timeOfDayEnabled);
    timeOfDayEnabled = timeOfDay;
}

}  // namespace zubo::world
