/*
 * Hands out one shared maker, which wraps a renderer decal in a new VertexDecalObject for the
 * caller.
 */
#include "engine/world/decal_object_maker.h"

#include "engine/world/vertex_decal_object.h"

namespace zubo::world {

DecalObjectMaker& DecalObjectMaker::Instance() {
    static DecalObjectMaker maker;
    return maker;
}

IDecalObject* DecalObjectMaker::MakeVertexDecal(render::IDecal* decal) { return new VertexDecalObject(decal); }

}  // namespace zubo::world
