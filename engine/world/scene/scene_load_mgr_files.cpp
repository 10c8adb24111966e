// The load manager's scene files: a chunked scene's header and plain scene files with their bounds.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scene_unserializer.h"
#include "engine/world/space/space_node.h"
#include "engine/world/scene/world_content_makers.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {
namespace {

// Reads a scene file and sets the scene and the load manager up for streaming it, without loading
// chunk content itself. AddSceneFile picks one of two paths: a "SceneHeader" fills the presence
// grid and chunk size and brings in the terrain, while a "Scene" element becomes a file record
// with a box that viewers are later tested against. Both paths share the steps for scene-wide
// settings, areas and triggers, and preload content. The content path must be settled first,
// because the preload step and the check for side files already read are built on it.
constexpr float kSizeEpsilon = 0.0001f;

// Zeros are the default, so a "Bounding" without a "HalfSize" is then refused by the size check in
// AddSceneFile.
Vector3 ReadBoundVector(utils::IXmlDoc& node, const char* name) {
    const float zero[3] = {};
    float values[3];
    XmlReadVector3(node, nullptr, name, values, zero);
    return Vector3(values[0], values[1], values[2]);
}

}  // namespace

// The element is the document root for a chunked scene and the "Scene" element for a plain file.
// Without a "Global" child the scene keeps the content path it has.
void SceneLoadMgr::ApplySceneWide(utils::IXmlDoc& element, const char* path) {
    if (XmlView global{element.GetNode("Global")}) {
        std::string content;
        global->GetAttrString(nullptr, "ContentPath", &content, "");
        if (content.empty()) {
            const std::string file = path;
            const size_t dot = file.rfind('.');
            // Without a path of its own, the content folder is named after the file:
            // "maps/city.scn" gives "maps/city_content".
            content = (dot == std::string::npos ? file : file.substr(0, dot)) + "_content";
        }
        scene.SetContentPath(content);
        scene.LoadEnv(*global, path);
        scene.LoadLights(*global);
        scene.LoadPresetCameras(*global);
        scene.LoadMirrors(*global);
        if (scene.GetCollisionAutoBuild() && XmlView{global->GetNode("Collision")} != nullptr)
            scene.GetCollisionScene(true);
    }
    scene.LoadVegetation(element);
    scene.LoadLodConfig(element);
    scene.LoadAudio(element);
    scene.LoadDetourSettings(element);
    if (scene.GetCollisionAutoBuild() && XmlView{element.GetNode("Collision")} != nullptr)
        scene.GetCollisionScene(true);
}

void SceneLoadMgr::ApplyAreasAndTriggers(utils::IXmlDoc& root, const Matrix* matrix) {
    scene.LoadConvexScn(root);
    scene.LoadOverLarge(root);
    // Only the translation of the placement reaches the triggers; its rotation and scale are not
    // used.
    const Vector3 move = matrix != nullptr ? matrix->GetTranslation() : Vector3(0.0f, 0.0f, 0.0f);
    const float offset[3] = {move.x, move.y, move.z};
    scene.LoadTriggers(root, offset);
}

void SceneLoadMgr::LoadPreload() {
    const std::string path = scene.GetContentPath() + "/preload.scn";
    const bool exists = OpenResFile(path.c_str()) != nullptr;
    // Leaves before the clearing below, so in this case earlier preload content stays.
    if (!exists && !GetWorldSwitches().useGlobalAudio)
        return;
    SpaceNode* preload = scene.GetPreloadNode();
    // The earlier preload content goes with its nodes.
    while (preload->GetChildCount() > 0) {
        // Taken from the end until none are left; each child is detached first and then released.
        ISpaceNode* child = preload->GetChild(preload->GetChildCount() - 1);
        preload->RemoveChild(child);
        child->Release();
    }
    SceneUnserializer reader(WorldContentMakers::Instance());
    bool read = false;
    if (exists) {
        read = reader.Load(path.c_str(), nullptr, nullptr, nullptr);
    } else {
        // The scene-wide sounds of the content folder alone.
        utils::XmlDocHandle empty;
        // Builds in memory the smallest document the reader can work with, a "Scene" holding a
        // "Global" that names the content folder, so the same reader serves both cases.
        empty.NewDocument("Root");
        XmlView element{empty->AddChild("Scene")};
        XmlView global{element != nullptr ? element->AddChild("Global") : nullptr};
        if (global != nullptr) {
            global->SetAttrString(nullptr, "ContentPath", scene.GetContentPath().c_str());
            read = reader.LoadDocument(*empty.Get(), path.c_str(), nullptr, nullptr, nullptr);
        }
    }
    // The root taken from the reader is this method's to hand on: the preload node gets it, or it
    // is released if refused.
    SceneNode* node = read ? reader.TakeRoot() : nullptr;
    if (node != nullptr && !preload->AddChild(static_cast<ISpaceNode*>(node), false))
        node->Release();
}

// Returns true only if a "Landscape" or, failing that, a "Terrain" loads. On false, settings
// applied up to that point stay in the scene.
bool SceneLoadMgr::ReadHeader(utils::IXmlDoc& header) {
    std::string content;
    header.GetAttrString(nullptr, "ContentPath", &content, "");
    if (content.empty()) {
        common::LogError("No scene contect output path was found!");
        return false;
    }
    // Overrides the path that ApplySceneWide set from "Global".
    scene.SetContentPath(content);
    std::string record;
    header.GetAttrString(nullptr, "ChunkRecord", &record, "");
    // A bad record is logged but does not refuse the file; the grid stays as it was. An absent
    // record leaves it alone too.
    if (!record.empty() && !ReadChunkRecord(record))
        common::LogError("Invalid chunk record of %s!", lastFile.c_str());
    float size = kDefaultChunkSize;
    header.GetAttrFloat(nullptr, "ChunkSize", &size, kDefaultChunkSize);
    // A chunk size must divide positions: zero, negative or not a number keeps the default.
    chunkSize = size >= 1.0f && std::isfinite(size) ? size : kDefaultChunkSize;
    // A header's "Visibility" child says the content folder holds chunk visibility ("vis.config" and
    // "vis\<row>_<col>.vis"); its "BlendRange" goes to the scene's chunk visibility data.
    if (XmlView visibility{header.GetNode("Visibility")}) {
        float blend = 0.0f;
        visibility->GetAttrFloat(nullptr, "BlendRange", &blend, 0.0f);
        // A negative or non-finite blend range becomes 0.
        scene.CreateVisibilityData(chunkSize, std::isfinite(blend) ? std::max(blend, 0.0f) : 0.0f);
    }
    bool loaded = XmlView{header.GetNode("Landscape")} != nullptr && scene.LoadLandscape(header);
    // Tried when there is no landscape or when loading it failed.
    if (!loaded && XmlView{header.GetNode("Terrain")} != nullptr)
        loaded = scene.LoadTerrain(header);
    return loaded;
}

bool SceneLoadMgr::AddSceneFile(const char* path, int32_t* outId, const Matrix* matrix) {
    utils::XmlDocHandle document;
    if (path == nullptr || !LoadDescription(document, path)) {
        common::LogError("Unable to open file %s", path != nullptr ? path : "");
        return false;
    }
    // Kept before the header is read, since ReadHeader names the file in its log message.
    lastFile = path;
    utils::IXmlDoc* root = document.Get();
    // A document with both elements counts as chunked. This path makes no file record and leaves
    // outId unwritten.
    if (XmlView header{root->GetNode("SceneHeader")}) {
        // Refused before its settings apply: the plain files' content folder and settings stay.
        if (plainFileMode) {
            common::LogError("can not add two \"big scene file\" into one scene!");
            return false;
        }
        ApplySceneWide(*root, path);
        if (!ReadHeader(*header))
            return false;
        // A new scene file: its content folder's visibility configuration is looked for again.
        visConfigRead = false;
        ApplyAreasAndTriggers(*root, matrix);
        scene.LoadOpenWorld(*root);
        LoadPreload();
        scene.LoadMusic();
        scene.LoadRoads();
        scene.LoadOccludeIds();
        scene.LoadTimeOfDay();
        scene.LoadVolumeGi();
        sideFilesOf = scene.GetContentPath();
        plainFileMode = false;
        return true;
    }
    XmlView description{root->GetNode("Scene")};
    if (description == nullptr) {
        common::LogError("Invalid scene file: %s", path);
        return false;
    }
    // Scene-wide settings come from the first plain file alone; later files add their areas,
    // triggers and box.
    if (files.empty()) {
        ApplySceneWide(*description, path);
        scene.LoadMusic();
        scene.LoadPresetCameras(*description);
    }
    // Plain files after the first share its content folder: its preload file, time of day and volumes
    // are read once.
    const bool sideFilesRead = scene.GetContentPath() == sideFilesOf;
    if (!sideFilesRead)
        LoadPreload();
    ApplyAreasAndTriggers(*root, matrix);
    if (!sideFilesRead) {
        scene.LoadTimeOfDay();
        scene.LoadVolumeGi();
    }
    sideFilesOf = scene.GetContentPath();
    SceneFileRecord record;
    // The id is taken before the bounds are checked, so a refused file leaves a gap in the
    // numbering.
    record.id = static_cast<int32_t>(scene.TakeFileId());
    record.path = path;
    if (matrix != nullptr)
        record.matrix = *matrix;
    XmlView bounding{description->GetNode("Bounding")};
    if (bounding == nullptr) {
        if (!files.empty())
            common::LogError("Invalid scene which has no bounding attribute: %s!", path);
        // A file without bounds has no box to test against viewers, so its record is marked loaded
        // from the start.
        record.name = "environment";
        record.loaded = true;
    } else {
        const Vector3 centre = ReadBoundVector(*bounding, "Center");
        const Vector3 half = ReadBoundVector(*bounding, "HalfSize");
        // One side above the limit is enough: half size (50, 0, 0) passes, (0, 0.00005, 0) does
        // not. The negation also refuses three values that are not numbers.
        if (!(std::fabs(half.x) > kSizeEpsilon || std::fabs(half.y) > kSizeEpsilon ||
              std::fabs(half.z) > kSizeEpsilon)) {
            common::LogError("Invalid scene bounding: %s!", path);
            return false;
        }
        // Plain files stream in squares of their smallest whole half size, never below 1.
        const float smallest = std::floor(std::min(std::fabs(half.x), std::fabs(half.z)));
        // Only ever shrinks. Half sizes 120.7 and 95.2 turn 640 into 95, and a later file of 300
        // keeps 95; a half size of 0.4 floors to 0 and is raised to 1.
        chunkSize = std::max(std::min(chunkSize, smallest), 1.0f);
        char name[32];
        std::snprintf(name, sizeof(name), "scene_file_%d", record.id);
        record.name = name;
        record.localBox = math3d::BoundingBox::FromCenter(centre, half);
        record.worldBox = record.localBox;
        // The local box stays as read; only the world copy is moved by the placement.
        record.worldBox.Transform(record.matrix);
        plainFileMode = true;
        common::LogInfo("Scn file was add to async loader: %s", path);
    }
    if (outId != nullptr)
        *outId = record.id;
    // The last step, so a file refused above leaves no record behind.
    files.push_back(record);
    return true;
}

}  // namespace zubo::world
