#pragma once

#include <cstdint>
#include <vector>

namespace zubo::render {

class IMaterial;
class ISerializer;

// A material's identifier within its group: four words, "%08X-%08X-%08X-%08X" as text.
struct MaterialId {
    uint32_t words[4];
    bool operator==(const MaterialId&) const = default;
};

inline constexpr MaterialId kUnsetMaterialId = {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};

// The shared, file-backed content of a material group (".mtg"): its materials in document
// order, each with an identifier. Counted; the last Release hands it to the renderer.
class IMaterialGroupData {
public:
    virtual ~IMaterialGroupData() = default;
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    // 64 characters.
    virtual const char* GetName() = 0;
    virtual void SetName(const char* name) = 0;
    // The resource name.
    virtual const char* GetFileName() = 0;
    virtual uint32_t GetMaterialCount() = 0;
    virtual int32_t IndexOfMaterial(IMaterial* material) = 0;
    virtual int32_t IndexOfMaterialName(const char* name) = 0;
    virtual IMaterial* GetMaterial(uint32_t index) = 0;
    virtual IMaterial* GetMaterialByName(const char* name) = 0;
    virtual void SetMaterial(uint32_t index, IMaterial* material) = 0;
    virtual void SetMaterialByName(const char* name, IMaterial* material) = 0;
    virtual uint32_t AddMaterial(IMaterial* material) = 0;
    virtual void RemoveMaterial(uint32_t index) = 0;
    virtual void Clear() = 0;
    virtual bool ReloadIfChanged() = 0;
    virtual void ResetIds(uint32_t count) = 0;
    virtual uint32_t GetSlotMaterial(uint32_t slot) = 0;
    virtual void SetId(uint32_t index, const MaterialId& id) = 0;
    virtual MaterialId GetId(uint32_t index) = 0;
    virtual void Save(ISerializer& serializer) = 0;
    virtual bool Load(ISerializer& serializer) = 0;
    virtual uint64_t GetFileTime() = 0;
    // Reloads the file in the background and takes the result on the main thread.
    virtual void OnRenderQualityChanged(char quality) = 0;
    virtual void SetFilePathFromName() = 0;
    virtual void ParseQueryParameters() = 0;
    virtual void SetExtraWords(const std::vector<uint32_t>& words) = 0;
};

}  // namespace zubo::render
