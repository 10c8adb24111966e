/*
 * Keeps the two installed factories in function-local statics; the create functions call whichever
 * one is installed at that moment.
 */
#include "engine/mirel2d/mirel/renderer/renderer_factories.h"

#include <utility>

#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace mirel2d {
namespace {

// Built on the first call, so a factory can be installed even during the static initialisation of
// another source file.
RendererFactory& Renderers() {
    static RendererFactory factory;
    return factory;
}

HalRendererFactory& HalRenderers() {
    static HalRendererFactory factory;
    return factory;
}

}  // namespace

void setRendererFactory(RendererFactory factory) { Renderers() = std::move(factory); }

std::unique_ptr<IRenderer> createRenderer() { return Renderers() ? Renderers()() : nullptr; }

void setHalRendererFactory(HalRendererFactory factory) { HalRenderers() = std::move(factory); }

std::unique_ptr<hal::Renderer> createHalRenderer() { return HalRenderers() ? HalRenderers()() : nullptr; }

}  // namespace mirel2d
