/*
 * Passes an effect's material values on to one controller of a material group. The controller is
 * looked up once, at construction, and may be null; the setters then do nothing and SetColor
 * returns false. Before a colour or a vector is set, the group's materials are searched for the
 * variable's type.
 */
#include "engine/world/sfx/sfx_controller_params.h"

#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"

namespace zubo::world {

// Keeps a reference to the group and the pointer it returned, so the group has to outlive this
// object.
SfxControllerParams::SfxControllerParams(render::IMaterialGroup& group)
    : group(group), controller(group.GetController(kEffectController)) {}

// False tells the caller that nothing was set, either for want of a controller or because the
// variable is not a four-component vector.
bool SfxControllerParams::SetColor(uint32_t id, const float* rgba, const char* name) {
    if (controller == nullptr || FindVarType(id) != render::IMaterial::kVarVector4)
        return false;
    controller->SetVector4(id, rgba, name);
    return true;
}

void SfxControllerParams::SetPackedColor(uint32_t id, uint32_t argb, const char* name) {
    if (controller != nullptr)
        controller->SetInt(id, static_cast<int32_t>(argb), name);
}

void SfxControllerParams::SetFloat(uint32_t id, float value, const char* name) {
    if (controller != nullptr)
        controller->SetFloat(id, value, name);
}

void SfxControllerParams::SetBool(uint32_t id, bool value, const char* name) {
    if (controller != nullptr)
        controller->SetBool(id, value, name);
}

void SfxControllerParams::SetVector(uint32_t id, const Vector3& value, const char* name) {
    // Looser than SetColor: a variable of whatever type will do, as long as some material has it.
    if (controller == nullptr || FindVarType(id) == 0)
        return;
    const float values[3] = {value.x, value.y, value.z};
    controller->SetVector3(id, values, name);
}

void SfxControllerParams::SetTexture(uint32_t id, render::ITexture* texture, const char* name) {
    if (controller != nullptr && texture != nullptr)
        controller->SetTexture(id, texture, name);
}

void SfxControllerParams::SetMacro(const char* name, const char* value) {
    if (controller != nullptr)
        controller->SetMacro(name, value);
}

// Goes to the group and not the controller, so it runs even when the controller is null. Being
// apart from SetMacro, it lets several macros be set before one rebuild.
void SfxControllerParams::RefreshMacros() { group.RebuildTechniques(); }

void SfxControllerParams::SetAlpha(float alpha) {
    if (controller != nullptr)
        controller->SetAlpha(alpha);
}

// The first non-zero type ends the search. If material 0 has the variable as a float and material
// 1 as a vector, the answer is the float type and SetColor refuses. Null materials are passed
// over.
uint32_t SfxControllerParams::FindVarType(uint32_t id) const {
    for (uint32_t i = 0; i < group.GetMaterialCount(); ++i) {
        render::IMaterial* material = group.GetMaterial(i);
        const uint32_t type = material != nullptr ? material->GetVarType(id) : 0;
        if (type != 0)
            return type;
    }
    return 0;
}

}  // namespace zubo::world
