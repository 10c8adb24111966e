#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/pipeline/pipeline_description.h"
#include "engine/pipeline/pipeline_targets.h"
#include "engine/render/i_post_process_pipeline.h"

namespace zubo::render {

class IMaterial;
class IPipelineServices;
class ISceneContext;
class ITexture;
class PipelineStage;
class RenderTarget;

// The chain that carries the scene drawn into "Redirect" through the enabled stages, by the ping-pong
// targets "PipeTarget0" and "PipeTarget1", into the back buffer.
class PostProcessPipeline : public IPostProcessPipeline {
public:
    static constexpr const char* kDefaultFile = "common\\pipeline\\pipeline.xml";

    explicit PostProcessPipeline(IPipelineServices& services);
    ~PostProcessPipeline();
    PostProcessPipeline(const PostProcessPipeline&) = delete;
    PostProcessPipeline& operator=(const PostProcessPipeline&) = delete;

    // Loads the description (cached by file name) and builds the stages.
    bool Init() override;
    void CreateTargets();
    void Setup();
    void EnableStage(const std::string& id, bool on) override;
    void SetStageState(const std::string& id, int32_t value) override;
    void ApplyRedirectFormat() override;
    void SetClearColor(uint32_t color) override;
    // Not counted.
    void SetInputTexture(const std::string& name, ITexture* texture) override;
    void RenderContainers(ISceneContext* current);
    void PrepareFrame(ISceneContext* current);
    void BeginRedirect(uint32_t clearColor);
    void RenderPostProcess(const std::string& output, ISceneContext* current = nullptr);
    void ReleaseTargets();

    // The renderer's frame.
    RenderTarget* RedirectScene(ISceneContext* scene, uint32_t clearColor) override;
    void OnStepsDone() override;
    void OnDeviceLost() override { ReleaseTargets(); }
    void Shutdown() override;

    // The script switches.
    // Destroys the stages, reads the named file again (an empty name: the current one) and builds anew.
    void Reload(const std::string& fileName) override;
    void SetForcedRedirect(bool on) override { forcedRedirect = on; }
    void SetSampleCount(uint32_t count) override;
    void SetRedirectFloatFormat(uint64_t format) override;
    void SetRestoreSceneDepth(bool on) override;
    void SetRefreshClearColor(bool on) override { settings.refreshClearColor = on; }
    void SetBlendBuffer(bool on) { settings.blendBuffer = on; }
    void AddBlurArea(float left, float top, float right, float bottom) override;
    void ClearBlurAreas() override;
    std::vector<std::string> GetActiveStages() const override;
    bool IsStageSupported(const std::string& id) override;
    int32_t GetStageState(const std::string& id) override;
    IMaterial* GetStageMaterial(const std::string& id, int32_t pass) override;
    int32_t GetStagePassCount(const std::string& id) override;
    bool AddTargetPipeline(const std::string& name, uint8_t targetId) override;
    void RemoveTargetPipeline(const std::string& name) override;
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
    // The back buffer's size times the redirect scale, in whole pixels.
    void RedirectSize(uint32_t& width, uint32_t& height);

private:
    std::shared_ptr<PipelineListSer> Description();
    void DestroyStages();
    bool AnyStageEnabled() const;
    std::unique_ptr<PipelineStage> MakeCopyStage();
    // Binds the head stage and builds its quads unless it is bound so already.
    void BindHead(const std::string& input, const std::string& output);
    void ForgetHeadBinding();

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
    // What the head stage was last bound to; empty after anything that may change those targets.
    std::string headInput;
    std::string headOutput;
    bool redirectOn = false;
    bool forcedRedirect = false;
    bool useBackZBuffer = false;
    bool restoreSceneDepth = false;
    bool targetsCreated = false;
    bool setUp = false;
    bool passParity = false;
    PipelineStage* lastEnabled = nullptr;
    // The main scene of the frame being drawn.
    ISceneContext* frameScene = nullptr;
};

}  // namespace zubo::render
