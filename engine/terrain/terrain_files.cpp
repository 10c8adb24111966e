// The terrain's files: "<base>.ter" read and written, and its side files (the water material's document,
// the blend atlas with its configuration, the bake textures).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/terrain.h"
#include "engine/terrain/terrain_module_values.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::terrain {
namespace {

constexpr const char* kWaterTechnique = "WaterTech";
constexpr const char* kWaterRoot = "ZuboWater";
// Viewer 0 and the first three levels reach this many chunk sizes.
constexpr float kViewerReach = 4.0f;

// The whole resource file; false when it cannot be opened or read.
bool ReadResource(const std::string& path, std::vector<uint8_t>& out) {
    // The size is taken from the file, and a short read counts as failure, though out has then
    // already been resized. An empty file succeeds without a Read call.
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    game::IFile* file = files != nullptr ? files->Open(path.c_str(), false) : nullptr;
    if (file == nullptr)
        return false;
    out.resize(file->GetSize());
    const bool read = out.empty() || file->Read(out.data(), static_cast<uint32_t>(out.size())) == out.size();
    file->Release();
    return read;
}

// Null without a renderer. The caller holds the returned texture and releases it when replacing
// it.
render::ITexture* LoadTexture(const std::string& path) {
    render::IRenderer* renderer = GetTerrainRenderer();
    return renderer != nullptr ? renderer->LoadTexture(path.c_str(), -3, 0, 0, nullptr, 0) : nullptr;
}

}  // namespace

// The settings come first, since the water material, the water grid and the level distances are
// all derived from them. A missing water technique, water grid or chunk material fails the load; a
// missing blend atlas or bake texture does not.
bool Terrain::ReadTerFile(const char* base) {
    SetName(base);
    const std::string path = name + ".ter";
    std::vector<uint8_t> bytes;
    if (!ReadResource(path, bytes))
        return false;
    // Parsed aside, so a file that is refused leaves the terrain's current settings as they were.
    TerrainFileData read;
    switch (ReadTerrainFile(bytes, read)) {
        case TerrainFileError::None:
            break;
        case TerrainFileError::TooNew:
            common::LogError("terrain version too new to read");
            return false;
        case TerrainFileError::TooOld:
            common::LogError("terrain version too old to read");
            return false;
        case TerrainFileError::Malformed:
            common::LogError("Invalid terrain file %s", path.c_str());
            return false;
    }
    // Must precede the steps below, which read file. If one of them fails, the new settings stay
    // in place.
    file = std::move(read);
    if (!file.waterMaterial.empty() && !LoadWaterMaterial(name))
        return false;
    device::ZuboDevice* device = GetTerrainDevice();
    if (device == nullptr || !materials.BuildWaterGrid(*device, file.dimension, file.unit, file.waterStep))
        return false;
    // The three level distances are multiples of this reach: a chunk size of 640 gives 2560, 5120
    // and 7680.
    const float reach = GetChunkSize() * kViewerReach;
    lodCount = 3;
    for (int32_t i = 0; i < 3; ++i)
        lodDistances[i] = reach * static_cast<float>(i + 1);
    if (pool != nullptr)
        pool->SetParams(static_cast<uint16_t>(file.dimension), file.uvLayout);
    if (!InitMaterials())
        return false;
    const TerrainSystem& system = TerrainSystem::Instance();
    if (system.IsMergeTerrain())
        LoadBlendAtlas(name);
    // Only recorded in bakeLoaded, so the terrain still loads when its bake textures are absent.
    if (system.IsBakeTexture())
        bakeLoaded = LoadBakeTextures(name);
    // Just the first viewer is given the new reach; the others keep their distances.
    if (!viewers.empty())
        SetViewerDistance(viewers.front().id, reach);
    return true;
}

// Builds the material from the technique named in file.waterMaterial, then lets the optional side
// document override its settings. False means no technique or no material; trouble with the
// document still gives true.
bool Terrain::LoadWaterMaterial(const std::string& base) {
    render::IRenderer* renderer = GetTerrainRenderer();
    render::ITechnique* technique =
        renderer != nullptr
            ? renderer->CreateTechnique(file.waterMaterial.c_str(), kWaterTechnique, nullptr, false, nullptr)
            : nullptr;
    if (technique == nullptr)
        return false;
    waterMaterial = renderer->CreateMaterialFromTechnique(technique);
    // Released whether or not a material was made, as this function needs the technique no
    // further.
    technique->Release();
    if (waterMaterial == nullptr)
        return false;
    // The document is optional: the material keeps the technique's own settings without it.
    std::vector<uint8_t> document;
    if (!ReadResource(base + "_water.mtg", document))
        return true;
    render::XmlSerializer serializer;
    // A document that does not open or lacks this root is passed over, leaving the material as
    // created. LeaveChild balances the entry only when it succeeded.
    if (serializer.Open(document.data(), static_cast<uint32_t>(document.size())) && serializer.HasChild(kWaterRoot) &&
        serializer.EnterOrAddChild(kWaterRoot)) {
        waterMaterial->Read(serializer);
        serializer.LeaveChild();
    }
    return true;
}

// Writes under the same root and file name that LoadWaterMaterial looks for, so both must change
// together. The caller makes sure waterMaterial is not null.
void Terrain::SaveWaterDocument(const std::string& base) {
    render::XmlSerializer serializer;
    if (!serializer.NewDocument(kWaterRoot) || !serializer.EnterOrAddChild(kWaterRoot))
        return;
    waterMaterial->Write(serializer);
    serializer.LeaveChild();
    serializer.Save((base + "_water.mtg").c_str());
}

void Terrain::LoadBlendAtlas(const std::string& base) {
    // The old texture is released before its pointer is overwritten, which lets the atlas be
    // loaded again.
    if (blendAtlas != nullptr)
        blendAtlas->Release();
    blendAtlas = LoadTexture(base + "_blend_altas.bmp");
    const std::string path = base + "_blend_config.xml";
    std::vector<uint8_t> text;
    utils::XmlDocHandle document;
    // By now the atlas texture is already replaced; without a readable configuration only the
    // scale and the entries are left as they were.
    if (!ReadResource(path, text) || !document.LoadBuffer(text.data(), text.size()) || document.Get() == nullptr) {
        common::LogError("Unable to open file %s", path.c_str());
        return;
    }
    utils::IXmlDoc* atlas = document.Get()->GetNode("BlendMapAltlas");
    if (atlas == nullptr)
        return;
    atlas->GetAttrFloat(nullptr, "scale", &blendAtlasScale, 1.0f);
    const int count = atlas->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        // Reset for each child, so values from the previous entry cannot carry over to one that
        // lacks an attribute.
        int32_t id = 0;
        float u = 0.0f;
        float v = 0.0f;
        atlas->GetChildAttrInt(nullptr, i, "id", &id, 0);
        atlas->GetChildAttrFloat(nullptr, i, "u", &u, 0.0f);
        atlas->GetChildAttrFloat(nullptr, i, "v", &v, 0.0f);
        blendAtlasEntries.emplace(id, std::make_pair(u, v));
    }
    atlas->Release();
}

bool Terrain::LoadBakeTextures(const std::string& base) {
    // The position in this list is the slot in bakeTextures: with scene weather, diffuse goes to 0
    // and the light map to 1; otherwise the single texture goes to 0.
    const std::vector<std::string> names =
        SceneWeather()
            ? std::vector<std::string>{base + "_terrain_bake_diffuse.tga", base + "_terrain_bake_lightmap.tga"}
            : std::vector<std::string>{base + "_terrain_bake.tga"};
    for (size_t slot = 0; slot < names.size(); ++slot) {
        // Checked before the slot is touched, so a missing file keeps the old texture there,
        // though an earlier slot may already hold a new one.
        if (!ResourceExists(names[slot].c_str())) {
            common::LogError("Terrain atlas not found.");
            return false;
        }
        if (bakeTextures[slot] != nullptr)
            bakeTextures[slot]->Release();
        bakeTextures[slot] = LoadTexture(names[slot]);
    }
    return true;
}

void Terrain::Save(const char* base) {
    if (base == nullptr || base[0] == '\0')
        return;
    // Chunks live in two places, in use and cached, and both sets are saved so that cached changes
    // are not left out.
    for (const auto& [key, chunk] : loaded)
        chunk->GetData().Save(base);
    for (const auto& [key, entry] : cache)
        entry.chunk->GetData().Save(base);
    // Keeps the version in memory equal to the one WriteTerrainFile puts in the file.
    file.version = TerrainFileData::kVersion;
    const std::vector<uint8_t> bytes = WriteTerrainFile(file);
    const std::string path = std::string(base) + ".ter";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    std::fclose(out);
    // The water document is written only after a complete settings file, and only when that file
    // names a water material, since loading ignores the document otherwise.
    if (written && !file.waterMaterial.empty() && waterMaterial != nullptr)
        SaveWaterDocument(base);
}

}  // namespace zubo::terrain
