// The model's materials as scripts and scene files change them: the material group data of its meshes,
// the group files read again, and what the sub-meshes draw with.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/render/i_material_group_data.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model/sub_mesh_materials.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {
namespace {

// The room a group file's name has: a name that does not fit names no file of ours.
constexpr size_t kMaterialPathSize = 260;

// The group file of the mesh file; empty when its name does not fit.
std::string MaterialGroupFileOf(const std::string& meshFile) {
    std::string path = MaterialGroupNameOf(meshFile.c_str());
    return path.size() < kMaterialPathSize ? path : std::string();
}

}  // namespace

render::IMaterial* Model::GetSubMaterial(uint32_t subMesh) const {
    const SubMesh* record = GetSubMesh(subMesh);
    return record != nullptr ? record->GetMaterial() : nullptr;
}

render::IMaterialGroupData* Model::GetMaterialGroupData(uint32_t segment) const {
    const MeshSegment* found = GetSegment(segment);
    return found != nullptr ? found->GetMaterialGroup() : nullptr;
}

void Model::ClassifySegmentMaterials(const MeshSegment& segment) {
    for (uint32_t i = 0; i < segment.GetSubMeshCount(); ++i)
        segment.GetSubMesh(i)->ClassifyMaterial();
}

void Model::TakeNewMaterials() {
    renderer.RebuildMaterialSlots();
    if (ISpaceNode* node = GetSpaceNode(); node != nullptr && node->GetScene() != nullptr)
        ApplySceneSettings(node->GetScene());
}

void Model::SetMaterialGroupData(uint32_t segmentIndex, render::IMaterialGroupData* group) {
    MeshSegment* segment = GetSegment(segmentIndex);
    if (segment == nullptr)
        return;
    Refresh();
    if (!segment->SetScriptMaterialGroup(group))
        return;
    TakeNewMaterials();
    ClassifySegmentMaterials(*segment);
}

void Model::SetBuffMaterialGroupData(const std::vector<uint32_t>& segmentList,
                                     const std::vector<render::IMaterialGroupData*>& groups) {
    for (size_t i = 0; i < segmentList.size(); ++i) {
        if (MeshSegment* segment = GetSegment(segmentList[i]))
            segment->SetScriptMaterialGroup(i < groups.size() ? groups[i] : nullptr);
    }
    TakeNewMaterials();
    for (uint32_t index : segmentList) {
        if (const MeshSegment* segment = GetSegment(index))
            ClassifySegmentMaterials(*segment);
    }
}

void Model::ReloadAllMaterials() {
    for (MeshSegment* segment : segments) {
        const std::string meshFile = segment->GetMeshData() != nullptr ? segment->GetMeshData()->GetName().c_str() : "";
        const std::string path = MaterialGroupFileOf(meshFile);
        if (path.empty()) {
            common::LogError("material group file name of %s is too long", meshFile.c_str());
            continue;
        }
        if (!segment->LoadMaterialGroup(path.c_str())) {
            common::LogError("Failed to load %s", path.c_str());
            segment->UseDefaultMaterials();
        }
    }
    TakeNewMaterials();
    for (const MeshSegment* segment : segments)
        ClassifySegmentMaterials(*segment);
    renderer.MarkDirty();
}

}  // namespace zubo::world
