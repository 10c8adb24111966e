/*
 * Forwards typed writes to a parameter table that the object owns and releases when destroyed.
 */
#include "engine/world/model_objects/model_ext_technique.h"

#include "engine/render/i_param_table.h"

namespace zubo::world {

ModelExtTechnique::~ModelExtTechnique() { table.Release(); }

bool ModelExtTechnique::SetBool(uint32_t id, bool value) { return table.SetBool(id, value); }

bool ModelExtTechnique::SetInt(uint32_t id, int32_t value) { return table.SetInt(id, value); }

bool ModelExtTechnique::SetFloat(uint32_t id, float value) { return table.SetFloat(id, value); }

// Three or four values fill a vector variable of that size first.
bool ModelExtTechnique::SetFloatArray(uint32_t id, const float* values, uint32_t count) {
    // A refused vector write is no failure yet: the values are then tried as a float array, whose
    // answer is returned.
    if (count == 3 && table.SetVector3(id, values))
        return true;
    if (count == 4 && table.SetVector4(id, values))
        return true;
    return table.SetFloats(id, values, count);
}

void ModelExtTechnique::SetVector(uint32_t id, const Vector3& value, const char*) {
    const float values[3] = {value.x, value.y, value.z};
    SetFloatArray(id, values, 3);
}

// A null texture is ignored, so the one set before stays in place.
void ModelExtTechnique::SetTexture(uint32_t id, render::ITexture* texture, const char*) {
    if (texture != nullptr)
        table.SetTexture(id, texture);
}

}  // namespace zubo::world
