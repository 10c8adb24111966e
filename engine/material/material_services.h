#pragma once

#include <atomic>
#include <cstdint>

#include "engine/render/i_material_services.h"
#include "engine/render/i_render_manager.h"

namespace zubo::render {

// The renderer's material operations answered by the material managers. The renderer moves the
// animated materials once per game update and at shut-down empties both managers (the group data
// first, whose materials go back to the material manager).
class MaterialServices final : public IMaterialServices {
public:
    static MaterialServices& Instance();

    IMaterialMgr* GetMaterialMgr() override;
    void DestroyMaterialGroupData(IMaterialGroupData* data) override;
    // Null for anything but a material.
    IMaterial* CreateMaterialInstance(IMaterial* material) override;
    IMaterial* CopyMaterial(IMaterial* material) override { return CloneMaterial(material); }
    IMaterial* LoadMaterial(const char* path) override;
    IMaterial* CreateMaterialFromResource(common::AsyncData* resource) override;
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override;
    IMaterial* CloneMaterial(IMaterial* material) override;
    IMaterialGroupData* LoadMaterialGroupData(const char* path) override;
    // The loaded data behind the resource with a new reference; null, logged, while it is not loaded.
    IMaterialGroupData* CreateMaterialGroupDataFromResource(common::AsyncData* resource) override;
    IMaterialGroupData* CloneMaterialGroupData(IMaterialGroupData* data) override;
    void ReloadAllMaterials() override;
    void SetInternalRebuildTechAsync(bool on) override;
    IMaterialGroup* CreateMaterialGroup(IRenderer& renderer) override;
    void DestroyMaterialGroup(IMaterialGroup* group) override;
    IShaderParam* CreateShaderParam(const char* name, uint32_t type, uint32_t count) override;
    IShaderParam* CreateShaderParamById(uint32_t id, uint32_t type, uint32_t count) override;

    // How many times a renderer shut its material managers down: a group made before the last shut-down
    // outlived its renderer.
    uint32_t GetShutdownCount() const { return shutdowns.load(std::memory_order_acquire); }

    // The two managers' roles among the renderer's managers.
    IRenderManager& GroupDataRole() { return groupDataRole; }
    IRenderManager& MaterialRole() { return materialRole; }

private:
    class GroupDataRoleManager final : public IRenderManager {
    public:
        void Shutdown() override;
    };
    class MaterialRoleManager final : public IRenderManager {
    public:
        void Update() override;
        void Shutdown() override;
    };

    MaterialServices() = default;

    std::atomic<uint32_t> shutdowns{0};
    GroupDataRoleManager groupDataRole;
    MaterialRoleManager materialRole;
};

}  // namespace zubo::render
