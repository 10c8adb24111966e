#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/material/material_instance.h"
#include "engine/material/owned_resource.h"

namespace zubo::render {

class IMaterialHost;
class IRenderer;
class ISerializer;
class ITechnique;
class ParamTable;
class ShaderMacro;

// A named, shared material (resource type 18) read from and written to its document. All drawing
// state lives in its default instance; the operations of the material are that instance's except
// lifetime, naming, resource bookkeeping and the document.
class Material final : public IMaterial, public IMaterialParamSource {
public:
    // Macro pairs a material group lays over the document's own macros.
    using ForcedMacros = std::map<std::string, std::string>;
    static constexpr uint32_t kVersion = 0x103;
    static constexpr uint32_t kResourceType = 18;
    static constexpr uint8_t kModeNone = 0;
    static constexpr uint8_t kModeOpaque = 1;
    static constexpr uint8_t kModeAlphaTest = 3;

    // The host (the material manager) destroys the material at its last release and hears that its
    // animated list is stale; null: nobody, and the last release deletes the material.
    explicit Material(IRenderer& renderer, IMaterialHost* host = nullptr);
    ~Material() override;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // The shared-object part.
    void AddRef() override { references.fetch_add(1, std::memory_order_acq_rel); }
    void Release() override;
    // Takes a reference only while the count is not 0.
    bool TryAddRef();
    int32_t GetReferenceCount() const { return references.load(std::memory_order_acquire); }
    // Shut-down forces the count.
    void SetReferenceCount(int32_t count) { references.store(count, std::memory_order_release); }
    // The normalised path of a material loaded from a file; empty for one made in memory.
    const std::string& GetResName() const { return resName; }
    void SetResName(std::string path);
    // The manager's key: HashString of the path.
    uint32_t GetResKey() const { return resKey; }
    void SetResKey(uint32_t key) { resKey = key; }
    // The shared-object part as the asynchronous loader sees it: loading it reads the document.
    common::AsyncData& AsResource() { return resource; }
    // The material behind a resource the loader handed out; null for any other resource.
    static Material* FromResource(common::AsyncData* loaded);
    // Bit 0x80: made by the manager from a file.
    uint32_t GetResFlags() const { return resFlags; }
    void SetResFlags(uint32_t flags) { resFlags = flags; }
    // The size of the material and its default instance's estimate, kept in the memory-size word.
    uint32_t GetMemSize();
    uint32_t GetMemSizeWord() const { return memSize; }
    bool IsMaterial() const { return true; }

    // Reads the document of the resource name: 0 on success, -1 for a missing file (logged), a document
    // that does not parse, or a failed read.
    int32_t Load();
    // Resets, then reads the "Material" element; false, with no technique or parameters kept, for a
    // technique type it does not know or a technique that cannot be made.
    bool Read(ISerializer& serializer) override;
    bool Write(ISerializer& serializer) override;
    // Declares here, with their values, the other's declared macros this set lacks.
    void MergeMacrosFrom(const Material& other);

    const char* GetName() override { return name; }
    // At most 63 characters are kept.
    void SetName(const char* text);
    // Not owned; null when no group reads the material.
    void SetForcedMacros(const ForcedMacros* macros) { forcedMacros = macros; }

    MaterialInstance& GetDefaultInstance() { return instance; }
    const MaterialInstance& GetDefaultInstance() const { return instance; }
    ShaderMacro* GetMacros() const { return instance.GetMacros(); }
    ParamTable* GetParamTable() const { return instance.GetParamTable(); }
    MaterialTexTransController& GetTexTransController() { return instance.GetTexTransController(); }
    IMaterialTexTransController* FindTexTransController() override { return &instance.GetTexTransController(); }
    bool SetBuiltinTexture(uint32_t slot, ITexture* texture) override { return instance.SetTextureAt(slot, texture); }
    bool SetBuiltinMatrix(uint32_t slot, const float* matrix) override { return instance.SetMatrixAt(slot, matrix); }
    bool SetBuiltinVector(uint32_t slot, const float* vector) override { return instance.SetVector4At(slot, vector); }
    bool SetBuiltinArray(uint32_t slot, const float* vectors, uint32_t count) override {
        return instance.SetVector4ArrayAt(slot, vectors, count);
    }
    void SetScreenSizeValue(float value) override { screenSize = value; }
    float GetScreenSizeValue() override { return screenSize; }
    bool GetAlphaRef(uint8_t& out) const { return instance.GetAlphaRef(out); }
    bool GetAlphaVal(uint8_t& out) const { return instance.GetAlphaVal(out); }
    void SetAlphaVal(uint8_t value) { instance.SetAlphaVal(value); }
    void SetCullBack(bool on) { instance.SetCullBack(on); }

    // IMaterial: the default instance's.
    ITechnique* GetTechnique() override { return instance.GetTechnique(); }
    uint32_t GetTechniqueVariant() override { return instance.GetTechniqueVariant(); }
    void SetTechnique(ITechnique* technique, uint32_t variant) override { instance.SetTechnique(technique, variant); }
    bool SetMacro(const char* key, const char* value) override { return instance.SetMacro(key, value); }
    const char* GetMacro(const char* key) override { return instance.GetMacro(key); }
    bool HasMacro(const char* key) override { return instance.HasMacro(key); }
    void UndoMacro(const char* key) override { instance.UndoMacro(key); }
    ITexture* GetTexture(uint32_t key) override { return instance.GetTexture(key); }
    void SetParam(IShaderParam* param) override { instance.SetParam(param); }
    void RestoreParam(IShaderParam* param) override { instance.RestoreParam(param); }
    uint8_t GetAlphaRef() override { return instance.GetAlphaRef(); }
    void SetAlphaRef(uint8_t value) override { instance.SetAlphaRef(value); }
    uint8_t GetAlpha() override { return instance.GetAlpha(); }
    void SetAlpha(uint8_t value) override { instance.SetAlpha(value); }
    uint8_t GetTransparentMode() override { return instance.GetTransparentMode(); }
    void SetTransparentMode(uint8_t mode) override { instance.SetTransparentMode(mode); }
    void PushTransparentMode() override { instance.PushTransparentMode(); }
    void PopTransparentMode() override { instance.PopTransparentMode(); }
    bool OverrideTransparentMode(uint8_t mode, bool flag) override {
        return instance.OverrideTransparentMode(mode, flag);
    }
    void RestoreTransparentMode() override { instance.RestoreTransparentMode(); }
    bool IsOpaque() override { return instance.IsOpaque(); }
    void RebuildTechniques() override { instance.RebuildTechniques(); }
    void RebuildTechniquesAsync() override { instance.RebuildTechniquesAsync(); }
    void RebuildTechniquesAsync(MatICallBack* callback) override { instance.RebuildTechniquesAsync(callback); }
    void SetFlagBit2(bool set) override { instance.SetFlagBit2(set); }
    void SetInstanceSetting(uint32_t value) override { instance.SetInstanceSetting(value); }
    void RefreshFromSource() override {}
    uint32_t GetType() override { return resFlags; }
    void SetQueryParameters(const QueryParameters* parameters) override { queryParameters = parameters; }
    const QueryParameters* GetQueryParameters() const { return queryParameters; }
    bool SetTechniqueByName(int32_t type, const char* text) override { return instance.SetTechniqueByName(type, text); }
    void SetTextureFile(uint32_t key, const char* path, const char* var) override {
        instance.SetTextureFile(key, path, var);
    }
    void SetTexture(uint32_t key, ITexture* texture, const char* var) override {
        instance.SetTexture(key, texture, var);
    }
    void SetVarBool(uint32_t key, bool value, const char* var) override { instance.SetVarBool(key, value, var); }
    void SetVarInt(uint32_t key, int32_t value, const char* var) override { instance.SetVarInt(key, value, var); }
    void SetVarFloat(uint32_t key, float value, const char* var) override { instance.SetVarFloat(key, value, var); }
    void SetFloatArray(uint32_t key, const float* values, uint32_t count, const char* var) override {
        instance.SetFloatArray(key, values, count, var);
    }
    uint32_t GetVarType(uint32_t key) override { return instance.GetVarType(key); }
    bool GetVarBool(uint32_t key, bool* out) override { return instance.GetVarBool(key, out); }
    bool GetVarFloat(uint32_t key, float* out) override { return instance.GetVarFloat(key, out); }
    bool GetVarVector4(uint32_t key, float* out) override { return instance.GetVarVector4(key, out); }
    bool FindAlphaRef(uint8_t* out) override { return instance.FindAlphaRef(out); }
    bool FindAlpha(uint8_t* out) override { return instance.FindAlpha(out); }
    bool HasMacroSet() override { return instance.HasMacroSet(); }
    uint32_t GetSortKey() override { return instance.GetSortKey(); }
    bool GetCullBack(bool* out) override { return instance.GetCullBack(out); }
    bool IsBlendBufferSupported() override { return instance.IsBlendBufferSupported(); }
    bool GetTextureMatrix(uint32_t sampler, bool drawBindsTexture, float* out) override {
        return instance.GetTextureMatrix(sampler, drawBindsTexture, out);
    }
    std::vector<TextureParamInfo> GetTextureParams() override { return instance.GetTextureParams(); }
    MaterialBindingList& GetBindingList(ITechnique* technique) override { return instance.GetBindingList(technique); }
    MaterialParamSet* GetDefaultSet() override { return instance.GetDefaultSet(); }
    MaterialParamSet& GetOwnSet() override { return instance.GetOwnSet(); }
    void LockValues() override { instance.LockValues(); }
    void UnlockValues() override { instance.UnlockValues(); }

private:
    // The children of "Material" under the cursor.
    bool ReadMaterialElement(ISerializer& serializer);
    void ReadRenderStates(ISerializer& serializer, uint8_t& mode, bool& alphaTest);
    // False when the technique cannot be made again with the read macros.
    bool ReadMacros(ISerializer& serializer, const std::string& techniqueName);
    void WriteMacros(ISerializer& serializer);
    void WriteRenderStates(ISerializer& serializer);

    float screenSize = 0.0f;

    class Resource final : public OwnedResource<Material> {
    public:
        using OwnedResource::OwnedResource;
        int32_t Load() override { return owner.Load(); }
        void Rename(const std::string& text) { name = text.c_str(); }
    };

    IRenderer& renderer;
    IMaterialHost* host;
    std::atomic<int32_t> references{0};
    std::string resName;
    uint32_t resKey = 0;
    // Its state is the material's load state.
    Resource resource{*this};
    uint32_t memSize = 0;
    uint32_t resFlags = 0;
    const ForcedMacros* forcedMacros = nullptr;
    const QueryParameters* queryParameters = nullptr;
    char name[64] = {};
    MaterialInstance instance;
};

}  // namespace zubo::render
