/*
 * Builds a material from an effect file and a list of macro values: the values go into a macro
 * object, the renderer makes a technique with it, and the material is made from that technique.
 * The macro object and the technique are released here, also when a step fails, so only the
 * material leaves the function.
 */
#include "engine/world/effects/shader_variant_material.h"

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/shader_macro.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::world {

render::IMaterial* CreateShaderVariantMaterial(const char* effect,
                                               std::initializer_list<std::pair<const char*, const char*>> values) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (renderer == nullptr)
        return nullptr;
    render::ShaderMacro* macros = render::ShaderMacro::Create();
    for (const auto& [name, value] : values) {
        // Without a macro object the technique is still requested, with no macros declared.
        if (value != nullptr && macros != nullptr)
            macros->DeclareMacro(name, value);
    }
    render::ITechnique* technique = renderer->CreateTechnique(effect, "TShader", macros, false, nullptr);
    if (macros != nullptr)
        macros->Release();
    if (technique == nullptr)
        return nullptr;
    render::IMaterial* material = renderer->CreateMaterialFromTechnique(technique);
    technique->Release();
    return material;
}

}  // namespace zubo::world
