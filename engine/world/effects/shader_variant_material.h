#pragma once

#include <initializer_list>
#include <utility>

namespace zubo::render {
class IMaterial;
}

namespace zubo::world {

// A material of the effect file's technique "TShader" with the macros given a value (a null value leaves
// a macro at the effect's default); null without a renderer or when it gives no technique. Main thread.
render::IMaterial* CreateShaderVariantMaterial(const char* effect,
                                               std::initializer_list<std::pair<const char*, const char*>> macros);

}  // namespace zubo::world
