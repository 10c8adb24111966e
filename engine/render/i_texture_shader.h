#pragma once

#include <cstdint>

#include "engine/math3d/rect.h"

namespace zubo::common {
class AsyncData;
}

namespace zubo::math3d {
template <typename T>
class _Matrix4;
}

namespace zubo::render {

class ITexture;

// Composes a texture from others and from colours: stages, numbered from 0 in the order they are
// added, each an operation over a rectangle of the target with numbered parameters (its sources).
class ITextureShader {
public:
    using Rect = math3d::_Rect<int32_t>;

    // False when the rectangle lies outside the target.
    virtual bool AddStage(uint32_t operation, const Rect& rect) = 0;
    virtual void ClearStages() = 0;
    virtual void SetTarget(ITexture* target) = 0;
    // A null source rectangle takes the whole texture.
    virtual void SetTextureParam(uint32_t stage, uint32_t param, ITexture* texture, const Rect* source) = 0;
    virtual void SetColorParam(uint32_t stage, uint32_t param, uint32_t argb) = 0;
    virtual void SetColor4Param(uint32_t stage, uint32_t param, float red, float green, float blue, float alpha) = 0;
    virtual void SetHslParam(uint32_t stage, uint32_t param, float hue, float saturation, float luminance) = 0;
    virtual void SetFloatParam(uint32_t stage, uint32_t param, float value) = 0;
    virtual void SetMatrixParam(uint32_t stage, uint32_t param, const math3d::_Matrix4<float>& matrix) = 0;
    // Without threading runs the stages at once and hands back no task. With threading and a place
    // for it, hands the target and the stages over as a task not yet started, with one reference
    // for the caller (the asynchronous loader holds its own while it runs it), and starts afresh.
    virtual void Shade(bool threading, common::AsyncData** task) = 0;

protected:
    ~ITextureShader() = default;
};

}  // namespace zubo::render
