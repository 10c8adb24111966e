/*
 * Creates decals through a replaceable maker and keeps them in a set until they are forgotten or
 * cleared. The pixel switch and the maker's support together pick the path, and the vertex path
 * first needs a decal from the renderer. Name and place in the set are given only to a decal that
 * exists, so a failed attempt uses up no name.
 */
#include "engine/world/effects/decal_factory.h"

#include "engine/utils/log_front.h"
#include "engine/world/effects/decal_object_maker.h"
#include "engine/world/space/drawn_object_services.h"

namespace zubo::world {

DecalObjFactory& DecalObjFactory::Instance() {
    static DecalObjFactory factory;
    return factory;
}

DecalObjFactory::DecalObjFactory() : maker(&DecalObjectMaker::Instance()) {}

void DecalObjFactory::SetPixelDecal(bool on) {
    pixelDecal.store(on);
    common::LogInfo("pixel decal enable: %s", on ? "true" : "false");
}

IDecalObject* DecalObjFactory::CreateDecal(render::ITexture* texture) {
    if (maker == nullptr)
        return nullptr;
    IDecalObject* decal = nullptr;
    if (pixelDecal.load() && maker->IsPixelDecalSupported()) {
        decal = maker->MakePixelDecal(texture);
    } else {
        // Also taken with the switch on when the maker reports no pixel support, as
        // DecalObjectMaker does.
        render::IRenderer* renderer = EngineRenderer();
        render::IDecal* renderDecal = renderer != nullptr ? renderer->CreateDecal(texture) : nullptr;
        if (renderDecal == nullptr)
            return nullptr;
        decal = maker->MakeVertexDecal(renderDecal);
    }
    if (decal == nullptr)
        return nullptr;
    decal->SetName(names.Next().c_str());
    live.Add(decal);
    return decal;
}

void DecalObjFactory::Clear() {
    if (const size_t left = live.Count(); left != 0)
        common::LogWarning("There're %d decal object in the factory", static_cast<int32_t>(left));
    live.DestroyAll();
}

}  // namespace zubo::world
