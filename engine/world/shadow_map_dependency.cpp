#include "engine/world/shadow_map_dependency.h"

#include <atomic>

namespace zubo::world {
namespace {

// Every light's dependency has its own id, so a scene keeps one per light.
std::atomic<uint16_t> g_nextShadowDependencyId{0x8000};

}  // namespace

ShadowMapDependency::ShadowMapDependency(ILight& light) : light(light), id(g_nextShadowDependencyId.fetch_add(1)) {}

}  // namespace zubo::world
