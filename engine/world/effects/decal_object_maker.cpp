/*
 * Reports whether pixel decals can work and creates either kind on request, leaving the choice to
 * the caller.
 */
#include "engine/world/effects/decal_object_maker.h"

#include "engine/render/interface/i_renderer.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/effects/pixel_decal_object.h"
#include "engine/world/effects/vertex_decal_object.h"

namespace zubo::world {

DecalObjectMaker& DecalObjectMaker::Instance() {
    static DecalObjectMaker maker;
    return maker;
}

bool DecalObjectMaker::IsPixelDecalSupported() {
    render::IRenderer* renderer = EngineRenderer();
    // Without a renderer the answer is no.
    return renderer != nullptr && renderer->IsDepthTextureEnabled();
}

// Nothing here keeps the pointer; the new object is the caller's.
IDecalObject* DecalObjectMaker::MakePixelDecal(render::ITexture* texture) { return new PixelDecalObject(texture); }

IDecalObject* DecalObjectMaker::MakeVertexDecal(render::IDecal* decal) { return new VertexDecalObject(decal); }

}  // namespace zubo::world
