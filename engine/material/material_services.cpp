/*
 * Answers material requests by passing them to the material manager, the group data manager,
 * MaterialGroup and ShaderParam, so that callers deal in interface pointers. The clone and
 * instance calls first check by cast that the argument is the concrete class the manager needs,
 * and the two from-resource calls give out a reference once the resource has passed its load
 * check. Two small role objects carry the renderer's update and shutdown on to the managers.
 * Besides them, the state held here is a shutdown counter.
 */
#include "engine/material/material_services.h"

#include "engine/material/material.h"
#include "engine/material/material_group.h"
#include "engine/material/material_group_data.h"
#include "engine/material/material_group_data_mgr.h"
#include "engine/material/material_mgr.h"
#include "engine/material/shader_param.h"
#include "engine/render/loaded_resource_check.h"

namespace zubo::render {

// The object is built on the first call; threads arriving meanwhile wait until it is ready, as the
// language demands for a local static.
MaterialServices& MaterialServices::Instance() {
    static MaterialServices services;
    return services;
}

IMaterialMgr* MaterialServices::GetMaterialMgr() { return &MaterialMgr::Instance(); }

void MaterialServices::DestroyMaterialGroupData(IMaterialGroupData* data) {
    // This cast is unchecked, unlike the dynamic_cast in the clone calls, so data must really be a
    // MaterialGroupData.
    MaterialGroupDataMgr::Instance().Destroy(static_cast<MaterialGroupData*>(data));
}

IMaterial* MaterialServices::CreateMaterialInstance(IMaterial* material) {
    // dynamic_cast yields null for a null argument as well as for another IMaterial class, so both
    // end in a null result.
    auto* source = dynamic_cast<Material*>(material);
    return source != nullptr ? MaterialMgr::Instance().CreateInstance(source) : nullptr;
}

IMaterial* MaterialServices::LoadMaterial(const char* path) { return MaterialMgr::Instance().LoadMaterial(path); }

IMaterial* MaterialServices::CreateMaterialFromResource(common::AsyncData* resource) {
    Material* material = Material::FromResource(resource);
    // The null test stands first so that resource is dereferenced only after FromResource has
    // found a material behind it.
    if (material == nullptr || !CheckResourceLoaded(LoadedResourceKind::Material, resource->GetName().c_str(),
                                                    resource->GetState(), resource->GetResult())) {
        return nullptr;
    }
    // The added reference belongs to the caller, who has to release it.
    material->AddRef();
    return material;
}

IMaterial* MaterialServices::CreateMaterialFromTechnique(ITechnique* technique) {
    return MaterialMgr::Instance().CreateMaterialFromTechnique(technique);
}

IMaterial* MaterialServices::CloneMaterial(IMaterial* material) {
    auto* source = dynamic_cast<Material*>(material);
    return source != nullptr ? MaterialMgr::Instance().CloneMaterial(*source) : nullptr;
}

IMaterialGroupData* MaterialServices::LoadMaterialGroupData(const char* path) {
    return MaterialGroupDataMgr::Instance().LoadGroupData(path);
}

IMaterialGroupData* MaterialServices::CreateMaterialGroupDataFromResource(common::AsyncData* resource) {
    MaterialGroupData* data = MaterialGroupData::FromResource(resource);
    if (data == nullptr || !CheckResourceLoaded(LoadedResourceKind::MaterialGroup, resource->GetName().c_str(),
                                                resource->GetState(), resource->GetResult())) {
        return nullptr;
    }
    data->AddRef();
    return data;
}

IMaterialGroupData* MaterialServices::CloneMaterialGroupData(IMaterialGroupData* data) {
    auto* source = dynamic_cast<MaterialGroupData*>(data);
    return source != nullptr ? MaterialGroupDataMgr::Instance().CreateCopy(*source) : nullptr;
}

// Goes to the group data manager, not the material manager, and asks for a reload of what changed.
void MaterialServices::ReloadAllMaterials() { MaterialGroupDataMgr::Instance().ReloadChanged(); }

void MaterialServices::SetInternalRebuildTechAsync(bool on) { MaterialMgr::Instance().SetRebuildTechAsync(on); }

IMaterialGroup* MaterialServices::CreateMaterialGroup(IRenderer& renderer) { return new MaterialGroup(renderer); }

// Counterpart of the new in CreateMaterialGroup; a null group does nothing.
void MaterialServices::DestroyMaterialGroup(IMaterialGroup* group) { delete group; }

IShaderParam* MaterialServices::CreateShaderParam(const char* name, uint32_t type, uint32_t count) {
    return ShaderParam::CreateNamed(name, type, count);
}

IShaderParam* MaterialServices::CreateShaderParamById(uint32_t id, uint32_t type, uint32_t count) {
    return ShaderParam::CreateById(id, type, count);
}

void MaterialServices::GroupDataRoleManager::Shutdown() {
    // Counted before the data go, so code that runs during DestroyAll and asks GetShutdownCount
    // already sees the new number.
    MaterialServices::Instance().shutdowns.fetch_add(1, std::memory_order_acq_rel);
    MaterialGroupDataMgr::Instance().DestroyAll();
}

void MaterialServices::MaterialRoleManager::Update() { MaterialMgr::Instance().UpdateAnimatedMaterials(); }

void MaterialServices::MaterialRoleManager::Shutdown() { MaterialMgr::Instance().DestroyAll(); }

}  // namespace zubo::render
