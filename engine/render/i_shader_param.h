#pragma once

#include <cstdint>

namespace zubo::render {

class ITexture;

// A shader-parameter value the renderer makes for a name or a semantic id, with a value type
// (1 bool, 2 int, 5 float, 6 three floats, 7 four floats, 8 4x4 matrix, 9 texture, 11 float
// array, 12 vector array) and an element count. Materials take it and set it on their effects.
class IShaderParam {
public:
    virtual void Release() = 0;
    virtual uint32_t GetValueType() = 0;
    virtual void SetBool(bool value) = 0;
    virtual void SetInt(int32_t value) = 0;
    virtual void SetFloat(float value) = 0;
    virtual void SetVector3(const float* value) = 0;
    virtual void SetVector4(const float* value) = 0;
    virtual void SetMatrix(const float* value) = 0;
    // Holds a reference to the texture.
    virtual void SetTexture(ITexture* texture) = 0;
    virtual void SetFloatArray(const float* data, uint32_t count) = 0;
    // count four-float vectors.
    virtual void SetVectorArray(const float* data, uint32_t count) = 0;
    virtual bool GetBool() = 0;
    virtual float GetFloat() = 0;
    virtual const float* GetVector4() = 0;
    virtual ITexture* GetTexture() = 0;

protected:
    virtual ~IShaderParam() = default;
};

}  // namespace zubo::render
