/*
 * Fills two technique pointers from the renderer in Start and gives the techniques back in
 * Shutdown. Until a Start has found a renderer, both getters return null.
 */
#include "engine/world/objects/sim_ui_unit.h"

#include <utility>

#include "engine/game/engine_interfaces.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"

namespace zubo::world {
namespace {

constexpr int32_t kScreenPositions = 1;
constexpr int32_t kDiffuseTexture = 4;
constexpr int32_t kDiffuseTextureDesaturated = 6;

}  // namespace

SimUiUnit& SimUiUnit::Instance() {
    static SimUiUnit unit;
    return unit;
}

bool SimUiUnit::Start() {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    // A missing renderer still counts as a successful start, and a later Start can fill the
    // pointers.
    if (renderer == nullptr)
        return true;
    if (normal == nullptr)
        normal = renderer->CreateSimpleTechnique(kScreenPositions, kDiffuseTexture);
    if (desaturate == nullptr)
        desaturate = renderer->CreateSimpleTechnique(kScreenPositions, kDiffuseTextureDesaturated);
    return true;
}

void SimUiUnit::Shutdown() {
    for (render::ITechnique** technique : {&normal, &desaturate}) {
        // The pointer is nulled before the release, so a second Shutdown releases nothing twice.
        if (*technique != nullptr)
            std::exchange(*technique, nullptr)->Release();
    }
}

}  // namespace zubo::world
