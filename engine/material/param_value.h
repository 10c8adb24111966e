#pragma once

#include <cstdint>
#include <string>

#include "engine/material/param_storage.h"
#include "engine/render/i_param_value.h"

namespace zubo::render {

class IVirtualTexture;

// A typed value in pooled storage. A texture value holds one counted texture reference (a virtual
// texture) in pointer-sized storage. Bound to a table, its changes set the table's dirty flag.
class ParamValue : public IParamValue {
public:
    // A zeroed value of the type; an unknown type or an oversized count gives an empty value.
    ParamValue(uint32_t type, uint32_t count);
    // Deep copies: a texture reference is counted once more; the copy is unbound.
    ParamValue(const ParamValue& other);
    ParamValue(ParamValue&& other) noexcept;
    ParamValue& operator=(const ParamValue& other);
    ~ParamValue() override;

    void Release() override;
    uint32_t GetType() const override { return type; }
    bool SetBool(bool value) override;
    bool GetBool(bool& out) const override;
    bool SetInt(int32_t value) override;
    bool GetInt(int32_t& out) const override;
    bool SetFloat(float value) override;
    bool GetFloat(float& out) const override;
    bool SetVector3(const float* value) override;
    bool GetVector3(float* out) const override;
    bool SetVector4(const float* value) override;
    bool GetVector4(float* out) const override;
    bool SetFloats(const float* values, uint32_t n) override;
    bool GetFloats(float* out, uint32_t n) const override;
    bool SetMatrix(const float* value) override;
    bool GetMatrix(float* out) const override;
    bool SetTexture(ITexture* texture) override;
    bool GetTexture(uint32_t& id) const override;
    bool SetVectorArray(const float* vectors, uint32_t n) override;
    bool GetVectorArray(float* out, uint32_t n) const override;
    bool Equals(const IParamValue& other) const override;
    void ToString(std::string& out) const override;

    uint32_t GetCount() const { return count; }
    // Changes type and count; the storage is zeroed when its size changes.
    void Reset(uint32_t type, uint32_t count);
    const uint8_t* GetData() const { return storage.Data(); }
    uint32_t GetSize() const { return storage.Size(); }
    // Bytes held outside the value.
    uint32_t GetHeapBytes() const { return storage.HeapBytes(); }

    // Takes over the caller's reference (null empties the value); false unless a texture value.
    bool SetTextureReference(IVirtualTexture* reference);
    IVirtualTexture* GetTextureReference() const;
    // Without type check or dirty flag; at most the value's count.
    void SetFloatsRaw(const float* values, uint32_t n);
    // Copies raw bytes over the start of a non-texture value at least that large; the dirty flag is set.
    bool SetBytes(const void* bytes, uint32_t size);
    // Float set through the table: the flag is set only when the bytes change.
    bool SetFloatIfChanged(float value);
    // Takes the value of another of its type: all of it when the counts agree, otherwise a shorter
    // float array over the start of this one; false for anything else. The dirty flag is set.
    bool Assign(const ParamValue& source);

    void SetDirtyFlag(bool* flag) { dirty = flag; }
    bool* GetDirtyFlag() const { return dirty; }

private:
    void MarkDirty();
    void DropTexture();
    bool CopyFloatsIn(uint32_t wantedType, const float* values, uint32_t n);
    bool CopyFloatsOut(uint32_t wantedType, float* out, uint32_t n) const;
    bool SetWord(uint32_t wantedType, uint32_t word);
    bool GetWord(uint32_t wantedType, uint32_t& word) const;

    uint32_t type = 0;
    uint32_t count = 0;
    bool* dirty = nullptr;
    ParamStorage storage;
};

// A value made at run time under a name and bound to tables, where it stands before their own value.
class RuntimeParamValue final : public ParamValue {
public:
    RuntimeParamValue(const char* name, uint32_t type, uint32_t count);

    const std::string& GetName() const { return name; }
    uint32_t GetNameHash() const { return nameHash; }

private:
    std::string name;
    uint32_t nameHash;
};

}  // namespace zubo::render
