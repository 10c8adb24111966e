#pragma once

#include <cstdint>
#include <memory>

#include "engine/fx/vespra_curve_animation.h"

namespace zubo::device {
class ZuboDevice;
}

namespace zubo::fx {
class PipelineContext;
}

namespace zubo::render {

class QualityTables;

// What the effect manager uses of the renderer, its device and the asynchronous loader.
class IEffectHost {
public:
    virtual device::ZuboDevice& GetDevice() = 0;
    // The render quality level, 0 to 4.
    virtual int32_t GetRenderQuality() = 0;
    virtual bool IsHdrPipelineOn() = 0;
    // The quality and HDR-pipeline macro tables of the render quality document.
    virtual const QualityTables& GetQualityTables() = 0;
    // The value "SP_QUALITY_LEVEL" takes: the scripts' effect quality, 2 unless they set it.
    virtual int32_t GetEffectQualityLevel() = 0;
    // The renderer's time in milliseconds.
    virtual double GetTimeMs() = 0;
    // The loader's answer that effects are not shared now.
    virtual bool IsSharingOff() = 0;
    // The loader's answer that loads run at once (effects made on its thread are then not deferred).
    virtual bool IsImmediateMode() = 0;
    // The maker of the render side's kind of curve animation, for the curves of shader maps.
    virtual Vespra::CurveAnimationMaker GetCurveAnimationMaker() = 0;
    // The process-wide pipeline context, once made.
    virtual void RegisterPipelineContext(const std::shared_ptr<fx::PipelineContext>& context) = 0;

protected:
    ~IEffectHost() = default;
};

}  // namespace zubo::render
