#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/pipeline/pipeline_description.h"
#include "engine/pipeline/pipeline_targets.h"

namespace zubo::render {

class IPipelineServices;
class ISceneContext;
class ITexture;
class PipelineStage;
class RenderTarget;

// The chain that carries the scene drawn into "Redirect" through the enabled stages, by the ping-pong
// targets "PipeTarget0" and "PipeTarget1", into the back buffer.
class PostProcessPipeline {
public:
    static constexpr const char* kDefaultFile = "common\\pipeline\\pipeline.xml";

    explicit PostProcessPipeline(IPipelineServices& services);
    ~PostProcessPipeline();
    PostProcessPipeline(const PostProcessPipeline&) = delete;
    PostProcessPipeline& operator=(const PostProcessPipeline&) = delete;

    // Loads the description (cached by file name) and builds the stages.
    bool Init();
    void CreateTargets();
    void Setup();
    void EnableStage(const std::string& id, bool on);
    void SetStageState(const std::string& id, int32_t value);
    void ApplyRedirectFormat();
    void SetClearColor(uint32_t color);
    // Not counted.
    void SetInputTexture(const std::string& name, ITexture* texture);
    void RenderContainers(ISceneContext* current);
    void PrepareFrame(ISceneContext* current);
    void BeginRedirect(uint32_t clearColor);
    void RenderPostProcess(const std::string& output, ISceneContext* current = nullptr);
    void ReleaseTargets();
    void AddTargetPipeline(const std::string& name, RenderTarget* target) { targetMap.AddTargetPipeline(name, target); }
    void RemoveTargetPipeline(const std::string& name) { targetMap.RemoveTargetPipeline(name); }

    // The script switches.
    // Destroys the stages, reads the named file again and builds anew.
    void Reload(const std::string& fileName);
    void SetForcedRedirect(bool on) { forcedRedirect = on; }
    void SetSampleCount(uint32_t count);
    void SetRedirectFloatFormat(image::PixelFormat format);
    void SetRestoreSceneDepth(bool on);
    void SetRefreshClearColor(bool on) { settings.refreshClearColor = on; }
    void SetBlendBuffer(bool on) { settings.blendBuffer = on; }
    void AddBlurArea(float left, float top, float right, float bottom);
    std::vector<std::string> GetActiveStages() const;
    PipelineStage* FindStage(const std::string& id) const;

    PipelineTargetMap& Targets() { return targetMap; }
    ITexture* GetSceneDepthTexture() const { return settings.allowDepthTexture ? settings.sceneDepthTexture : nullptr; }
    ITexture* FindInputTexture(const std::string& name) const;
    const std::vector<std::unique_ptr<PipelineStage>>& GetStages() const { return stages; }
    bool IsRedirectOn() const { return redirectOn; }
    bool IsForcedRedirect() const { return forcedRedirect; }
    bool AreTargetsCreated() const { return targetsCreated; }
    bool IsSetUp() const { return setUp; }
    bool GetPassParity() const { return passParity; }
    const std::string& GetFileName() const { return fileName; }
    void SetFileName(const std::string& name) { fileName = name; }
    PipelineStage* GetHeadStage() const { return headStage.get(); }

private:
    std::shared_ptr<PipelineListSer> Description();
    void DestroyStages();
    void RedirectSize(uint32_t& width, uint32_t& height);
    bool AnyStageEnabled() const;
    std::unique_ptr<PipelineStage> MakeCopyStage();

    IPipelineServices& services;
    PipelineTargetSettings settings;
    PipelineTargetMap targetMap{services, settings};
    std::map<std::string, std::shared_ptr<PipelineListSer>> descriptions;
    std::vector<std::unique_ptr<PipelineStage>> stages;
    std::unique_ptr<PipelineStage> headStage;
    std::unique_ptr<PipelineStage> spareStage;
    std::map<std::string, ITexture*> inputTextures;
    std::string fileName = kDefaultFile;
    std::string currentSource;
    bool redirectOn = false;
    bool forcedRedirect = false;
    bool useBackZBuffer = false;
    bool restoreSceneDepth = false;
    bool targetsCreated = false;
    bool setUp = false;
    bool passParity = false;
    PipelineStage* lastEnabled = nullptr;
};

}  // namespace zubo::render
