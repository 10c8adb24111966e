/*
 * Passes blend changes on to the hal render states and keeps two values of its own, a VAO id and a
 * projection marker, in file-level variables. Without a hal renderer the blend call does nothing
 * and invalidation resets just those two values.
 */
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"

#include <memory>

#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"

namespace mirel2d::renderstate {
namespace {

constexpr uint32_t kBlendOne = 2;
constexpr uint32_t kBlendZero = 1;
constexpr uint32_t kNoVAO = 0xFFFF;

int32_t g_currentProjectionMatrix = -1;
uint32_t g_currentVAO = kNoVAO;

std::shared_ptr<hal::RenderStates> States() {
    hal::Renderer* renderer = hal::getRenderer();
    return renderer != nullptr ? renderer->getRenderStates() : nullptr;
}

}  // namespace

void blendFunc(uint32_t source, uint32_t destination) {
    const std::shared_ptr<hal::RenderStates> states = States();
    if (!states) {
        return;
    }
    // The current description is read first so that the fields not set here keep their values.
    // When blending goes off, the old factors stay in it as well.
    hal::BlendStateDesc blend = states->getBlendState();
    blend.enabled = !(source == kBlendOne && destination == kBlendZero);
    if (blend.enabled) {
        blend.sourceFactor = source;
        blend.destinationFactor = destination;
    }
    states->setBlendState(&blend);
}

void bindVAO(uint32_t id) { g_currentVAO = id; }

uint32_t currentVAO() { return g_currentVAO; }

void setProjectionMatrixDirty() { g_currentProjectionMatrix = -1; }

bool isProjectionMatrixDirty() { return g_currentProjectionMatrix == -1; }

void invalidateStateCache() {
    g_currentProjectionMatrix = -1;
    g_currentVAO = kNoVAO;
    // Leaves the cached id at 0, not at the marker set just before.
    bindVAO(0);
    if (const std::shared_ptr<hal::RenderStates> states = States()) {
        // Null hands over no new description: each group is applied again as it is stored.
        states->setBlendState(nullptr);
        states->setDepthState(nullptr);
        states->setRasterState(nullptr);
        states->setStencilState(nullptr);
    }
}

}  // namespace mirel2d::renderstate
