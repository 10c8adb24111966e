/*
 * Keeps one plain pointer for the whole process; replacing it leaves the former renderer
 * undeleted.
 */
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"

namespace mirel2d::hal {
namespace {

Renderer* g_renderer = nullptr;

}  // namespace

Renderer* getRenderer() { return g_renderer; }

void setRenderer(Renderer* renderer) { g_renderer = renderer; }

}  // namespace mirel2d::hal
