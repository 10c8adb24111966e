#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/i_render_manager.h"

namespace zubo::render {

class IMaterial;
class IPostProcessTarget;
class ISceneContext;
class ITexture;
class RenderTarget;

// The chain whose last stage draws into the back buffer.
inline constexpr const char* kBackBufferChain = "[BackBuffer]";
// The scene's queue drawn over the chain's picture.
inline constexpr uint32_t kPostSceneQueue = 0xD0;

// The post-process pipeline as the renderer drives it: the frame's redirect of the main scene, the
// chain after the steps, device loss, and the scripts' switches.
class IPostProcessPipeline : public IRenderManager {
public:
    // Switches stages for the scene and makes the redirect target current and cleared; the target the
    // main scene is drawn into instead of the back buffer, or null when nothing is redirected.
    virtual RenderTarget* RedirectScene(ISceneContext* scene, uint32_t clearColor) = 0;
    // Runs the stages over the redirected scene into the output: "[BackBuffer]" or the pipeline name
    // of a render target that runs a chain of its own. True when it kept the target: it drew the
    // scene's post-scene queue itself, with the scene depth.
    virtual bool RenderPostProcess(const std::string& output, ISceneContext* scene) = 0;
    // Reads the description and builds the stages, once the device is there; false without a description.
    virtual bool Init() = 0;
    // Any thread: a declared or built-in target ("[BlendBuffer]") as draw items reach it; null for
    // other names.
    virtual std::shared_ptr<IPostProcessTarget> FindTarget(const std::string& name) = 0;

    virtual void EnableStage(const std::string& id, bool on) = 0;
    virtual bool IsStageSupported(const std::string& id) = 0;
    virtual int32_t GetStageState(const std::string& id) = 0;
    virtual void SetStageState(const std::string& id, int32_t value) = 0;
    // Null when the stage or the pass is missing; no reference for the caller.
    virtual IMaterial* GetStageMaterial(const std::string& id, int32_t pass) = 0;
    virtual int32_t GetStagePassCount(const std::string& id) = 0;
    virtual std::vector<std::string> GetActiveStages() const = 0;
    // Gives back the targets and quad buffers that only stages not enabled hold; enabling such a
    // stage makes its targets again.
    virtual void ClearInactiveStages() = 0;
    virtual bool AddTargetPipeline(const std::string& name, uint8_t targetId) = 0;
    virtual void RemoveTargetPipeline(const std::string& name) = 0;
    virtual void SetRestoreSceneDepth(bool on) = 0;
    // Not counted; null clears it.
    virtual void SetInputTexture(const std::string& name, ITexture* texture) = 0;
    virtual void AddBlurArea(float left, float top, float right, float bottom) = 0;
    virtual void ClearBlurAreas() = 0;
    // Reads the description file again; an empty name keeps the current file.
    virtual void Reload(const std::string& fileName) = 0;
    virtual void SetRefreshClearColor(bool on) = 0;
    virtual void SetForcedRedirect(bool on) = 0;
    // Registers "[BlendBuffer]" from the next Init on.
    virtual void SetBlendBuffer(bool on) = 0;
    virtual void SetSampleCount(uint32_t count) = 0;
    virtual void SetRedirectFloatFormat(uint64_t format) = 0;
    virtual void ApplyRedirectFormat() = 0;
    virtual void SetClearColor(uint32_t color) = 0;
    // A stereo display takes the chain's picture from "GearVRTarget" instead of the back buffer.
    virtual void SetStereo(bool on) = 0;
    // The render target of "GearVRTarget" while stereo; null otherwise or before it is made.
    virtual RenderTarget* GetStereoTarget() = 0;
    // The depth texture the redirected scene is drawn over; null while depth textures are not allowed or
    // before the targets are made.
    virtual ITexture* GetSceneDepthTexture() const = 0;

protected:
    ~IPostProcessPipeline() = default;
};

}  // namespace zubo::render
