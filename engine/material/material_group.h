#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/i_material_group.h"

namespace zubo::render {

class IRenderer;
class MaterialController;

// A drawn object's material group: one instance per material of its data objects, combined with
// the overrides of its controllers in controller order. Made with one reference for its creator.
class MaterialGroup final : public IMaterialGroup {
public:
    explicit MaterialGroup(IRenderer& renderer);
    ~MaterialGroup() override;
    MaterialGroup(const MaterialGroup&) = delete;
    MaterialGroup& operator=(const MaterialGroup&) = delete;

    void AddRef() override;
    // The last release hands the group to the renderer, or deletes it when the renderer's material managers
    // shut down since the group was made (the renderer is gone: nothing but the release may come then).
    void Release() override;
    void Clear() override;
    void AddData(IMaterialGroupData* data) override;
    uint32_t GetDataCount() override { return static_cast<uint32_t>(dataList.size()); }
    IMaterialGroupData* GetData(uint32_t index) override { return index < dataList.size() ? dataList[index] : nullptr; }
    void Reset() override;
    void ResetToData() override;
    uint32_t GetMaterialCount() override { return static_cast<uint32_t>(instances.size()); }
    IMaterial* GetMaterial(uint32_t index) override;
    void AddCallback(IMaterialGroupCallback* callback) override;
    void RemoveCallback(IMaterialGroupCallback* callback) override;
    void RebuildTechniques() override;
    void RebuildTechniquesAsync() override;
    void ForceRebuildTechniques() override;
    IMaterialController* GetController(uint32_t index) override;
    void SetAlphaRef(uint8_t value) override;
    void SetFlagBit2(bool set) override;
    void PushTransparentMode() override;
    void PopTransparentMode() override;
    bool OverrideTransparentMode(uint8_t mode, bool flag) override;
    void RestoreTransparentMode() override;
    bool IsAllOpaque() override;
    void SetInstanceSetting(uint32_t value) override;
    void CheckReload() override;

    // What the controllers work through.
    IRenderer& GetRenderer() const { return renderer; }
    const std::vector<IMaterial*>& GetInstances() const { return instances; }
    // Re-resolves every instance's technique, then tells the callbacks.
    void ApplyTechniques();
    void ApplyTransparentModes();
    void ApplyAlphas();
    // Logs when the instance refuses the macro.
    static void SetInstanceMacro(IMaterial* instance, const char* name, const char* value);

private:
    void BuildInstances(IMaterialGroupData* data, size_t firstSource);
    void RebuildAll();
    void AppendSources(IMaterialGroupData* data);
    void ReleaseSources();
    void ReleaseInstances();
    void ApplyControllers(size_t index);
    void ApplyTechnique(size_t index);
    void ApplyTransparentMode(size_t index);
    void ApplyAlpha(size_t index);
    void NotifyCallbacks();

    std::atomic<int32_t> references{1};
    IRenderer& renderer;
    uint32_t shutdownsBefore;
    std::vector<IMaterialGroupData*> dataList;
    std::array<std::unique_ptr<MaterialController>, kControllerCount> controllers;
    // Source i belongs to instance i. Each holds a reference, so a data object that reloads in
    // place never leaves the group pointing at a released material.
    std::vector<IMaterial*> sources;
    std::vector<IMaterial*> instances;
    std::vector<IMaterialGroupCallback*> callbacks;
    uint32_t instanceSetting = 0;
    uint64_t newestFileTime = 0;
    uint32_t rebuildCounter = 0;
};

}  // namespace zubo::render
