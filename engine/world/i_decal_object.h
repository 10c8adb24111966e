#pragma once

#include <cstdint>

#include "engine/world/i_visible_object.h"

namespace zubo::render {
class IDecal;
class ITexture;
}  // namespace zubo::render

namespace zubo::world {

// A decal as the scene's decal manager draws it ("Decal", kind 0x100): a pixel decal projects itself;
// a vertex decal's triangles go into the scene's shared decal buffer and draw through its renderer
// decal. Main thread.
class IDecalObject : public IVisibleObject {
public:
    virtual bool IsPixelDecal() const = 0;
    // A flat unit quad in its node's XZ plane, whose triangles the manager makes itself.
    virtual bool IsQuad() const = 0;
    // The renderer decal a vertex decal draws through; null for a pixel decal.
    virtual render::IDecal* GetRenderDecal() = 0;
    // A vertex decal cut from the geometry under it: its triangles as 24-byte decal vertices written at
    // `vertices`, with room for `capacity`; false, with nothing counted, when they do not fit.
    virtual bool Clip(uint8_t* vertices, uint32_t capacity, uint32_t* count) = 0;

protected:
    ~IDecalObject() override = default;
};

// Makes the decal objects the decal factory hands out: pixel decals from a texture, vertex decals
// around a renderer decal (which they take).
class IDecalObjectMaker {
public:
    // Whether the renderer can project decals per pixel.
    virtual bool IsPixelDecalSupported() = 0;
    virtual IDecalObject* MakePixelDecal(render::ITexture* texture) = 0;
    virtual IDecalObject* MakeVertexDecal(render::IDecal* decal) = 0;

protected:
    ~IDecalObjectMaker() = default;
};

}  // namespace zubo::world
