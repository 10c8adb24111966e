/*
 * Stands in for the sky, mirror and light units a scene description is loaded through, and records
 * what the loader asks of them. Factories keep plain pointers to what they made, and switches such
 * as accept, nextLoads and refused make a unit fail on request. InstalledUnits puts such units
 * into the World singleton for a scope, while RecordingSkyModule registers itself as an engine
 * interface. Tests then read the journals and lists to check the calls and their order.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/space/i_mirror.h"
#include "engine/world/space/i_sky_base.h"
#include "engine/world/scene/i_sky_module.h"
#include "engine/world/lighting/light.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object.h"
#include "engine/world/service/world.h"

// Recording stand-ins of the units a scene description reaches: the sky module and sky boxes, region
// visibility maps, mirrors and the light reader.
namespace zubo::world::testing {

using Journal = std::vector<std::string>;

// Installed as the engine's sky module while it lives.
class RecordingSkyModule final : public ISkyModule {
public:
    // Registers the ISkyModule part of the object, as the engine reaches it through that
    // interface.
    explicit RecordingSkyModule(bool accept) : accept(accept) {
        SetEngineInterface(EngineInterface::kNubel, static_cast<ISkyModule*>(this));
    }
    // Leaves the slot empty and does not bring back an earlier module, so two of these must not
    // overlap in life.
    ~RecordingSkyModule() { SetEngineInterface(EngineInterface::kNubel, nullptr); }
    // Notes the request before answering, so a refused sky is recorded as well. skies and scenes
    // grow together: the same index belongs to one call.
    bool LoadSky(Scene& scene, utils::IXmlDoc& nubel) override {
        std::string weather;
        nubel.GetAttrString(nullptr, "Weather", &weather, "");
        skies.push_back(weather);
        scenes.push_back(&scene);
        return accept;
    }
    bool accept;
    std::vector<std::string> skies;
    std::vector<Scene*> scenes;
};

class RecordingSkyBox final : public ISkyBase {
public:
    // The journal belongs to the factory and is held by reference, so the factory has to outlive
    // its boxes.
    RecordingSkyBox(Journal& journal, bool loads) : journal(journal), loads(loads) {}
    void LoadFromXml(utils::IXmlDoc& sky) override {
        sky.GetAttrFloat(nullptr, "Scalar", &scale, 1.0f);
        // Uses the mesh as known so far: after Load of "a" the entry is "read a", before any Load
        // it is "read " alone. That makes the order of the two calls visible.
        journal.push_back("read " + mesh);
    }
    bool Load(const char* meshPath) override {
        // The path is kept even if the load is to fail, so a following "release" entry still names
        // the box.
        mesh = meshPath;
        journal.push_back("load " + mesh);
        return loads;
    }
    void SetOffset(const Vector3& value) override { offset = value; }
    const Vector3& GetOffset() const override { return offset; }
    math3d::BoundingBox GetBoundingBox() const override { return {}; }
    void Render(render::ISceneContext&, const render::ICameraBase&) override { journal.push_back("render " + mesh); }
    void SetScale(float value) override { scale = value; }
    void SetFogRange(float) override {}
    void SaveToXml(utils::IXmlDoc&) override { journal.push_back("save " + mesh); }
    render::IMaterial* GetMaterial(uint32_t) const override { return material; }
    void Release() override {
        journal.push_back("release " + mesh);
        // The box deletes itself, so it has to come from new and its pointer in the factory's made
        // list dangles afterwards. What happened to it can still be read in the journal.
        delete this;
    }
    Journal& journal;
    bool loads;
    std::string mesh;
    Vector3 offset{0, 0, 0};
    // Starts at 0, while reading a description without "Scalar" asks for 1, so a box that was
    // never read can be told apart.
    float scale = 0.0f;
    render::IMaterial* material = nullptr;
};

// Sky boxes whose mesh loads unless its path is in `failing`.
class RecordingSkyBoxFactory final : public ISkyBoxFactory {
public:
    ISkyBase* CreateSkyBox() override {
        // nextLoads is copied into the box here: set it before the box is created, as a later
        // change does not reach boxes already made.
        made.push_back(new RecordingSkyBox(journal, nextLoads));
        return made.back();
    }
    Journal journal;
    std::vector<RecordingSkyBox*> made;
    bool nextLoads = true;
};

class RecordingMirror final : public SpaceObject<IMirror> {
public:
    explicit RecordingMirror(const char* mirrorName) { SetName(mirrorName); }
    const char* GetTypeName() const override { return "Mirror"; }
    int32_t GetType() const override { return kMirrorObject; }
    void SetQuality(int32_t value) override { quality = value; }
    int32_t GetQuality() const override { return quality; }
    void SetBackground(const char* path) override { background = path; }
    const char* GetBackground() const override { return background.c_str(); }
    void SetBackGroundProp(const std::array<float, 4>& value) override { prop = value; }
    std::array<float, 4> GetBackGroundProp() const override { return prop; }
    void SetBackGroundMove(const std::array<float, 4>& value) override { move = value; }
    std::array<float, 4> GetBackGroundMove() const override { return move; }
    // The setters from SetQuality to this one store their value as given, so a test can compare it
    // with the description's attribute.
    void SetUuid(const Uuid& value) override { uuid = value; }
    Uuid GetUuid() const override { return uuid; }

    int32_t quality = 0;
    std::string background;
    std::array<float, 4> prop = {};
    std::array<float, 4> move = {};
    Uuid uuid = {};
};

// Mirrors of any name but those in `refused`.
class RecordingMirrorFactory final : public IMirrorFactory {
public:
    IMirror* CreateMirror(const char* name) override {
        names.push_back(name != nullptr ? name : "<none>");
        if (name != nullptr && refused.count(name) != 0) {
            return nullptr;
        }
        // A mirror without a name is called "mirror_0" each time, with no counting up.
        made.push_back(new RecordingMirror(name != nullptr ? name : "mirror_0"));
        return made.back();
    }
    std::vector<std::string> names;
    std::set<std::string> refused;
    // Refused mirrors do not appear here, so made can be shorter than names and their indices may
    // differ.
    std::vector<RecordingMirror*> made;
};

// The light reader: a light of the element's "Type" with its "Usage" flags under the parent.
class RecordingLightFactory final : public ILightFactory {
public:
    uint32_t GetType() override { return Light::kKind; }
    Light* CreateLight(int32_t kind) override { return LightFactory::Instance().Create(kind); }
    Light* LoadFromXml(SpaceNode* parent, utils::IXmlDoc& element, bool staticLightSwitch) override {
        // Used when the element has no "Type"; the usage flags fall back to 1 in the same way.
        int32_t kind = 3;
        uint32_t usage = 1;
        element.GetAttrInt(nullptr, "Type", &kind, 3);
        element.GetAttrUInt(nullptr, "Usage", &usage, 1);
        // Parent and switch are recorded before the light is created, so a kind that yields no
        // light leaves its entry too.
        parents.push_back(parent);
        switches.push_back(staticLightSwitch);
        Light* light = CreateLight(kind);
        if (light == nullptr) {
            return nullptr;
        }
        light->SetUsageFlags(usage);
        // Without a parent the light is returned unattached, and the caller has to look after it.
        if (parent != nullptr) {
            parent->AddChild(light, false);
        }
        return light;
    }
    std::vector<SpaceNode*> parents;
    std::vector<bool> switches;
};

// Installs units into the world for the life of a test and puts the program's back.
class InstalledUnits {
public:
    // The units are installed for the whole program, so this object should be in place before the
    // scene is loaded.
    explicit InstalledUnits(const WorldUnits& units) { World::Instance().SetUnits(units); }
    // Restores the default units and not those set before, so a nested instance would end the
    // outer one's installation as well.
    ~InstalledUnits() { World::Instance().SetUnits(World::DefaultUnits()); }
};

}  // namespace zubo::world::testing
