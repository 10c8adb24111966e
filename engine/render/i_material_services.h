#pragma once

#include <cstdint>

namespace zubo::common {
class AsyncData;
}

namespace zubo::render {

class IMaterial;
class IMaterialGroup;
class IMaterialGroupData;
class IMaterialMgr;
class IRenderer;
class IShaderParam;
class ITechnique;

// The renderer's material operations as the material managers answer them; the renderer forwards
// to the services installed on it and answers as without managers until then.
class IMaterialServices {
public:
    virtual IMaterialMgr* GetMaterialMgr() = 0;
    virtual void DestroyMaterialGroupData(IMaterialGroupData* data) = 0;
    virtual IMaterial* CreateMaterialInstance(IMaterial* material) = 0;
    virtual IMaterial* CopyMaterial(IMaterial* material) = 0;
    virtual IMaterial* LoadMaterial(const char* path) = 0;
    // The material of a resource the loader loaded, with one reference; null for another resource or
    // one not loaded (logged).
    virtual IMaterial* CreateMaterialFromResource(common::AsyncData* resource) = 0;
    virtual IMaterial* CreateMaterialFromTechnique(ITechnique* technique) = 0;
    virtual IMaterial* CloneMaterial(IMaterial* material) = 0;
    virtual IMaterialGroupData* LoadMaterialGroupData(const char* path) = 0;
    virtual IMaterialGroupData* CreateMaterialGroupDataFromResource(common::AsyncData* resource) = 0;
    virtual IMaterialGroupData* CloneMaterialGroupData(IMaterialGroupData* data) = 0;
    virtual void ReloadAllMaterials() = 0;
    // The switch of asynchronous technique rebuilds on mode changes.
    virtual void SetInternalRebuildTechAsync(bool on) = 0;
    // A new group drawing through the renderer, with one reference for the caller; its last release
    // comes back to DestroyMaterialGroup.
    virtual IMaterialGroup* CreateMaterialGroup(IRenderer& renderer) = 0;
    virtual void DestroyMaterialGroup(IMaterialGroup* group) = 0;
    // Owned by the caller; null for a type or count no parameter of a controller has.
    virtual IShaderParam* CreateShaderParam(const char* name, uint32_t type, uint32_t count) = 0;
    virtual IShaderParam* CreateShaderParamById(uint32_t id, uint32_t type, uint32_t count) = 0;

protected:
    ~IMaterialServices() = default;
};

}  // namespace zubo::render
