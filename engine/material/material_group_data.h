#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/material/owned_resource.h"
#include "engine/render/i_material.h"
#include "engine/render/i_material_group_data.h"

namespace zubo::render {

class IRenderer;

// The shared content of a material-group document (".mtg", resource type 19). It reaches the
// asynchronous loader through its resource face. Made with one reference for its creator.
class MaterialGroupData final : public IMaterialGroupData {
public:
    static constexpr uint32_t kResourceType = 19;
    static constexpr size_t kNameSize = 64;
    static constexpr size_t kFilePathSize = 128;
    // AddMaterial's answer for no material.
    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

    MaterialGroupData(const char* resourceName, IRenderer& renderer);
    ~MaterialGroupData() override;
    MaterialGroupData(const MaterialGroupData&) = delete;
    MaterialGroupData& operator=(const MaterialGroupData&) = delete;

    void AddRef() override;
    // The last release hands the data to the renderer, or, once orphaned, straight to its manager.
    void Release() override;
    // The renderer is going while the data is still held: nothing but its release may come after.
    void Orphan() { orphaned = true; }
    int32_t GetReferenceCount() const { return references.load(std::memory_order_acquire); }
    const char* GetName() override { return name; }
    void SetName(const char* text) override;
    const char* GetFileName() override { return resource.GetName().c_str(); }
    uint32_t GetMaterialCount() override { return static_cast<uint32_t>(content.materials.size()); }
    int32_t IndexOfMaterial(IMaterial* material) override;
    int32_t IndexOfMaterialName(const char* materialName) override;
    IMaterial* GetMaterial(uint32_t index) override;
    IMaterial* GetMaterialByName(const char* materialName) override;
    void SetMaterial(uint32_t index, IMaterial* material) override;
    void SetMaterialByName(const char* materialName, IMaterial* material) override;
    uint32_t AddMaterial(IMaterial* material) override;
    void RemoveMaterial(uint32_t index) override;
    void Clear() override;
    bool ReloadIfChanged() override;
    void ResetIds(uint32_t count) override;
    uint32_t GetSlotMaterial(uint32_t slot) override;
    void SetId(uint32_t index, const MaterialId& id) override;
    MaterialId GetId(uint32_t index) override;
    void Save(ISerializer& serializer) override;
    bool Load(ISerializer& serializer) override;
    uint64_t GetFileTime() override { return fileTime; }
    void OnRenderQualityChanged(char quality) override;
    void SetFilePathFromName() override;
    void ParseQueryParameters() override;
    void SetExtraWords(const std::vector<uint32_t>& words) override { extraWords = words; }

    // Takes the other's name, extra words, identifiers, slots and copies of its materials (made by
    // the renderer); false, with nothing taken, when a material cannot be copied.
    bool CopyFrom(MaterialGroupData& source);

    const char* GetFilePath() const { return filePath; }
    const QueryParameters& GetQueryParameters() const { return queryParameters; }
    const std::vector<uint32_t>& GetExtraWords() const { return extraWords; }
    common::AsyncData& AsResource() { return resource; }
    // The data behind a resource the loader handed out; null for any other resource.
    static MaterialGroupData* FromResource(common::AsyncData* loaded);

private:
    // What a document fills; a reload reads into a fresh one and takes it only when it is whole.
    struct Content {
        Content() = default;
        Content(Content&& other) noexcept;
        Content& operator=(Content&& other) noexcept;
        ~Content();

        void ReleaseMaterials();

        std::vector<IMaterial*> materials;
        std::vector<MaterialId> ids;
        // Per slot, the material index used at each level (documents before version 0x103).
        std::vector<std::vector<uint32_t>> slots;
    };

    // The face the asynchronous loader sees: loading it loads the file.
    class Resource final : public OwnedResource<MaterialGroupData> {
    public:
        using OwnedResource::OwnedResource;
        int32_t Load() override { return owner.LoadFile(false) ? 0 : -1; }
    };

    // The reload event takes the freshly loaded content on the main thread.
    class UpdateCallback;

    // A first load keeps what it read before a failure; a reload keeps the old content then.
    bool LoadFile(bool isReload);
    bool ReadDocument(ISerializer& serializer, Content& into, char (&nameInto)[kNameSize]);
    // places: where each child of the root is entered (the first child of its name).
    bool ReadMaterials(ISerializer& serializer, const std::vector<uint32_t>& places, uint32_t version, uint32_t count,
                       Content& into);
    void ReadSlots(ISerializer& serializer, const std::vector<uint32_t>& places, uint32_t version,
                   uint32_t materialCount, uint32_t slotCount, uint32_t levelCount, Content& into);
    void AdoptReloaded(MaterialGroupData& fresh);
    bool CopyMaterials(MaterialGroupData& source, Content& into);

    std::atomic<int32_t> references{1};
    IRenderer& renderer;
    bool orphaned = false;
    Resource resource;
    char name[kNameSize] = {};
    char filePath[kFilePathSize] = {};
    Content content;
    uint64_t fileTime = 0;
    QueryParameters queryParameters;
    std::vector<uint32_t> extraWords;
};

}  // namespace zubo::render
