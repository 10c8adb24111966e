/*
 * Loads the files that the environment settings point at and puts each resource into the scene
 * once it has loaded, with the path of a map texture stored beside it. LoadEnvFile opens a
 * description and passes its Env element to LoadEnv, which calls back into the loaders here for
 * the sky and the maps. Those loaders return nothing and at most write to the log, so one bad map
 * does not stop the rest of the description. The Set methods are the direct way in and tell their
 * caller with false that something failed.
 */
#include <array>
#include <string>
#include <string_view>

#include "engine/game/engine_interfaces.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/cgi_visibility_map.h"
#include "engine/world/space/i_sky_base.h"
#include "engine/world/scene/i_sky_module.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/space/i_world_host.h"

// The resources the "Global" element of a scene description names: the sky, the environment and
// irradiance maps and the region visibility map.
namespace zubo::world {
namespace {

// The mip-count argument of the renderer's texture loading that the description's maps are loaded with.
constexpr int32_t kDescriptionTextureKind = -3;

// Null means either no renderer or a failed load. The callers take the result into an owning
// handle, so a texture they then reject is released on the way out.
render::ITexture* EnvLoadTexture(const std::string& path) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    return renderer != nullptr ? renderer->LoadTexture(path.c_str(), kDescriptionTextureKind, 0, 0, nullptr, 0)
                               : nullptr;
}

std::string EnvAttribute(utils::IXmlDoc& node, const char* name) {
    std::string text;
    node.GetAttrString(nullptr, name, &text, "");
    return text;
}

}  // namespace

// A missing module counts as a failed load, which sends LoadEnvSky on to the Sky element.
bool Scene::LoadNubelSky(utils::IXmlDoc& nubel) {
    auto* module = GetEngineInterface<ISkyModule>(EngineInterface::kNubel);
    return module != nullptr && module->LoadSky(*this, nubel);
}

void Scene::LoadEnvSky(utils::IXmlDoc& global) {
    // A Nubel sky that loads ends the search. If it fails, the Sky element is tried as though
    // Nubel were not there.
    if (XmlView nubel{global.GetNode("Nubel")}) {
        if (LoadNubelSky(*nubel)) {
            return;
        }
    }
    XmlView sky{global.GetNode("Sky")};
    if (sky == nullptr) {
        return;
    }
    const std::string path = EnvAttribute(*sky, "Path");
    // A sky that failed to load leaves the old one as it was.
    if (!path.empty() && !SetSkyBox(path.c_str())) {
        return;
    }
    // An empty path skips the loading but still applies the element's settings to the sky already
    // in place. There may be none, hence the check.
    if (described.skyBox != nullptr) {
        described.skyBox->LoadFromXml(*sky);
    }
}

// The new sky stays in a local handle until its mesh has loaded, so each failure returns false
// with the scene unchanged.
bool Scene::SetSkyBox(const char* meshPath) {
    ISkyBoxFactory* factory = GetWorldHost().GetUnits().skyBoxFactory;
    if (meshPath == nullptr || meshPath[0] == '\0' || factory == nullptr) {
        return false;
    }
    // A replacement takes over the offset of the sky before it, which is why this is read before
    // the swap. The first sky starts at -500 on y.
    const Vector3 offset = described.skyBox != nullptr ? described.skyBox->GetOffset() : Vector3(0.0f, -500.0f, 0.0f);
    Released<ISkyBase> skyBox{factory->CreateSkyBox()};
    // The old sky goes only once the new one has loaded.
    if (skyBox == nullptr || !skyBox->Load(meshPath)) {
        return false;
    }
    skyBox->SetOffset(offset);
    described.skyBox = std::move(skyBox);
    return true;
}

// The texture and the irradiance matrices load separately. A failed texture is logged and the
// matrices are still tried, and a failed matrix file leaves the old matrices beside the new
// texture. SetDefaultEnvMap, by contrast, changes both or neither.
void Scene::LoadEnvironmentMap(const std::string& path) {
    if (render::ITexture* texture = EnvLoadTexture(path)) {
        described.environmentMap.reset(texture);
        env.envMapPath = path;
    } else {
        common::LogError("Prefiltered Environment map not valid %s", path.c_str());
    }
    // The matrices sit in a companion file whose name is derived from the texture's. An empty
    // result means no name could be made from this path.
    const std::string shPath = IrradianceFileName(path);
    if (shPath.empty()) {
        common::LogError("Prefiltered Environment map not valid %s", path.c_str());
        return;
    }
    ResFile file = OpenResFile(shPath.c_str());
    if (file == nullptr) {
        common::LogError("Prefiltered Environment map SH not found %s", shPath.c_str());
        return;
    }
    utils::XmlDocHandle doc;
    if (!doc.LoadBuffer(file->GetBuffer(), file->GetSize()) || doc.Get() == nullptr) {
        common::LogError("Prefiltered Environment map SH not valid %s", shPath.c_str());
        return;
    }
    // One matrix of 16 values per colour channel; the zeros are the default for a channel the file
    // does not give.
    const std::array<float, 16> zero = {};
    const char* names[3] = {"R", "G", "B"};
    for (size_t i = 0; i < 3; ++i) {
        XmlReadMatrix(*doc.Get(), nullptr, names[i], env.irradiance[i].data(), zero.data());
    }
}

// Opens and parses the matrix file and loads the texture before touching a member, so a false
// result leaves the old map, path and matrices together.
bool Scene::SetDefaultEnvMap(const std::string& path) {
    constexpr std::string_view kMapExtension = ".dds";
    // The length is tested first because the sizes are unsigned: for a path of three characters
    // the subtraction would wrap to a huge number. The comparison is case-sensitive, so ".DDS" is
    // refused.
    if (path.size() < kMapExtension.size() ||
        path.compare(path.size() - kMapExtension.size(), kMapExtension.size(), kMapExtension) != 0)
        return false;
    // "sky/day.dds" gives "sky/day_irrad.sh".
    const std::string shPath = path.substr(0, path.size() - kMapExtension.size()) + "_irrad.sh";
    ResFile file = OpenResFile(shPath.c_str());
    utils::XmlDocHandle doc;
    if (file == nullptr || !doc.LoadBuffer(file->GetBuffer(), file->GetSize()) || doc.Get() == nullptr)
        return false;
    Released<render::ITexture> texture{EnvLoadTexture(path)};
    if (texture == nullptr)
        return false;
    described.environmentMap = std::move(texture);
    env.envMapPath = path;
    const std::array<float, 16> zero = {};
    const char* names[3] = {"R", "G", "B"};
    for (size_t i = 0; i < 3; ++i)
        XmlReadMatrix(*doc.Get(), nullptr, names[i], env.irradiance[i].data(), zero.data());
    return true;
}

// Works slot by slot and stops at the first failure, so false can mean that slot 0 is new and slot
// 1 is still the old one. An empty path is not skipped here as it is in LoadIrradianceMaps.
bool Scene::SetIrradianceMaps(const std::array<std::string, 2>& paths) {
    for (size_t i = 0; i < paths.size(); ++i) {
        Released<render::ITexture> texture{EnvLoadTexture(paths[i])};
        // An earlier map that loaded stays.
        if (texture == nullptr || !texture->IsValid())
            return false;
        described.irradianceMaps[i] = std::move(texture);
        env.irradianceMaps[i] = paths[i];
    }
    return true;
}

bool Scene::LoadEnvFile(const char* path) {
    ResFile file = OpenResFile(path);
    utils::XmlDocHandle doc;
    if (file == nullptr || !doc.LoadBuffer(file->GetBuffer(), file->GetSize()) || doc.Get() == nullptr)
        return false;
    // The views are declared after the document and so are destroyed before it. A missing
    // DefaultSceneConfig and a missing Env both end as a null element.
    XmlView config{doc.Get()->GetNode("DefaultSceneConfig")};
    XmlView element{config != nullptr ? config->GetNode("Env") : nullptr};
    if (element == nullptr)
        return false;
    LoadEnv(*element, path);
    return true;
}

// The two slots are independent: an unnamed, unloadable or non-cube texture leaves that slot's map
// and path alone, and the loop goes on.
void Scene::LoadIrradianceMaps(utils::IXmlDoc& maps) {
    const char* names[2] = {"Tex0", "Tex1"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string path = EnvAttribute(maps, names[i]);
        if (path.empty()) {
            continue;
        }
        Released<render::ITexture> texture{EnvLoadTexture(path)};
        if (texture == nullptr) {
            common::LogError("irradiancemap not valid %s", path.c_str());
        } else if (texture->GetTextureType() != render::kTextureTypeCube) {
            common::LogError("irradiancemap not cubemap %s", path.c_str());
        } else {
            described.irradianceMaps[i] = std::move(texture);
            env.irradianceMaps[i] = path;
        }
    }
}

void Scene::LoadVisibilityMap(utils::IXmlDoc& element) {
    const std::string folder = EnvAttribute(element, "Path");
    if (folder.empty()) {
        return;
    }
    const std::string path = folder + "/cgivismap.bin";
    ResFile file = OpenResFile(path.c_str());
    if (file == nullptr) {
        common::LogError("can't find visibility map file:%s", path.c_str());
        return;
    }
    // The map is filled before the scene receives it. If Load refuses the data, the new map is
    // dropped and the scene keeps the one it has.
    auto map = std::make_unique<CgiVisibilityMap>();
    if (map->Load(file->GetBuffer(), file->GetSize()))
        SetVisibilityMap(std::move(map));
}

}  // namespace zubo::world
