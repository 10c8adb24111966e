#pragma once

#include <memory>

namespace zubo::fx {

class IPipeline;
class States;
struct ShaderSource;
struct AttributeList;

// The face of the device that effects apply their states and pipelines to.
class IApplied {
public:
    virtual ~IApplied() = default;
    virtual void ApplyRenderState(unsigned state, unsigned value) = 0;
    // Every present state of a render block, ascending.
    virtual void ApplyRenderStateBlock(const States& block);
    virtual void ApplySamplerState(unsigned sampler, unsigned state, unsigned value) = 0;
    virtual void ApplySamplerStateBlock(unsigned sampler, const States* block) = 0;
    virtual States* GetDefaultSamplerStates() = 0;
    // From a program image of the back end's own cache format; empty on failure.
    virtual std::shared_ptr<IPipeline> CreatePipeline(const char* data, unsigned size,
                                                      const AttributeList& attributes) = 0;
    virtual std::shared_ptr<IPipeline> CreatePipelineFromSource(std::shared_ptr<ShaderSource> vertex,
                                                                std::shared_ptr<ShaderSource> pixel,
                                                                const AttributeList& attributes) = 0;
    virtual void ApplyPipeline(std::shared_ptr<IPipeline> pipeline) = 0;
};

}  // namespace zubo::fx
