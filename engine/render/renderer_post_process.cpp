// The renderer's post-process services: each reaches the pipeline when one is set, and answers as
// without a pipeline otherwise.
#include "engine/render/i_post_process_pipeline.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"

namespace zubo::render {

// Null is accepted and puts the services below back to their answers without a pipeline. The
// pointer is stored and registered with the managers before the start options are applied, so that
// step runs with the new pipeline in place. The previous pipeline is not deleted here.
void Renderer::SetPostProcessPipeline(IPostProcessPipeline* pipeline) {
    postProcess = pipeline;
    managers.Set(RenderManagerRole::PostProcessPipeline, pipeline);
    ApplyPipelineStartOptions();
}

void Renderer::StartAfterInit() {
    if (postProcess != nullptr) {
        postProcess->Init();
    }
}

void Renderer::SetPostProcessActive(const char* name, bool active) {
    if (postProcess != nullptr && name != nullptr) {
        postProcess->EnableStage(name, active);
    }
}

void Renderer::SetPostProcessTestClear(bool enable) {
    if (postProcess != nullptr) {
        postProcess->SetRefreshClearColor(enable);
    }
}

bool Renderer::IsPostProcessSupported(const char* name) {
    return postProcess != nullptr && name != nullptr && postProcess->IsStageSupported(name);
}

// Zero also stands for a missing pipeline or name, so a caller can't tell those from a stage whose
// state is 0.
int32_t Renderer::GetPostProcessDrawState(const char* name) {
    return postProcess != nullptr && name != nullptr ? postProcess->GetStageState(name) : 0;
}

void Renderer::SetPostProcessDrawState(const char* name, int32_t state) {
    if (postProcess != nullptr && name != nullptr) {
        postProcess->SetStageState(name, state);
    }
}

IMaterial* Renderer::GetPostProcessMaterial(const char* name, int32_t command) {
    return postProcess != nullptr && name != nullptr ? postProcess->GetStageMaterial(name, command) : nullptr;
}

int32_t Renderer::GetPostProcessCmdCount(const char* name) {
    return postProcess != nullptr && name != nullptr ? postProcess->GetStagePassCount(name) : 0;
}

// Adds the active stage names after those already in the list; a caller wanting only the current
// ones clears it first.
void Renderer::GetActivePostProcesses(std::vector<std::string>& names) {
    if (postProcess != nullptr) {
        const std::vector<std::string> active = postProcess->GetActiveStages();
        names.insert(names.end(), active.begin(), active.end());
    }
}

void Renderer::ClearInactivePostProcesses() {
    if (postProcess != nullptr) {
        postProcess->ClearInactiveStages();
    }
}

// The range test comes before the cast to eight bits, since 256 would otherwise wrap to 0 and name
// another target. 255 is the highest id accepted.
bool Renderer::InsertPostProcessTarget(const char* name, int32_t targetId) {
    return postProcess != nullptr && name != nullptr && targetId >= 0 && targetId <= 0xFF &&
           postProcess->AddTargetPipeline(name, static_cast<uint8_t>(targetId));
}

// True means the request reached the pipeline; it doesn't tell whether a target of that name
// existed.
bool Renderer::RemovePostProcessTarget(const char* name) {
    if (postProcess == nullptr || name == nullptr) {
        return false;
    }
    postProcess->RemoveTargetPipeline(name);
    return true;
}

void Renderer::SetDrawPostPPStageWithSceneDepth(bool enable) {
    if (postProcess != nullptr) {
        postProcess->SetRestoreSceneDepth(enable);
    }
}

void Renderer::SetPostProcessInputTexture(const char* name, ITexture* texture) {
    if (postProcess != nullptr && name != nullptr) {
        postProcess->SetInputTexture(name, texture);
    }
}

void Renderer::AddBlurArea(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    if (postProcess != nullptr) {
        // The pipeline takes left, top, right, bottom, so the middle two arguments change places:
        // a call with 10, 50, 20, 80 is passed on as 10, 20, 50, 80.
        postProcess->AddBlurArea(float(left), float(top), float(right), float(bottom));
    }
}

void Renderer::ClearBlurAreas() {
    if (postProcess != nullptr) {
        postProcess->ClearBlurAreas();
    }
}

void Renderer::ReloadPostProcess() {
    if (postProcess != nullptr) {
        postProcess->Reload("");
    }
}

// A null path is ignored and does not fall back to ReloadPostProcess.
void Renderer::ReloadPostProcessFromFile(const char* path) {
    if (postProcess != nullptr && path != nullptr) {
        postProcess->Reload(path);
    }
}

void Renderer::SetForceRedirect(bool enable) {
    if (postProcess != nullptr) {
        postProcess->SetForcedRedirect(enable);
    }
}

void Renderer::SetRedirectFloatFormat(uint64_t format) {
    if (postProcess != nullptr) {
        postProcess->SetRedirectFloatFormat(format);
    }
}

void Renderer::RebuildRedirectTarget() {
    if (postProcess != nullptr) {
        postProcess->ApplyRedirectFormat();
    }
}

void Renderer::SetMsaaSampleCount(int32_t count) {
    if (postProcess != nullptr) {
        // Negative counts become 0 before the conversion, because -1 would turn into 4294967295 as
        // an unsigned value.
        postProcess->SetSampleCount(count > 0 ? static_cast<uint32_t>(count) : 0);
    }
}

void Renderer::SetBackgroundColor(uint32_t color) {
    // Kept in the renderer even when no pipeline is set, so the color is not lost; the pipeline
    // gets it here only if it already exists.
    backgroundColor = color;
    if (postProcess != nullptr) {
        postProcess->SetClearColor(color);
    }
}

}  // namespace zubo::render
