#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/i_renderer.h"
#include "engine/render/render_step.h"
#include "engine/render/ui_render_step.h"

namespace zubo::render {

class D3DDevice;
class ISceneContext;
class RenderContext;
class RenderTarget;
class RenderTargetMgr;

// The frame: from BeginFrame through the registered render steps to Present, with device loss
// and reset handling and the deferred release of objects the frame may still draw with.
class Renderer {
public:
    Renderer(D3DDevice& owner, RenderTargetMgr& targets);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(void* window, const RenderMode& mode);
    // 0 on success, -1 when the mode cannot be set (the old one stays).
    int32_t SetRenderMode(const RenderMode& mode);
    void Shutdown();

    bool BeginFrame();
    void AddRenderStep(uint32_t kind, uint8_t targetId, ISceneContext* sceneContext, RenderOperationList* operations);
    void AddCustomStep(std::shared_ptr<ICustomStep> custom);
    void AddRenderContext(RenderContext* item);
    // The default target of later entries; false when no target has the id.
    bool SetRenderTarget(uint8_t id);
    void RenderSteps();
    bool RenderFrame();
    void EndFrame();
    void Present();
    void FlipFrameIndex();
    // Keeps the object until two frames later, after that frame's steps have run.
    bool DeferRelease(std::shared_ptr<void> object);
    void ReleaseDeferred();

    uint8_t GetDefaultTargetId() const { return defaultTargetId; }
    size_t GetEntryCount() const { return entries.size(); }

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
    void ClearBackBuffer(uint32_t flags);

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
};

}  // namespace zubo::render
