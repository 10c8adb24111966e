#pragma once

#include <memory>

#include "engine/render/i_shadow_blur.h"

namespace zubo::render {

class IPipelineServices;
class IRenderer;
class PostProcessPipeline;

// The direction maps' exponential blurs: each a pipeline stage that the shadow stage fills with its
// two passes, drawn over clip-space quads by the pipeline's quad drawer.
class ShadowBlurStages final : public IShadowBlurFactory {
public:
    ShadowBlurStages(PostProcessPipeline& pipeline, IPipelineServices& services, IRenderer& renderer)
        : pipeline(pipeline), services(services), renderer(renderer) {}

    std::unique_ptr<IShadowBlur> Create(RenderTarget& first, RenderTarget& second, ITexture& firstTexture,
                                        ITexture& secondTexture) override;

private:
    PostProcessPipeline& pipeline;
    IPipelineServices& services;
    IRenderer& renderer;
};

}  // namespace zubo::render
