#include "engine/mirel2d/mirel/nodes/engine_caches.h"

namespace mirel2d {
namespace {

EngineCaches* installedCaches = nullptr;

}  // namespace

EngineCaches* EngineCaches::getInstance() { return installedCaches; }

void EngineCaches::setInstance(EngineCaches* caches) { installedCaches = caches; }

}  // namespace mirel2d
