/*
 * Decides for a whole skinned mesh whether the GPU does the skinning, and prepares the bone
 * numbering that needs. One refusing sub-mesh sends the entire mesh to the processor, as the flag
 * belongs to the vertex data and not to a sub-mesh. When all agree, palettes are built first and
 * the per-vertex slots are then looked up in them, and the flag is set last.
 */
#include "engine/world/model/gpu_skin.h"

#include <array>
#include <bitset>
#include <cstring>

#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_file_format.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/model_factory_switches.h"

namespace zubo::world {
namespace {

// Whether the sub-mesh lets the whole mesh skin on the GPU.
bool SubMeshAllowsGpuSkin(const MeshSkelVertexData& data, const SubMeshDesc& subMesh) {
    // Any cloth text on the sub-mesh refuses, before its material is even looked at.
    if (!subMesh.apexCloth.empty()) {
        return false;
    }
    render::IMaterial* material = subMesh.material;
    if (material == nullptr) {
        return true;
    }
    render::ITechnique* technique = material->GetTechnique();
    // Tested ahead of the placeholder check, so a sub-mesh drawn without a shader never refuses
    // and logs no lost effect file.
    if (technique != nullptr && std::strcmp(technique->GetName(), MeshVertexData::kNoShaderTechnique) == 0) {
        return true;
    }
    // A placeholder technique stands where the effect file could not be loaded.
    if (technique == nullptr || technique->IsPlaceholder()) {
        common::LogError("%s had lost some effect files, so GpuSkin convert to CpuSkin!", data.GetName().c_str());
        return false;
    }
    return material->HasMacro("GPU_SKIN_ENABLE");
}

}  // namespace

void DecideGpuSkin(MeshSkelVertexData& data) {
    if (!GetModelFactorySwitches().gpuSkinning.load() || MeshDataMgr::Instance().IsGpuSkinForcedOff()) {
        data.SetFlag(MeshVertexData::kGpuSkin, false);
        return;
    }
    for (const SubMeshDesc& subMesh : data.GetSubMeshes()) {
        // The first refusal ends the search; palettes and slots are left as they were.
        if (!SubMeshAllowsGpuSkin(data, subMesh)) {
            data.SetFlag(MeshVertexData::kGpuSkin, false);
            return;
        }
    }
    BuildBonePalettes(data);
    FillPaletteSlots(data);
    data.SetFlag(MeshVertexData::kGpuSkin, true);
}

void BuildBonePalettes(MeshSkelVertexData& data) {
    const std::vector<SubMeshRange>& ranges = data.GetRanges();
    const std::vector<uint8_t>& bones = data.GetBoneIndices();
    auto& palettes = data.GetPalettes();
    auto& secondPalettes = data.GetSecondPalettes();
    palettes.clear();
    palettes.resize(ranges.size());
    secondPalettes.resize(ranges.size());
    // Four entries per vertex, all none at first, so vertices outside every range keep none.
    data.GetPaletteMap().assign(size_t{data.GetVertexCount()} * 4, mesh_format::kNoBone);
    for (size_t i = 0; i < ranges.size(); ++i) {
        secondPalettes[i].reserve(MeshSkelVertexData::kReservedPaletteEntries);
        // Holds bones 0 to 254; the test against kNoBone below keeps 255 from reaching it.
        std::bitset<255> seen;
        const size_t first = size_t{ranges[i].firstVertex} * 4;
        const size_t end = first + size_t{ranges[i].vertexCount} * 4;
        for (size_t k = first; k < end && k < bones.size(); ++k) {
            const uint8_t bone = bones[k];
            if (bone < mesh_format::kNoBone && !seen.test(bone)) {
                seen.set(bone);
                palettes[i].push_back(bone);
            }
        }
    }
}

void FillPaletteSlots(MeshSkelVertexData& data) {
    const std::vector<SubMeshRange>& ranges = data.GetRanges();
    const std::vector<uint8_t>& bones = data.GetBoneIndices();
    const auto& palettes = data.GetPalettes();
    std::vector<uint8_t>& slots = data.GetPaletteMap();
    for (size_t i = 0; i < ranges.size() && i < palettes.size(); ++i) {
        // Inverts the palette with an entry for every byte value, so no bone number can index past
        // it. Bones 7, 2, 7, 255 give the palette 7, 2 and the slots 0, 1, 0, 255.
        std::array<uint8_t, 256> slotOf;
        slotOf.fill(mesh_format::kNoBone);
        for (size_t slot = 0; slot < palettes[i].size() && slot < mesh_format::kNoBone; ++slot)
            slotOf[palettes[i][slot]] = static_cast<uint8_t>(slot);
        const size_t first = size_t{ranges[i].firstVertex} * 4;
        const size_t end = first + size_t{ranges[i].vertexCount} * 4;
        for (size_t k = first; k < end && k < bones.size() && k < slots.size(); ++k)
            slots[k] = slotOf[bones[k]];
    }
}

}  // namespace zubo::world
