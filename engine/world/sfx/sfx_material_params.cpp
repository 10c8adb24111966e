/*
 * Carries effect parameters to one render material. Most setters pass the id, value and name
 * straight on. The four-float colour and the alpha first ask the material for the variable's type,
 * so a write happens only where the material declares a matching variable. Macro changes take
 * effect in two steps: SetMacro for each, then one RefreshMacros to rebuild the techniques.
 */
#include "engine/world/sfx/sfx_material_params.h"

#include <algorithm>
#include <cmath>

#include "engine/render/i_material.h"
#include "engine/utils/hashing.h"

namespace zubo::world {

bool SfxMaterialParams::SetColor(uint32_t id, const float* rgba, const char* name) {
    // False tells the caller that nothing was written, so it can send the colour through
    // SetPackedColor instead.
    if (material.GetVarType(id) != render::IMaterial::kVarVector4)
        return false;
    material.SetFloatArray(id, rgba, 4, name);
    return true;
}

void SfxMaterialParams::SetPackedColor(uint32_t id, uint32_t argb, const char* name) {
    material.SetVarInt(id, static_cast<int32_t>(argb), name);
}

void SfxMaterialParams::SetFloat(uint32_t id, float value, const char* name) { material.SetVarFloat(id, value, name); }

void SfxMaterialParams::SetBool(uint32_t id, bool value, const char* name) { material.SetVarBool(id, value, name); }

void SfxMaterialParams::SetVector(uint32_t id, const Vector3& value, const char* name) {
    const float values[3] = {value.x, value.y, value.z};
    material.SetFloatArray(id, values, 3, name);
}

void SfxMaterialParams::SetTexture(uint32_t id, render::ITexture* texture, const char* name) {
    if (texture != nullptr)
        material.SetTexture(id, texture, name);
}

void SfxMaterialParams::SetMacro(const char* name, const char* value) { material.SetMacro(name, value); }

void SfxMaterialParams::RefreshMacros() { material.RebuildTechniques(); }

void SfxMaterialParams::SetAlpha(float alpha) {
    // NaN would pass through clamp, so a value that is not finite becomes 0; that includes
    // positive infinity. An alpha of 0.5 gives 127.5, rounded to 128.
    const float held = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    material.SetAlpha(static_cast<uint8_t>(std::lround(held * 255.0f)));
    // The material's own alpha reaches its shader only in its blending modes; an effect's material is
    // blended by the effect's draw, so its "AlphaMtl" variable takes the value whatever the mode.
    static const uint32_t alphaId = common::HashString("AlphaMtl");
    if (material.GetVarType(alphaId) == render::IMaterial::kVarFloat)
        material.SetVarFloat(alphaId, held, "AlphaMtl");
}

}  // namespace zubo::world
