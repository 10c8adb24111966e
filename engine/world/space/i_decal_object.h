#pragma once

#include <cstdint>

#include "engine/math3d/vector2.h"
#include "engine/world/space/i_visible_object.h"

namespace zubo::render {
class ICameraBase;
class IDecal;
class IMaterial;
class ITechnique;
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
    // Set when the decal's cached vertices no longer match its pose (it moved, or its flag changed).
    virtual bool IsStale() const = 0;
    // The vertices the manager made last: false, with a count of 0, when they exceed `capacity`.
    virtual bool GetVertices(uint8_t* vertices, uint32_t capacity, uint32_t* count) const = 0;
    // Kept as the decal's cache; a count above 0 clears the stale flag.
    virtual void SetVertices(const uint8_t* vertices, uint32_t count) = 0;

    // A flag of the decal's own, kept for its owner.
    virtual void SetDecalFlag(bool on) = 0;
    virtual bool GetDecalFlag() const = 0;
    virtual void SetTexture(render::ITexture* texture) = 0;
    virtual render::ITexture* GetTexture() = 0;
    // Counted; a vertex decal hands it to its renderer decal. An empty path only drops the old one.
    virtual void SetEffect(render::ITechnique* effect) = 0;
    virtual void SetEffectFile(const char* path) = 0;
    virtual render::ITechnique* GetEffect() = 0;
    virtual render::IMaterial* GetMaterial() = 0;
    // 0xAARRGGBB.
    virtual void SetColor(uint32_t color) = 0;
    virtual uint32_t GetColor() = 0;
    // The texture rectangle: uMin, vMin and uMax, vMax; false where there is nothing to answer for.
    virtual bool SetUVRect(const Vector2& minimum, const Vector2& maximum) = 0;
    virtual bool GetUVRect(Vector2* minimum, Vector2* maximum) = 0;
    // The projector camera of a vertex decal; null for a pixel decal.
    virtual render::ICameraBase* GetProjector() = 0;
    // The node's world box in green lines.
    virtual void SetDebugDraw(bool on) = 0;
    virtual bool IsDebugDraw() const = 0;
    virtual void SetBlendMode(int32_t mode) = 0;
    // Off draws nothing.
    virtual void SetDrawEnabled(bool on) = 0;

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
