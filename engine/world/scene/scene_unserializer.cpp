/*
 * Parses a scene document and builds its contents under one root node that the reader owns until
 * the node is taken. Load opens and parses the file, then LoadDocument settles the content path,
 * creates the root and runs the section readers in ReadScene. Those readers fill path tables
 * first, and lookups then load each texture or resource on first use, so the tables of paths and
 * of loaded pointers must keep equal sizes. A required section that fails sends control through
 * Fail, which drops the root and sets the progress word to zero. After success, TakeRoot or
 * AddToScene passes the root on, while the destructor releases what the tables still hold.
 */
#include "engine/world/scene/scene_unserializer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/game/async_data.h"
#include "engine/render/i_texture.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/i_scene_content_makers.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/space/vegetation_data.h"
#include "engine/world/space/world_options.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

// File names and content paths are cut to one less than this, so at most 259 characters are kept.
constexpr size_t kPathLength = 260;
constexpr float kSmallScale = 0.0001f;
// A box needs one axis above this size; flat boxes pass, so half sizes of 5, 0 and 5 are accepted.
constexpr float kSmallHalfSize = 0.0001f;
// Half sizes beyond 2^126 give no usable box.
constexpr float kLargestHalfSize = 8.507059e37f;

// The texture of the path at the index, loaded on first use; null where the path is missing.
render::ITexture* TextureOnce(ISceneContentMakers& makers, const std::vector<std::string>& paths,
                              std::vector<render::ITexture*>& textures, size_t index) {
    // The one bounds test also covers the texture table, because ReadModelLightmaps gives both
    // tables the same size. An index read as all ones, meaning none, lands past the end and gives
    // null.
    if (index >= paths.size() || paths[index].empty())
        return nullptr;
    // A load that gave null leaves the slot empty, so the next request for the same index tries
    // again.
    if (textures[index] == nullptr)
        textures[index] = makers.LoadTexture(paths[index].c_str());
    return textures[index];
}

}  // namespace

SceneUnserializer::SceneUnserializer(ISceneContentMakers& makers) : makers(makers) {}

// The root is released here unless TakeRoot or Fail has cleared it. The tables hold their own
// references and are released even after TakeRoot has passed the lightmaps to the node. Slots that
// were not used stay null and are skipped.
SceneUnserializer::~SceneUnserializer() {
    if (root != nullptr)
        root->Release();
    for (common::AsyncData* resource : resources) {
        if (resource != nullptr)
            resource->Release();
    }
    for (render::ITexture* texture : lightmaps) {
        if (texture != nullptr)
            texture->Release();
    }
    for (render::ITexture* texture : indirectLightmaps) {
        if (texture != nullptr)
            texture->Release();
    }
    for (const auto& maps : radianceMaps) {
        for (render::ITexture* texture : maps) {
            if (texture != nullptr)
                texture->Release();
        }
    }
}

// Clearing the pointer after the release keeps the destructor from releasing the root a second
// time, and makes TakeRoot return null after a failed load. Zero in the progress word is how the
// watching thread sees the failure.
void SceneUnserializer::Fail() {
    if (root != nullptr) {
        root->Release();
        root = nullptr;
    }
    if (progress != nullptr)
        progress->store(0);
}

// The subtraction is atomic because another thread may read the word while entities are being
// built. Callers that passed no progress word pay nothing.
void SceneUnserializer::LowerProgress(int32_t amount) {
    if (progress != nullptr)
        progress->fetch_sub(amount);
}

bool SceneUnserializer::Load(const char* name, const Matrix* placement, std::atomic<int32_t>* progressWord,
                             const math3d::BoundingBox* box) {
    if (name == nullptr)
        return false;
    // The pointer is kept in the reader and used by the section readers, so the word must live at
    // least until the load returns.
    progress = progressWord;
    ResFile file = OpenResFile(name);
    if (file == nullptr)
        common::LogError("Unable to open file %s", name);
    utils::XmlDocHandle document;
    // A file that did not open shares the failure path of one that does not parse; the null test
    // comes first so that its buffer is not touched.
    if (file == nullptr || !document.LoadBuffer(file->GetBuffer(), file->GetSize()) || document.Get() == nullptr) {
        common::LogError("Unable to read scene file");
        // LoadDocument has not run yet, so the name is stored here for AddToScene to print in its
        // own error message.
        fileName = std::string(name).substr(0, kPathLength - 1);
        Fail();
        return false;
    }
    return LoadDocument(*document.Get(), name, placement, progressWord, box);
}

// Works on a document that is already parsed. A null name counts as empty, which is enough only
// when the document gives its own content path, since otherwise there is no name to derive one
// from.
bool SceneUnserializer::LoadDocument(utils::IXmlDoc& document, const char* name, const Matrix* placement,
                                     std::atomic<int32_t>* progressWord, const math3d::BoundingBox* box) {
    progress = progressWord;
    fileName = std::string(name != nullptr ? name : "").substr(0, kPathLength - 1);
    XmlView scene{document.GetNode("Scene")};
    if (scene == nullptr) {
        common::LogError("Failed to load scene file! It contains no scene data!");
        Fail();
        return false;
    }
    if (progress != nullptr)
        progress->store(kProgressStart);
    // A path written in the document wins. Without one, the extension of the file name is
    // replaced: "maps/town.scn" gives "maps/town_content". Lightmaps, the point cloud and the
    // music file are looked up below this folder.
    scene->GetAttrString("Global", "ContentPath", &contentPath, "");
    if (contentPath.empty()) {
        const size_t dot = fileName.rfind('.');
        if (dot == std::string::npos) {
            common::LogError("Can not create content path! scene filename invalid");
            Fail();
            return false;
        }
        contentPath = fileName.substr(0, dot) + "_content";
    }
    // The suffix can make the path longer than the name it came from: a name of 259 characters
    // ending in ".scn" gives 255 + 8 = 263, which is cut back to 259.
    contentPath.resize(std::min(contentPath.size(), kPathLength - 1));
    if (root == nullptr) {
        root = SceneNode::Create();
        if (root == nullptr) {
            Fail();
            return false;
        }
        // The placement must be set before the sections are read, because ReadModelEntity
        // multiplies the root's local matrix into the placement of each instanced model.
        if (placement != nullptr) {
            root->SetLocalMatrix(*placement);
            root->UpdateWorld();
        }
        // The chunk numbers come from SetChunk, which therefore has to be called before loading;
        // ReadAudio also picks its part of the document by them.
        root->SetChunk(chunkX, chunkZ);
    }
    // This box is provisional: a "Bounding" section in the document replaces it in ReadBounding.
    if (box != nullptr)
        root->SetBoundingBox(*box, kLocalSpace);
    if (!ReadScene(*scene)) {
        Fail();
        return false;
    }
    return true;
}

// Bounding, entities and audio can fail the load; the other sections cannot. The root must exist
// before this runs, as the readers attach to it without testing it.
bool SceneUnserializer::ReadScene(utils::IXmlDoc& scene) {
    if (!ReadBounding(scene))
        return false;
    ReadLights(scene);
    if (XmlView entities{scene.GetNode("Entities")}) {
        if (!ReadEntities(*entities))
            return false;
    }
    if (!ReadAudio(scene)) {
        common::LogError("Fail to load speaker or reverb");
        return false;
    }
    ReadTracks(scene);
    ReadDecals(scene);
    ReadCollision(scene);
    // Entities take at most about 58981 of the 65535, so roughly 6554 or more is left before this.
    // The store sets a fixed late value whatever the rounding of the steps left over. Success does
    // not bring the word to zero.
    if (progress != nullptr)
        progress->store(kProgressLate);
    ReadPointCloud(scene);
    return true;
}

// A document without the section is fine and keeps the caller's box, but a section with an
// unusable box fails the whole load. Missing attributes read as zero, so a section without
// "HalfSize" is refused.
bool SceneUnserializer::ReadBounding(utils::IXmlDoc& scene) {
    XmlView bounding{scene.GetNode("Bounding")};
    if (bounding == nullptr)
        return true;
    const float zero[3] = {};
    float center[3];
    float half[3];
    XmlReadVector3(*bounding, nullptr, "Center", center, zero);
    XmlReadVector3(*bounding, nullptr, "HalfSize", half, zero);
    const bool sized = std::fabs(half[0]) > kSmallHalfSize || std::fabs(half[1]) > kSmallHalfSize ||
                       std::fabs(half[2]) > kSmallHalfSize;
    // The upper limits are written as negated comparisons so that a NaN in x or z is refused as
    // well; a plain greater-than test would let it through.
    if (!sized || !(half[0] <= kLargestHalfSize) || !(half[2] <= kLargestHalfSize))
        return false;
    root->SetBoundingBox(
        math3d::BoundingBox::FromCenter({center[0], center[1], center[2]}, {half[0], half[1], half[2]}), kLocalSpace);
    return true;
}

void SceneUnserializer::ReadLights(utils::IXmlDoc& scene) {
    XmlView lights{scene.GetNode("Lights")};
    if (lights == nullptr)
        return;
    // The switch is read once, so all the lights of one document are made in the same mode.
    const bool bakeMode = GetWorldSwitches().ignoreStaticLight;
    const int count = lights->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        // Nothing is checked after CreateLight, so a light that cannot be made does not fail the
        // load.
        if (XmlView element{lights->GetChild(nullptr, i)})
            makers.CreateLight(*root, *element, bakeMode);
    }
}

void SceneUnserializer::ReadPointCloud(utils::IXmlDoc& scene) {
    std::string path;
    scene.GetAttrString("PointCloud", "Path", &path, "");
    if (path.empty())
        return;
    // A bare file name is taken from the lightmap folder, so "points.bin" becomes
    // "maps/town_content/lightmap/points.bin". A path holding either kind of slash is used as
    // written.
    if (path.find_first_of("\\/") == std::string::npos)
        path = contentPath + "/lightmap/" + path;
    root->SetPointCloud(path.c_str());
}

// Missing attributes give the identity: position zero, no rotation and scale one. It is static and
// shared by entities, attributes and component groups, so a change here moves all of them.
void SceneUnserializer::LoadTransform(utils::IXmlDoc& element, math3d::Transform& out) {
    const float zero[3] = {};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float position[3];
    float rotation[9];
    float scale[3];
    XmlReadVector3(element, nullptr, "Position", position, zero);
    XmlReadMatrix3(element, nullptr, "Rotation", rotation, identity);
    XmlReadVector3(element, nullptr, "Scale", scale, one);
    static const char* const kAxisWarnings[3] = {"set sceneunserializer LoadTransform scale.x 1.0",
                                                 "set sceneunserializer LoadTransform scale.y 1.0",
                                                 "set sceneunserializer LoadTransform scale.z 1.0"};
    // Each axis is mended by itself: a scale of 0, 2, 2 becomes 1, 2, 2. The test uses the
    // absolute value, so a mirroring scale such as -1 is kept.
    for (size_t axis = 0; axis < 3; ++axis) {
        // A NaN scale is as unusable as a zero one.
        if (!(std::fabs(scale[axis]) >= kSmallScale)) {
            scale[axis] = 1.0f;
            common::LogWarning("%s", kAxisWarnings[axis]);
        }
    }
    out.translation = {position[0], position[1], position[2]};
    math3d::Matrix3 turn;
    // The nine floats are copied as they lie, which relies on Matrix3 being laid out in the same
    // order as the array.
    std::memcpy(&turn, rotation, sizeof rotation);
    out.SetRotation(turn);
    out.scale = {scale[0], scale[1], scale[2]};
}

// The cache is keyed by index alone, so the type counts only for the fetch that fills the slot.
// The reader keeps the reference and releases it in its destructor; callers must not release it.
common::AsyncData* SceneUnserializer::ResourceOf(size_t index, uint32_t type) {
    if (index >= files.size() || files[index].empty())
        return nullptr;
    if (resources[index] == nullptr)
        resources[index] = makers.FetchResource(files[index].c_str(), type);
    return resources[index];
}

render::ITexture* SceneUnserializer::LightmapOf(size_t index) {
    return TextureOnce(makers, lightmapPaths, lightmaps, index);
}

render::ITexture* SceneUnserializer::IndirectLightmapOf(size_t index) {
    return TextureOnce(makers, indirectPaths, indirectLightmaps, index);
}

bool SceneUnserializer::RadianceMapsOf(size_t index, render::ITexture* (&out)[3]) {
    if (index >= lightmapPaths.size() || lightmapPaths[index].empty())
        return false;
    const std::string& path = lightmapPaths[index];
    // The extension is cut only when the dot comes after the last slash: "a/room.dds" gives the
    // stem "a/room", while "v1.2/room" keeps its whole text. The first map of "a/room.dds" is then
    // "a/room_rnm0.dds".
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("\\/");
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
    for (size_t i = 0; i < 3; ++i) {
        if (radianceMaps[index][i] == nullptr) {
            const std::string name = stem + "_rnm" + std::to_string(i) + ".dds";
            radianceMaps[index][i] = makers.LoadTexture(name.c_str());
        }
        // A map that did not load is passed on as null and the result is still true; false tells
        // only that the index has no path.
        out[i] = radianceMaps[index][i];
    }
    return true;
}

bool SceneUnserializer::AddToScene(Scene& scene) {
    // Ownership moves to this function first, so the reader has no root left on either outcome and
    // a second call ends in the error below.
    SceneNode* node = TakeRoot();
    if (node == nullptr) {
        common::LogError("Unable add loaded data to scene! [%s]", fileName.c_str());
        return false;
    }
    // When AddChild refuses the node it still belongs to this function, which releases it with
    // everything built under it.
    if (!scene.GetRoot()->AddChild(static_cast<ISpaceNode*>(node), false)) {
        common::FlushLog();
        common::LogError("Unable add loaded data to scene! [%s]", fileName.c_str());
        node->Release();
        return false;
    }
    return true;
}

SceneNode* SceneUnserializer::TakeRoot() {
    // The pointer is cleared so that the destructor leaves the node alone; from here the caller
    // must release it or give it to a scene.
    SceneNode* node = root;
    root = nullptr;
    if (node != nullptr && vegetation != nullptr) {
        // The vegetation's keys point at the lightmaps, which must outlive this reader.
        for (render::ITexture* texture : lightmaps)
            node->HoldTexture(texture);
        node->SetVegetationData(std::move(vegetation));
    }
    return node;
}

}  // namespace zubo::world
