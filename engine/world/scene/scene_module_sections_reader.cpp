/*
 * Reads four optional sections of a scene element and passes each to the part that uses it.
 * Terrain and landscape come from modules in the world services, and their loaders return whether
 * the scene has such a unit afterwards; a missing section or file name leaves the present one as
 * it is. Open world settings go to an object the scene already holds. Triggers are built here,
 * together with their events, and added to the scene's list.
 */
#include <string>

#include "engine/math3d/transform.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/scene/i_landscape_module.h"
#include "engine/world/space/i_open_world_lod.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/scene/trigger_event.h"
#include "engine/world/space/i_terrain_module.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/space/world_services.h"

// The sections a scene hands to its optional modules: terrain, landscape, open world and triggers.
namespace zubo::world {
namespace {

void ModuleReadChunkLods(utils::IXmlDoc& chunkLod, ISceneTerrain& terrain) {
    const int count = chunkLod.GetAttrCount();
    for (int i = 0; i < count; ++i) {
        char text[128];
        // Attributes are taken by position and their names are ignored: each value that parses as
        // three integers becomes one chunk LOD, and the others are skipped.
        chunkLod.GetAttrByIndex(i, text, sizeof(text), "");
        int32_t triple[3];
        if (ParseInt3(triple, text)) {
            terrain.AddChunkLod(triple);
        }
    }
}

float ModuleFloat(utils::IXmlDoc& node, const char* name, float def) {
    // Preset to the default, so the result is defined even if the read leaves the variable alone.
    float value = def;
    node.GetAttrFloat(nullptr, name, &value, def);
    return value;
}

int32_t ModuleInt(utils::IXmlDoc& node, const char* name, int32_t def) {
    int32_t value = def;
    node.GetAttrInt(nullptr, name, &value, def);
    return value;
}

LandscapeParams ModuleLandscapeParams(utils::IXmlDoc& node) {
    LandscapeParams params;
    params.version = ModuleInt(node, "Version", 0);
    params.columnCount = ModuleInt(node, "NumColumns", 0);
    params.rowCount = ModuleInt(node, "NumRows", 0);
    params.patchSize = ModuleInt(node, "PatchSize", 0);
    params.detailSize = ModuleInt(node, "DetailSize", 0);
    params.detailVisibleDistance = ModuleFloat(node, "DetailVisDistance", 0.0f);
    const float loadDistance = ModuleFloat(node, "DetailLoadDistance", 0.0f);
    // Details must be loaded at least as far out as they are visible. With a visible distance of
    // 100 and a load distance of 80, this gives 100.
    params.detailLoadDistance = std::max(loadDistance, params.detailVisibleDistance);
    params.gridSize = ModuleFloat(node, "GridSize", 0.0f);
    params.heightMax = ModuleFloat(node, "HeightMax", 0.0f);
    params.heightMin = ModuleFloat(node, "HeightMin", 0.0f);
    params.offsetX = ModuleFloat(node, "OffsetX", 0.0f);
    params.offsetZ = ModuleFloat(node, "OffsetZ", 0.0f);
    params.screenSpaceErrorBound = ModuleFloat(node, "ScrSpaceErrorBound", 0.0f);
    params.triangulationErrorThreshold = ModuleFloat(node, "TriangErrorThreshold", 0.0f);
    // The default here is the value LandscapeParams starts with, not zero.
    params.visibleDistance = ModuleFloat(node, "VisDistance", params.visibleDistance);
    // Without its own attribute the collision distance starts from the load distance as written,
    // then is raised to the adjusted one. In the example of 80 and 100 it starts at 80 and ends at
    // 100, so collision never loads nearer than the details do.
    params.detailCollisionLoadDistance =
        std::max(ModuleFloat(node, "DetailColLoadDistance", loadDistance), params.detailLoadDistance);
    params.baseMapRgbScale = ModuleFloat(node, "BaseMapRGBScale", 1.0f);
    return params;
}

}  // namespace

bool Scene::LoadTerrain(utils::IXmlDoc& element) {
    XmlView section{element.GetNode("Terrain")};
    if (section == nullptr) {
        // True here means that an earlier call already gave the scene a terrain.
        return sceneTerrain != nullptr;
    }
    std::string file;
    section->GetAttrString(nullptr, "File", &file, "");
    if (file.empty()) {
        return sceneTerrain != nullptr;
    }
    ITerrainModule* module = GetWorldServices().terrain;
    if (module == nullptr) {
        common::LogError("No terrain module was loaded, unable to load terrain!");
        return sceneTerrain != nullptr;
    }
    // The file is loaded only while the scene has no terrain. A later section with a file name
    // keeps the present terrain, but its colour and LOD settings below are still applied to it.
    if (sceneTerrain == nullptr) {
        sceneTerrain = module->LoadTerrain(file.c_str(), *this);
        SetTerrainUnit(sceneTerrain);
    }
    if (sceneTerrain == nullptr) {
        common::LogError("Failed to load terrain file %s!", file.c_str());
        return false;
    }
    navigationColor = ModuleInt(*section, "DetourColor", -1);
    if (XmlView lods{section->GetNode("LODs")}) {
        const int count = lods->GetChildCount(nullptr);
        for (int i = 0; i < count; ++i) {
            float distance = 0.0f;
            lods->GetChildAttrFloat(nullptr, i, "Distance", &distance, 0.0f);
            // The child's position is the LOD index; a child without a distance sets 0 for its
            // index.
            sceneTerrain->SetLodDistance(i, distance);
        }
    }
    if (XmlView chunkLod{section->GetNode("ChunkLod")}) {
        ModuleReadChunkLods(*chunkLod, *sceneTerrain);
    }
    return true;
}

bool Scene::LoadLandscape(utils::IXmlDoc& element) {
    XmlView section{element.GetNode("Landscape")};
    if (section == nullptr) {
        return landscape != nullptr;
    }
    std::string file;
    section->GetAttrString(nullptr, "File", &file, "");
    if (file.empty()) {
        return landscape != nullptr;
    }
    ILandscapeModule* module = GetWorldServices().landscape;
    if (module == nullptr) {
        common::LogError("No landscape module was loaded, unable to load landscape!");
        return landscape != nullptr;
    }
    bool game = false;
    section->GetAttrBool(nullptr, "Game", &game, false);
    // Unlike the terrain, a landscape is loaded on each call that gets this far, even when the
    // scene already has one.
    ILoadingUnit* loaded = module->LoadLandscape(file.c_str(), ModuleLandscapeParams(*section), *this, game);
    if (loaded == nullptr) {
        common::LogError("Failed to load landscape file %s!", file.c_str());
    }
    // A failed load is handed on too, as null, and the result is then false whatever the scene
    // held before.
    SetLandscape(loaded);
    return loaded != nullptr;
}

void Scene::LoadOpenWorld(utils::IXmlDoc& element) {
    XmlView section{element.GetNode("OpenWorld")};
    // Without an open world object the section is passed over silently.
    if (section != nullptr && openWorldLod != nullptr) {
        openWorldLod->Load(*section);
    }
}

// Appends to the triggers already there. The offset is null or three floats and moves the
// positions only, not the rotation or scale.
void Scene::LoadTriggers(utils::IXmlDoc& element, const float* offset) {
    XmlView section{element.GetNode("Triggers")};
    if (section == nullptr) {
        return;
    }
    const int count = section->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView child{section->GetChild(nullptr, i)};
        if (child == nullptr) {
            continue;
        }
        auto* trigger = new SceneTrigger(*this);
        std::string triggerName;
        child->GetAttrString(nullptr, "name", &triggerName, "");
        trigger->SetName(triggerName.c_str());
        // A trigger without a zone type gets 1.
        uint32_t zoneType = 1;
        child->GetAttrUInt(nullptr, "zone_type", &zoneType, 1);
        trigger->SetZoneType(static_cast<int32_t>(zoneType));
        math3d::Transform transform;
        const float zero[3] = {};
        const float one[3] = {1.0f, 1.0f, 1.0f};
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        float position[3];
        float rotation[9];
        float scale[3];
        XmlReadVector3(*child, nullptr, "pos", position, zero);
        XmlReadMatrix3(*child, nullptr, "rot", rotation, identity);
        XmlReadVector3(*child, nullptr, "scale", scale, one);
        for (int axis = 0; axis < 3; ++axis) {
            // A position of 10, 0, 5 with an offset of 100, 0, 200 ends at 110, 0, 205.
            transform.translation[axis] = position[axis] + (offset != nullptr ? offset[axis] : 0.0f);
            transform.scale[axis] = scale[axis];
        }
        math3d::Matrix3 rows;
        for (int k = 0; k < 9; ++k) {
            // The nine numbers are stored row by row: k = 5 lands in row 1, column 2.
            rows.m[k / 3][k % 3] = rotation[k];
        }
        transform.SetRotation(rows);
        trigger->SetTransform(transform);
        // The trigger has its name, zone and transform and is in the scene's list before its
        // events load, since they are given the scene.
        triggers.push_back(trigger);
        const int eventCount = child->GetChildCount(nullptr);
        for (int e = 0; e < eventCount; ++e) {
            int32_t type = -1;
            child->GetChildAttrInt(nullptr, e, "type", &type, -1);
            // A missing type reads as -1, so an event without one is skipped, as is one with a
            // negative type.
            if (type < 0) {
                continue;
            }
            XmlView eventElement{child->GetChild(nullptr, e)};
            TriggerEvent* event = eventElement != nullptr ? trigger->CreateEvent(type) : nullptr;
            if (event != nullptr) {
                event->Load(*eventElement, *this);
            }
        }
    }
}

}  // namespace zubo::world
