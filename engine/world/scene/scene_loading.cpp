// Scene files added to a scene: their description, content root and triggers, and the scene's height map.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/game/i_async_loader.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/float_to_half.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_speaker_mgr.h"
#include "engine/world/lighting/irradiance_volumes.h"
#include "engine/world/objects/road_mgr.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scn_file_data.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// Only the first file added to a scene (whose root holds "DefaultScene" and "Preload" alone) sets its settings.
constexpr int32_t kSettingsChildLimit = 3;
// Two 16-bit half floats, width then height, stand before the samples.
constexpr size_t kHeightmapHeaderBytes = 4;

}  // namespace

// The folder is what comes before the last '/', so "maps/town/a.scn" gives "maps/town"; a path
// without one is used whole. The folder names the irradiance volumes and the roads, which are
// loaded after the scene file and even if that file added nothing.
SpaceNode* Scene::LoadFromFile(const char* path, uint32_t* outId, const Matrix* transform) {
    const std::string file = path != nullptr ? path : "";
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? file : file.substr(0, slash);
    // Entry i of suffixHashes belongs to entry i of nameSuffixes, so the two must stay equally
    // long. The renderer gets the hashes before the file is loaded.
    for (size_t i = 0; i < nameSuffixes.size(); ++i)
        suffixHashes[i] = common::HashString((folder + nameSuffixes[i]).c_str());
    if (auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer))
        renderer->SetScenePathHashes(suffixHashes);

    game::IAsyncLoader* loader = GetWorldServices().asyncLoader;
    common::AsyncData* loaded = loader != nullptr && path != nullptr ? loader->LoadResSync(path, ScnFileData::kResType)
                                                                     : ScnFileDataMgr::Instance().CreateRes(path, true);
    if (loaded == nullptr) {
        common::LogError("Failed to create scene data!");
        return nullptr;
    }
    SpaceNode* added = Load(loaded, outId, transform);
    // Load takes only the root node out of the data. The reference to the data itself is dropped
    // here, whether or not a node was added.
    loaded->Release();
    ReplaceIrradianceVolumes(folder + "/vol_gi/vol_gi.iv");
    roadMgr->Load((folder + "/road.scn").c_str());
    return added;
}

// The new volumes are read into a separate object first, so a file that fails to load leaves the
// present ones in use.
void Scene::ReplaceIrradianceVolumes(const std::string& path) {
    auto volumes =
        std::make_unique<IrradianceVolumes>(GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer));
    if (volumes->LoadFile(path.c_str()))
        irradianceVolumes = std::move(volumes);
}

// Like the volume and time of day loaders below, this builds on contentPath, which
// ApplyDescription sets; call it only after that.
void Scene::LoadRoads() { roadMgr->Load((contentPath + "\\road.scn").c_str()); }

void Scene::LoadVolumeGi() { ReplaceIrradianceVolumes(contentPath + "\\vol_gi\\vol_gi.iv"); }

void Scene::LoadTimeOfDay() {
    if (!timeOfDayEnabled)
        return;
    // The probes are read only once the configuration has loaded.
    if (timeOfDay.LoadConfig(contentPath + "\\tod\\tod_conf.xml"))
        timeOfDay.LoadProbes(contentPath + "\\tod\\tod_probe.xml", contentPath);
}

// Adds the root node of finished scene data. Data of another type, still loading or without a root
// gives null and uses up no file id. Past that point the id is used, the name recorded and the
// triggers loaded, even if the scene root refuses the node, so a null result can still come with
// an id in outId.
SpaceNode* Scene::Load(common::AsyncData* loaded, uint32_t* outId, const Matrix* transform) {
    if (loaded == nullptr) {
        common::LogError("Scene::Load failed: invalid scene data!");
        return nullptr;
    }
    auto* data = dynamic_cast<ScnFileData*>(loaded);
    if (data != nullptr && data->IsLoading()) {
        common::LogError("Scene::Load failed: scene data loading is not finished!");
        return nullptr;
    }
    SpaceNode* fileRoot =
        data != nullptr && data->GetState() == common::AsyncData::kLoaded ? data->TakeRootNode() : nullptr;
    if (fileRoot == nullptr)
        return nullptr;
    fileRoot->SetSceneFileId(nextFileId);
    if (transform != nullptr)
        fileRoot->SetLocalMatrix(*transform);

    // Must run before the node joins the root, because it counts the root's children. With two of
    // them the first file passes the limit of 3; once that file is added the count is 3 and later
    // files leave the settings alone.
    ApplyDescription(*data);
    if (speakerMgr != nullptr) {
        for (const std::string& project : data->GetEventProjects())
            speakerMgr->LoadEventProject(project.c_str());
    }
    SpaceNode* added = fileRoot;
    // A refused node is released here, since nothing else holds it.
    if (!root->AddChild(static_cast<ISpaceNode*>(fileRoot), false)) {
        common::FlushLog();
        common::LogError("Unable add loaded data to scene! [%s]", data->GetDisplayName());
        fileRoot->Release();
        added = nullptr;
    }
    if (outId != nullptr)
        *outId = nextFileId;
    ++nextFileId;
    // Recorded for each id handed out, so fileNames grows in step with nextFileId.
    fileNames.emplace_back(data->GetName().c_str());
    if (utils::IXmlDoc* document = data->GetDocument()) {
        // Triggers are moved by the translation row of the matrix only, or by zero without a
        // transform.
        const float offset[3] = {transform != nullptr ? transform->m[3][0] : 0.0f,
                                 transform != nullptr ? transform->m[3][1] : 0.0f,
                                 transform != nullptr ? transform->m[3][2] : 0.0f};
        LoadTriggers(*document, offset);
    }
    return added;
}

// Applies the scene-wide settings of the first file. The order matters: contentPath is set before
// LoadTimeOfDay builds paths from it, and LoadEnv runs before the background texture is tested. A
// file without a "Scene" node still sets contentPath.
void Scene::ApplyDescription(ScnFileData& data) {
    if (root->GetChildCount() >= kSettingsChildLimit)
        return;
    contentPath = data.GetContentPath();
    utils::IXmlDoc* document = data.GetDocument();
    XmlView description{document != nullptr ? document->GetNode("Scene") : nullptr};
    if (description == nullptr)
        return;
    LoadTerrain(*description);
    if (XmlView global{description->GetNode("Global")}) {
        LoadEnv(*global, data.GetDisplayName());
        LoadLights(*global);
        LoadMirrors(*global);
        if (!env.backgroundTexture.empty())
            SetBackground(env.backgroundTexture.c_str(), "", 1.0f);
    }
    LoadLodConfig(*description);
    LoadPresetCameras(*description);
    LoadDetourSettings(*description);
    LoadAudio(*description);
    LoadMusic();
    LoadTimeOfDay();
    if (XmlView collision{description->GetNode("Collision")}; collision != nullptr && collisionAutoBuild)
        GetCollisionScene(true);
}

const char* Scene::GetFileName(size_t index) const {
    return index < fileNames.size() ? fileNames[index].c_str() : nullptr;
}

// A file that cannot be opened leaves the old height map in place. Once one is open the old map is
// cleared, so a bad header leaves an empty map. The file is released on each way out.
bool Scene::LoadSceneHeightmap(const char* path) {
    game::IResFileSystem* files = GetWorldServices().resFileSystem;
    game::IFile* file = files != nullptr && path != nullptr ? files->Open(path, false) : nullptr;
    if (file == nullptr)
        return false;
    heightmap = {};
    const uint8_t* bytes = file->GetBuffer();
    // A missing buffer counts as zero bytes and so fails the length test below.
    const size_t size = bytes != nullptr ? file->GetSize() : 0;
    if (size < kHeightmapHeaderBytes) {
        common::LogError("Scene height map %s is too short!", path);
        file->Release();
        return false;
    }
    uint16_t header[2];
    std::memcpy(header, bytes, sizeof header);
    const float width = HalfToFloat(header[0]);
    const float height = HalfToFloat(header[1]);
    // A half float can hold infinity or NaN, and casting either to an integer is undefined. A
    // finite one is at most 65504 and fits.
    if (!std::isfinite(width) || !std::isfinite(height)) {
        common::LogError("Scene height map %s has no size!", path);
        file->Release();
        return false;
    }
    heightmap.width = static_cast<int32_t>(width);
    heightmap.height = static_cast<int32_t>(height);
    // The count comes from the file's length, not from width times height, and an odd last byte is
    // dropped: 11 bytes give 3 samples.
    heightmap.samples.resize((size - kHeightmapHeaderBytes) / sizeof(uint16_t));
    std::memcpy(heightmap.samples.data(), bytes + kHeightmapHeaderBytes, heightmap.samples.size() * sizeof(uint16_t));
    file->Release();
    return true;
}

float Scene::QuerySceneHeightmap(float x, float z) const {
    constexpr float kIntLimit = 2147483648.0f;
    // A NaN or a coordinate beyond the int range lies outside.
    if (!(std::fabs(x) < kIntLimit) || !(std::fabs(z) < kIntLimit))
        return 0.0f;
    // Rows run along x, and coordinates are cut toward zero. With a width of 4, x = 2.7 and z =
    // 1.2 give 1 * 4 + 2 = 6. The 64-bit product cannot overflow.
    const int64_t index = int64_t{static_cast<int32_t>(z)} * heightmap.width + static_cast<int32_t>(x);
    const int64_t cells = int64_t{heightmap.width} * heightmap.height;
    // The samples are checked as well as the cells, since a short file holds fewer than its header
    // promises.
    if (index < 0 || index >= cells || index >= static_cast<int64_t>(heightmap.samples.size()))
        return 0.0f;
    return HalfToFloat(heightmap.samples[static_cast<size_t>(index)]);
}

}  // namespace zubo::world
