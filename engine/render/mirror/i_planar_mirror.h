#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"

namespace zubo::render {

class ISceneContext;
class ITexture;

// A planar mirror as the world's mirror objects hold it: it draws the scene reflected in its plane
// into a texture that materials sample.
class IPlanarMirror {
public:
    // 0 a quarter of the back buffer, 1 half, 2 full size; 3 or more is ignored. Rebuilds the target.
    virtual void SetQuality(uint32_t level) = 0;
    virtual uint32_t GetQuality() = 0;
    // Two vectors the mirror objects keep here.
    virtual void SetParamA(const float values[4]) = 0;
    virtual void GetParamA(float out[4]) = 0;
    virtual void SetParamB(const float values[4]) = 0;
    virtual void GetParamB(float out[4]) = 0;
    // Destroys the mirror.
    virtual void Release() = 0;
    // The reflection, null while the mirror has no target.
    virtual ITexture* GetTexture() = 0;
    virtual ISceneContext* GetSceneContext() = 0;
    // The plane (a, b, c, d) holds the points with a·x + b·y + c·z = d; view and projection are the
    // camera's the reflection is seen with.
    virtual void Update(const float plane[4], const Matrix& view, const Matrix& projection) = 0;
    // Maps a world position to the reflection texture.
    virtual const Matrix* GetTextureMatrix() = 0;
    virtual const Matrix* GetReflectionMatrix() = 0;
    // In the registry of mirrors drawn each frame, or out of it.
    virtual void SetActive(bool active) = 0;
    // Only enabled mirrors are drawn.
    virtual void SetFlag(bool enabled) = 0;
    virtual bool GetFlag() = 0;
    // Makes the target when missing, or releases it.
    virtual void EnableTarget(bool enable) = 0;

protected:
    virtual ~IPlanarMirror() = default;
};

}  // namespace zubo::render
