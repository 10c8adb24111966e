/*
 * Finds the instance behind a material by its run-time type, trying the shared kind first; a null
 * material gives null.
 */
#include "engine/material/material_values.h"

#include "engine/material/material.h"
#include "engine/material/material_instance.h"

namespace zubo::render {

MaterialInstance* ValuesOf(IMaterial* material) {
    if (auto* shared = dynamic_cast<Material*>(material)) {
        return &shared->GetDefaultInstance();
    }
    return dynamic_cast<MaterialInstance*>(material);
}

}  // namespace zubo::render
