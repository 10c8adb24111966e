#pragma once

#include "engine/render/ext/i_ext_targets.h"

namespace zubo::render {

class PostProcessPipeline;

// The post-process pipeline's targets, scene depth and stages as the technique extensions reach them.
class PipelineExtTargets final : public IExtTargets {
public:
    explicit PipelineExtTargets(PostProcessPipeline& pipeline) : pipeline(pipeline) {}

    RenderTarget* FindTarget(const char* name) override;
    ITexture* GetSceneDepthTexture() override;
    bool IsStageEnabled(const char* name) override;
    IMaterial* GetStageMaterial(const char* name, int32_t pass) override;

private:
    PostProcessPipeline& pipeline;
};

}  // namespace zubo::render
