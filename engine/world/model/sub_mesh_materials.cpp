/*
 * Gives each sub-mesh description a material pointer, from the model's material group when that
 * loads and from plain replacement materials when it does not. Both ways match on the unique
 * material value: the group way looks it up among the group's identifiers, the replacement way
 * uses it to share one material between equal sub-meshes.
 */
#include "engine/world/model/sub_mesh_materials.h"

#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_material_group_data.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {

std::string MaterialGroupNameOf(const char* gimName) {
    std::string name = gimName != nullptr ? gimName : "";
    // Only the last dot counts: "body.v2.gim" gives "body.v2.mtg", and a null name gives ".mtg".
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".mtg";
}

namespace {

void LinkToGroup(MeshVertexData& data, render::IMaterialGroupData& group) {
    const uint32_t count = group.GetMaterialCount();
    std::vector<SubMeshDesc>& subMeshes = data.GetSubMeshes();
    for (uint32_t i = 0; i < subMeshes.size(); ++i) {
        SubMeshDesc& subMesh = subMeshes[i];
        if (subMesh.materialIndex >= count) {
            common::LogWarning("SubMesh %u ref to a wrong Material id %u", i, subMesh.materialIndex);
            subMesh.materialIndex = 0;
        }
        // The stored index is only the fallback; the first identifier equal to the unique value
        // wins. With 3 materials, an index of 5 is mended to 0, yet a match at 2 links 2.
        uint32_t linked = subMesh.materialIndex;
        for (uint32_t m = 0; m < count; ++m) {
            if (group.GetId(m) == subMesh.uniqueMaterial) {
                linked = m;
                break;
            }
        }
        subMesh.linkedIndex = linked;
        // An empty group leaves linked at 0, which is not below the count, so the material is
        // null.
        subMesh.material = linked < count ? group.GetMaterial(linked) : nullptr;
    }
}

// One material of the plain technique per distinct unique material value.
void LinkToReplacements(MeshVertexData& data, render::IRenderer& renderer) {
    render::ITechnique* technique = renderer.CreateTechniqueByFullName(MeshVertexData::kNoShaderTechnique);
    // The two lists run in parallel, one entry per distinct value. A failed creation is recorded
    // as null too, so later sub-meshes with that value do not try again.
    std::vector<render::MaterialId> ids;
    std::vector<render::IMaterial*> materials;
    for (SubMeshDesc& subMesh : data.GetSubMeshes()) {
        size_t found = 0;
        while (found < ids.size() && !(ids[found] == subMesh.uniqueMaterial)) {
            ++found;
        }
        if (found == ids.size()) {
            render::IMaterial* material =
                technique != nullptr ? renderer.CreateMaterialFromTechnique(technique) : nullptr;
            if (material != nullptr) {
                data.AddReplacementMaterial(material);
            }
            ids.push_back(subMesh.uniqueMaterial);
            materials.push_back(material);
        }
        subMesh.material = materials[found];
    }
    // The reference to the technique is given back only after the last material has been made from
    // it.
    if (technique != nullptr) {
        technique->Release();
    }
}

}  // namespace

void LoadSubMeshMaterials(MeshVertexData& data, const char* gimName) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (renderer == nullptr) {
        return;
    }
    const std::string groupName = MaterialGroupNameOf(gimName);
    if (render::IMaterialGroupData* group = renderer->LoadMaterialGroupData(groupName.c_str())) {
        data.SetMaterialGroup(group);
        LinkToGroup(data, *group);
        return;
    }
    common::LogError("CreateMaterialGroupData %s failed", groupName.c_str());
    common::LogError("Failed to load %s", groupName.c_str());
    LinkToReplacements(data, *renderer);
}

}  // namespace zubo::world
