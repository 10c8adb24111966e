#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/open_world/id_tables.h"
#include "engine/render/i_render_data.h"
#include "engine/render/i_render_geometry.h"

namespace zubo::device {
class VertexLayout;
}

namespace zubo::render {
class IMaterial;
class IRenderer;
}  // namespace zubo::render

namespace zubo::world {

// What the open-world pieces of a scene share: the four materials of the open-world mesh effects, the
// vertex layouts of the tree formats and the id tables that name textures, light maps and materials.
// The tables are filled on the main thread before any loading task starts and only read afterwards.
class OWLodRenderData final : public render::IRenderData {
public:
    enum class BaseMaterial { kOpaque, kAlpha, kDetail, kAlphaDetail };
    static constexpr const char* kGreenBase = "textures\\green_base.png";
    // The technique of a material-table effect that names none ("file::technique").
    static constexpr const char* kDefaultTechnique = "OpenWorldTech";
    // The material slots of a colour texture and of a light map.
    static constexpr uint32_t kColourSlot = 1;
    static constexpr uint32_t kLightmapSlot = 5;
    // Triangle lists, and the primary state modes of blended draws (both faces) and opaque ones.
    static constexpr uint32_t kTriangleList = 3;
    static constexpr uint32_t kCullNone = 0;
    static constexpr uint32_t kCullBack = 2;

    // An indexed draw range; its other words stay 0.
    static render::DrawRange IndexedRange(uint32_t triangles, uint32_t vertices, uint32_t firstIndex) {
        return {0, triangles, 0, vertices, firstIndex, 0};
    }

    OWLodRenderData() = default;
    ~OWLodRenderData() override;
    OWLodRenderData(const OWLodRenderData&) = delete;
    OWLodRenderData& operator=(const OWLodRenderData&) = delete;

    void Prepare() override { Initialize(); }
    // Makes each absent material in order; false at the first effect that cannot be used.
    bool Initialize();
    // The layout of a vertex format, packed (16-bit positions and UVs) or not; built once per pair.
    std::shared_ptr<const device::VertexLayout> GetVertexLayout(uint32_t format, bool packed);

    void SetPath(std::string folder) { path = std::move(folder); }
    const std::string& GetPath() const { return path; }
    void SetVariantIndex(uint32_t index) { variantIndex = index; }
    uint32_t GetVariantIndex() const { return variantIndex; }
    // The effect file of a shared material.
    static const char* EffectOf(BaseMaterial which);
    // Null until made.
    render::IMaterial* GetBaseMaterial(BaseMaterial which) const { return materials[static_cast<size_t>(which)]; }

    // Reads "res_id_table.txt", "res_lightmap_id_table.txt" and "res_material_id_table.txt" of the folder;
    // a missing table stays empty. False, with the effect path logged, at a material whose effect cannot be
    // used.
    bool LoadIdTables();
    void AddTexturePath(uint32_t id, std::string value) { textures[id] = std::move(value); }
    void AddLightmapPath(uint32_t id, std::string value) { lightmaps[id] = std::move(value); }
    // The first material of an id stays; false when its effect cannot be used.
    bool AddMaterial(uint32_t id, const std::string& effect, const MacroPairs& macros);
    // Empty for an id without a path.
    std::string GetTexturePath(uint32_t id) const;
    // The green base texture for an id without a path.
    std::string GetLightmapPath(uint32_t id) const;
    // Null for an id without a material.
    render::IMaterial* GetMaterial(uint32_t id) const;

private:
    uint32_t variantIndex = 0;
    std::array<render::IMaterial*, 4> materials{};
    std::mutex layoutsLock;
    std::map<std::pair<uint32_t, bool>, std::shared_ptr<const device::VertexLayout>> layouts;
    std::string path;
    IdTable textures;
    IdTable lightmaps;
    std::unordered_map<uint32_t, render::IMaterial*> tableMaterials;
};

// The engine's renderer; null before it starts.
render::IRenderer* OpenWorldRenderer();

// A material of an effect file ("file" or "file::technique") with the macros declared; null when the
// effect cannot be used.
render::IMaterial* MakeEffectMaterial(const std::string& effect, const char* technique, const MacroPairs& macros);

// A new instance of one of the shared materials; null while that material or the renderer is absent.
render::IMaterial* InstanceOf(const OWLodRenderData& data, OWLodRenderData::BaseMaterial which);

// Loads the texture through the renderer into the material's slot; nothing for an empty path.
void SetMaterialTexture(render::IMaterial& material, uint32_t slot, const std::string& path);

// A four-float parameter by its name.
void SetMaterialVector(render::IMaterial& material, const char* name, const std::array<float, 4>& value);

// The bytes one vertex of the layout GetVertexLayout builds takes in a file: its elements four-byte
// aligned when unpacked, as the device lays them, and tight when packed. A format whose size this misses
// has no layout.
uint32_t FileVertexSize(uint32_t format, bool packed);

// A file's vertices at the offsets and stride of the layout; empty when the file holds fewer.
std::vector<uint8_t> ToLayout(const std::vector<uint8_t>& file, uint32_t count, uint32_t format, bool packed,
                              const device::VertexLayout& layout);

}  // namespace zubo::world
