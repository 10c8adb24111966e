/*
 * Serves material lookups by index from two vectors the test fills directly, and answers the other
 * queries with fixed values, or for a slot with the slot itself. Setters, loading and clearing do
 * nothing, so what the test puts in stays until the test changes it.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/i_material_group_data.h"

namespace zubo::testing {

// Material-group data in memory: materials with their identifiers.
class MemoryMaterialGroupData final : public render::IMaterialGroupData {
public:
    void AddRef() override { ++references; }
    // The count reaching zero frees nothing: the object belongs to whoever made it, who can still
    // read references afterwards to see that it is back at 1.
    void Release() override { --references; }
    const char* GetName() override { return "memory"; }
    void SetName(const char*) override {}
    const char* GetFileName() override { return "memory.mtg"; }
    uint32_t GetMaterialCount() override { return static_cast<uint32_t>(materials.size()); }
    int32_t IndexOfMaterial(render::IMaterial*) override { return -1; }
    int32_t IndexOfMaterialName(const char*) override { return -1; }
    render::IMaterial* GetMaterial(uint32_t index) override {
        return index < materials.size() ? materials[index] : nullptr;
    }
    render::IMaterial* GetMaterialByName(const char*) override { return nullptr; }
    void SetMaterial(uint32_t, render::IMaterial*) override {}
    void SetMaterialByName(const char*, render::IMaterial*) override {}
    uint32_t AddMaterial(render::IMaterial*) override { return 0; }
    void RemoveMaterial(uint32_t) override {}
    void Clear() override {}
    bool ReloadIfChanged() override { return false; }
    void ResetIds(uint32_t) override {}
    uint32_t GetSlotMaterial(uint32_t slot) override { return slot; }
    void SetId(uint32_t, const render::MaterialId&) override {}
    // Checked against ids alone, so ids may be shorter than materials: with three materials and
    // one id, index 2 gives kUnsetMaterialId.
    render::MaterialId GetId(uint32_t index) override {
        return index < ids.size() ? ids[index] : render::kUnsetMaterialId;
    }
    void Save(render::ISerializer&) override {}
    bool Load(render::ISerializer&) override { return false; }
    uint64_t GetFileTime() override { return 0; }
    void OnRenderQualityChanged(char) override {}
    void SetFilePathFromName() override {}
    void ParseQueryParameters() override {}
    void SetExtraWords(const std::vector<uint32_t>&) override {}

    // Plain pointers on which no reference is taken or dropped here; the materials must outlive
    // their use through this object.
    std::vector<render::IMaterial*> materials;
    std::vector<render::MaterialId> ids;
    int32_t references = 1;
};

}  // namespace zubo::testing
