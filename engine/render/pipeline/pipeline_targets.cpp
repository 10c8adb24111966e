/*
 * Keeps the post-process chain's named targets and makes or gives back the GPU objects behind
 * them. Registering a declaration only files a record and its handle; CreateRenderTarget later
 * works out the pixel size, makes the texture and render target, and attaches depth. Targets with
 * a pipeline of their own sit in a second map whose render targets are borrowed. Handles are
 * shared with users outside the map, so a record detaches its handle when it goes, and a lock
 * keeps items from entering a scene that is being emptied.
 */
#include "engine/render/pipeline/pipeline_targets.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/pipeline/pipeline_services.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/scene_context.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

// Matched by exact name. CreateRenderTarget clears these both when it makes the target and when it
// keeps an existing one of the right size.
constexpr const char* kClearedAtCreation[] = {"HdrTargetIllumAdapt", "HdrTargetIllumAdaptFormer",
                                              "HdrTargetIllumCurrent", "HdrTargetIllumCurrent2", "[BlendBuffer]"};

// Nulls the caller's pointer, so a second call does nothing. The record's destructor relies on
// this after ReleaseTarget has already run.
void ReleaseTexture(ITexture*& texture) {
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
}

bool ClearedAtCreation(const std::string& name) {
    return std::find(std::begin(kClearedAtCreation), std::end(kClearedAtCreation), name) !=
           std::end(kClearedAtCreation);
}

std::atomic<bool>& UsageTracking() {
    static std::atomic<bool> on{false};
    return on;
}

void ApplyAndClear(RenderTarget& target) {
    target.Apply();
    target.RequestClear();
    target.Clear(false, nullptr, 0);
}

}  // namespace

// The comparison is false for NaN, so NaN, negative and sub-pixel sides all give 1, while infinity
// gives the limit. The clamp comes before the cast because converting an out-of-range float to an
// integer is undefined. Fractions are cut: 341.5 becomes 341.
uint32_t TargetSide(float side, uint32_t limit) {
    return side >= 1.0f ? static_cast<uint32_t>(std::min(side, static_cast<float>(limit))) : 1u;
}

PipelineTargetHandle::PipelineTargetHandle(bool container)
    : scene(container ? std::make_unique<SceneContext>() : nullptr) {}

// Defined here because the header only forward-declares SceneContext, and destroying the
// unique_ptr needs the full type.
PipelineTargetHandle::~PipelineTargetHandle() = default;

SceneContext* PipelineTargetHandle::GetSceneContext() {
    return attached.load(std::memory_order_acquire) ? scene.get() : nullptr;
}

bool PipelineTargetHandle::WithSceneContext(const std::function<void(SceneContext&)>& use) {
    if (scene == nullptr) {
        return false;
    }
    // The lock is held while the callback runs, so the callback must not detach this handle or
    // enter it again: the mutex is not recursive.
    std::lock_guard guard(sceneLock);
    // Tested under the lock: a detach that finished first has already emptied the scene, and items
    // added now would stay there.
    if (!attached.load(std::memory_order_acquire)) {
        return false;
    }
    use(*scene);
    return true;
}

void PipelineTargetHandle::Detach() {
    std::lock_guard guard(sceneLock);
    // The flag falls before the scene is emptied, and both happen under the lock. The scene object
    // itself lives as long as the handle, so pointers to it held along with the handle stay valid.
    attached.store(false, std::memory_order_release);
    if (scene != nullptr) {
        scene->Clear();
    }
}

// Gives back only the counted textures. Render targets need ReleaseTarget beforehand, since the
// manager releases them by id.
PipelineTargetN::~PipelineTargetN() {
    if (handle != nullptr) {
        handle->Detach();
    }
    ReleaseTexture(texture);
    ReleaseTexture(depthTexture);
}

PipelineTargetMap::~PipelineTargetMap() { ReleaseAll(); }

// Makes a new declaration on each call, so the caller may change its fields before registering it.
std::shared_ptr<PipelineTargetSer> PipelineTargetMap::BuiltinDeclaration(const std::string& id,
                                                                         image::PixelFormat format) {
    auto declaration = std::make_shared<PipelineTargetSer>();
    declaration->id = id;
    declaration->colorFormat = format;
    return declaration;
}

void PipelineTargetMap::RegisterBuiltinTargets() {
    // Must come before the clear, because destroying a record does not release its render target.
    // Records of targets with their own pipeline are left alone.
    ReleaseAll();
    targets.clear();
    {
        std::lock_guard guard(handlesLock);
        handles.clear();
    }
    const image::PixelFormat deviceDefault = services.DeviceFacts().formats.defaultTarget;
    RegisterTarget(BuiltinDeclaration("PipeTarget0", deviceDefault));
    RegisterTarget(BuiltinDeclaration("PipeTarget1", deviceDefault));
    auto redirect = BuiltinDeclaration("Redirect", settings.redirectFormat);
    redirect->multisample = settings.sampleCount != 0;
    // Depth of its own is declared only when no depth texture can be used; a declared format would
    // keep CreateRenderTarget from taking one.
    if (!(settings.allowDepthTexture && services.DeviceFacts().depthTextures)) {
        redirect->depthFormat = image::PixelFormat::D24S8;
    }
    RegisterTarget(redirect);
    if (settings.blendBuffer) {
        auto blend = BuiltinDeclaration("[BlendBuffer]", deviceDefault);
        blend->shareSceneDepth = true;
        blend->shareSceneInfo = true;
        blend->container = true;
        blend->backgroundColor = 0xFF000000;
        RegisterTarget(blend);
    }
}

void PipelineTargetMap::RegisterTarget(const std::shared_ptr<PipelineTargetSer>& declaration) {
    auto record = std::make_unique<PipelineTargetN>();
    record->declaration = declaration;
    record->handle = std::make_shared<PipelineTargetHandle>(declaration->container);
    {
        std::lock_guard guard(handlesLock);
        // The new handle is published before the old record goes, so a lookup from another thread
        // finds either the old or the new one, never a gap.
        handles[declaration->id] = record->handle;
    }
    auto& slot = targets[declaration->id];
    if (slot) {
        ReleaseTarget(*slot);
    }
    // Destroys the previous record of that name, which detaches its handle. Whoever still holds
    // that handle collects nothing more and has to look the name up again.
    slot = std::move(record);
}

std::shared_ptr<PipelineTargetHandle> PipelineTargetMap::FindHandle(const std::string& name) const {
    std::lock_guard guard(handlesLock);
    auto found = handles.find(name);
    return found != handles.end() ? found->second : nullptr;
}

void PipelineTargetMap::ClearContainers() {
    for (auto& [name, record] : targets) {
        if (SceneContext* scene = record->Container()) {
            scene->Clear();
        }
    }
}

PipelineTargetN* PipelineTargetMap::Find(const std::string& name) {
    // Registered targets are searched first, so they win over a target pipeline of the same name.
    for (auto* map : {&targets, &targetPipelines}) {
        auto found = map->find(name);
        if (found != map->end()) {
            return found->second.get();
        }
    }
    return nullptr;
}

void PipelineTargetMap::ApplyDepthSharing(PipelineTargetN& record) {
    if (!record.declaration->shareSceneDepth || record.renderTarget == nullptr) {
        return;
    }
    ITexture* shared = settings.allowDepthTexture ? settings.sceneDepthTexture : nullptr;
    // The record already took this very texture at creation, and it is attached.
    if (shared != nullptr && record.depthTexture == shared) {
        return;
    }
    // Scales are compared exactly. With a redirect scale of 1.0, a target of scale 0.5 only logs
    // the warning and keeps the depth it has.
    if (record.declaration->scale != services.GetRedirectScale()) {
        common::LogWarning("share depth failed, scale must match redirect scale");
    } else if (shared == nullptr) {
        common::LogError("share depth failed, should not happen");
    } else {
        record.renderTarget->SetDepthTexture(shared);
    }
}

void PipelineTargetMap::CreateMultisampleRedirect(PipelineTargetN& record, uint32_t width, uint32_t height) {
    // A surface of more samples than the device makes would have no storage: the frame would be drawn
    // into a frame buffer that cannot be complete. The redirect stays single-sampled instead.
    const uint32_t maxSamples = services.DeviceFacts().maxSamples;
    // A maximum of 0 sets no limit here. With a maximum of 4, a request for 8 samples leaves
    // multisampleTarget null.
    if (maxSamples != 0 && settings.sampleCount > maxSamples) {
        common::LogWarning("create redirect msaa target fail");
        return;
    }
    RenderTarget* surface = services.Targets().CreateSurfaceTarget("Redirect", record.texture, width, height,
                                                                   record.declaration->colorFormat,
                                                                   image::PixelFormat::D24S8, settings.sampleCount, 0);
    if (surface == nullptr || !surface->Create()) {
        if (surface != nullptr) {
            services.Targets().ReleaseTarget(surface->GetId());
        }
        common::LogWarning("create redirect msaa target fail");
        return;
    }
    surface->SetClearColor(record.declaration->backgroundColor);
    record.multisampleTarget = surface;
}

bool PipelineTargetMap::CreateRenderTarget(const std::string& name, uint32_t width, uint32_t height,
                                           bool wantDepthTexture) {
    PipelineTargetN* record = Find(name);
    if (record == nullptr) {
        common::LogError("[shader] can't find pipeline target [%s] in targetmap", name.c_str());
        return false;
    }
    const PipelineTargetSer& declaration = *record->declaration;
    const PipelineDeviceFacts facts = services.DeviceFacts();
    // Scale 0 selects the declared width and height. Otherwise the passed size is scaled:
    // 1920x1080 at 0.5 gives 960x540.
    const bool fixedSize = declaration.scale == 0.0f;
    width = TargetSide(fixedSize ? declaration.width : width * declaration.scale, facts.maxTargetSize);
    height = TargetSide(fixedSize ? declaration.height : height * declaration.scale, facts.maxTargetSize);
    if (record->renderTarget != nullptr) {
        const Viewport& viewport = record->renderTarget->GetViewport();
        // Same size after scaling: the objects are kept, and only clear colour, depth sharing and
        // the clear are brought up to date.
        if (viewport.width == width && viewport.height == height) {
            common::LogWarning("pipeline target [%s] already created", name.c_str());
            if (settings.refreshClearColor) {
                record->renderTarget->SetClearColor(declaration.backgroundColor);
            }
            ApplyDepthSharing(*record);
            if (ClearedAtCreation(name)) {
                ApplyAndClear(*record->renderTarget);
            }
            return true;
        }
        ReleaseTarget(*record);
    }
    // The declared format wins: the condition below asks for an empty format, so no depth texture
    // is taken.
    if (declaration.depthFormat != image::PixelFormat() && wantDepthTexture) {
        common::LogWarning("[PostProcessPipeline::CreateRenderTarget]:duplicate depth buffer config");
    }
    record->texture = services.CreateTargetTexture(name, width, height, declaration.colorFormat);
    if (record->texture == nullptr) {
        return false;
    }
    image::PixelFormat depthFormat = declaration.depthFormat;
    if (wantDepthTexture && settings.allowDepthTexture && depthFormat == image::PixelFormat()) {
        if (facts.depthTextures) {
            record->depthTexture =
                services.TakeDepthTexture(services.GetRedirectScale() * declaration.scale, width, height);
        } else {
            common::LogWarning("create depth texture failed, device do not support depth texture");
        }
        // Without the step's texture the target keeps depth of its own: what is drawn into it is still
        // depth-tested.
        if (record->depthTexture == nullptr) {
            depthFormat = image::PixelFormat::D24S8;
        }
    }
    RenderTarget* target = services.Targets().CreateTarget(name, record->texture, nullptr, depthFormat, 0);
    if (target == nullptr || !target->Create()) {
        // A target that failed to create is still known to the manager and is released by id.
        // Dropping both textures leaves the record empty, so a later call can try again.
        if (target != nullptr) {
            services.Targets().ReleaseTarget(target->GetId());
        }
        ReleaseTexture(record->texture);
        ReleaseTexture(record->depthTexture);
        return false;
    }
    if (name == "Redirect" && settings.sampleCount > 0 && facts.multisampleRedirect) {
        CreateMultisampleRedirect(*record, width, height);
    }
    if (record->depthTexture != nullptr) {
        target->SetDepthTexture(record->depthTexture);
    }
    // Set before depth sharing, which returns early without a render target. Sharing runs after
    // the record's own depth texture is attached, so the scene depth replaces it.
    record->renderTarget = target;
    ApplyDepthSharing(*record);
    target->SetClearColor(declaration.backgroundColor);
    if (ClearedAtCreation(name)) {
        ApplyAndClear(*target);
    }
    return true;
}

void PipelineTargetMap::ReleaseTarget(PipelineTargetN& record) {
    ReleaseTexture(record.texture);
    ReleaseTexture(record.depthTexture);
    if (record.renderTarget == nullptr) {
        return;
    }
    // The back buffer is never handed to the manager for release; the record just lets go of it.
    if (record.renderTarget->GetId() == kBackBufferTargetId) {
        common::LogWarning("post process try to release backbuffer,rt name:%s", record.declaration->id.c_str());
    } else {
        services.Targets().ReleaseTarget(record.renderTarget->GetId());
        if (record.multisampleTarget != nullptr) {
            services.Targets().ReleaseTarget(record.multisampleTarget->GetId());
        }
    }
    // Nulling these makes a repeated release harmless. Declaration and handle stay, so the target
    // can be created again under the same name.
    record.renderTarget = nullptr;
    record.multisampleTarget = nullptr;
}

void PipelineTargetMap::ReleaseAll() {
    for (auto& [name, record] : targets) {
        ReleaseTarget(*record);
    }
}

void PipelineTargetMap::AddTargetPipeline(const std::string& name, RenderTarget* target) {
    auto& record = targetPipelines[name];
    if (!record) {
        // This record gets no handle, so it has no container scene and FindHandle does not know
        // it.
        record = std::make_unique<PipelineTargetN>();
        record->declaration = BuiltinDeclaration(name, services.DeviceFacts().formats.defaultTarget);
    }
    if (record->texture != nullptr) {
        record->texture->Release();
    }
    record->texture = target != nullptr ? target->GetTexture() : nullptr;
    if (record->texture != nullptr) {
        // The record holds its own count on the texture, given back when it is rebound or
        // destroyed. The render target is only borrowed, and a null target leaves both pointers
        // null.
        record->texture->AddRef();
    }
    record->renderTarget = target;
}

void PipelineTargetMap::RemoveTargetPipeline(const std::string& name) { targetPipelines.erase(name); }

void PipelineTargetMap::SetUsageTracking(bool on) { UsageTracking() = on; }

bool PipelineTargetMap::IsUsageTracking() { return UsageTracking(); }

void PipelineTargetMap::NoteUse(const std::string& target, const void* stage, const std::string& stageName) {
    if (IsUsageTracking()) {
        // The stage pointer serves only as a key and is never dereferenced. Noting the same stage
        // again overwrites its name.
        users[target][stage] = stageName;
    }
}

// Works even with tracking off, so entries noted earlier do not outlive their stage. Targets left
// without users are dropped, and taking the iterator from erase keeps the loop valid.
void PipelineTargetMap::ForgetUses(const void* stage) {
    for (auto user = users.begin(); user != users.end();) {
        user->second.erase(stage);
        user = user->second.empty() ? users.erase(user) : std::next(user);
    }
}

std::set<std::string> PipelineTargetMap::GetUsers(const std::string& target) const {
    // Being a set, it merges stages of equal name: two stages called the same give one entry.
    std::set<std::string> names;
    if (auto found = users.find(target); found != users.end()) {
        for (const auto& [stage, name] : found->second) {
            names.insert(name);
        }
    }
    return names;
}

}  // namespace zubo::render
