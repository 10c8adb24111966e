/*
 * Carries the scene, drawn into the "Redirect" target, through the enabled stages and on to the
 * back buffer or another render target. Init builds the stages from the description; PrepareFrame
 * then switches automatic stages, creates the targets and calls Setup, which binds each enabled
 * stage to its input and output. RenderPostProcess only draws what Setup bound, so it has to come
 * after PrepareFrame. Three flags steer this: redirectOn says that a stage wants the scene,
 * targetsCreated that the targets exist, and setUp that the bindings are current. Most switches
 * just clear setUp, and the next PrepareFrame binds everything again.
 */
#include "engine/render/pipeline/post_process_pipeline.h"

#include <algorithm>
#include <set>

#include "engine/device/device_records.h"
#include "engine/device/device_render_surface.h"
#include "engine/render/pipeline/pipeline_description_reader.h"
#include "engine/render/pipeline/pipeline_services.h"
#include "engine/render/pipeline/stage_classes.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/scene_context.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

constexpr const char* kRedirect = "Redirect";
// The stages alternate between these two, so that none reads the target it writes.
constexpr const char* kPipeTargets[2] = {"PipeTarget0", "PipeTarget1"};
// Made only in stereo, and only if a target of this name is registered.
constexpr const char* kStereoTarget = "GearVRTarget";
constexpr const char* kBlendBuffer = "[BlendBuffer]";

}  // namespace

// The services are kept by reference, so they must outlive the pipeline. The wanted redirect
// format is resolved against the device's formats here, and reaches the target's declaration only
// through ApplyRedirectFormat.
PostProcessPipeline::PostProcessPipeline(IPipelineServices& services) : services(services) {
    settings.redirectFormat = ColorFormatFromName("ARGB16", services.DeviceFacts().formats);
}

PostProcessPipeline::~PostProcessPipeline() {
    DestroyStages();
    targetMap.ReleaseAll();
}

// Looks the current file name up in the cache before reading the file. A failed load is not
// cached, so the next call tries the file again.
std::shared_ptr<PipelineListSer> PostProcessPipeline::Description() {
    auto cached = descriptions.find(fileName);
    if (cached != descriptions.end()) {
        return cached->second;
    }
    auto list = std::make_shared<PipelineListSer>();
    if (!LoadPipelineFile(*list, fileName, services.DeviceFacts().formats)) {
        return nullptr;
    }
    descriptions[fileName] = list;
    return list;
}

// Yields null when the empty stage cannot be set up. The users of the head and spare stages
// therefore test them before drawing.
std::unique_ptr<PipelineStage> PostProcessPipeline::MakeCopyStage(uint8_t clearType) {
    auto stage = std::make_unique<PipelineStage>(*this, services);
    return stage->InitEmpty(clearType) ? std::move(stage) : nullptr;
}

// The description is fetched before anything is destroyed, so a failed load leaves the present
// stages and settings as they were.
bool PostProcessPipeline::Init() {
    const std::shared_ptr<PipelineListSer> description = Description();
    if (!description) {
        return false;
    }
    DestroyStages();
    useBackZBuffer = description->useBackZBuffer;
    // Both the file and the device have to allow depth textures.
    settings.allowDepthTexture = description->allowDepthTexture && services.DeviceFacts().depthTextures;
    restoreSceneDepth = description->restoreSceneDepth;
    targetMap.RegisterBuiltinTargets();
    for (const auto& target : description->targets) {
        targetMap.RegisterTarget(target);
    }
    for (const auto& declaration : description->stages) {
        std::unique_ptr<PipelineStage> stage = MakePipelineStage(declaration->className, *this, services);
        // A stage that cannot be made or initialised is dropped, and positions count only those
        // kept: if the second of three fails, the third gets position 1.
        if (stage && stage->Init(*declaration)) {
            stage->SetPosition(stages.size());
            stages.push_back(std::move(stage));
        }
    }
    headStage = MakeCopyStage(0);
    // The spare copy clears colour only: the scene depth it is given stays for the post-scene queue.
    spareStage = MakeCopyStage(device::kClearColor);
    return true;
}

void PostProcessPipeline::DestroyStages() {
    // The drawer keys its buffers by the stages' quad lists, which go with them.
    for (PipelineStage* stage : {headStage.get(), spareStage.get()}) {
        if (stage != nullptr) {
            stage->ReleaseQuads();
        }
    }
    for (const auto& stage : stages) {
        stage->ReleaseQuads();
    }
    stages.clear();
    headStage.reset();
    spareStage.reset();
    // The remembered bindings and lastEnabled refer to the stages just destroyed. A lastEnabled
    // left in place would dangle.
    ForgetBindings();
    lastEnabled = nullptr;
    // Computed again by EnableStage, by SetStageState, or by PrepareFrame when it switches a
    // stage.
    redirectOn = false;
    setUp = false;
}

// Targets are released first because ReleaseTargets walks the stages, which must still exist. If
// the new file does not load, the stage list stays empty and Setup returns at once for want of a
// head stage.
void PostProcessPipeline::Reload(const std::string& name) {
    ReleaseTargets();
    DestroyStages();
    if (!name.empty()) {
        fileName = name;
    }
    // A reload reads the file again rather than the description kept from before.
    descriptions.erase(fileName);
    Init();
    CreateTargets();
}

// With a 1920x1080 back buffer and a scale of 0.5, TargetSide is given 960 and 540 along with the
// device's largest target side.
void PostProcessPipeline::RedirectSize(uint32_t& width, uint32_t& height) {
    services.GetBackBufferSize(width, height);
    const float scale = services.GetRedirectScale();
    const uint32_t limit = services.DeviceFacts().maxTargetSize;
    width = TargetSide(width * scale, limit);
    height = TargetSide(height * scale, limit);
}

// Does nothing when the targets exist already, or before Init has registered "Redirect". All chain
// targets share the one redirect size.
void PostProcessPipeline::CreateTargets() {
    if (targetsCreated || targetMap.Find(kRedirect) == nullptr) {
        return;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    RedirectSize(width, height);
    // Remembered so that it can be applied again at the end, leaving the caller drawing where it
    // was before.
    RenderTarget* current = services.Targets().GetCurrentTarget();
    targetMap.CreateRenderTarget(kRedirect, width, height, settings.allowDepthTexture);
    PipelineTargetN* redirect = targetMap.Find(kRedirect);
    // A plain pointer to the texture in the "Redirect" record. It has to be fetched again each
    // time that target is remade, as the format and sample count switches do.
    settings.sceneDepthTexture = settings.allowDepthTexture ? redirect->depthTexture : nullptr;
    for (const char* name : kPipeTargets) {
        targetMap.CreateRenderTarget(name, width, height, false);
    }
    if (settings.blendBuffer) {
        targetMap.CreateRenderTarget(kBlendBuffer, width, height, false);
    }
    if (stereo && targetMap.Find(kStereoTarget) != nullptr) {
        targetMap.CreateRenderTarget(kStereoTarget, width, height, false);
    }
    for (const auto& stage : stages) {
        if (stage->IsEnabled()) {
            stage->CreateInputTargets(width, height);
        }
    }
    if (current != nullptr) {
        current->Apply();
    }
    targetsCreated = true;
    // Earlier bindings were made without these targets, so Setup must run before the next draw.
    setUp = false;
}

// Binds the chain without drawing it: Render ties a stage to its input and output here, and Draw
// follows in RenderPostProcess. Without a head stage setUp stays false, which keeps
// RenderPostProcess from drawing.
void PostProcessPipeline::Setup() {
    if (!headStage) {
        return;
    }
    // Forces the head stage to be bound anew even if the names are unchanged, since the targets
    // behind them may have been remade.
    ForgetBindings();
    BindCopy(*headStage, headBinding, kRedirect, kPipeTargets[0]);
    currentSource = kRedirect;
    size_t a = 0;
    size_t b = 1;
    uint32_t passTotal = 0;
    lastEnabled = nullptr;
    lastOutput.clear();
    for (const auto& stage : stages) {
        // Cleared on disabled stages too, because the stage that was last before may not be last
        // now.
        stage->SetLastStage(false);
        stage->SetWritesToBackBuffer(false);
        if (!stage->IsEnabled()) {
            continue;
        }
        // The first enabled stage reads "Redirect" and writes PipeTarget1. After the swap the
        // second reads PipeTarget1 and writes PipeTarget0, the third reads PipeTarget0 again, and
        // so on.
        lastInput = lastEnabled == nullptr ? kRedirect : kPipeTargets[a];
        stage->Render(lastInput, kPipeTargets[b]);
        lastEnabled = stage.get();
        passTotal += static_cast<uint32_t>(stage->GetPassCount());
        std::swap(a, b);
    }
    if (lastEnabled != nullptr) {
        // After the swap the output it was bound to is table[a].
        lastPingPong = kPipeTargets[a];
        lastOutput = lastPingPong;
        lastEnabled->SetLastStage(true);
        // With restoreSceneDepth on, the last stage keeps writing its ping-pong target and the
        // head stage copies the picture out later, so it is not routed here.
        if (redirectOn && !restoreSceneDepth) {
            RouteLastStage(kBackBufferChain);
        }
    }
    currentSource = lastEnabled != nullptr ? kPipeTargets[a] : kRedirect;
    // False only for an even, nonzero number of passes: 0 and 3 give true, 4 gives false.
    passParity = !(passTotal != 0 && passTotal % 2 == 0);
    for (const auto& stage : stages) {
        stage->SetTexSizeParams();
    }
    setUp = true;
}

bool PostProcessPipeline::AnyStageEnabled() const {
    return std::any_of(stages.begin(), stages.end(), [](const auto& stage) { return stage->IsEnabled(); });
}

// Returns the first stage of that name, or null. The pipeline keeps ownership, and the pointer is
// good only until the stages are destroyed by Init, Reload or Shutdown.
PipelineStage* PostProcessPipeline::FindStage(const std::string& id) const {
    for (const auto& stage : stages) {
        if (stage->GetName() == id) {
            return stage.get();
        }
    }
    return nullptr;
}

std::vector<std::string> PostProcessPipeline::GetActiveStages() const {
    std::vector<std::string> names;
    for (const auto& stage : stages) {
        if (stage->IsEnabled()) {
            names.push_back(stage->GetName());
        }
    }
    return names;
}

// Releases the targets named by disabled stages alone. A target shared by an enabled and a
// disabled stage is in both sets and is kept.
void PostProcessPipeline::ClearInactiveStages() {
    // The chain's own targets stay whoever names them.
    std::set<std::string> used{kRedirect, kPipeTargets[0], kPipeTargets[1], kBlendBuffer, kStereoTarget};
    std::set<std::string> idle;
    for (const auto& stage : stages) {
        if (stage->IsEnabled()) {
            stage->AddTargetNames(used);
        } else {
            // Its bindings went when it was switched off.
            stage->ReleaseQuads();
            stage->AddTargetNames(idle);
        }
    }
    targetMap.ForEach([&](const std::string& name, PipelineTargetN& record) {
        if (idle.count(name) != 0 && used.count(name) == 0) {
            targetMap.ReleaseTarget(record);
        }
    });
}

// Switches every stage of that name, not just the first. ApplyRedirectFormat clears setUp even
// when the format is unchanged, which is what makes the next PrepareFrame bind the chain in its
// new order.
void PostProcessPipeline::EnableStage(const std::string& id, bool on) {
    for (const auto& stage : stages) {
        if (stage->GetName() == id) {
            stage->SetEnable(on);
        }
    }
    redirectOn = AnyStageEnabled();
    ApplyRedirectFormat();
}

void PostProcessPipeline::SetStageState(const std::string& id, int32_t value) {
    for (const auto& stage : stages) {
        if (stage->GetName() == id) {
            stage->SetState(value);
        }
    }
    // Worked out from the stages again, as the new state may bear on whether one is enabled.
    redirectOn = AnyStageEnabled();
    ApplyRedirectFormat();
}

void PostProcessPipeline::ApplyRedirectFormat() {
    // Cleared ahead of the early return, because EnableStage and SetStageState count on it whether
    // or not the format differs.
    setUp = false;
    PipelineTargetN* redirect = targetMap.Find(kRedirect);
    if (redirect == nullptr || redirect->declaration->colorFormat == settings.redirectFormat) {
        return;
    }
    // Released before its declaration changes, then remade at once if the chain's targets exist.
    // Otherwise only the declaration changes, and CreateTargets makes the target later.
    targetMap.ReleaseTarget(*redirect);
    redirect->declaration->colorFormat = settings.redirectFormat;
    common::LogWarning("%s format", image::GetPixelFormatName(settings.redirectFormat).c_str());
    if (targetsCreated) {
        uint32_t width = 0;
        uint32_t height = 0;
        RedirectSize(width, height);
        targetMap.CreateRenderTarget(kRedirect, width, height, settings.allowDepthTexture);
        settings.sceneDepthTexture = settings.allowDepthTexture ? redirect->depthTexture : nullptr;
    }
}

// Only stores the wish. The target takes the format at the next ApplyRedirectFormat, which
// EnableStage and SetStageState also call.
void PostProcessPipeline::SetRedirectFloatFormat(uint64_t format) {
    settings.redirectFormat = image::PixelFormat(format);
}

// A count of 0 turns multisampling off and any other turns it on. An existing "Redirect" is remade
// at once, since the change concerns how it is created.
void PostProcessPipeline::SetSampleCount(uint32_t count) {
    settings.sampleCount = count;
    PipelineTargetN* redirect = targetMap.Find(kRedirect);
    if (redirect == nullptr) {
        return;
    }
    redirect->declaration->multisample = count > 0;
    if (targetsCreated) {
        targetMap.ReleaseTarget(*redirect);
        uint32_t width = 0;
        uint32_t height = 0;
        RedirectSize(width, height);
        targetMap.CreateRenderTarget(kRedirect, width, height, settings.allowDepthTexture);
        settings.sceneDepthTexture = settings.allowDepthTexture ? redirect->depthTexture : nullptr;
    }
    setUp = false;
}

// Switching off leaves the target in place, but GetStereoTarget then returns null and the next
// Setup binds the last stage for a display without stereo.
void PostProcessPipeline::SetStereo(bool on) {
    if (on == stereo) {
        return;
    }
    stereo = on;
    // The stereo target is made with the others at the next frame.
    if (stereo && targetsCreated) {
        ReleaseTargets();
    }
    setUp = false;
}

// Null while stereo is off, and also until the target has been created.
RenderTarget* PostProcessPipeline::GetStereoTarget() {
    PipelineTargetN* record = stereo ? targetMap.Find(kStereoTarget) : nullptr;
    return record != nullptr ? record->renderTarget : nullptr;
}

// Setup routes the last stage differently by this flag, hence the new binding. Init overwrites the
// value with the description's, so it does not survive a reload.
void PostProcessPipeline::SetRestoreSceneDepth(bool on) {
    restoreSceneDepth = on;
    setUp = false;
}

void PostProcessPipeline::SetClearColor(uint32_t color) {
    if (RenderTarget* back = services.Targets().GetTarget(kBackBufferTargetId); back != nullptr) {
        back->SetClearColor(color);
    }
    // The declaration takes the colour even when the target has not been made yet.
    if (PipelineTargetN* redirect = targetMap.Find(kRedirect); redirect != nullptr) {
        redirect->declaration->backgroundColor = color;
        if (redirect->renderTarget != nullptr) {
            redirect->renderTarget->SetClearColor(color);
            redirect->renderTarget->RequestClear();
        }
    }
    setUp = false;
}

// Null removes the name. The pointer is stored without a reference, so the owner must remove it
// here before the texture goes away.
void PostProcessPipeline::SetInputTexture(const std::string& name, ITexture* texture) {
    if (texture == nullptr) {
        inputTextures.erase(name);
    } else {
        inputTextures[name] = texture;
    }
}

ITexture* PostProcessPipeline::FindInputTexture(const std::string& name) const {
    auto found = inputTextures.find(name);
    return found != inputTextures.end() ? found->second : nullptr;
}

void PostProcessPipeline::AddBlurArea(float left, float top, float right, float bottom) {
    // A missing stage, or one of another class, makes the cast null and the call does nothing.
    if (auto* area = dynamic_cast<AreaBlur*>(FindStage("area_blur")); area != nullptr) {
        area->AddArea(left, top, right, bottom);
    }
}

void PostProcessPipeline::ClearBlurAreas() {
    if (auto* area = dynamic_cast<AreaBlur*>(FindStage("area_blur")); area != nullptr) {
        area->ClearAreas();
    }
}

bool PostProcessPipeline::IsStageSupported(const std::string& id) {
    const PipelineStage* stage = FindStage(id);
    return stage != nullptr && stage->IsSupported();
}

// An unknown name gives 0, which a caller cannot tell from a stage whose state is 0.
int32_t PostProcessPipeline::GetStageState(const std::string& id) {
    const PipelineStage* stage = FindStage(id);
    return stage != nullptr ? stage->GetState() : 0;
}

IMaterial* PostProcessPipeline::GetStageMaterial(const std::string& id, int32_t pass) {
    PipelineStage* stage = FindStage(id);
    // The pass counts from 0. The sign is tested before the cast to size_t, which would turn -1
    // into a huge index.
    if (stage == nullptr || pass < 0 || size_t(pass) >= stage->GetPasses().size()) {
        return nullptr;
    }
    return stage->GetPasses()[pass].record.material;
}

int32_t PostProcessPipeline::GetStagePassCount(const std::string& id) {
    const PipelineStage* stage = FindStage(id);
    return stage != nullptr ? static_cast<int32_t>(stage->GetPassCount()) : 0;
}

// Resolves the id to a target and hands it to the overload below; false when there is no such
// target.
bool PostProcessPipeline::AddTargetPipeline(const std::string& name, uint8_t targetId) {
    RenderTarget* target = services.Targets().GetTarget(targetId);
    if (target == nullptr) {
        return false;
    }
    AddTargetPipeline(name, target);
    return true;
}

void PostProcessPipeline::RemoveTargetPipeline(const std::string& name) {
    targetMap.RemoveTargetPipeline(name);
    // The name may now stand for another target. Bindings are compared by name alone, so without
    // this an outdated one would pass as current.
    ForgetBindings();
}

void PostProcessPipeline::AddTargetPipeline(const std::string& name, RenderTarget* target) {
    targetMap.AddTargetPipeline(name, target);
    ForgetBindings();
}

// Needs an enabled last stage and the names left by Setup; both callers check lastEnabled first.
// As only the latest output is remembered, alternating between two outputs binds the stage again
// each time.
void PostProcessPipeline::RouteLastStage(const std::string& output) {
    if (output == lastOutput) {
        return;
    }
    // Into the back buffer its last "[StageOutput]" pass draws there and the others into the ping-pong
    // target; a stereo display's picture goes to its own target instead; into a render target's chain
    // the output is that target's record.
    const bool backBuffer = output == kBackBufferChain;
    lastEnabled->SetWritesToBackBuffer(backBuffer && !stereo);
    lastEnabled->Render(lastInput, !backBuffer ? output : stereo ? kStereoTarget : lastPingPong);
    lastOutput = output;
}

void PostProcessPipeline::BindCopy(PipelineStage& stage, CopyBinding& bound, const std::string& input,
                                   const std::string& output) {
    // An empty binding matches no real target name, so the first call after ForgetBindings does
    // bind.
    if (input == bound.input && output == bound.output) {
        return;
    }
    stage.Render(input, output);
    bound.input = input;
    bound.output = output;
}

// Clears only the remembered names; the stages stay bound until the next BindCopy or
// RouteLastStage, which can then no longer skip its work.
void PostProcessPipeline::ForgetBindings() {
    headBinding = {};
    spareBinding = {};
    lastOutput.clear();
}

// Returns the target that the scene is to be drawn into, or null when nothing is redirected.
// PrepareFrame goes first because it can change redirectOn and create the targets tested below.
RenderTarget* PostProcessPipeline::RedirectScene(ISceneContext* scene, uint32_t clearColor) {
    PrepareFrame(scene);
    if ((!redirectOn && !forcedRedirect) || !targetsCreated) {
        return nullptr;
    }
    BeginRedirect(clearColor);
    PipelineTargetN* redirect = targetMap.Find(kRedirect);
    return redirect != nullptr ? services.Targets().GetCurrentTarget() : nullptr;
}

void PostProcessPipeline::Shutdown() {
    // Walks the stages, so it has to precede their destruction.
    ReleaseTargets();
    DestroyStages();
}

// Stages tied to a container or a render queue are on only while that has items, so a manual
// EnableStage on them lasts until the next frame. All other stages keep their setting.
void PostProcessPipeline::PrepareFrame(ISceneContext* current) {
    bool changed = false;
    for (const auto& stage : stages) {
        bool wanted = stage->IsEnabled();
        if (PipelineTargetN* container = stage->GetLinkedContainer(); container != nullptr) {
            wanted = !container->Container()->IsEmpty();
        } else if (stage->GetBoundTargetNumber() != 0) {
            wanted = current != nullptr && current->QueueHasItems(stage->GetBoundTargetNumber());
        } else {
            continue;
        }
        if (wanted != stage->IsEnabled()) {
            stage->SetEnable(wanted);
            changed = true;
        }
    }
    if (changed) {
        redirectOn = AnyStageEnabled();
        setUp = false;
    }
    if (!redirectOn && !forcedRedirect) {
        return;
    }
    // Also brings the targets back after a lost device, for which they were all released.
    CreateTargets();
    if (!targetsCreated) {
        return;
    }
    if (!setUp) {
        Setup();
    }
}

void PostProcessPipeline::BeginRedirect(uint32_t clearColor) {
    if (!redirectOn && !forcedRedirect) {
        return;
    }
    PipelineTargetN* redirect = targetMap.Find(kRedirect);
    if (redirect == nullptr || redirect->renderTarget == nullptr) {
        return;
    }
    RenderTarget* target = redirect->renderTarget;
    // When multisampled, the scene goes into the second target, and RenderPostProcess later
    // resolves it into the plain one.
    const bool multisample = redirect->declaration->multisample && redirect->multisampleTarget != nullptr;
    target->Apply();
    if (multisample) {
        target = redirect->multisampleTarget;
        target->Apply();
    }
    // The colour must be set before the clear that uses it.
    target->SetClearColor(clearColor);
    target->Clear(true, nullptr, 7);
    if (useBackZBuffer) {
        services.Targets().SetCurrentTarget(target);
    }
}

// Draws each container's scene into its own target. The items stay in the container afterwards;
// OnStepsDone clears them, so several chains in one frame can draw them.
void PostProcessPipeline::RenderContainers(ISceneContext* current) {
    targetMap.ForEach([&](const std::string&, PipelineTargetN& record) {
        if (record.Container() == nullptr) {
            return;
        }
        SceneContext& scene = *record.Container();
        // A container without a camera borrows the current scene's; one that has a camera keeps
        // it.
        if (scene.GetCamera() == nullptr && current != nullptr) {
            scene.SetCamera(current->GetCamera());
        }
        if (record.renderTarget == nullptr) {
            return;
        }
        record.renderTarget->Apply();
        record.renderTarget->RequestClear();
        record.renderTarget->Clear(false, nullptr, 0);
        services.DrawContainer(scene, *record.renderTarget);
        record.renderTarget->EndRender();
    });
}

bool PostProcessPipeline::RenderPostProcess(const std::string& output, ISceneContext* current) {
    postDepthDrawn = false;
    // True is returned only if the post-scene queue was drawn here. Every early exit gives false,
    // leaving that queue to the caller.
    if ((!redirectOn && !forcedRedirect) || !targetsCreated || !setUp) {
        return false;
    }
    PipelineTargetN* redirect = targetMap.Find(kRedirect);
    if (redirect != nullptr && redirect->multisampleTarget != nullptr && redirect->renderTarget != nullptr &&
        settings.sampleCount > 0) {
        services.Targets().ResolveTarget(*redirect->multisampleTarget, *redirect->renderTarget);
    }
    // Redirection is forced but no stage is on: the head stage copies "Redirect" straight to the
    // output.
    if (forcedRedirect && !AnyStageEnabled() && headStage) {
        BindCopy(*headStage, headBinding, kRedirect, output);
        headStage->Draw();
        return false;
    }
    // Comes before the stages so that those linked to a container find this frame's picture.
    RenderContainers(current);
    if (lastEnabled != nullptr && !restoreSceneDepth) {
        // Repeated for each call, since the output may be the back buffer one time and a render
        // target's chain the next.
        RouteLastStage(output);
    }
    // Has to follow the order used by Setup, as each stage reads what the one before it wrote.
    for (const auto& stage : stages) {
        if (stage->IsEnabled()) {
            stage->FollowShadowMap();
            stage->Draw();
        }
    }
    if (restoreSceneDepth && headStage && lastEnabled != nullptr) {
        // The last stage wrote the ping-pong target it was bound to; the head stage copies it out.
        std::string source = currentSource;
        // With one enabled stage the picture is in PipeTarget1. If the post-scene queue has items,
        // it is copied to PipeTarget0 and the queue drawn over it, and the head stage then copies
        // PipeTarget0 to the output.
        if (current != nullptr && spareStage && current->QueueHasItems(kPostSceneQueue)) {
            source = DrawPostScene(*current, source);
        }
        BindCopy(*headStage, headBinding, source, output);
        headStage->Draw();
    }
    return postDepthDrawn;
}

// Needs the spare stage, which the caller checks. If a target is missing it returns the source
// unchanged and postDepthDrawn stays false.
std::string PostProcessPipeline::DrawPostScene(ISceneContext& scene, const std::string& source) {
    const std::string other = source == kPipeTargets[0] ? kPipeTargets[1] : kPipeTargets[0];
    PipelineTargetN* record = targetMap.Find(other);
    PipelineTargetN* redirect = targetMap.Find(kRedirect);
    if (record == nullptr || record->renderTarget == nullptr || redirect == nullptr ||
        redirect->renderTarget == nullptr) {
        return source;
    }
    RenderTarget& target = *record->renderTarget;
    // Held so that the target's own depth surface can be put back after the scene's has taken its
    // place.
    const RenderTarget::SurfaceRef ownSurface = target.GetDepthSurface();
    if (ITexture* sceneDepth = GetSceneDepthTexture(); sceneDepth != nullptr) {
        target.SetDepthTexture(sceneDepth);
    } else {
        target.SetDepthSurface(redirect->renderTarget->GetDepthSurface());
    }
    BindCopy(*spareStage, spareBinding, source, other);
    spareStage->Draw();
    // Applied after the copy so that the queue is sure to land in this target, on top of the
    // picture and tested against the scene's depth.
    target.Apply();
    scene.DrawQueue(kPostSceneQueue);
    postDepthDrawn = true;
    // The target's own depth again.
    target.SetDepthTexture(record->depthTexture);
    // Without a depth texture of its own, the target gets back the surface it had, or none if it
    // had none. Otherwise it would hold on to the scene's depth in later passes.
    if (record->depthTexture == nullptr) {
        if (ownSurface) {
            target.SetDepthSurface(ownSurface);
        } else {
            target.ReleaseDepth();
        }
    }
    return other;
}

// The stages let go of their targets before the map releases them. The stages themselves survive,
// and the next PrepareFrame that redirects creates the targets again.
void PostProcessPipeline::ReleaseTargets() {
    for (const auto& stage : stages) {
        stage->ReleaseTargets();
    }
    for (PipelineStage* copy : {headStage.get(), spareStage.get()}) {
        if (copy != nullptr) {
            copy->ReleaseTargets();
        }
    }
    targetMap.ReleaseAll();
    ForgetBindings();
    // Pointed into the "Redirect" record that was just released.
    settings.sceneDepthTexture = nullptr;
    targetsCreated = false;
    setUp = false;
}

}  // namespace zubo::render
