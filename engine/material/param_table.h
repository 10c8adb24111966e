#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/fx/vespra_curve_animation.h"
#include "engine/material/param_item.h"
#include "engine/material/param_value.h"
#include "engine/render/i_param_table.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::render {

// The parameter table of an effect (its master table, which owns its items and may grow) or of a
// material (a copy sharing the master's items, so it must not outlive the master). Tables come from a
// block pool through Create and go back through Release; one thread uses a table at a time. Bound
// values are not owned: they stay bound until unbound or until the table goes.
class ParamTable final : public IParamTable {
public:
    // Semantics 38 to 143 are the renderer's per-draw values, which copies of a master leave out.
    static constexpr uint32_t kFirstPerDrawSemantic = 38;
    static constexpr uint32_t kLastPerDrawSemantic = 143;

    // A new, editable table from the pool; null when the pool cannot grow.
    static ParamTable* Create();
    // Destroys a pooled table and gives its slot back; a table that is not a live one of the pool (one
    // released before) is refused with "Fatal Error! invalid memory!" and left alone.
    static void Destroy(ParamTable* table);
    // Copies of curve animations are made by this maker (the material animation kind unless set)
    // sharing the source's curve data; without a maker a copy shares the source's animations themselves.
    static void SetCurveAnimationMaker(Vespra::CurveAnimationMaker make);

    ParamTable();
    ~ParamTable() override;
    ParamTable(const ParamTable&) = delete;
    ParamTable& operator=(const ParamTable&) = delete;

    uint16_t AddParam(const char* name, uint32_t semantic, uint32_t type, uint32_t count) override;
    void Clear() override;
    uint32_t GetCount() const override { return static_cast<uint32_t>(entries.size()); }
    ParamItem* GetItem(uint16_t index) override;
    ParamItem* GetItemByHash(uint32_t hash) override;
    ParamItem* GetItemBySemantic(uint32_t semantic) override;

    bool SetBool(uint32_t hash, bool value) override;
    bool GetBool(uint32_t hash, bool& out) override;
    bool SetInt(uint32_t hash, int32_t value) override;
    bool GetInt(uint32_t hash, int32_t& out) override;
    bool SetFloatBySemantic(uint32_t semantic, float value) override;
    bool SetFloat(uint32_t hash, float value) override;
    bool GetFloatBySemantic(uint32_t semantic, float& out) override;
    bool GetFloat(uint32_t hash, float& out) override;
    bool GetFloatBound(uint32_t hash, float& out) override;
    bool SetVector3(uint32_t hash, const float* value) override;
    bool GetVector3(uint32_t hash, float* out) override;
    bool SetVector4BySemantic(uint32_t semantic, const float* value) override;
    bool SetVector4(uint32_t hash, const float* value) override;
    bool GetVector4BySemantic(uint32_t semantic, float* out) override;
    bool GetVector4(uint32_t hash, float* out) override;
    bool GetVector4Bound(uint32_t hash, float* out) override;
    bool SetFloatsBySemantic(uint32_t semantic, const float* values, uint32_t n) override;
    bool SetFloats(uint32_t hash, const float* values, uint32_t n) override;
    bool GetFloatsBySemantic(uint32_t semantic, float* out, uint32_t n) override;
    bool GetFloats(uint32_t hash, float* out, uint32_t n) override;
    bool SetFloatsRaw(uint32_t hash, const float* values, uint32_t n) override;
    bool SetMatrixBySemantic(uint32_t semantic, const float* value) override;
    bool SetMatrix(uint32_t hash, const float* value) override;
    bool GetMatrixBySemantic(uint32_t semantic, float* out) override;
    bool GetMatrix(uint32_t hash, float* out) override;
    bool SetTextureBySemantic(uint32_t semantic, ITexture* texture) override;
    bool SetTexture(uint32_t hash, ITexture* texture) override;
    bool GetTextureIdBySemantic(uint32_t semantic, uint32_t& out) override;
    bool GetTextureId(uint32_t hash, uint32_t& out) override;
    bool GetTextureBySemantic(uint32_t semantic, IVirtualTexture*& out) override;
    bool GetTexture(uint32_t hash, IVirtualTexture*& out) override;
    bool GetCurveAnimation(uint32_t index, Vespra::CurveAnimation*& out) override;
    bool SetVectorArrayBySemantic(uint32_t semantic, const float* vectors, uint32_t n) override;
    bool SetVectorArray(uint32_t hash, const float* vectors, uint32_t n) override;
    bool GetVectorArrayBySemantic(uint32_t semantic, float* out, uint32_t n) override;
    bool GetVectorArray(uint32_t hash, float* out, uint32_t n) override;

    ParamValue* GetValue(uint16_t index) override;
    ParamValue* FindValue(uint32_t hash) override;
    // Null for a semantic the table does not index.
    ParamValue* ValueBySemantic(uint32_t semantic);
    RuntimeParamValue* FindBoundValue(uint32_t hash) override;

    void Write(ISerializer& serializer, const IParamTable* defaults) override;
    void Read(ISerializer& serializer) override;

    void CopyFrom(const ParamTable& other) override;
    ParamTable* Clone() override;
    void Release() override;

    bool BindValue(RuntimeParamValue* value) override;
    bool UnbindValue(RuntimeParamValue* value) override;

    uint64_t GetValuesHash(const ParamTable* source) override;
    uint64_t GetTexturesHash(const ParamTable* source) override;
    uint64_t GetHash(const ParamTable* source) override;

    void SetTextureLodBias(int32_t bias, uint32_t semantic) override;
    void AddTextureUseWeight(float weight) override;
    uint32_t GetMemSize() const override;
    void CopyValuesFrom(const ParamTable& other, bool withBound, bool withLightMaps) override;
    // The texture values of parameters whose name, type and count match, as a draw in another effect
    // samples the textures of the material it stands in for.
    void CopyTexturesFrom(const ParamTable& other);
    bool IsValuesDirty() const override { return valuesDirty; }
    bool IsTexturesDirty() const override { return texturesDirty; }

    // Owns its items and may add parameters (a master table).
    bool IsEditable() const { return editable; }
    // Index of the parameter with that name hash, or kNoIndex.
    uint16_t FindIndex(uint32_t hash) const;
    const ParamValue* GetValue(uint16_t index) const;
    const ParamValue* FindValue(uint32_t hash) const;
    const ParamItem* GetItem(uint16_t index) const;
    const std::vector<RuntimeParamValue*>& GetBoundValues() const { return boundValues; }
    // Takes a reference on the animation (handed over by the effect that loaded it); an empty one keeps
    // its slot, so later animations keep the index curve expressions read them by.
    void AddCurveAnimation(RefPtr<Vespra::CurveAnimation> animation);
    uint32_t GetCurveAnimationCount() const { return static_cast<uint32_t>(curveAnimations.size()); }
    const std::vector<RefPtr<Vespra::CurveAnimation>>& GetCurveAnimations() const { return curveAnimations; }
    // Changes whenever parameters are added or the table is emptied, so views of its values know to
    // look again.
    uint32_t GetLayoutStamp() const { return layoutStamp; }

private:
    struct Entry {
        ParamItem* item;
        ParamValue value;
    };

    void CopyMatchingValues(const ParamTable& other, bool withLightMaps, bool texturesOnly);
    RuntimeParamValue* BoundValueOf(uint32_t hash) const;
    // The bound value of that name, else the table's.
    ParamValue* BoundOrOwnValue(uint32_t hash);
    void IndexEntry(uint16_t index);
    void DeleteOwnedItems();
    const ParamValue* HashSourceValue(const ParamTable& source, uint16_t index) const;
    uint64_t ComputeValuesHash(const ParamTable& source) const;
    uint64_t ComputeTexturesHash(const ParamTable& source) const;
    void ReadValue(ISerializer& serializer, Entry& entry);
    void FillEmptyTextures();

    std::vector<Entry> entries;
    std::map<uint32_t, uint16_t> nameMap;
    std::vector<RefPtr<Vespra::CurveAnimation>> curveAnimations;
    std::array<uint16_t, kIndexedSemantics> semanticIndex;
    bool editable = true;
    bool valuesDirty = true;
    bool texturesDirty = true;
    std::vector<RuntimeParamValue*> boundValues;
    uint64_t valuesHash = 0;
    uint64_t texturesHash = 0;
    uint32_t layoutStamp = 0;
};

// Two floats as "a,b" in the engine's float text.
std::string FormatFloatPair(const float* pair);

}  // namespace zubo::render
