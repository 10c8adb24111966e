#pragma once

#include <cstdint>

namespace Vespra {

class CurveAnimation;
class Name;

// The render side's texture, opaque here; none is null.
using TextureHandle = void*;

// Where uniform expressions read their inputs; the render side answers for its materials.
class IMaterialRenderContext {
public:
    virtual ~IMaterialRenderContext() = default;
    virtual bool GetVectorParameter(uint32_t nameHash, float out[4]) = 0;
    virtual void GetVectorParameterByIndex(int32_t index, float out[4]) = 0;
    virtual bool GetScalarParameter(uint32_t nameHash, float& out) = 0;
    virtual void GetScalarParameterByIndex(int32_t index, float& out) = 0;
    virtual void GetTexture(int32_t index, TextureHandle& out) = 0;
    // Takes the name over, so a context that keeps it shares it.
    virtual bool GetTextureByName(Name name, TextureHandle& out) = 0;
    virtual void GetCurveAnimation(uint32_t index, CurveAnimation*& out) = 0;
    virtual void GetCurveValue(uint32_t index, float out[4]) = 0;
    virtual float GetTime() = 0;
    virtual float GetRealTime() = 0;
};

}  // namespace Vespra
