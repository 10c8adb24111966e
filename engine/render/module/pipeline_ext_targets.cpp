/*
 * Forwards lookups to the post-process pipeline it holds by reference, so it must be destroyed
 * before that pipeline.
 */
#include "engine/render/module/pipeline_ext_targets.h"

#include "engine/render/pipeline/pipeline_stage.h"
#include "engine/render/pipeline/post_process_pipeline.h"

namespace zubo::render {

RenderTarget* PipelineExtTargets::FindTarget(const char* name) {
    // A name the pipeline does not find gives null rather than an entry without a target.
    PipelineTargetN* target = pipeline.Targets().Find(name);
    return target != nullptr ? target->renderTarget : nullptr;
}

ITexture* PipelineExtTargets::GetSceneDepthTexture() { return pipeline.GetSceneDepthTexture(); }

bool PipelineExtTargets::IsStageEnabled(const char* name) {
    const PipelineStage* stage = pipeline.FindStage(name);
    // An unknown stage counts as disabled.
    return stage != nullptr && stage->IsEnabled();
}

IMaterial* PipelineExtTargets::GetStageMaterial(const char* name, int32_t pass) {
    return pipeline.GetStageMaterial(name, pass);
}

}  // namespace zubo::render
