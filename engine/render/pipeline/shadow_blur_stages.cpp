#include "engine/render/pipeline/shadow_blur_stages.h"

#include "engine/material/shadow_stage.h"
#include "engine/render/pipeline/pipeline_stage.h"
#include "engine/render/render_target.h"

namespace zubo::render {
namespace {

class StageBlur final : public IShadowBlur {
public:
    StageBlur(PostProcessPipeline& pipeline, IPipelineServices& services) : stage(pipeline, services) {}
    // The quad drawer keys its buffers by the stage's quad list, which goes with the blur (a map makes a new
    // blur each time it is made again).
    ~StageBlur() override { stage.ReleaseQuads(); }

    bool Setup(IRenderer& renderer, RenderTarget& first, RenderTarget& second, ITexture& firstTexture,
               ITexture& secondTexture) {
        if (!ShadowStage(stage).Setup(renderer, &first, &second, &firstTexture, &secondTexture)) {
            return false;
        }
        // No description binds these passes: they draw into the map's own targets, given above.
        for (PipelineStage::Pass& pass : stage.GetPasses()) {
            pass.target = static_cast<RenderTarget*>(pass.record.target);
        }
        stage.BuildQuads();
        return true;
    }

    void Run() override {
        if (stage.IsSupported()) {
            stage.Draw();
        }
    }

private:
    PipelineStage stage;
};

}  // namespace

std::unique_ptr<IShadowBlur> ShadowBlurStages::Create(RenderTarget& first, RenderTarget& second, ITexture& firstTexture,
                                                      ITexture& secondTexture) {
    auto blur = std::make_unique<StageBlur>(pipeline, services);
    if (!blur->Setup(renderer, first, second, firstTexture, secondTexture)) {
        return nullptr;
    }
    return blur;
}

}  // namespace zubo::render
