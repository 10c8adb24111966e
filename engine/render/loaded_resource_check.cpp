/*
 * Compares a resource's state with the loaded state and, on any other value, logs an error worded
 * for the resource kind and returns false.
 */
#include "engine/render/loaded_resource_check.h"

#include "engine/utils/log_front.h"

namespace zubo::render {

bool CheckResourceLoaded(LoadedResourceKind kind, const char* name, int32_t state, int32_t status) {
    if (state == kResourceLoaded) {
        return true;
    }
    // Formatting a null pointer with %s is undefined, so a missing name is shown as empty
    // brackets.
    const char* shown = name != nullptr ? name : "";
    switch (kind) {
        case LoadedResourceKind::Material:
            common::LogError("Material [%s] is not loaded(%d, %d).", shown, state, status);
            break;
        case LoadedResourceKind::MaterialGroup:
            common::LogError("MaterialGroup [%s] is not loaded(%d, %d).", shown, state, status);
            break;
        case LoadedResourceKind::TextureGroup:
            common::LogError("TextureGroup [%s] is not loaded(%d, %d).", shown, state, status);
            break;
    }
    return false;
}

}  // namespace zubo::render
