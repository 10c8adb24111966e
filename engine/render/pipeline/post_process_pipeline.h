#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/pipeline/pipeline_description.h"
#include "engine/render/pipeline/pipeline_targets.h"
#include "engine/render/i_post_process_pipeline.h"
#include "engine/render/i_target_services.h"

namespace zubo::render {

class IMaterial;
class IPipelineServices;
class ISceneContext;
class ITexture;
class PipelineStage;
class RenderTarget;

// The chain that carries the scene drawn into "Redirect" through the enabled stages, by the ping-pong
// targets "PipeTarget0" and "PipeTarget1", into the back buffer or a render target running a chain of its own.
class PostProcessPipeline : public IPostProcessPipeline, public ITargetPipelines {
public:
    static constexpr const char* kDefaultFile = "common\\pipeline\\pipeline.xml";

    explicit PostProcessPipeline(IPipelineServices& services);
    ~PostProcessPipeline();
    PostProcessPipeline(const PostProcessPipeline&) = delete;
    PostProcessPipeline& operator=(const PostProcessPipeline&) = delete;

    // Loads the description (cached by file name) and builds the stages.
    bool Init() override;
    std::shared_ptr<IPostProcessTarget> FindTarget(const std::string& name) override {
        return targetMap.FindHandle(name);
    }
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
    // True when it drew the scene's post-scene queue itself, with the scene depth.
    bool RenderPostProcess(const std::string& output, ISceneContext* current) override;
    void ReleaseTargets();

    // The renderer's frame.
    RenderTarget* RedirectScene(ISceneContext* scene, uint32_t clearColor) override;
    void OnDeviceLost() override { ReleaseTargets(); }
    // The container targets' scenes were drawn: they collect the next frame's items.
    void OnStepsDone() override { targetMap.ClearContainers(); }
    void Shutdown() override;

    // The script switches.
    // Destroys the stages, reads the named file again (an empty name: the current one) and builds anew.
    void Reload(const std::string& fileName) override;
    void SetForcedRedirect(bool on) override { forcedRedirect = on; }
    void SetSampleCount(uint32_t count) override;
    void SetRedirectFloatFormat(uint64_t format) override;
    void SetRestoreSceneDepth(bool on) override;
    void SetRefreshClearColor(bool on) override { settings.refreshClearColor = on; }
    void SetBlendBuffer(bool on) override { settings.blendBuffer = on; }
    void SetStereo(bool on) override;
    RenderTarget* GetStereoTarget() override;
    void AddBlurArea(float left, float top, float right, float bottom) override;
    void ClearBlurAreas() override;
    std::vector<std::string> GetActiveStages() const override;
    void ClearInactiveStages() override;
    bool IsStageSupported(const std::string& id) override;
    int32_t GetStageState(const std::string& id) override;
    IMaterial* GetStageMaterial(const std::string& id, int32_t pass) override;
    int32_t GetStagePassCount(const std::string& id) override;
    bool AddTargetPipeline(const std::string& name, uint8_t targetId) override;
    // The render targets' own chains, registered by the targets themselves.
    void AddTargetPipeline(const std::string& name, RenderTarget* target) override;
    void RemoveTargetPipeline(const std::string& name) override;
    PipelineStage* FindStage(const std::string& id) const;

    PipelineTargetMap& Targets() { return targetMap; }
    ITexture* GetSceneDepthTexture() const override {
        return settings.allowDepthTexture ? settings.sceneDepthTexture : nullptr;
    }
    ITexture* FindInputTexture(const std::string& name) const;
    const std::vector<std::unique_ptr<PipelineStage>>& GetStages() const { return stages; }
    bool IsRedirectOn() const { return redirectOn; }
    bool IsForcedRedirect() const { return forcedRedirect; }
    bool AreTargetsCreated() const { return targetsCreated; }
    bool IsSetUp() const { return setUp; }
    bool GetPassParity() const { return passParity; }
    bool IsPostDepthDrawn() const { return postDepthDrawn; }
    const std::string& GetFileName() const { return fileName; }
    void SetFileName(const std::string& name) { fileName = name; }
    PipelineStage* GetHeadStage() const { return headStage.get(); }
    // The back buffer's size times the redirect scale, in whole pixels.
    void RedirectSize(uint32_t& width, uint32_t& height);

private:
    std::shared_ptr<PipelineListSer> Description();
    void DestroyStages();
    bool AnyStageEnabled() const;
    // What a copy stage was last bound to; empty after anything that may change those targets.
    struct CopyBinding {
        std::string input;
        std::string output;
    };

    std::unique_ptr<PipelineStage> MakeCopyStage(uint8_t clearType);
    // Binds the copy stage and builds its quads unless it is bound so already.
    void BindCopy(PipelineStage& stage, CopyBinding& bound, const std::string& input, const std::string& output);
    // Copies the source into the other ping-pong target, given the scene depth for the while, and draws
    // the post-scene queue over it; the target now holding the picture.
    std::string DrawPostScene(ISceneContext& scene, const std::string& source);
    void ForgetBindings();
    // Binds the last enabled stage so that its last "[StageOutput]" pass draws into the output, unless
    // it is bound so already.
    void RouteLastStage(const std::string& output);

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
    CopyBinding headBinding;
    CopyBinding spareBinding;
    bool redirectOn = false;
    bool forcedRedirect = false;
    bool stereo = false;
    bool useBackZBuffer = false;
    bool restoreSceneDepth = false;
    bool targetsCreated = false;
    bool setUp = false;
    bool passParity = false;
    bool postDepthDrawn = false;
    PipelineStage* lastEnabled = nullptr;
    // The last enabled stage's input, the ping-pong target it writes, and the output its last pass
    // draws into.
    std::string lastInput;
    std::string lastPingPong;
    std::string lastOutput;
};

}  // namespace zubo::render
