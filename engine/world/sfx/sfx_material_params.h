#pragma once

#include <cstdint>

#include "engine/world/sfx/sfx_mtl_variables.h"

namespace zubo::render {
class IMaterial;
}

namespace zubo::world {

// One material (an effect's own material instance) as an effect's material variables drive it: its
// variables by id and name, its macros and its alpha. A colour is four floats where the material has a
// four-float variable of that id.
class SfxMaterialParams final : public ISfxMaterialParams {
public:
    explicit SfxMaterialParams(render::IMaterial& material) : material(material) {}

    bool SetColor(uint32_t id, const float* rgba, const char* name) override;
    void SetPackedColor(uint32_t id, uint32_t argb, const char* name) override;
    void SetFloat(uint32_t id, float value, const char* name) override;
    void SetBool(uint32_t id, bool value, const char* name) override;
    void SetVector(uint32_t id, const Vector3& value, const char* name) override;
    void SetTexture(uint32_t id, render::ITexture* texture, const char* name) override;
    void SetMacro(const char* name, const char* value) override;
    void RefreshMacros() override;
    // 0 to 1, held to that range.
    void SetAlpha(float alpha) override;

private:
    render::IMaterial& material;
};

}  // namespace zubo::world
