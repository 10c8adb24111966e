#pragma once

#include <cstdint>
#include <string>

namespace zubo::render {

class ITexture;

// One typed shader-parameter value. Setters answer false on a type mismatch and mark the owning
// table dirty on success; getters answer false on a type mismatch.
class IParamValue {
public:
    virtual ~IParamValue() = default;
    // Deletes the value.
    virtual void Release() = 0;
    virtual uint32_t GetType() const = 0;
    virtual bool SetBool(bool value) = 0;
    virtual bool GetBool(bool& out) const = 0;
    virtual bool SetInt(int32_t value) = 0;
    virtual bool GetInt(int32_t& out) const = 0;
    virtual bool SetFloat(float value) = 0;
    virtual bool GetFloat(float& out) const = 0;
    virtual bool SetVector3(const float* value) = 0;
    virtual bool GetVector3(float* out) const = 0;
    virtual bool SetVector4(const float* value) = 0;
    virtual bool GetVector4(float* out) const = 0;
    // False when n exceeds the count; otherwise the first n floats.
    virtual bool SetFloats(const float* values, uint32_t n) = 0;
    // False unless n equals the count.
    virtual bool GetFloats(float* out, uint32_t n) const = 0;
    virtual bool SetMatrix(const float* value) = 0;
    virtual bool GetMatrix(float* out) const = 0;
    // Drops the old texture reference and holds one made for the texture (none for null).
    virtual bool SetTexture(ITexture* texture) = 0;
    // The held reference's identity value; false when empty.
    virtual bool GetTexture(uint32_t& id) const = 0;
    // n four-float vectors.
    virtual bool SetVectorArray(const float* vectors, uint32_t n) = 0;
    virtual bool GetVectorArray(float* out, uint32_t n) const = 0;
    // Floats within 0.0001 of each other are equal; matrices and vector arrays never are.
    virtual bool Equals(const IParamValue& other) const = 0;
    virtual void ToString(std::string& out) const = 0;
};

}  // namespace zubo::render
