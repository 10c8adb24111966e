#pragma once

#include <cstdint>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/rect.h"
#include "engine/math3d/vector3.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

class INodeScene;
class ISpaceNode;

// A decal a sprite projects onto the scene: a box on a child node of the effect, drawn with the
// sprite's texture and technique. Counted.
class ISfxDecal {
public:
    virtual void Release() = 0;
    virtual void SetVisible(bool on) = 0;
    virtual bool IsVisible() = 0;
    virtual void SetTexture(render::ITexture* texture) = 0;
    // The named technique, or without a name the blend technique of the mode.
    virtual void SetTechnique(const char* name, int32_t blendMode, bool separateAlpha) = 0;
    virtual void SetBlendMode(int32_t mode) = 0;
    virtual void SetRenderBias(int8_t bias) = 0;
    // The box: its centre, its axes and its size along them.
    virtual void SetBox(const Vector3& position, const math3d::Matrix3& axes, const Vector3& size) = 0;
    virtual void SetNodeScale(const Vector3& scale) = 0;
    virtual void SetTextureRect(const math3d::_Rect<float>& rect) = 0;
    // A 4-float material parameter.
    virtual void SetVector(const char* name, const float* values) = 0;
    virtual void SetColor(uint32_t argb) = 0;
    // The decal sorts by its own distance to the camera plus this bias.
    virtual void SetSortBias(float bias) = 0;

protected:
    ~ISfxDecal() = default;
};

// The scenes' decal managers as sprites ask them; the program's are the scene decals of
// engine/world/effects/scene_sfx_decals.h. Main thread.
class ISfxDecals {
public:
    virtual bool SupportsDecals(INodeScene* scene) = 0;
    // A decal for the texture under the node; null when the manager gives none.
    virtual ISfxDecal* CreateDecal(INodeScene* scene, render::ITexture* texture, ISpaceNode& parent) = 0;

protected:
    ~ISfxDecals() = default;
};

// Installs the decals (null: none) and returns the previous ones.
ISfxDecals* SetSfxDecals(ISfxDecals* decals);
ISfxDecals* GetSfxDecals();

}  // namespace zubo::world
