#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/frame_tracker.h"
#include "engine/render/pending_renderer_services.h"
#include "engine/render/quality_tables.h"
#include "engine/render/render_manager_set.h"
#include "engine/render/render_step.h"
#include "engine/render/ui_render_step.h"

namespace zubo::render {

class D3DDevice;
class ISceneContext;
class IWeatherStep;
class RenderContext;
class RenderTarget;
class RenderTargetMgr;

// The frame: from BeginFrame through the registered render steps to Present, with device loss
// and reset handling and the deferred release of objects the frame may still draw with. The game
// reaches it as "IRenderer_1.49" under its own names of the frame operations.
class Renderer : public PendingRendererServices {
public:
    Renderer(D3DDevice& owner, RenderTargetMgr& targets, FrameTracker& tracker = FrameTracker::Get());
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(void* window, const RenderMode& mode) override;
    // 0 on success, -1 when the mode cannot be set (the old one stays).
    int32_t SetRenderMode(const RenderMode& mode) override;
    void Shutdown();

    // The game's names of the frame: CheckDevice is BeginFrame, SetStage SetRenderTarget,
    // PostProcess DrawText, FlipFrameParity FlipFrameIndex, FinishFrame RenderFrame.
    bool CheckDevice() override { return BeginFrame(); }
    bool SetStage(uint32_t stage) override { return SetRenderTarget(static_cast<uint8_t>(stage)); }
    int32_t PostProcess() override { return DrawText(); }
    void FlipFrameParity() override { FlipFrameIndex(); }
    int32_t FinishFrame() override { return RenderFrame() ? 1 : 0; }
    // The context lives with the device (or its render thread); the main thread never rebinds it.
    bool NeedsContextRebind() override { return false; }
    int32_t SetFrameValue(int32_t value) override;
    int32_t GetFrameValue() override { return frameValue; }
    void SetRedirectScale(float scale, bool rebuild) override;
    float GetRedirectScale() override { return redirectScale; }
    int32_t GetDeviceType() override;
    bool IsTextureFormatSupported(uint64_t format) override;

    virtual bool BeginFrame();
    void AddRenderStep(uint32_t kind, uint8_t targetId, ISceneContext* sceneContext,
                       RenderOperationList* operations) override;
    void AddCustomStep(std::shared_ptr<ICustomStep> custom) override;
    void AddRenderContext(RenderContext* item) override;
    // The default target of later entries; false when no target has the id.
    bool SetRenderTarget(uint8_t id);
    // Flushes the frame's queued text; 0.
    int32_t DrawText();
    void RenderSteps() override;
    virtual bool RenderFrame();
    void EndFrame() override;
    void Present() override;
    void FlipFrameIndex();
    // Keeps the object until two frames later, after that frame's steps have run.
    bool DeferRelease(std::shared_ptr<void> object) override;
    void ReleaseDeferred() override;

    void SetRenderQuality(int32_t quality);
    int32_t GetRenderQuality() const { return renderQuality; }
    QualityTables& GetQualityTables() { return qualityTables; }
    // The managers the frame, loss, reset and shut-down call; the render targets are filled in.
    RenderManagerSet& GetManagers() { return managers; }
    // Called each time the global shader parameters are refilled: the device uploads them again.
    void StampGlobalParameters();

    uint8_t GetDefaultTargetId() const { return defaultTargetId; }
    size_t GetEntryCount() const { return entries.size(); }

    // ---- Weather (renderer_weather.cpp) ----
    // The sky step the scripts reach as the weather; not owned, null for none.
    void SetWeatherStep(IWeatherStep* step);
    IWeather* GetWeather() override;
    void EnableWeather(bool enable) override;
    // ---- end of the weather ----

private:
    struct Entry {
        RenderStep* step = nullptr;
        ISceneContext* sceneContext = nullptr;
        RenderTarget* target = nullptr;
        RenderOperationList* operations = nullptr;
        uint32_t kind = 0;
    };

    class DeviceCallback : public IDeviceCallback {
    public:
        explicit DeviceCallback(Renderer& renderer) : renderer(renderer) {}
        void OnDeviceLost() override;
        void OnDeviceRestored() override;

    private:
        Renderer& renderer;
    };

    RenderStep* BuiltInStep(uint32_t kind);
    void RunEntry(Entry& entry, bool& prepared);

protected:
    void ClearBackBuffer(uint32_t flags);
    // Checks the device, releases what the frame before last deferred, clears the swap chains that
    // asked for it and waits for the render thread's frame; false when lost.
    bool PrepareFrameDrawing();
    // The scene contexts of the frame's main-scene entries, in registration order.
    std::vector<ISceneContext*> MainSceneContexts() const;
    void FinishFrameDrawing();
    // The back-buffer target, or null before Init.
    RenderTarget* BackBuffer();
    D3DDevice& GetOwner() { return owner; }
    RenderTargetMgr& GetTargets() { return targets; }

private:
    // Objects deferred in a frame are released when the frame index comes round to their list
    // again, two flips later.
    static constexpr size_t kDeferredLists = 3;

    D3DDevice& owner;
    RenderTargetMgr& targets;
    DeviceCallback deviceCallback{*this};
    std::vector<Entry> entries;
    Entry* currentEntry = nullptr;
    uint8_t defaultTargetId = 0xFF;
    RenderStep defaultStep;
    RenderStep* currentStep = &defaultStep;
    RenderStep sceneStep;
    RenderStep plainStep;
    UIRenderStep uiStep;
    std::vector<std::unique_ptr<CustomStep>> customSteps;
    size_t usedCustomSteps = 0;
    std::array<std::vector<std::shared_ptr<void>>, kDeferredLists> deferred;
    size_t frameIndex = 0;
    bool callbackRegistered = false;
    FrameTracker& tracker;
    // Set once RenderFrame waited for the render thread: Present then hands the frame over, so that
    // every wait gets its delimiter even when the device is lost in between.
    bool frameWaited = false;
    int32_t frameValue = 0;
    float redirectScale = 1.0f;
    int32_t renderQuality = 1;
    QualityTables qualityTables;
    RenderManagerSet managers;
    // Weather: not owned.
    IWeatherStep* weatherStep = nullptr;
};

}  // namespace zubo::render
