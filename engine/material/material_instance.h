#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "engine/material/material_param_set.h"
#include "engine/material/material_tex_trans_controller.h"
#include "engine/render/i_material.h"
#include "engine/render/mat_i_callback.h"

namespace zubo::render {

class IMaterialHost;
class IMaterialModeObserver;
class IRenderer;
class IVirtualTexture;
class Material;
class ParamItem;
class ParamTable;
class RuntimeParamValue;
class ShaderMacro;

// Everything that decides how a material draws: technique, parameter table, macro set, render
// states, feature bits, sort keys, cached state blocks and texture transforms. A material embeds one
// as its default instance (owner set, no parent); a free-standing instance answers from its parent
// material until it writes a value of its own, which it copies into its own table first.
//
// The render-state bytes and the feature bits are read by the main thread while loader workers load,
// so they are atomics; technique, table and macro changes take the instance lock.
class MaterialInstance : public IMaterial, public IMaterialParamSource {
public:
    enum Feature : uint16_t {
        kAlphaRefSet = 1u << 0,
        kAlphaValSet = 1u << 1,
        kCullBack = 1u << 2,
        kInstanceSupported = 1u << 3,
        kDynamicGi = 1u << 4,
        kCubeLight = 1u << 5,
        kBlendBufferSupported = 1u << 6,
        kFeature7 = 1u << 7,
        kBlendOverride = 1u << 8,
        kSortKeyDirty = 1u << 9,
        kTodProbeGi = 1u << 10,
    };
    static constexpr uint16_t kInitialFeatures = kCullBack | kBlendBufferSupported | kSortKeyDirty;
    // Semantic slots the instance itself reads or writes.
    static constexpr uint32_t kSlotMainTexture = 1;
    static constexpr uint32_t kSlotSortTexture = 5;
    static constexpr uint32_t kSlotAlpha = 13;
    static constexpr uint32_t kSlotAlphaRef = 18;
    static constexpr int32_t kRebuildTaskKind = 2;
    // A state block whose stamp lies more than this many frames behind is reused.
    static constexpr uint32_t kStateBlockAge = 1000;

    // A cached state block: the key its user gave, the frame it was last handed out in, the user's
    // list and whether the user filled it.
    struct StateBlock {
        uintptr_t key = 0;
        uint32_t stamp = 0;
        std::vector<uint64_t> list;
        uint8_t ready = 0;
    };

    // The owner is the material that embeds the instance (null for a free-standing one); the host is
    // the material manager (null: nobody is told, and a free-standing instance deletes itself).
    MaterialInstance(IRenderer& renderer, IMaterialHost* host, Material* owner = nullptr);
    ~MaterialInstance() override;
    MaterialInstance(const MaterialInstance&) = delete;
    MaterialInstance& operator=(const MaterialInstance&) = delete;

    // Lifetime. Deferred work counts on the owner when there is one.
    void AddRef() override;
    void Release() override;
    // Takes a reference only while the count is not 0.
    bool TryAddRef();
    int32_t GetReferenceCount() const { return references.load(std::memory_order_acquire); }
    // Shut-down forces the count.
    void SetReferenceCount(int32_t count) { references.store(count, std::memory_order_release); }
    Material* GetOwner() const { return owner; }
    Material* GetParent() const { return parent; }
    IRenderer& GetRenderer() const { return renderer; }

    // Copying and parents.
    void InitFrom(Material* material);
    void CopyFrom(Material* material);
    void SetParent(Material* material);
    // False when the technique was already released.
    bool InitFromTechnique(ITechnique* technique);
    void CopyStatesFrom(MaterialInstance& source, bool withBound);
    void CopyStatesFrom(Material& source, bool withBound);
    void CopyParamsFrom(ParamTable* table, bool withBound);
    // With releaseAll the table and the technique go too; the controller's active list always.
    void Reset(bool releaseAll);

    // Techniques.
    ShaderMacro* GetMacros() const { return macros; }
    // Runs edit over the macro set under the instance's lock, as loader workers edit the set too;
    // false without a set.
    template <typename Edit>
    bool EditMacros(Edit edit) {
        std::lock_guard<std::recursive_mutex> guard(lock);
        return macros != nullptr && edit(*macros);
    }
    ParamTable* GetParamTable() const { return table; }
    // Only type 1 ("file::technique") is accepted.
    bool SetTechniqueByType(int32_t type, const char* name);
    // Only a technique of kind 1; the own macro values lie over its macro set.
    bool SetTechniqueFrom(ITechnique* technique, ParamTable* params);
    bool SetTechniqueByName(const char* name, ShaderMacro* macros, ParamTable* params, bool cachedOnly);
    // One reference for the caller; null when none was made or it is the current one.
    ITechnique* CreateTechnique(const char* name, ShaderMacro* macros, bool cachedOnly);
    // Takes over the caller's reference on the technique.
    void ApplyTechnique(ITechnique* technique, const char* name, ShaderMacro* macros, ParamTable* params);
    // Remakes the technique when the macro set changed since it was made (always with force).
    void RebuildTech(bool force);
    // The remade technique, not applied; null when nothing changed.
    ITechnique* CreateRebuiltTechnique(bool force);
    // Runs the callback (owned) before returning when the technique is up to date or cached;
    // otherwise a loader worker makes it and a posted event applies it, then runs the callback.
    void RebuildTechAsync(MatICallBack* callback, bool flag);
    // The apply step of an asynchronous rebuild, on the main thread; takes the technique's reference.
    void ApplyRebuiltTechnique(ITechnique* technique);

    // Textures: key is the HashString of the parameter name, slot a semantic below 37.
    bool SetTextureAt(uint32_t slot, ITexture* texture);
    bool SetBuiltinTexture(uint32_t slot, ITexture* texture) override { return SetTextureAt(slot, texture); }
    bool SetBuiltinMatrix(uint32_t slot, const float* matrix) override { return SetMatrixAt(slot, matrix); }
    bool SetBuiltinVector(uint32_t slot, const float* vector) override { return SetVector4At(slot, vector); }
    bool SetBuiltinArray(uint32_t slot, const float* vectors, uint32_t count) override {
        return SetVector4ArrayAt(slot, vectors, count);
    }
    bool SetTextureByKey(uint32_t key, ITexture* texture, const char* name);
    // The texture identity value of the parameter.
    bool GetTextureAt(uint32_t slot, uint32_t& identity);
    bool GetTextureId(uint32_t key, uint32_t& identity);
    // The virtual texture the parameter's value holds.
    bool GetTextureBindingAt(uint32_t slot, IVirtualTexture*& out);
    bool GetTextureBinding(uint32_t key, IVirtualTexture*& out);

    // Values. Setters return whether the table took the value; getters whether there was one.
    bool SetFloatAt(uint32_t slot, float value);
    bool SetFloat(uint32_t key, float value, const char* name);
    bool GetFloatAt(uint32_t slot, float& out);
    bool GetFloat(uint32_t key, float& out);
    bool SetFloatArrayAt(uint32_t slot, const float* values, uint32_t count);
    bool SetFloatArrayByKey(uint32_t key, const float* values, uint32_t count, const char* name);
    bool GetFloatArrayAt(uint32_t slot, float* out, uint32_t count);
    bool GetFloatArray(uint32_t key, float* out, uint32_t count);
    bool SetMatrixAt(uint32_t slot, const float* value);
    bool SetMatrix(uint32_t key, const float* value, const char* name);
    bool GetMatrixAt(uint32_t slot, float* out);
    bool GetMatrix(uint32_t key, float* out);
    bool SetVector4At(uint32_t slot, const float* value);
    bool SetVector4(uint32_t key, const float* value, const char* name);
    bool GetVector4At(uint32_t slot, float* out);
    bool GetVector4(uint32_t key, float* out);
    bool SetVector3(uint32_t key, const float* value, const char* name);
    bool GetVector3(uint32_t key, float* out);
    bool SetVector4ArrayAt(uint32_t slot, const float* vectors, uint32_t count);
    bool SetVector4Array(uint32_t key, const float* vectors, uint32_t count, const char* name);
    bool GetVector4ArrayAt(uint32_t slot, float* out, uint32_t count);
    bool GetVector4Array(uint32_t key, float* out, uint32_t count);
    bool SetInt(uint32_t key, int32_t value, const char* name);
    bool GetInt(uint32_t key, int32_t& out);
    bool SetBool(uint32_t key, bool value, const char* name);
    bool GetBool(uint32_t key, bool& out);

    // Parameter descriptions, answered by the root material's table.
    uint32_t GetParamType(uint32_t key);
    ParamItem* GetParamAt(uint16_t index);
    ParamItem* FindParam(uint32_t key);
    bool HasParams();
    uint32_t GetParamCount();

    // Table upkeep.
    bool AddRuntimeParam(RuntimeParamValue* value);
    bool RemoveRuntimeParam(RuntimeParamValue* value);
    void AddTextureUseWeight(float amount);
    void SetTextureLodBias(int32_t level);

    // Render states.
    bool GetAlphaRef(uint8_t& out) const;
    bool GetAlphaVal(uint8_t& out) const;
    void SetAlphaVal(uint8_t value);
    void SetCullBack(bool on);
    uint8_t GetExtraState() const { return extraState.load(std::memory_order_relaxed); }
    void SetExtraState(uint8_t value) { extraState.store(value, std::memory_order_relaxed); }
    bool InBlendGroup() const;
    bool InDepthGroup() const;
    bool IsOpaqueOrAlphaTest() const;
    bool HasTodProbeGi() const { return HasFeature(kTodProbeGi); }
    bool IsInstancingSupported() const { return HasFeature(kInstanceSupported); }
    bool HasFeature7() const { return HasFeature(kFeature7); }
    bool HasDynamicGi() const { return HasFeature(kDynamicGi); }
    bool HasCubeLight() const { return HasFeature(kCubeLight); }
    uint16_t GetFeatures() const { return features.load(std::memory_order_acquire); }
    bool GetStateChanged() const { return stateChanged.load(std::memory_order_acquire) != 0; }
    void SetStateChanged(bool changed) { stateChanged.store(changed ? 1 : 0, std::memory_order_release); }
    void ApplyAlphaRef();
    void ApplyAlphaVal();
    void BeginBlendOverride();
    void EndBlendOverride();
    void SetTransparentOverride(uint8_t mode, uint8_t alpha);
    void RestoreTransparentOverride();

    // Sorting and caches.
    void GetSortKey128(uint64_t out[2]);
    // The caller fills key, list and ready byte of the record it is handed.
    StateBlock* AcquireStateBlock(uintptr_t key);
    void InvalidateStateBlocks();
    size_t GetStateBlockCount() const { return stateBlocks.size(); }
    void SetUserWord(uint32_t value) { userWord = value; }
    uint32_t GetUserWord() const { return userWord; }
    MaterialTexTransController& GetTexTransController() { return texTrans; }
    IMaterialTexTransController* FindTexTransController() override { return &texTrans; }
    void AddModeObserver(IMaterialModeObserver* observer);
    void RemoveModeObserver(IMaterialModeObserver* observer);

    // Bookkeeping.
    uint32_t GetMemSize();
    // True for a material's default instance and for an instance without parent.
    bool IsMaterial() const { return parent == nullptr; }

    // Whether the technique's INSTANCE_SUPPORTED is "TRUE".
    static bool IsInstancingTechnique(ITechnique* technique);
    void UpdateFeatureFlags();
    void UpdateSeparateAlphaTex();
    void ComputeSortKeys();

    // IMaterial, as material groups, draw items and scripts drive it.
    const char* GetName() override;
    ITechnique* GetTechnique() override;
    uint32_t GetTechniqueVariant() override { return variant; }
    void SetTechnique(ITechnique* technique, uint32_t variant) override;
    bool SetMacro(const char* name, const char* value) override;
    const char* GetMacro(const char* name) override;
    bool HasMacro(const char* name) override;
    void UndoMacro(const char* name) override;
    ITexture* GetTexture(uint32_t key) override;
    void SetParam(IShaderParam* param) override;
    void RestoreParam(IShaderParam* param) override;
    uint8_t GetAlphaRef() override { return alphaRef.load(std::memory_order_relaxed); }
    void SetAlphaRef(uint8_t value) override;
    uint8_t GetAlpha() override { return alphaVal.load(std::memory_order_relaxed); }
    void SetAlpha(uint8_t value) override { SetAlphaVal(value); }
    uint8_t GetTransparentMode() override { return mode.load(std::memory_order_acquire); }
    void SetTransparentMode(uint8_t mode) override;
    void PushTransparentMode() override { BeginBlendOverride(); }
    void PopTransparentMode() override { EndBlendOverride(); }
    bool OverrideTransparentMode(uint8_t mode, bool flag) override;
    void RestoreTransparentMode() override { RestoreTransparentOverride(); }
    bool IsOpaque() override { return IsOpaqueOrAlphaTest(); }
    void RebuildTechniques() override { RebuildTech(false); }
    void RebuildTechniquesAsync() override { RebuildTechAsync(nullptr, false); }
    void RebuildTechniquesAsync(MatICallBack* callback) override { RebuildTechAsync(callback, false); }
    void SetFlagBit2(bool set) override { SetCullBack(set); }
    void SetInstanceSetting(uint32_t value) override { instanceSetting = value; }
    void RefreshFromSource() override;
    uint32_t GetType() override;
    bool Read(ISerializer& serializer) override;
    bool Write(ISerializer& serializer) override;
    void SetQueryParameters(const QueryParameters* parameters) override;
    bool SetTechniqueByName(int32_t type, const char* name) override { return SetTechniqueByType(type, name); }
    void SetTextureFile(uint32_t key, const char* path, const char* name) override;
    void SetTexture(uint32_t key, ITexture* texture, const char* name) override { SetTextureByKey(key, texture, name); }
    void SetVarBool(uint32_t key, bool value, const char* name) override { SetBool(key, value, name); }
    void SetVarInt(uint32_t key, int32_t value, const char* name) override { SetInt(key, value, name); }
    void SetVarFloat(uint32_t key, float value, const char* name) override { SetFloat(key, value, name); }
    void SetFloatArray(uint32_t key, const float* values, uint32_t count, const char* name) override {
        SetFloatArrayByKey(key, values, count, name);
    }
    uint32_t GetVarType(uint32_t key) override { return GetParamType(key); }
    bool GetVarBool(uint32_t key, bool* out) override { return GetBool(key, *out); }
    bool GetVarFloat(uint32_t key, float* out) override { return GetFloat(key, *out); }
    bool GetVarVector4(uint32_t key, float* out) override { return GetVector4(key, out); }
    bool FindAlphaRef(uint8_t* out) override { return GetAlphaRef(*out); }
    bool FindAlpha(uint8_t* out) override { return GetAlphaVal(*out); }
    bool HasMacroSet() override { return macros != nullptr; }
    uint32_t GetSortKey() override;
    bool GetCullBack(bool* out) override;
    bool IsBlendBufferSupported() override { return HasFeature(kBlendBufferSupported); }
    bool GetTextureMatrix(uint32_t sampler, bool drawBindsTexture, float* out) override;
    std::vector<TextureParamInfo> GetTextureParams() override;

    // IMaterialParamSource: the effect technique reads one view of the instance's values, its own
    // over those of its parents, made again whenever one of those tables gains or loses parameters.
    // Main thread.
    MaterialBindingList& GetBindingList(ITechnique* technique) override;
    // The view holds the parents' values already.
    MaterialParamSet* GetDefaultSet() override { return nullptr; }
    MaterialParamSet& GetOwnSet() override;
    void LockValues() override { lock.lock(); }
    void UnlockValues() override { lock.unlock(); }

private:
    // The document reader fills the default instance's technique, macro set and table directly.
    friend class Material;
    // A posted rebuild applies its result and drops its hold.
    friend struct DoCreateTechAsyncCallback;

    bool HasFeature(uint16_t bit) const { return (features.load(std::memory_order_acquire) & bit) != 0; }
    void SetFeature(uint16_t bit, bool on);
    void StoreMode(uint8_t value);
    // The table that holds the parameter, own first, then up the parent chain; the last one reached
    // when none does.
    ParamTable* TableHoldingKey(uint32_t key);
    ParamTable* TableHoldingSlot(uint32_t slot);
    ParamTable* RootTable();
    // Copy on write: the own table gets the parameter from the root's declaration, or as a new one of
    // the type under the name; false when there is no own table or nothing can be added.
    bool PrepareWriteByKey(uint32_t key, uint32_t type, uint32_t count, const char* name);
    bool PrepareWriteBySlot(uint32_t slot);
    template <typename Writer>
    bool WriteKey(uint32_t key, uint32_t type, uint32_t count, const char* name, Writer write);
    template <typename Writer>
    bool WriteSlot(uint32_t slot, Writer write);
    template <typename Reader>
    bool ReadKey(uint32_t key, Reader read);
    template <typename Reader>
    bool ReadSlot(uint32_t slot, Reader read);
    static uint8_t TechniqueSortByte(ITechnique* technique);
    static ShaderMacro* TechniqueMacrosOf(ITechnique* technique);
    // Marks the sort key dirty when the write succeeded.
    bool Written(bool done);
    void ResetStateBlock(StateBlock& block);
    void NotifyAnimatedListIfChanged(bool wasEnabled);
    // Takes a reference on the owner when there is one, else on this instance.
    void HoldForDeferredWork();
    void DropDeferredHold();
    void StartAsyncRebuild(std::unique_ptr<MatICallBack> callback);
    // The renderer's technique of "file::technique" with the macros (cached only: the host's); one
    // reference for the caller, null when none.
    ITechnique* RequestTechnique(const char* fullName, ShaderMacro* with, bool cachedOnly);
    bool IsTechniqueCurrent();
    // Makes the view of the values again when a table of the chain is another or has changed.
    void RefreshParamView();

    IRenderer& renderer;
    IMaterialHost* host;
    Material* owner;
    std::atomic<int32_t> references{0};
    std::atomic<uint16_t> features{kInitialFeatures};
    std::atomic<uint8_t> stateChanged{0};
    ITechnique* technique = nullptr;
    uint32_t variant = 0;
    ParamTable* table = nullptr;
    std::atomic<uint8_t> alphaRef{100};
    std::atomic<uint8_t> alphaVal{255};
    std::atomic<uint8_t> savedMode{0};
    std::atomic<uint8_t> extraState{0};
    std::atomic<uint8_t> overrideMode{0};
    std::atomic<uint8_t> overrideAlpha{0};
    std::atomic<uint8_t> overrideSaved{0};
    uint32_t sortKey = 0;
    uint64_t sortKey128[2] = {};
    std::atomic<uint8_t> mode{0};
    std::vector<IMaterialModeObserver*> modeObservers;
    mutable std::shared_mutex modeObserversLock;
    ShaderMacro* macros = nullptr;
    std::recursive_mutex lock;
    MaterialTexTransController texTrans;
    Material* parent = nullptr;
    std::vector<std::unique_ptr<StateBlock>> stateBlocks;
    uint32_t userWord = 0;
    uint32_t instanceSetting = 0;
    MaterialParamSet paramView;
    MaterialBindingList bindingList;
    // The tables the view was made from, nearest first, with their layout stamps then.
    std::vector<std::pair<const ParamTable*, uint32_t>> viewedTables;
};

}  // namespace zubo::render
