/*
 * Holds one process-wide set of start options, built on first use and replaced whole by the
 * setter.
 */
#include "engine/render/renderer_globals.h"

namespace zubo::render {
namespace {

RendererGlobals& Globals() {
    static RendererGlobals globals;
    return globals;
}

}  // namespace

const RendererGlobals& GetRendererGlobals() { return Globals(); }

void SetRendererGlobals(const RendererGlobals& globals) { Globals() = globals; }

}  // namespace zubo::render
