#pragma once

#include <cstdint>
#include <string>

#include "engine/material/param_value.h"
#include "engine/render/i_shader_param.h"

namespace zubo::render {

// A value a material controller keeps and hands to the instances of its group, under a parameter
// name (whose HashString is the key instances file it under) or a semantic id. A vector array of n
// vectors holds 4 n floats, as tables hold four-float arrays.
class ShaderParam final : public IShaderParam {
public:
    // Null, logged, for a null name, a type controllers do not set or a count the type cannot hold.
    static ShaderParam* CreateNamed(const char* name, uint32_t type, uint32_t count);
    static ShaderParam* CreateById(uint32_t id, uint32_t type, uint32_t count);

    void Release() override { delete this; }
    uint32_t GetValueType() override { return value.GetType(); }
    // Setters of another type than the parameter's change nothing.
    void SetBool(bool given) override { value.SetBool(given); }
    void SetInt(int32_t given) override { value.SetInt(given); }
    void SetFloat(float given) override { value.SetFloat(given); }
    void SetVector3(const float* given) override;
    void SetVector4(const float* given) override;
    void SetMatrix(const float* given) override;
    void SetTexture(ITexture* texture) override { value.SetTexture(texture); }
    // At most the parameter's count; a longer array changes nothing.
    void SetFloatArray(const float* data, uint32_t count) override;
    void SetVectorArray(const float* data, uint32_t count) override;
    // False, zero or null for a parameter of another type.
    bool GetBool() override;
    float GetFloat() override;
    const float* GetVector4() override;
    ITexture* GetTexture() override;

    bool IsById() const { return byId; }
    uint32_t GetId() const { return id; }
    // HashString of the name.
    uint32_t GetKey() const { return key; }
    const std::string& GetName() const { return name; }
    const ParamValue& GetValue() const { return value; }

private:
    ShaderParam(const char* name, uint32_t id, bool byId, uint32_t type, uint32_t floats);
    ~ShaderParam() override = default;
    static ShaderParam* Create(const char* name, uint32_t id, bool byId, uint32_t type, uint32_t count);

    std::string name;
    uint32_t key = 0;
    uint32_t id = 0;
    bool byId = false;
    ParamValue value;
    float vector4[4] = {};
};

}  // namespace zubo::render
