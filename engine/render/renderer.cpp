/*
 * Runs a frame as a list of entries: BeginFrame empties the list, AddRenderStep and AddCustomStep
 * append to it, and RenderFrame draws the entries in the order they were added. An entry pairs a
 * step object, which is shared and reused, with its own scene, target and operations, so RunEntry
 * loads those into the step just before drawing. EndFrame reports the counters and Present ends
 * the device's frame. Around this, the registered managers are called at start, update, frame,
 * loss, reset and shutdown, with an order list for each phase. Device loss can stop a frame in
 * BeginFrame or before drawing, and the frame's bookkeeping has to stay balanced when it does.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <atomic>

#include "engine/device/device_records.h"
#include "engine/render/thread/render_thread.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/color.h"
#include "engine/render/d3d_device.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/i_ext_technique_lookup.h"
#include "engine/render/i_primitives_manager.h"
#include "engine/render/i_renderer_effect_caches.h"
#include "engine/render/i_post_process_pipeline.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/render_options.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::render {
namespace {

constexpr int32_t kFrameLogLevel = 30;

// Starts above the device's "nothing uploaded yet" stamp of 0, so the first refill is uploaded.
std::atomic<int32_t> g_nextGlobalParamStamp{1};

// RunEntry asks this twice: a clear operation keeps an otherwise empty entry alive, and it
// replaces the clear of the whole target. A null list counts as holding none.
bool HoldsClearOperation(const RenderOperationList* operations) {
    return operations != nullptr && std::any_of(operations->begin(), operations->end(), [](IRenderOperation* op) {
               return op->GetKind() == kClearRenderTargetOp;
           });
}

}  // namespace

// The three references are kept, not copied, so the owner, targets and tracker must outlive the
// renderer.
Renderer::Renderer(D3DDevice& owner, RenderTargetMgr& targets, FrameTracker& tracker)
    : owner(owner), targets(targets), tracker(tracker) {
    managers.Set(RenderManagerRole::RenderTargets, &targets);
    sceneStep.SetRenderer(this);
}

// The owner holds a pointer to a member of this object, so the callback must go before the object
// does. The flag skips this when Init never registered it or Shutdown already removed it.
Renderer::~Renderer() {
    if (callbackRegistered) {
        owner.RemoveDeviceCallback(&deviceCallback);
    }
}

bool Renderer::Init(void* window, const RenderMode& mode) {
    // The second Create runs only if the first fails. When both fail nothing has been registered
    // yet, so the destructor has nothing to undo.
    if (!owner.Create(window, false, mode) && !owner.Create(window, true, mode)) {
        return false;
    }
    // Replaces any scale set before Init.
    redirectScale = GetRenderOptions().redirectBufferScale.value;
    owner.AddDeviceCallback(&deviceCallback);
    callbackRegistered = true;
    owner.UpdateAdapterDescription();
    owner.LogDriverInfo();
    common::LogMessage(kFrameLogLevel, "%s", owner.GetAdapterDescription().c_str());
    SetDepthTextureEnabled(GetRenderOptions().intz.value);
    ApplyStartOptions(mode);
    managers.Run(RenderManagerSet::StartOrder(), &IRenderManager::Start);
    // A failure here leaves the callback registered and the managers started; the flag set above
    // lets Shutdown or the destructor remove the callback.
    if (!targets.CreateBackBuffer()) {
        return false;
    }
    StartTechniques();
    if (extTechniques != nullptr) {
        extTechniques->RegisterAll();
    }
    return true;
}

// Works from the users of the device down to the device itself. The callback is removed before
// DestroyDevice, so no device notification reaches managers that have already shut down.
void Renderer::Shutdown() {
    ReleaseServiceResources();
    managers.Run(RenderManagerSet::ShutdownOrder(), &IRenderManager::Shutdown);
    if (callbackRegistered) {
        owner.RemoveDeviceCallback(&deviceCallback);
        callbackRegistered = false;
    }
    owner.DestroyDevice();
}

// The requested mode is completed and checked before the device is touched, so a refusal at that
// stage leaves the current mode running. A failure in ChangeMode itself is answered by changing
// back, and the result is -1 whether or not that succeeds.
int32_t Renderer::SetRenderMode(const RenderMode& given) {
    common::LogMessage(kFrameLogLevel, "Set render mode: %d %d %d %d %d", given.width, given.height, given.colorDepth,
                       given.windowed ? 1 : 0, given.multisample);
    RenderMode mode = given;
    // Zero means "same as the mode": 1280 x 720 with a back buffer of 0 x 0 becomes 1280 x 720 for
    // both. With a back buffer width of 1920 instead, the size check below uses 1920, the larger
    // of the two.
    if (mode.backBufferWidth == 0) {
        mode.backBufferWidth = mode.width;
    }
    if (mode.backBufferHeight == 0) {
        mode.backBufferHeight = mode.height;
    }
    // The frame's screen-sized buffers follow the mode.
    if (!FitsDevice(std::max(mode.width, mode.backBufferWidth), std::max(mode.height, mode.backBufferHeight),
                    "A render mode")) {
        return -1;
    }
    if (!owner.CanSetMode(mode)) {
        return -1;
    }
    // Taken by value, so the way back does not depend on what ChangeMode does to the owner's mode.
    const RenderMode old = *owner.GetMode();
    if (!owner.ChangeMode(mode)) {
        if (owner.ChangeMode(old)) {
            common::LogMessage(kFrameLogLevel, "Auto set render mode to old mode: %d %d %d %d %d ", old.width,
                               old.height, old.colorDepth, old.windowed ? 1 : 0, old.multisample);
        }
        return -1;
    }
    owner.UpdateAdapterDescription();
    owner.SetViewport(
        Viewport{0, 0, static_cast<uint32_t>(mode.width), static_cast<uint32_t>(mode.height), 0.0f, 1.0f});
    // The target keeps a viewport of its own, which has to follow the new size before it is
    // applied.
    if (RenderTarget* back = BackBuffer()) {
        back->SetViewport(owner.GetViewport());
        back->Apply();
    }
    ClearBackBuffer(device::kClearColor | device::kClearDepth | device::kClearStencil);
    return 0;
}

RenderTarget* Renderer::BackBuffer() { return targets.GetTarget(kBackBufferTargetId); }

void Renderer::ClearBackBuffer(uint32_t flags) {
    const RenderTarget* back = BackBuffer();
    // Without a back-buffer target the colour is opaque black. Depth goes to 1.0, the far end of
    // the default viewport range.
    owner.Clear(back != nullptr ? back->GetClearColor().argb : 0xFF000000, flags, 1.0f);
}

int32_t Renderer::SetFrameValue(int32_t value) {
    frameValue = value;
    return frameValue;
}

// Without a rebuild only the number changes; the caller then has to call RebuildRedirectTarget
// itself.
void Renderer::SetRedirectScale(float scale, bool rebuild) {
    common::LogMessage(kFrameLogLevel, "!!!!!!!!!!!! set redirect scale from %f to %f", redirectScale, scale);
    redirectScale = scale;
    if (rebuild) {
        RebuildRedirectTarget();
    }
}

int32_t Renderer::GetDeviceType() { return owner.GetDeviceType(); }

bool Renderer::IsTextureFormatSupported(uint64_t format) {
    device::ZuboDevice* device = owner.GetDevice();
    return device != nullptr && device->IsTextureFormatSupported(image::PixelFormat(format));
}

// The smallest block stands for the family: a device either decodes ASTC or it does not.
bool Renderer::IsAstcSupported() { return IsTextureFormatSupported(image::PixelFormat::ASTC_RGBA_4x4.value); }

void Renderer::StampGlobalParameters() {
    if (device::ZuboDevice* device = owner.GetDevice()) {
        // fetch_add returns the value before the increment, so the stamps run 1, 2, 3 and so on,
        // across all renderers. Relaxed order is enough because the counter only has to give
        // distinct numbers and publishes no other data.
        device->globalParamStamp = g_nextGlobalParamStamp.fetch_add(1, std::memory_order_relaxed);
    }
}

void Renderer::Update() {
    // Reading and then resetting the timer makes the sum cover each interval once: updates 16 ms
    // and 17 ms apart add 33 ms.
    frameTime += frameTimer.GetElapsedMs();
    frameTimer.Reset();
    managers.Run(RenderManagerSet::UpdateOrder(), &IRenderManager::Update);
}

bool Renderer::BeginFrame() {
    owner.CheckDevice();
    if (owner.IsLost()) {
        return false;
    }
    // If a begin is still pending from an earlier call, the device frame is not begun again, but
    // the lists and counters below are still reset. EndFrame clears the pending state.
    if (!owner.IsBeginFramePending() && !owner.BeginDeviceFrame()) {
        return false;
    }
    // Points into the entry list, so it is dropped before the list is cleared.
    currentEntry = nullptr;
    renderData.PrepareAll();
    defaultTargetId = kBackBufferTargetId;
    entries.clear();
    geometryDraws = 0;
    GetFrameDrawStatistics() = DrawStatistics{};
    managers.Run(RenderManagerSet::FrameStartOrder(), &IRenderManager::OnFrameStart);
    return true;
}

// Kind 0 and kSceneStepKind share one step object. An unknown kind gives null, and its entry can
// then still clear its target.
RenderStep* Renderer::BuiltInStep(uint32_t kind) {
    switch (kind) {
        case 0:
        case kSceneStepKind:
            return &sceneStep;
        case kPlainStepKind:
            return &plainStep;
        case kUIStepKind:
            return &uiStep;
        default:
            return nullptr;
    }
}

void Renderer::AddRenderStep(uint32_t kind, uint8_t targetId, ISceneContext* sceneContext,
                             RenderOperationList* operations) {
    Entry entry;
    entry.step = BuiltInStep(kind);
    entry.sceneContext = sceneContext;
    // Target id 0 stands for the default chosen by SetRenderTarget. The target is looked up now,
    // so a later change of the default does not move this entry.
    entry.target = targets.GetTarget(targetId != 0 ? targetId : defaultTargetId);
    entry.operations = operations;
    entry.kind = kind;
    entries.push_back(entry);
    // Taken again after each push_back, since growing the vector may move the entries.
    currentEntry = &entries.back();
}

// Step objects are pooled: a frame with three custom steps makes three, and a later frame with two
// reuses the first two. They are held by unique_ptr, so the raw pointers in the entries stay valid
// while the pool grows. The default target is ignored here.
void Renderer::AddCustomStep(std::shared_ptr<ICustomStep> custom) {
    if (usedCustomSteps == customSteps.size()) {
        customSteps.push_back(std::make_unique<CustomStep>());
    }
    CustomStep* step = customSteps[usedCustomSteps++].get();
    step->custom = std::move(custom);
    Entry entry;
    entry.step = step;
    entry.target = targets.GetTarget(kBackBufferTargetId);
    entry.kind = kCustomStepKind;
    entries.push_back(entry);
    currentEntry = &entries.back();
}

void Renderer::AddRenderContext(RenderContext* item) {
    // Items go to the entry added last, so the step must be added before its items. After a custom
    // step, which has no scene, or after RenderSteps, the item is refused with an error.
    if (currentEntry == nullptr || currentEntry->sceneContext == nullptr) {
        common::LogError("Current RenderStep is NULL!");
        return;
    }
    currentEntry->sceneContext->AddRenderContext(item);
}

void Renderer::SetShadowMapRenderSkip(bool skip) {
    if (IShadowMapMgr* shadows = GetShadowMapMgr()) {
        shadows->SetRenderSkip(skip);
    }
}

void Renderer::EnableShadowMap(bool enable, bool shaderRebuild, bool softShadow) {
    if (IShadowMapMgr* shadows = GetShadowMapMgr()) {
        shadows->EnableShadowMap(enable, shaderRebuild, softShadow);
    }
}

// Affects only entries added afterwards with target id 0. An unknown id leaves the previous
// default in place, and both BeginFrame and the end of RenderSteps return it to the back buffer.
bool Renderer::SetRenderTarget(uint8_t id) {
    if (targets.GetTarget(id) == nullptr) {
        return false;
    }
    defaultTargetId = id;
    return true;
}

void Renderer::RunEntry(Entry& entry, bool& prepared) {
    RenderTarget* target = entry.target;
    if (entry.kind == kCustomStepKind) {
        if (target != nullptr) {
            target->Apply();
            target->Clear(false, nullptr, 0);
        }
        entry.step->Render(owner);
        return;
    }
    // An entry with nothing to draw must still run while its target waits for its clear, or old
    // contents would remain visible.
    const bool clearPending = target != nullptr && target->IsClearEnabled() && target->GetClearState() != kCleared;
    const bool empty = entry.sceneContext == nullptr || entry.sceneContext->IsEmpty();
    // A step that clears its own area (a scene drawn into a part of the frame) shows its background
    // even when it holds nothing else.
    if (empty && !clearPending && !HoldsClearOperation(entry.operations)) {
        return;
    }
    // The main scene for the back buffer, and the scene of a target that runs a chain of its own, are
    // drawn into the pipeline's redirect target; the chain then draws into the entry's target.
    const std::string chain = PostProcessChain(entry);
    // A chain is non-empty only when there is a pipeline and the entry has a target, so neither is
    // checked again here or below.
    RenderTarget* redirect = chain.empty() ? nullptr : postProcess->RedirectScene(entry.sceneContext, backgroundColor);
    if (redirect != nullptr) {
        target = redirect;
    }
    if (entry.step != nullptr) {
        // Entries of one kind share the step object, so all three fields are set again for each
        // entry; otherwise the step would draw with the previous entry's values.
        entry.step->sceneContext = entry.sceneContext;
        entry.step->target = target;
        entry.step->operations = entry.operations;
        if (entry.step == &sceneStep) {
            // Compares the entry's own target, because the local one may by now be the redirect
            // target and would never match the back buffer.
            sceneStep.SetDrawsBackBuffer(entry.target != nullptr && entry.target == BackBuffer());
        }
    }
    if (target != nullptr) {
        // Prepared with this entry's scene; the UI's step prepares nothing and leaves it to a scene after it.
        if (!prepared && entry.step != nullptr && entry.step != &uiStep) {
            entry.step->PrepareFrame();
            prepared = true;
        }
        const math3d::Color32* color =
            entry.sceneContext != nullptr ? entry.sceneContext->GetBackgroundColor() : nullptr;
        target->Apply();
        if (!HoldsClearOperation(entry.operations)) {
            target->Clear(false, color, 0);
        }
    }
    // A kind without a step of its own only gets its target cleared.
    if (entry.step != nullptr) {
        // Lets GetCurrentSceneContext and GetCurrentTarget answer for this step while it draws. It
        // stays set after the loop until EndFrame puts the default step back.
        currentStep = entry.step;
        entry.step->Render(owner);
        if (extTechniques != nullptr && entry.sceneContext != nullptr) {
            extTechniques->DrawPass(ExtPass::PostProcessTargets, *entry.sceneContext);
        }
    }
    if (!chain.empty()) {
        // The redirect target is ended before the chain runs. From then on the local target is the
        // entry's own, so the EndRender at the bottom does not end the redirect target a second
        // time.
        if (redirect != nullptr) {
            redirect->EndRender();
        }
        const bool kept = postProcess->RenderPostProcess(chain, entry.sceneContext);
        if (redirect != nullptr) {
            target = entry.target;
            if (!kept && target->GetId() == kBackBufferTargetId) {
                target->Apply();
            }
        }
        if (!kept && entry.step != nullptr) {
            entry.step->AfterPostProcess();
        }
    }
    if (target != nullptr) {
        target->EndRender();
    }
}

std::string Renderer::PostProcessChain(const Entry& entry) const {
    if (postProcess == nullptr || entry.target == nullptr) {
        return {};
    }
    // A target's own chain comes first and applies to any step kind, the UI's included; the back
    // buffer's chain is only the fallback.
    if (entry.target->NeedPostProcess()) {
        return entry.target->GetPipelineName();
    }
    // Every scene step drawn for the back buffer runs through the back buffer's chain, the world's (kind 1)
    // as well as kind 0; the UI's step and kinds without a step do not.
    const bool sceneStep = entry.step != nullptr && entry.step != &uiStep;
    return sceneStep && entry.target->GetId() == kBackBufferTargetId ? kBackBufferChain : std::string();
}

void Renderer::RenderSteps() {
    RecordStepList();
    // Copies are taken again by the scene steps that draw this frame.
    sceneDepthSource = nullptr;
    // Has to come before the loop: the quad is handed to a scene entry, which must hold it by the
    // time that entry is drawn.
    DrawVideoPrimitive();
    managers.Run(RenderManagerSet::FrameDataOrder(), &IRenderManager::FlushFrameData);
    bool prepared = false;
    for (Entry& entry : entries) {
        RunEntry(entry, prepared);
    }
    // The entries themselves stay until the next BeginFrame, but items can no longer be added to
    // them.
    currentEntry = nullptr;
    usedCustomSteps = 0;
    defaultTargetId = kBackBufferTargetId;
}

bool Renderer::PrepareFrameDrawing() {
    owner.CheckDevice();
    // Leaving here comes before the release and the wait, so a lost frame takes nothing from the
    // semaphore and frameWaited stays false.
    if (owner.IsLost()) {
        return false;
    }
    ReleaseDeferred();
    targets.FlushSwapChainClears();
    // One wait per displayed frame: with the render thread, at most two frames run ahead of it.
    device::WaitFrameSemaphore();
    frameWaited = true;
    return true;
}

std::vector<ISceneContext*> Renderer::MainSceneContexts() const {
    std::vector<ISceneContext*> out;
    for (const Entry& entry : entries) {
        // Tests the kind and not the step: entries of kSceneStepKind use the same step object but
        // are not counted as main scenes.
        if (entry.kind == 0 && entry.sceneContext != nullptr) {
            out.push_back(entry.sceneContext);
        }
    }
    return out;
}

void Renderer::FinishFrameDrawing() { managers.Run(RenderManagerSet::StepsDoneOrder(), &IRenderManager::OnStepsDone); }

bool Renderer::RenderFrame() {
    if (!PrepareFrameDrawing()) {
        return false;
    }
    if (RenderTarget* back = BackBuffer()) {
        back->Apply();
    }
    RenderSteps();
    FinishFrameDrawing();
    return true;
}

// Must run before the next BeginFrame, which zeroes the counters passed to the sink. Geometry
// draws come from the renderer's own counter, the other four figures from the shared statistics.
void Renderer::EndFrame() {
    owner.ClearBeginFramePending();
    currentStep = &defaultStep;
    if (drawStatsSink) {
        const DrawStatistics& drawn = GetFrameDrawStatistics();
        drawStatsSink(static_cast<int32_t>(drawn.drawCalls), static_cast<int32_t>(geometryDraws),
                      static_cast<int32_t>(drawn.primitives), static_cast<int32_t>(drawn.poolDraws),
                      static_cast<int32_t>(drawn.poolPrimitives));
    }
    managers.Run(RenderManagerSet::FrameEndOrder(), &IRenderManager::OnFrameEnd);
}

void Renderer::Present() {
    if (!owner.IsLost()) {
        if (device::ZuboDevice* device = owner.GetDevice()) {
            // Ending the frame binds the back buffer again: the owner's id must say so, or the next
            // frame's first target with the old id would not be bound.
            device->EndFrame();
            owner.SetCurrentTargetId(kBackBufferTargetId);
        }
    }
    // Stands outside the loss check so that a wait already made is always matched. Clearing the
    // flag keeps a second Present without a new RenderFrame from closing another frame.
    if (frameWaited) {
        frameWaited = false;
        tracker.CloseFrame();
        if (owner.UsesRenderThread()) {
            owner.GetRenderDeviceLayer().CountFrame();
        }
    }
}

// With three lists the index runs 0, 1, 2, 0, so an object filed under 0 is reached by
// ReleaseDeferred when the index is 0 again. Releasing without a flip in between would drop
// objects deferred just before.
void Renderer::FlipFrameIndex() { frameIndex = (frameIndex + 1) % kDeferredLists; }

bool Renderer::DeferRelease(std::shared_ptr<void> object) {
    deferred[frameIndex].push_back(std::move(object));
    return true;
}

// After a flip the current list is the one filled two frames ago.
void Renderer::ReleaseDeferred() { deferred[frameIndex].clear(); }

// Null without a manager, so callers have to check the result.
IPrimitives* Renderer::CreatePrimitives(uint32_t primitiveType, uint32_t layout, uint8_t flag) {
    return primitivesManager != nullptr ? primitivesManager->Create(*this, primitiveType, layout, flag) : nullptr;
}

void Renderer::DestroyPrimitives(IPrimitives* primitives) {
    if (primitivesManager != nullptr) {
        primitivesManager->Destroy(primitives);
    }
}

void Renderer::DeviceCallback::OnDeviceLost() {
    // The cache build is cancelled before the managers hear of the loss, and only while the
    // setting allows it.
    if (renderer.cancelEffectCacheTasksOnLost && renderer.effectCaches != nullptr) {
        renderer.effectCaches->CancelEffectCacheBuild();
    }
    renderer.managers.Run(RenderManagerSet::DeviceLostOrder(), &IRenderManager::OnDeviceLost);
    // Its pixels went with the device; the next capture makes it again.
    renderer.ReleaseOpaqueScene();
    renderer.ReleaseSceneDepthCopy();
}

void Renderer::DeviceCallback::OnDeviceRestored() {
    renderer.managers.Run(RenderManagerSet::DeviceResetOrder(), &IRenderManager::OnDeviceReset);
}

}  // namespace zubo::render
