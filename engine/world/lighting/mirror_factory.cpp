/*
 * Builds its one factory on first use and returns every mirror as a bare new object, keeping no
 * record of it.
 */
#include "engine/world/lighting/mirror_factory.h"

#include "engine/render/mirror/planar_mirror.h"
#include "engine/world/lighting/mirror.h"

namespace zubo::world {

MirrorFactory& MirrorFactory::Instance() {
    static MirrorFactory factory;
    return factory;
}

IMirror* MirrorFactory::CreateMirror(const char* name) { return new Mirror(name, render::PlanarMirror::Create()); }

}  // namespace zubo::world
