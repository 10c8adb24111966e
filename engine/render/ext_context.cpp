/*
 * Swaps the counted material reference an item holds, taking the new one before dropping the old,
 * and gives it up on destruction.
 */
#include "engine/render/ext_context.h"

#include "engine/render/i_material.h"

namespace zubo::render {

ExtContext::~ExtContext() { SetMaterial(nullptr); }

void ExtContext::SetMaterial(IMaterial* value) {
    if (value == material) {
        return;
    }
    if (value != nullptr) {
        value->AddRef();
    }
    if (material != nullptr) {
        material->Release();
    }
    material = value;
}

}  // namespace zubo::render
