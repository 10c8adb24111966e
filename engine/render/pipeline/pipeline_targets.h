#pragma once

#include <cstdint>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/render/pipeline/pipeline_description.h"
#include "engine/render/i_post_process_target.h"

namespace zubo::render {

class IPipelineServices;
class ITexture;
class RenderTarget;
class SceneContext;

// A target side in whole pixels, at least 1 and at most the device's limit; sizes and scales from a
// description or a script may be anything, NaN and infinity included.
uint32_t TargetSide(float side, uint32_t limit);

// A named target as draw items and techniques hold it: a container's scene while the target is
// registered. Techniques keep it beyond a reload of the description; from then on it collects nothing,
// so items bound to a target that went are dropped instead of piling up in a scene nobody draws. Items
// reach the scene through WithSceneContext, which a detach on another thread waits for.
class PipelineTargetHandle final : public IPostProcessTarget {
public:
    explicit PipelineTargetHandle(bool container);
    ~PipelineTargetHandle() override;
    SceneContext* GetSceneContext() override;
    bool WithSceneContext(const std::function<void(SceneContext&)>& use) override;
    // The container's scene whether attached or not; null for other targets.
    SceneContext* Scene() const { return scene.get(); }
    // Main thread: the target goes from the pipeline and its scene is emptied.
    void Detach();

private:
    std::unique_ptr<SceneContext> scene;
    std::atomic<bool> attached{true};
    // Held while items go into the scene and while it is emptied at the detach.
    std::mutex sceneLock;
};

// One named target of the pipeline.
struct PipelineTargetN {
    std::shared_ptr<PipelineTargetSer> declaration;
    std::shared_ptr<PipelineTargetHandle> handle;
    // Only for a container target.
    SceneContext* Container() const { return handle != nullptr ? handle->Scene() : nullptr; }
    RenderTarget* renderTarget = nullptr;
    RenderTarget* multisampleTarget = nullptr;
    // Counted.
    ITexture* texture = nullptr;
    ITexture* depthTexture = nullptr;
    ~PipelineTargetN();
};

// What target creation reads of the pipeline.
struct PipelineTargetSettings {
    bool allowDepthTexture = false;
    uint32_t sampleCount = 0;
    bool refreshClearColor = false;
    bool blendBuffer = false;
    image::PixelFormat redirectFormat;
    // Not counted; the depth texture of "Redirect" when depth textures are allowed.
    ITexture* sceneDepthTexture = nullptr;
};

// The named targets: built-in, declared, and those of render targets running their own pipeline.
class PipelineTargetMap {
public:
    PipelineTargetMap(IPipelineServices& services, PipelineTargetSettings& settings)
        : services(services), settings(settings) {}
    ~PipelineTargetMap();
    PipelineTargetMap(const PipelineTargetMap&) = delete;
    PipelineTargetMap& operator=(const PipelineTargetMap&) = delete;

    // Empties the map first.
    void RegisterBuiltinTargets();
    void RegisterTarget(const std::shared_ptr<PipelineTargetSer>& declaration);
    PipelineTargetN* Find(const std::string& name);
    // Any thread (techniques load on the loader's workers): the handle of a declared or built-in
    // target, null for other names.
    std::shared_ptr<PipelineTargetHandle> FindHandle(const std::string& name) const;
    // Empties the scene of every container target: once a frame, after it was drawn.
    void ClearContainers();
    // False after a log line when the name is unknown or the target cannot be made.
    bool CreateRenderTarget(const std::string& name, uint32_t width, uint32_t height, bool wantDepthTexture);
    void ReleaseTarget(PipelineTargetN& record);
    void ReleaseAll();
    // Gives the record the scene depth when its declaration asks for it.
    void ApplyDepthSharing(PipelineTargetN& record);
    // A record bound to the render target of a target with its own pipeline.
    void AddTargetPipeline(const std::string& name, RenderTarget* target);
    void RemoveTargetPipeline(const std::string& name);
    // Which stages use which target, recorded while the process-wide switch is on.
    static void SetUsageTracking(bool on);
    static bool IsUsageTracking();
    // Stages are told apart by identity: the two copy stages share a name.
    void NoteUse(const std::string& target, const void* stage, const std::string& stageName);
    // The stage is bound anew or its targets went.
    void ForgetUses(const void* stage);
    // The names of the stages that use the target.
    std::set<std::string> GetUsers(const std::string& target) const;
    template <typename Visit>
    void ForEach(Visit visit) {
        for (auto& [name, record] : targets) {
            visit(name, *record);
        }
    }

private:
    std::shared_ptr<PipelineTargetSer> BuiltinDeclaration(const std::string& id, image::PixelFormat format);
    void CreateMultisampleRedirect(PipelineTargetN& record, uint32_t width, uint32_t height);

    IPipelineServices& services;
    PipelineTargetSettings& settings;
    std::map<std::string, std::unique_ptr<PipelineTargetN>> targets;
    std::map<std::string, std::unique_ptr<PipelineTargetN>> targetPipelines;
    // The handles of `targets`, read off the main thread.
    mutable std::mutex handlesLock;
    std::map<std::string, std::shared_ptr<PipelineTargetHandle>> handles;
    std::map<std::string, std::map<const void*, std::string>> users;
};

}  // namespace zubo::render
