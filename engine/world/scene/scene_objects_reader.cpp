/*
 * Turns the "Lights" and "Mirrors" children of a description element into live objects. A light is
 * built entirely by its factory, and the code here only notes whether one casts a shadow; a mirror
 * is created by name, added to the scene and then configured from its attributes. The two loaders
 * do not depend on each other, and an element that fails is passed over so that the ones after it
 * still load.
 */
#include <algorithm>
#include <string>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/transform.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_mirror.h"
#include "engine/world/lighting/light.h"
#include "engine/world/space/mirror_uuid.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/i_world_host.h"
#include "engine/world/space/world_options.h"

// The objects a scene description's "Global" keeps: its lights and its mirrors, placed in "DefaultScene".
namespace zubo::world {
namespace {

// Longest mirror name and background path kept; longer ones are cut.
constexpr size_t kMirrorNameLength = 63;
constexpr size_t kMirrorBackgroundLength = 255;

// An absent attribute gives an empty text. The min keeps resize from padding a short text with
// zero bytes: with a limit of 63, a 70-byte name is cut to 63 and a 10-byte name stays 10.
std::string ObjectsText(utils::IXmlDoc& node, const char* name, size_t limit) {
    std::string text;
    node.GetAttrString(nullptr, name, &text, "");
    text.resize(std::min(text.size(), limit));
    return text;
}

void ObjectsConfigureMirror(IMirror& mirror, utils::IXmlDoc& element) {
    int32_t quality = -1;
    element.GetAttrInt(nullptr, "Quality", &quality, -1);
    mirror.SetQuality(quality);
    mirror.SetBackground(ObjectsText(element, "BackGround", kMirrorBackgroundLength).c_str());
    const float propDefault[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float moveDefault[4] = {};
    std::array<float, 4> prop;
    std::array<float, 4> move;
    XmlReadVector4(element, nullptr, "BackGroundProp", prop.data(), propDefault);
    XmlReadVector4(element, nullptr, "BackGroundMove", move.data(), moveDefault);
    mirror.SetBackGroundProp(prop);
    mirror.SetBackGroundMove(move);
    // Handed to the read below as the fallback for an element without "Transform".
    const Matrix identity;
    Matrix matrix;
    XmlReadMatrix(element, nullptr, "Transform", &matrix.m[0][0], &identity.m[0][0]);
    math3d::Transform transform;
    transform.FromMatrix(matrix);
    // A mirror without a space node is not placed, but its other settings still apply.
    if (ISpaceNode* node = mirror.GetSpaceNode()) {
        node->SetTransform(transform);
    }
    IMirror::Uuid uuid;
    const std::string uuidText = ObjectsText(element, "UUID", 64);
    // A missing or unreadable UUID leaves the mirror with the one it already had.
    if (!uuidText.empty() && ParseMirrorUuid(uuidText, &uuid)) {
        mirror.SetUuid(uuid);
    }
}

}  // namespace

void Scene::LoadLights(utils::IXmlDoc& global) {
    ILightFactory* factory = GetWorldHost().GetUnits().lightFactory;
    XmlView lights{global.GetNode("Lights")};
    if (lights == nullptr || factory == nullptr) {
        return;
    }
    const int count = lights->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView element{lights->GetChild(nullptr, i)};
        Light* light = element != nullptr
                           ? factory->LoadFromXml(defaultNode, *element, GetWorldSwitches().ignoreStaticLight)
                           : nullptr;
        // One shadow-casting light is enough to set the flag, and nothing here clears it again.
        if (light != nullptr && light->CastsShadow()) {
            described.lightsCastShadow = true;
        }
    }
}

void Scene::LoadMirrors(utils::IXmlDoc& global) {
    IMirrorFactory* factory = GetWorldHost().GetUnits().mirrorFactory;
    XmlView mirrors{global.GetNode("Mirrors")};
    if (mirrors == nullptr) {
        return;
    }
    const int count = mirrors->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView element{mirrors->GetChild(nullptr, i)};
        if (element == nullptr) {
            continue;
        }
        // Without a factory each mirror element ends in the error below, whereas the lights are
        // then left out silently.
        IMirror* mirror = factory != nullptr
                              ? factory->CreateMirror(ObjectsText(*element, "Name", kMirrorNameLength).c_str())
                              : nullptr;
        if (mirror != nullptr && !AddObject(mirror)) {
            mirror->Release();
            // Null sends a refused mirror down the same error path as one that was never created.
            mirror = nullptr;
        }
        if (mirror == nullptr) {
            common::LogError("Load mirror failed!");
            continue;
        }
        ObjectsConfigureMirror(*mirror, *element);
    }
}

}  // namespace zubo::world
