#pragma once

#include <cstdint>

namespace Vespra {
class CurveAnimation;
}

namespace zubo::render {

class IParamItem;
class IParamValue;
class ISerializer;
class ITexture;
class IVirtualTexture;
class ParamTable;
class RuntimeParamValue;

// The named, typed shader parameters of an effect or a material: one item and one value per
// parameter, found by the name's hash or, for semantics below 37, by semantic number. The operations
// that come in pairs take a semantic (the BySemantic form) or a name hash. Names, semantics, types or
// sizes the table lacks give false or null and change nothing.
class IParamTable {
public:
    static constexpr uint16_t kNoIndex = 0xFFFF;
    static constexpr uint32_t kIndexedSemantics = 37;

    virtual ~IParamTable() = default;
    // Only on a table that owns its items and only for a new name: kNoIndex otherwise.
    virtual uint16_t AddParam(const char* name, uint32_t semantic, uint32_t type, uint32_t count) = 0;
    virtual void Clear() = 0;
    virtual uint32_t GetCount() const = 0;
    virtual IParamItem* GetItem(uint16_t index) = 0;
    virtual IParamItem* GetItemByHash(uint32_t hash) = 0;
    virtual IParamItem* GetItemBySemantic(uint32_t semantic) = 0;

    virtual bool SetBool(uint32_t hash, bool value) = 0;
    virtual bool GetBool(uint32_t hash, bool& out) = 0;
    // Int types 2, 3 and 4.
    virtual bool SetInt(uint32_t hash, int32_t value) = 0;
    virtual bool GetInt(uint32_t hash, int32_t& out) = 0;
    // The values are dirty only when the bytes change.
    virtual bool SetFloatBySemantic(uint32_t semantic, float value) = 0;
    virtual bool SetFloat(uint32_t hash, float value) = 0;
    virtual bool GetFloatBySemantic(uint32_t semantic, float& out) = 0;
    virtual bool GetFloat(uint32_t hash, float& out) = 0;
    // A bound value of that name first, else the table's.
    virtual bool GetFloatBound(uint32_t hash, float& out) = 0;
    virtual bool SetVector3(uint32_t hash, const float* value) = 0;
    virtual bool GetVector3(uint32_t hash, float* out) = 0;
    virtual bool SetVector4BySemantic(uint32_t semantic, const float* value) = 0;
    virtual bool SetVector4(uint32_t hash, const float* value) = 0;
    virtual bool GetVector4BySemantic(uint32_t semantic, float* out) = 0;
    virtual bool GetVector4(uint32_t hash, float* out) = 0;
    virtual bool GetVector4Bound(uint32_t hash, float* out) = 0;
    virtual bool SetFloatsBySemantic(uint32_t semantic, const float* values, uint32_t n) = 0;
    virtual bool SetFloats(uint32_t hash, const float* values, uint32_t n) = 0;
    virtual bool GetFloatsBySemantic(uint32_t semantic, float* out, uint32_t n) = 0;
    virtual bool GetFloats(uint32_t hash, float* out, uint32_t n) = 0;
    // No type check and no dirty flag: the path of computed results. At most the value's count.
    virtual bool SetFloatsRaw(uint32_t hash, const float* values, uint32_t n) = 0;
    virtual bool SetMatrixBySemantic(uint32_t semantic, const float* value) = 0;
    virtual bool SetMatrix(uint32_t hash, const float* value) = 0;
    virtual bool GetMatrixBySemantic(uint32_t semantic, float* out) = 0;
    virtual bool GetMatrix(uint32_t hash, float* out) = 0;
    virtual bool SetTextureBySemantic(uint32_t semantic, ITexture* texture) = 0;
    virtual bool SetTexture(uint32_t hash, ITexture* texture) = 0;
    // The identity value of the held texture reference.
    virtual bool GetTextureIdBySemantic(uint32_t semantic, uint32_t& out) = 0;
    virtual bool GetTextureId(uint32_t hash, uint32_t& out) = 0;
    // The held texture reference itself (no reference added); false when empty.
    virtual bool GetTextureBySemantic(uint32_t semantic, IVirtualTexture*& out) = 0;
    virtual bool GetTexture(uint32_t hash, IVirtualTexture*& out) = 0;
    virtual bool GetCurveAnimation(uint32_t index, Vespra::CurveAnimation*& out) = 0;
    virtual bool SetVectorArrayBySemantic(uint32_t semantic, const float* vectors, uint32_t n) = 0;
    virtual bool SetVectorArray(uint32_t hash, const float* vectors, uint32_t n) = 0;
    virtual bool GetVectorArrayBySemantic(uint32_t semantic, float* out, uint32_t n) = 0;
    virtual bool GetVectorArray(uint32_t hash, float* out, uint32_t n) = 0;

    virtual IParamValue* GetValue(uint16_t index) = 0;
    virtual IParamValue* FindValue(uint32_t hash) = 0;
    virtual IParamValue* FindBoundValue(uint32_t hash) = 0;

    // The user-editable values that differ from the defaults' (all of them without defaults).
    virtual void Write(ISerializer& serializer, const IParamTable* defaults) = 0;
    virtual void Read(ISerializer& serializer) = 0;

    virtual void CopyFrom(const ParamTable& other) = 0;
    // A new pooled table holding a copy of this one.
    virtual ParamTable* Clone() = 0;
    // Destroys the table and gives its slot back to the pool.
    virtual void Release() = 0;

    // True when the value was not bound yet; either way its dirty flag points at this table.
    virtual bool BindValue(RuntimeParamValue* value) = 0;
    virtual bool UnbindValue(RuntimeParamValue* value) = 0;

    // Recomputed only while dirty; source is the table whose parameters are walked (this one when
    // null). In-memory identities, not stable across runs.
    virtual uint64_t GetValuesHash(const ParamTable* source) = 0;
    virtual uint64_t GetTexturesHash(const ParamTable* source) = 0;
    virtual uint64_t GetHash(const ParamTable* source) = 0;

    // For the level-of-detail texture references of parameters with that semantic (0: all).
    virtual void SetTextureLodBias(int32_t bias, uint32_t semantic) = 0;
    // For the thumbnail texture references.
    virtual void AddTextureUseWeight(float weight) = 0;
    virtual uint32_t GetMemSize() const = 0;
    virtual void CopyValuesFrom(const ParamTable& other, bool withBound, bool withLightMaps) = 0;
    virtual bool IsValuesDirty() const = 0;
    virtual bool IsTexturesDirty() const = 0;
};

}  // namespace zubo::render
