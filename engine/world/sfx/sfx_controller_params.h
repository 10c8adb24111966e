#pragma once

#include <cstdint>

#include "engine/world/sfx/sfx_mtl_variables.h"

namespace zubo::render {
class IMaterialController;
class IMaterialGroup;
}  // namespace zubo::render

namespace zubo::world {

// A model's material set as an effect's material variables drive it: the group's controller 2, whose
// values every material of the group takes. Colours, vectors and textures reach only a parameter some
// material of the group has.
class SfxControllerParams final : public ISfxMaterialParams {
public:
    static constexpr uint32_t kEffectController = 2;

    explicit SfxControllerParams(render::IMaterialGroup& group);

    bool SetColor(uint32_t id, const float* rgba, const char* name) override;
    void SetPackedColor(uint32_t id, uint32_t argb, const char* name) override;
    void SetFloat(uint32_t id, float value, const char* name) override;
    void SetBool(uint32_t id, bool value, const char* name) override;
    void SetVector(uint32_t id, const Vector3& value, const char* name) override;
    void SetTexture(uint32_t id, render::ITexture* texture, const char* name) override;
    void SetMacro(const char* name, const char* value) override;
    void RefreshMacros() override;
    void SetAlpha(float alpha) override;

private:
    // The variable's type in the first material that has it; 0 when none does.
    uint32_t FindVarType(uint32_t id) const;

    render::IMaterialGroup& group;
    render::IMaterialController* controller;
};

}  // namespace zubo::world
