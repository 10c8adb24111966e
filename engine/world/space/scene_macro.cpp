/*
 * Copies a scene's macro list onto a material and maps a fog type to its macro value.
 */
#include "engine/world/space/scene_macro.h"

#include <cstring>
#include <string>

#include "engine/render/i_material.h"

namespace zubo::world {
namespace {

// A text field of a macro record, never read past its 32 bytes.
std::string FieldText(const char (&field)[SceneMacro::kFieldSize]) {
    // The length stops at 32, so text that fills the field is kept whole and shorter text ends at
    // its terminator.
    return std::string(field, strnlen(field, SceneMacro::kFieldSize));
}

}  // namespace

bool TakeSceneMacros(render::IMaterial& material, const SceneMacro* macros, uint32_t count) {
    if (macros == nullptr)
        return false;
    bool changed = false;
    // Entries apply in list order, so the later of two with the same name wins. The result stays
    // true even if that later entry restores the first value.
    for (uint32_t m = 0; m < count; ++m) {
        const std::string name = FieldText(macros[m].name);
        const std::string value = FieldText(macros[m].value);
        const char* current = material.GetMacro(name.c_str());
        // Only macros the material already has.
        if (current == nullptr || value == current)
            continue;
        material.SetMacro(name.c_str(), value.c_str());
        changed = true;
    }
    return changed;
}

const char* FogModeMacro(int32_t fogType) {
    switch (fogType) {
        case 1:
        case 4:
            return "FOG_MODE_LINEAR";
        case 2:
            return "FOG_MODE_EXP";
        case 3:
            return "FOG_MODE_EXP2";
        default:
            return nullptr;
    }
}

}  // namespace zubo::world
