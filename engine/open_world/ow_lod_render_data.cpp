/*
 * Makes and owns what the loading tasks share, and offers the helpers that build materials and
 * convert file vertices. Initialize makes the base materials, which InstanceOf needs, and some
 * layouts ahead of use; LoadIdTables needs the folder from SetPath first. Only the layout map has
 * a lock, so the tables and materials must be complete before other threads read them.
 * FileVertexSize and ToLayout both measure a file's vertices with FileElementOffsets, so the size
 * and the copy agree.
 */
#include "engine/open_world/ow_lod_render_data.h"

#include <cstring>

#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/utils/hashing.h"
#include "engine/material/res_file_bytes.h"
#include "engine/render/shader_macro.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

struct MaterialRecipe {
    const char* effect;
    const char* technique;
    bool detail;
};

// Indexed by the value of BaseMaterial, so the order must match the enum: kDetail is 2 and takes
// the third recipe. The last two differ from the first two only by the flag that makes Initialize
// declare ENABLE_DETAIL.
constexpr std::array<MaterialRecipe, 4> kRecipes = {{
    {"shader\\openworldmesh.zfx", "OpenWorldTech", false},
    {"shader\\openworldmesh_alpha.zfx", "OpenWorldTech_alpha", false},
    {"shader\\openworldmesh.zfx", "OpenWorldTech", true},
    {"shader\\openworldmesh_alpha.zfx", "OpenWorldTech_alpha", true},
}};
// Built unpacked by Initialize; other pairs are built when first asked for.
constexpr uint32_t kPrebuiltFormats[] = {5, 9, 8201, 265, 777, 1033, 3081};
// The options the renderer's texture loader takes for the open-world textures.
constexpr int32_t kTextureOption = -3;

// The elements past position and the two UV sets: (usage, component type, components).
struct ExtraElement {
    uint32_t usage;
    uint32_t type;
    uint32_t count;
};

std::vector<ExtraElement> ExtraElements(uint32_t format) {
    using namespace device;
    switch (format) {
        case 5:
        case 9:
            return {};
        case 265:
            return {{kUsageNormal, kComponentByte, 3}};
        case 777:
            return {{kUsageNormal, kComponentByte, 3}, {kUsageTangent, kComponentByte, 3}};
        case 1033:
            return {{kUsageNormal, kComponentByte, 4}};
        case 8201:
            return {{kUsageColor0, kComponentUByte, 4}};
        // Takes 3081 and also every format not listed above, so an unknown number still gets a
        // declaration. Comparing FileVertexSize with a file's own vertex size is what tells such a
        // format apart.
        default:
            return {{kUsageNormal, kComponentByte, 4}, {kUsageTangent, kComponentByte, 4}};
    }
}

device::VertexDeclaration Declaration(uint32_t format, bool packed) {
    using namespace device;
    const uint32_t type = packed ? kComponentHalf : kComponentFloat;
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, type, 3, 0, false, false);
    // Both UV sets share one element of four components; format 5 has a single set and needs two.
    // Its vertex takes 12 + 8 = 20 bytes as floats and 6 + 4 = 10 packed.
    declaration.AddElement(kUsageTexCoord0, type, format == 5 ? 2 : 4, 0, false, false);
    for (const ExtraElement& extra : ExtraElements(format))
        declaration.AddElement(extra.usage, extra.type, extra.count, 0, true, false);
    return declaration;
}

}  // namespace

render::IRenderer* OpenWorldRenderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

render::IMaterial* MakeEffectMaterial(const std::string& effect, const char* technique, const MacroPairs& macros) {
    render::IRenderer* renderer = OpenWorldRenderer();
    if (renderer == nullptr || effect.empty())
        return nullptr;
    std::string file = effect;
    std::string name = technique;
    // The technique passed in is only a default: "a.zfx::Glow" loads "a.zfx" with "Glow" instead.
    if (const size_t colons = effect.find("::"); colons != std::string::npos) {
        file = effect.substr(0, colons);
        name = effect.substr(colons + 2);
    }
    const render::ShaderMacroPtr set(render::ShaderMacro::Create());
    if (set == nullptr)
        return nullptr;
    for (const auto& [macro, value] : macros)
        set->DeclareMacro(macro.c_str(), value.c_str());
    render::ITechnique* made = renderer->CreateTechnique(file.c_str(), name.c_str(), set.get(), false, nullptr);
    if (made == nullptr)
        return nullptr;
    render::IMaterial* material = renderer->CreateMaterialFromTechnique(made);
    // Given back whether or not a material came of it, since the caller only ever receives the
    // material.
    made->Release();
    return material;
}

// The instance comes with a reference that the caller must release, as the patch layers do through
// MaterialRef. The base material stays with the render data.
render::IMaterial* InstanceOf(const OWLodRenderData& data, OWLodRenderData::BaseMaterial which) {
    render::IMaterial* base = data.GetBaseMaterial(which);
    render::IRenderer* renderer = OpenWorldRenderer();
    return base != nullptr && renderer != nullptr ? renderer->CreateMaterialInstance(base) : nullptr;
}

void SetMaterialTexture(render::IMaterial& material, uint32_t slot, const std::string& path) {
    render::IRenderer* renderer = OpenWorldRenderer();
    if (renderer == nullptr || path.empty())
        return;
    render::ITexture* texture = renderer->LoadTexture(path.c_str(), kTextureOption, 0, 0, nullptr, 0);
    // A texture that fails to load leaves the slot as it was.
    if (texture == nullptr)
        return;
    material.SetBuiltinTexture(slot, texture);
    // Gives back the loader's reference, and only after the material has been handed the texture.
    texture->Release();
}

void SetMaterialVector(render::IMaterial& material, const char* name, const std::array<float, 4>& value) {
    material.SetFloatArray(common::HashString(name), value.data(), 4, name);
}

// Where each element of a vertex lies in a file: four-byte aligned as the device lays it unpacked, one
// after the other packed.
std::vector<uint32_t> FileElementOffsets(const device::VertexDeclaration& declaration, bool packed, uint32_t& size) {
    std::vector<uint32_t> offsets;
    size = 0;
    for (uint32_t i = 0; i < declaration.GetElementCount(); ++i) {
        // Stored before the size grows, so it is the start of the element, and the size ends as
        // the whole vertex. Format 265 unpacked has offsets 0, 12 and 28, and its 3-byte normal is
        // rounded up to 4 for a size of 32; packed, the offsets are 0, 6 and 14 and the size is
        // 17.
        offsets.push_back(size);
        const uint32_t bytes = declaration.GetElement(i).ByteSize();
        size += packed ? bytes : (bytes + 3) & ~3u;
    }
    return offsets;
}

uint32_t FileVertexSize(uint32_t format, bool packed) {
    uint32_t size = 0;
    FileElementOffsets(Declaration(format, packed), packed, size);
    return size;
}

// The packed flag must be the one the layout was built with, because the file offsets are worked
// out from the layout's own declaration. Source and target advance by different strides: in packed
// format 265 the normal of vertex 2 is read at 2 * 17 + 14 = 48. Bytes of the layout that no
// element covers stay 0.
std::vector<uint8_t> ToLayout(const std::vector<uint8_t>& file, uint32_t count, uint32_t format, bool packed,
                              const device::VertexLayout& layout) {
    uint32_t fileSize = 0;
    const std::vector<uint32_t> offsets = FileElementOffsets(layout.GetDeclaration(), packed, fileSize);
    const uint32_t stride = layout.GetVertexSize();
    std::vector<uint8_t> out(size_t{count} * stride, 0);
    if (fileSize == 0 || file.size() < size_t{count} * fileSize)
        return {};
    for (uint32_t vertex = 0; vertex < count; ++vertex) {
        for (uint32_t i = 0; i < offsets.size(); ++i) {
            const uint32_t bytes = layout.GetDeclaration().GetElement(i).ByteSize();
            std::memcpy(out.data() + size_t{vertex} * stride + layout.GetElementOffset(i),
                        file.data() + size_t{vertex} * fileSize + offsets[i], bytes);
        }
    }
    return out;
}

const char* OWLodRenderData::EffectOf(BaseMaterial which) { return kRecipes[static_cast<size_t>(which)].effect; }

OWLodRenderData::~OWLodRenderData() {
    for (render::IMaterial* material : materials) {
        // Entries are null when Initialize never ran or stopped at an earlier effect.
        if (material != nullptr)
            material->Release();
    }
    for (auto& [id, material] : tableMaterials) {
        if (material != nullptr)
            material->Release();
    }
}

bool OWLodRenderData::Initialize() {
    for (size_t i = 0; i < kRecipes.size(); ++i) {
        // Keeps what an earlier call made, so a repeated call neither leaks materials nor changes
        // pointers already given out, and goes on at the effect that failed.
        if (materials[i] != nullptr)
            continue;
        const MaterialRecipe& recipe = kRecipes[i];
        const MacroPairs macros = recipe.detail ? MacroPairs{{"ENABLE_DETAIL", "TRUE"}} : MacroPairs{};
        materials[i] = MakeEffectMaterial(recipe.effect, recipe.technique, macros);
        if (materials[i] == nullptr)
            return false;
    }
    for (uint32_t format : kPrebuiltFormats)
        GetVertexLayout(format, false);
    return true;
}

std::shared_ptr<const device::VertexLayout> OWLodRenderData::GetVertexLayout(uint32_t format, bool packed) {
    // Held while the layout is built, so that two workers asking for the same pair share one. The
    // caller's copy of the pointer stays valid outside the lock.
    std::lock_guard<std::mutex> guard(layoutsLock);
    auto& layout = layouts[{format, packed}];
    if (layout == nullptr)
        layout = std::make_shared<const device::VertexLayout>(Declaration(format, packed));
    return layout;
}

// The values are views into the text, which is reused for each table; TablePath and
// SplitMaterialValue copy them into strings before the next read. When an id is repeated, the last
// path wins but the first material stays.
bool OWLodRenderData::LoadIdTables() {
    std::string text;
    if (render::ReadResFile(path + "\\res_id_table.txt", text))
        ForEachIdLine(text, [&](uint32_t id, std::string_view value) { AddTexturePath(id, TablePath(path, value)); });
    if (render::ReadResFile(path + "\\res_lightmap_id_table.txt", text))
        ForEachIdLine(text, [&](uint32_t id, std::string_view value) { AddLightmapPath(id, TablePath(path, value)); });
    if (!render::ReadResFile(path + "\\res_material_id_table.txt", text))
        return true;
    bool usable = true;
    ForEachIdLine(text, [&](uint32_t id, std::string_view value) {
        // ForEachIdLine cannot be stopped, so after a failure the remaining lines are passed over
        // here. Materials made before it stay in the table.
        if (!usable || tableMaterials.count(id) != 0)
            return;
        std::string effect;
        MacroPairs macros;
        SplitMaterialValue(value, effect, macros);
        if (!AddMaterial(id, effect, macros)) {
            common::LogError("%s", effect.c_str());
            usable = false;
        }
    });
    return usable;
}

bool OWLodRenderData::AddMaterial(uint32_t id, const std::string& effect, const MacroPairs& macros) {
    if (tableMaterials.count(id) != 0)
        return true;
    render::IMaterial* material = MakeEffectMaterial(effect, kDefaultTechnique, macros);
    if (material == nullptr)
        return false;
    // The table takes over the reference the material was made with, and the destructor releases
    // it. The test for a known id above keeps this from overwriting an owned pointer.
    tableMaterials[id] = material;
    return true;
}

std::string OWLodRenderData::GetTexturePath(uint32_t id) const {
    const auto found = textures.find(id);
    return found != textures.end() ? found->second : std::string();
}

std::string OWLodRenderData::GetLightmapPath(uint32_t id) const {
    const auto found = lightmaps.find(id);
    return found != lightmaps.end() ? found->second : std::string(kGreenBase);
}

// Adds no reference: the pointer is good only as long as the render data lives, and a caller that
// keeps it longer needs its own.
render::IMaterial* OWLodRenderData::GetMaterial(uint32_t id) const {
    const auto found = tableMaterials.find(id);
    return found != tableMaterials.end() ? found->second : nullptr;
}

}  // namespace zubo::world
