/*
 * Fetches the two built-in line materials and one override list from the renderer at start and
 * gives them back at shutdown. Each pointer is tested for null first, so a repeated Start fetches
 * only what is still absent, and Shutdown copes with a Start that got nothing.
 */
#include "engine/world/objects/space_lines_unit.h"

#include <utility>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::world {
namespace {

// The renderer's built-in line materials: kind 0, variant 1 with per-vertex colour, 0 in one colour.
constexpr int32_t kBuiltinLineKind = 0;
constexpr int32_t kColoredLineVariant = 1;
constexpr int32_t kPlainLineVariant = 0;

}  // namespace

SpaceLinesUnit& SpaceLinesUnit::Instance() {
    static SpaceLinesUnit unit;
    return unit;
}

bool SpaceLinesUnit::Start() {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    // Without a renderer the start still succeeds; the getters then go on returning null.
    if (renderer == nullptr)
        return true;
    if (coloredMaterial == nullptr)
        coloredMaterial = renderer->GetBuiltinMaterial(kBuiltinLineKind, kColoredLineVariant);
    if (plainMaterial == nullptr)
        plainMaterial = renderer->GetBuiltinMaterial(kBuiltinLineKind, kPlainLineVariant);
    if (textureList == nullptr)
        textureList = renderer->CreateOverrides();
    return true;
}

void SpaceLinesUnit::Shutdown() {
    for (render::IMaterial** material : {&coloredMaterial, &plainMaterial}) {
        if (*material != nullptr)
            std::exchange(*material, nullptr)->Release();
    }
    if (textureList != nullptr) {
        // The renderer that made the list also destroys it; when it is already gone, the pointer
        // is just cleared.
        if (auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer))
            renderer->DestroyOverrides(textureList);
        textureList = nullptr;
    }
}

}  // namespace zubo::world
