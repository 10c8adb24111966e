/*
 * Reads the sections of an XML scene description into the scene: level-of-detail distances,
 * vegetation size, preset cameras, navigation flags, irregular chunks and over-large entries.
 * Loaders look up their element by name and pass over a missing one, so sections are optional. The
 * two loaders that answer bool return false, with a logged error, when a requested detour module
 * or chunk file cannot be had. Irregular chunks sit in a second document, where each child becomes
 * one chunk and its links, stored in two maps under the same key.
 */
#include <algorithm>
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/space/world_services.h"

// The sections of a scene description beside its "Global" element.
namespace zubo::world {
namespace {

// Longest preset camera name kept; longer ones are cut.
constexpr size_t kPresetCameraNameLength = 259;

std::string SectionText(utils::IXmlDoc& node) {
    std::string text;
    node.GetString(nullptr, &text, "");
    return text;
}

// Fills one chunk from its child elements, told apart by name; unknown names are passed over.
// Links are appended while a hull replaces the former one, so reading the same key twice adds up
// the links but keeps the last hull.
void SectionReadChunk(utils::IXmlDoc& element, IrregularChunk& chunk, std::vector<ChunkLink>& links,
                      const std::string& key) {
    bool sawUnreachable = false;
    const int count = element.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        std::string name;
        element.GetChildName(nullptr, i, &name, "");
        XmlView child{element.GetChild(nullptr, i)};
        if (child == nullptr) {
            continue;
        }
        if (name == "linkNode") {
            ChunkLink link;
            link.node = SectionText(*child);
            child->GetAttrString(nullptr, "overlappingNode", &link.overlappingNode, "");
            child->GetAttrFloat(nullptr, "minDisSqr", &link.minDistanceSquared, 0.0f);
            const float zero[3] = {};
            XmlReadVector3(*child, nullptr, "watcherPoint", link.watcherPoint.data(), zero);
            links.push_back(link);
        } else if (name == "boundingBox") {
            const float zero[3] = {};
            float min[3];
            float max[3];
            XmlReadVector3(*child, nullptr, "min", min, zero);
            XmlReadVector3(*child, nullptr, "max", max, zero);
            for (size_t axis = 0; axis < 3; ++axis) {
                // The box is stored as centre and half size: min 2 and max 10 on an axis give
                // centre 6 and half size 4.
                chunk.center[axis] = (min[axis] + max[axis]) * 0.5f;
                chunk.halfSize[axis] = (max[axis] - min[axis]) * 0.5f;
            }
        } else if (name == "ConvexHull") {
            chunk.convexHull.clear();
            const int points = child->GetChildCount(nullptr);
            for (int p = 0; p < points; ++p) {
                std::string text;
                child->GetChildAttrString(nullptr, p, "point", &text, "");
                // Zeroed first, so the point pushed below has defined values whatever the parser
                // makes of an empty text.
                std::array<float, 2> point = {};
                ParseVector2(point.data(), text.c_str());
                chunk.convexHull.push_back(point);
            }
        } else if (name == "borderConvex") {
            // The current value doubles as the default, so an element without a usable value
            // leaves the flag alone.
            child->GetBool(nullptr, &chunk.border, chunk.border);
        } else if (name == "unreachConvex") {
            child->GetBool(nullptr, &chunk.unreachable, chunk.unreachable);
            sawUnreachable = true;
        } else if (name == "inDoor") {
            child->GetBool(nullptr, &chunk.indoor, chunk.indoor);
        }
    }
    if (!sawUnreachable) {
        // Without an explicit element the key decides: no underscore or just one means
        // unreachable, two or more mean reachable. For "3_5" both searches give 1, so true; for
        // "3_5_1" they give 1 and 3, so false. With no underscore both give npos, which is equal
        // too.
        chunk.unreachable = key.find('_') == key.rfind('_');
    }
}

}  // namespace

// Fills the scene's own table and the level-of-detail manager with the same entries, keyed by
// element name. When a name occurs twice, the later element replaces the earlier one in lodTable.
void Scene::LoadLodConfig(utils::IXmlDoc& element) {
    XmlView config{element.GetNode("LODConfig")};
    if (config == nullptr) {
        return;
    }
    const int count = config->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        std::string name;
        config->GetChildName(nullptr, i, &name, "");
        // The description supplies the first three values; the fourth stays -1.
        std::array<float, 4> entry = {0.0f, 0.0f, 0.0f, -1.0f};
        config->GetChildAttrFloat(nullptr, i, "LOD1Distance", &entry[0], 0.0f);
        config->GetChildAttrFloat(nullptr, i, "LOD2Distance", &entry[1], 0.0f);
        config->GetChildAttrFloat(nullptr, i, "InvisibleDistance", &entry[2], 0.0f);
        lodTable[name] = entry;
        // The level-of-detail manager matches models and effects to the table by these names.
        if (!lodManager.AddSettings(name.c_str(), entry))
            lodManager.SetSettings(name.c_str(), entry);
    }
}

void Scene::LoadVegetation(utils::IXmlDoc& element) {
    if (XmlView vegetation{element.GetNode("Vegetation")}) {
        vegetation->GetAttrUInt(nullptr, "Size", &vegetationSize, 0);
    }
}

void Scene::LoadPresetCameras(utils::IXmlDoc& element) {
    XmlView cameras{element.GetNode("PresetCameras")};
    if (cameras == nullptr) {
        return;
    }
    const int count = cameras->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView camera{cameras->GetChild(nullptr, i)};
        if (camera == nullptr) {
            continue;
        }
        std::string cameraName;
        camera->GetAttrString(nullptr, "Name", &cameraName, "");
        if (cameraName.empty()) {
            continue;
        }
        // The min matters because resize also grows: a name of 300 bytes is cut to 259, while one
        // of 10 bytes stays at 10 instead of being padded with null characters.
        cameraName.resize(std::min(cameraName.size(), kPresetCameraNameLength));
        const std::array<float, 16> zero = {};
        std::array<float, 16> transform;
        XmlReadMatrix(*camera, nullptr, "Transform", transform.data(), zero.data());
        SetPresetCamera(cameraName.c_str(), transform);
    }
}

// The two elements are independent: terrainNavigation is set by the presence of "TerrainDetour"
// alone, and stays set even if the "Detour" part then fails.
bool Scene::LoadDetourSettings(utils::IXmlDoc& element) {
    if (XmlView terrainDetour{element.GetNode("TerrainDetour")}) {
        terrainNavigation = true;
    }
    XmlView detour{element.GetNode("Detour")};
    if (detour == nullptr) {
        return true;
    }
    // Checked before navigation is set, so a failed load does not leave the flag switched on by
    // this call.
    if (GetWorldServices().detour == nullptr) {
        common::LogError("Detour module is required!");
        return false;
    }
    navigation = true;
    GetNavigationObject(true);
    return true;
}

// Answers true when there is nothing to read, that is without the element or with irregular chunks
// off; the range and the file path are read only when they are on.
bool Scene::LoadConvexScn(utils::IXmlDoc& element) {
    XmlView convex{element.GetNode("ConvexScn")};
    if (convex == nullptr) {
        return true;
    }
    convex->GetAttrBool(nullptr, "enableIrregularChunk", &irregularChunks, false);
    if (!irregularChunks) {
        return true;
    }
    convex->GetAttrFloat(nullptr, "chunkRangeInConvex", &chunkRangeInConvex, 0.0f);
    std::string path;
    convex->GetAttrString(nullptr, "irregularChunk", &path, "");
    utils::XmlDocHandle doc;
    if (!LoadDescription(doc, path.c_str())) {
        common::LogError("Unable to open file %s", path.c_str());
        return false;
    }
    const int count = doc->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView child{doc->GetChild(nullptr, i)};
        if (child == nullptr) {
            continue;
        }
        const std::string key = SectionText(*child);
        // Indexing creates both entries, so a chunk without links still has an empty list in
        // chunkLinks under its key. The key is the child's own text, and children sharing it are
        // read into the same chunk.
        SectionReadChunk(*child, chunks[key], chunkLinks[key], key);
    }
    return true;
}

// Entries are appended to those already held, in document order; a missing attribute gives zero or
// an empty name.
void Scene::LoadOverLarge(utils::IXmlDoc& element) {
    XmlView overLarge{element.GetNode("OverLarge")};
    if (overLarge == nullptr) {
        return;
    }
    const int count = overLarge->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView child{overLarge->GetChild(nullptr, i)};
        if (child == nullptr) {
            continue;
        }
        OverLargeEntry entry;
        const float zero[3] = {};
        XmlReadVector3(*child, nullptr, "position", entry.position.data(), zero);
        child->GetAttrFloat(nullptr, "range_square", &entry.rangeSquared, 0.0f);
        child->GetAttrString(nullptr, "scn_name", &entry.sceneName, "");
        overLargeEntries.push_back(entry);
    }
}

}  // namespace zubo::world
