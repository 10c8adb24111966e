/*
 * Holds one process-wide pointer that the setter replaces without taking ownership, so an
 * installed renderer must outlive its use.
 */
#include "engine/mirel2d/mirel/renderer/system_text.h"

namespace mirel2d {
namespace {

SystemTextRenderer* installedSystemTextRenderer = nullptr;

}  // namespace

SystemTextRenderer* getSystemTextRenderer() { return installedSystemTextRenderer; }

void setSystemTextRenderer(SystemTextRenderer* renderer) { installedSystemTextRenderer = renderer; }

}  // namespace mirel2d
