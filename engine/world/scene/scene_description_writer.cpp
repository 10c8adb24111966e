/*
 * Turns the scene's settings into child elements of a node the caller passes in. Each public step
 * writes its own group and needs no other step to run before it; they share helpers that find or
 * make a section, set typed attributes and compare floats with a tolerance. Sections are looked up
 * before they are made, but list entries such as mirrors, triggers and preset cameras are added on
 * each call, so writing twice into one node repeats them. Many values are left out when they are
 * empty or at their default.
 */
#include <cmath>
#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/math3d/transform.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/space/i_mirror.h"
#include "engine/world/space/mirror_uuid.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/scene/trigger_event.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_values.h"

// Writes the scene's settings back as the elements its description readers read.
namespace zubo::world {
namespace {

// An absolute difference: 0.00005 counts as equal to 0, 0.001 does not.
constexpr float kWriteTolerance = 0.0001f;

// The named child of the node; made when it does not exist yet.
XmlView WriterChild(utils::IXmlDoc& node, const char* name) {
    // The result is null when the child can be neither found nor made, so code that writes into it
    // tests it first.
    XmlView child{node.GetNode(name)};
    if (child == nullptr) {
        child.reset(node.AddChild(name));
    }
    return child;
}

// The document takes values by address; these wrappers let callers pass array elements, casts and
// other expressions directly.
void WriterFloat(utils::IXmlDoc& node, const char* name, float value) { node.SetAttrFloat(nullptr, name, &value); }

void WriterInt(utils::IXmlDoc& node, const char* name, int32_t value) { node.SetAttrInt(nullptr, name, &value); }

void WriterBool(utils::IXmlDoc& node, const char* name, bool value) { node.SetAttrBool(nullptr, name, &value); }

void WriterUInt(utils::IXmlDoc& node, const char* name, uint32_t value) { node.SetAttrUInt(nullptr, name, &value); }

// Writes one "Mirror" per mirror the manager holds, in its order.
class MirrorWriter final : public IObjectQuery {
public:
    explicit MirrorWriter(utils::IXmlDoc& mirrors) : mirrors(mirrors) {}
    // Called by the manager for each object it walks. The answer is true in every case, whether
    // the object was written or skipped.
    bool Test(ISpaceObject* object) override {
        auto* mirror = dynamic_cast<IMirror*>(object);
        // An object that is no mirror gets no element, so the one test below covers both that and
        // a failed AddChild.
        XmlView element{mirror != nullptr ? mirrors.AddChild("Mirror") : nullptr};
        if (element == nullptr) {
            return true;
        }
        element->SetAttrString(nullptr, "UUID", FormatMirrorUuid(mirror->GetUuid()).c_str());
        element->SetAttrString(nullptr, "Name", mirror->GetName().c_str());
        WriterInt(*element, "Quality", mirror->GetQuality());
        const char* background = mirror->GetBackground();
        if (background != nullptr && background[0] != '\0') {
            element->SetAttrString(nullptr, "BackGround", background);
        }
        XmlWriteVector4(*element, nullptr, "BackGroundProp", mirror->GetBackGroundProp().data());
        XmlWriteVector4(*element, nullptr, "BackGroundMove", mirror->GetBackGroundMove().data());
        // A mirror that is not placed in a space node is written without a "Transform".
        if (ISpaceNode* node = mirror->GetSpaceNode()) {
            XmlWriteMatrix(*element, nullptr, "Transform", &node->GetWorldMatrix().m[0][0]);
        }
        return true;
    }

private:
    utils::IXmlDoc& mirrors;
};

// Writes what all events share, then the fields that belong to the event's type. An empty target
// and a function of 0 are left out.
void WriterEvent(utils::IXmlDoc& element, const SceneTriggerEventRecord& event) {
    if (!event.target.empty()) {
        element.SetAttrString(nullptr, "target", event.target.c_str());
    }
    WriterUInt(element, "type", event.type);
    if (event.function != 0) {
        WriterUInt(element, "function", event.function);
    }
    const char* valueNames[4] = {"value0", "value1", "value2", "value3"};
    for (size_t i = 0; i < event.values.size(); ++i) {
        // -1 marks an unused value. The attribute name follows the index, so gaps do not shift the
        // rest: {-1, 4, -1, 7} writes value1 as 4 and value3 as 7.
        if (event.values[i] != -1) {
            WriterInt(element, valueNames[i], event.values[i]);
        }
    }
    // Only these types carry extra fields. A new type with its own data needs a case here, or that
    // data is dropped on writing.
    switch (event.type) {
        case 9:
            XmlWriteVector3(element, nullptr, "start", event.start.data());
            XmlWriteVector3(element, nullptr, "end", event.end.data());
            break;
        case 10:
            element.SetAttrString(nullptr, "area_sky_tex", event.skyTexture.c_str());
            element.SetAttrString(nullptr, "sky_material", event.skyMaterial.c_str());
            break;
        case 11:
            WriterFloat(element, "water_height", event.waterHeight);
            break;
        case 12:
            element.SetAttrString(nullptr, "light_file", event.lightFile.c_str());
            break;
        default:
            break;
    }
}

// True as soon as one value lies farther from the reference than the tolerance. Against 1, the
// values {1, 1.00005, 1} give false and {1, 1.5, 1} give true.
bool WriterAnyBeyond(const float* values, size_t count, float reference) {
    for (size_t i = 0; i < count; ++i) {
        if (std::fabs(values[i] - reference) > kWriteTolerance) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The "Mirrors" section is made even when the scene has no mirrors or no manager for them.
void Scene::WriteMirrors(utils::IXmlDoc& node) {
    XmlView mirrors = WriterChild(node, "Mirrors");
    IObjectMgr* mgr = GetObjectMgr(kMirrorObject);
    if (mirrors != nullptr && mgr != nullptr) {
        MirrorWriter writer(*mirrors);
        mgr->ForEach(writer, nullptr);
    }
}

// The background colour, bake information, ambient light, camera range and background sections are
// written whatever their values. The other sections appear only when there is something to store.
void Scene::WriteEnvironment(utils::IXmlDoc& node) {
    if (ISkyBase* sky = GetSkyBox())
        sky->SaveToXml(node);
    if (!env.userProperties.empty()) {
        if (XmlView properties = WriterChild(node, "UserProperty")) {
            for (const auto& [key, value] : env.userProperties) {
                if (XmlView property{properties->AddChild("Property")}) {
                    property->SetAttrString(nullptr, "key", key.c_str());
                    property->SetAttrString(nullptr, "value", value.c_str());
                }
            }
        }
    }
    if (XmlView background = WriterChild(node, "BackgroudColor")) {
        XmlWriteColor(*background, nullptr, "Color", env.backgroundColor);
    }
    if (XmlView bake = WriterChild(node, "BakeInfoTex")) {
        WriterBool(*bake, "enable_GI", env.bakeTex.enableGI);
        XmlWriteVector4(*bake, nullptr, "sky_light_color", env.bakeTex.skyLightColor.data());
        XmlWriteVector4(*bake, nullptr, "globalAmbientColor", env.bakeTex.globalAmbientColor.data());
    }
    // One component off zero in one direction is enough to write all the directions; if all are
    // black, the section is left out.
    bool radiant = false;
    for (const auto& direction : env.radiance) {
        radiant = radiant || WriterAnyBeyond(direction.data(), direction.size(), 0.0f);
    }
    if (radiant) {
        if (XmlView radiance = WriterChild(node, "SceneRadiance")) {
            // The names pair with the radiance array by index, so the order matters: entry 2 is
            // written as "PY".
            const char* names[6] = {"PX", "NX", "PY", "NY", "PZ", "NZ"};
            for (size_t i = 0; i < env.radiance.size(); ++i) {
                XmlWriteVector3(*radiance, nullptr, names[i], env.radiance[i].data());
            }
        }
    }
    if (XmlView ambient = WriterChild(node, "AmbientLight")) {
        XmlWriteColor(*ambient, nullptr, "Color", env.ambientColor);
    }
    // An exact comparison, unlike the tolerance used for radiance: a factor of 0.00001 is still
    // written. With a factor of 0 the tint colour is not stored either.
    if (env.tintFactor != 0.0f) {
        if (XmlView tint = WriterChild(node, "LightmapTintInfo")) {
            XmlWriteColor(*tint, nullptr, "TintColor", env.tintColor);
            WriterFloat(*tint, "TintFactor", env.tintFactor);
        }
    }
    if (!env.envMapPath.empty()) {
        if (XmlView envMap = WriterChild(node, "DefaultEnvMap")) {
            envMap->SetAttrString(nullptr, "Tex", env.envMapPath.c_str());
        }
    }
    if (!env.postProcessConfig.empty()) {
        if (XmlView post = WriterChild(node, "PostProcess")) {
            post->SetAttrString(nullptr, "config", env.postProcessConfig.c_str());
        }
    }
    const FogInfo& fog = env.fog;
    // Type 1 writes no "Fog" element at all, so the other fog values are not stored for it.
    if (fog.type != 1) {
        if (XmlView element = WriterChild(node, "Fog")) {
            WriterInt(*element, "Type", fog.type);
            WriterBool(*element, "Culling", fog.culling);
            WriterInt(*element, "Mode", fog.mode);
            XmlWriteColor(*element, nullptr, "Color", fog.color.saved.Pack());
            // Only the first entry of the starts is stored, and likewise of the heights, which
            // goes under the name "Custom0".
            WriterFloat(*element, "Start", fog.starts[0]);
            WriterFloat(*element, "End", fog.end);
            WriterFloat(*element, "Density", fog.density);
            WriterFloat(*element, "ShaderDensity", fog.shaderDensity);
            WriterFloat(*element, "Exponent", fog.exponent);
            WriterFloat(*element, "Custom0", fog.heights[0]);
            WriterFloat(*element, "Custom1", fog.custom1);
            WriterFloat(*element, "Custom2", fog.custom2);
        }
    }
    if (XmlView cameras = WriterChild(node, "Cameras")) {
        WriterFloat(*cameras, "DefaultMinZ", defaultNear);
        WriterFloat(*cameras, "DefaultMaxZ", defaultFar);
    }
    if (XmlView background = WriterChild(node, "Background")) {
        background->SetAttrString(nullptr, "TextureFile", env.backgroundTexture.c_str());
        // The colour here is a fixed 0; the scene's own background colour goes into the
        // "BackgroudColor" element above.
        XmlWriteColor(*background, nullptr, "Color", 0);
    }
}

void Scene::WriteTriggers(utils::IXmlDoc& node) {
    if (triggers.empty()) {
        return;
    }
    XmlView section = WriterChild(node, "Triggers");
    if (section == nullptr) {
        return;
    }
    for (SceneTrigger* trigger : triggers) {
        XmlView element{section->AddChild("trigger")};
        if (element == nullptr) {
            // A trigger whose element cannot be made is passed over, and the ones after it are
            // still written.
            continue;
        }
        element->SetAttrString(nullptr, "name", trigger->GetName());
        WriterUInt(*element, "zone_type", static_cast<uint32_t>(trigger->GetZoneType()));
        // The zone's placement too, or a written scene would put every trigger at the origin.
        WriteTransform(trigger->GetPlacement(), *element);
        for (uint32_t i = 0; i < trigger->GetEventCount(); ++i) {
            TriggerEvent* event = trigger->GetEvent(i);
            // A null event yields a null view, so it leaves no empty "event" element behind.
            XmlView eventElement{event != nullptr ? element->AddChild("event") : nullptr};
            if (eventElement != nullptr) {
                // A fresh record for each event, so that fields filled in by one cannot leak into
                // the next.
                SceneTriggerEventRecord record;
                event->Describe(record);
                WriterEvent(*eventElement, record);
            }
        }
    }
}

void Scene::WritePresetCameras(utils::IXmlDoc& node) {
    if (presetCameras.empty()) {
        return;
    }
    XmlView cameras = WriterChild(node, "PresetCameras");
    // Null here means that the section could not be made, and there is nothing to hang the cameras
    // on.
    if (cameras == nullptr) {
        return;
    }
    // Name order, so that a scene writes the same document every time.
    const std::map<std::string, std::array<float, 16>> ordered(presetCameras.begin(), presetCameras.end());
    for (const auto& [cameraName, transform] : ordered) {
        if (XmlView camera{cameras->AddChild("Camera")}) {
            camera->SetAttrString(nullptr, "Name", cameraName.c_str());
            XmlWriteMatrix(*camera, nullptr, "Transform", transform.data());
        }
    }
}

// Writes the path of the point cloud that the scene's description named. It is first made relative
// through the resource file system, so without that system nothing is written.
void Scene::WritePointCloud(utils::IXmlDoc& node) {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    if (described.pointCloudPath.empty() || files == nullptr) {
        return;
    }
    std::string stored;
    files->MakeRelativePath(stored, described.pointCloudPath.c_str());
    // An empty result leaves no usable path, so no element is made for it.
    if (stored.empty()) {
        return;
    }
    if (XmlView pointCloud = WriterChild(node, "PointCloud")) {
        pointCloud->SetAttrString(nullptr, "Path", stored.c_str());
    }
}

// These elements carry no attributes: their presence alone says that the scene has that kind of
// navigation.
void Scene::WriteNavigationFlags(utils::IXmlDoc& node) {
    if (navigation) {
        WriterChild(node, "Detour");
    }
    if (terrainNavigation) {
        WriterChild(node, "TerrainDetour");
    }
}

// Writes only the parts that differ from the identity transform. A translation of (0, 0, 5) with
// no rotation and unit scale writes just "pos", and an identity transform adds no attribute.
void Scene::WriteTransform(const math3d::Transform& transform, utils::IXmlDoc& node) {
    const float position[3] = {transform.translation.x, transform.translation.y, transform.translation.z};
    if (WriterAnyBeyond(position, 3, 0.0f)) {
        XmlWriteVector3(node, nullptr, "pos", position);
    }
    const math3d::Matrix3 identity;
    float rotation[9];
    float offIdentity[9];
    for (int i = 0; i < 9; ++i) {
        // Flattens the matrix row by row: i = 5 reads row 1, column 2.
        rotation[i] = transform.rotation.m[i / 3][i % 3];
        // The identity holds both zeros and ones, while the helper compares against a single
        // reference. Subtracting it first lets 0 serve for all nine entries.
        offIdentity[i] = rotation[i] - identity.m[i / 3][i % 3];
    }
    if (WriterAnyBeyond(offIdentity, 9, 0.0f)) {
        XmlWriteMatrix3(node, nullptr, "rot", rotation);
    }
    const float scale[3] = {transform.scale.x, transform.scale.y, transform.scale.z};
    // The neutral scale is 1, not 0, so a scale of (0, 0, 0) is written.
    if (WriterAnyBeyond(scale, 3, 1.0f)) {
        XmlWriteVector3(node, nullptr, "scale", scale);
    }
}

}  // namespace zubo::world
