// What a model's renderer hands the renderer beside its draws: skin jobs of the GPU skin cache and the
// draw items of its extra passes.
#include "engine/device/device_caps.h"
#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_ext_technique.h"
#include "engine/material/param_table.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_scene_frame_passes.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model_objects/mesh_block_layout.h"
#include "engine/world/model_objects/mesh_renderer.h"
#include "engine/world/model_objects/model_ext_technique.h"

namespace zubo::world {
namespace {

// The extension kinds a model's passes treat apart.
constexpr uint32_t kOutlinePass = 3;
constexpr uint32_t kXRayPass = 5;
constexpr uint32_t kForegroundBypassPass = 15;
// Sub-meshes take this render order while the x-ray pass is on; EnablePass puts the override back
// to 0 when it is turned off.
constexpr uint8_t kXRayOrder = 0x50;
// Key bytes of a layout: tangents and skinning.
constexpr size_t kTangentKey = 5;
constexpr size_t kSkinnedKey = 6;
// The pass of a kind the device does not meet falls back to one it meets.
constexpr int32_t kFallBackCheck = 2;

render::IRenderer* Renderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

// A missing device counts as one without the capability, so the skin cache is refused rather than
// the device dereferenced.
bool DeviceStreamsOut() {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    return device != nullptr && device->GetCaps().FurtherFlag(device::kCapGpuSkinCache);
}

}  // namespace

// Nothing resets the flag when a new frame begins, so the frame stamp must match too. Jobs queued
// in frame 7 no longer count once the cache reports frame 8.
bool MeshRenderer::IsSkinCacheServed() const {
    return skinCacheQueued && skinCacheFrame == render::GPUSkinCacheRender::Instance().GetFrame();
}

// Returns true when the model's skinning for this frame is queued, by this call or an earlier one.
// The checks run from cheap to costly, and a false before the job loop leaves the bones and the
// cache state untouched.
bool MeshRenderer::SubmitSkinCache(render::ISceneContext& queue) {
    if (!gpuSkinning || !DeviceStreamsOut())
        return false;
    // The cache buffer takes the skinned position, normal and tangent: stream 0 must hold just those.
    for (const auto& segment : segments) {
        // One segment without tangents or skinning refuses the whole model, because the served
        // state is kept per model and not per segment.
        const MeshBlockLayout::Key& key = segment->GetLayout().GetKey();
        if (key[kTangentKey] == 0 || key[kSkinnedKey] == 0)
            return false;
    }
    render::IRenderer* renderer = Renderer();
    render::ISceneFramePasses* passes = renderer != nullptr ? renderer->GetSceneFramePasses() : nullptr;
    if (passes == nullptr)
        return false;
    const uint32_t frame = render::GPUSkinCacheRender::Instance().GetFrame();
    // Drawn twice in a frame (another view, a mirror), the geometry is skinned once.
    if (skinCacheQueued && skinCacheFrame == frame)
        return true;
    // Each drawn item's bones go to its job; the item draws what the job skins and carries none.
    for (SubMesh* record : drawables) {
        // This is a reference into the record's own context, so the bones must reach the job
        // before SetSkinConst takes them off the record.
        render::DrawInputs& inputs = record->GetRenderContext().GetDrawInputs();
        if (inputs.bones == nullptr || inputs.boneFloatCount == 0)
            continue;
        // One refused job gives up the cache for the whole model: the served flag and the geometry
        // renderers are dropped, and false tells the caller.
        if (!passes->QueueSkinJob(queue, &record->GetRenderContext(), inputs.bones, inputs.boneFloatCount)) {
            ClearSkinCache();
            return false;
        }
        record->SetSkinConst(nullptr, 0);
    }
    // The stamp and the flag are set after the last job is accepted, so a loop that stops halfway
    // does not count as served.
    skinCacheFrame = frame;
    skinCacheQueued = true;
    return true;
}

// Walks the sub-meshes of the segments rather than the drawables, so one that is not among the
// current drawables loses its geometry renderer as well. The frame stamp can stay, since it is
// compared after the flag.
void MeshRenderer::ClearSkinCache() {
    skinCacheQueued = false;
    for (const auto& segment : segments) {
        for (uint32_t i = 0; i < segment->GetSegment().GetSubMeshCount(); ++i)
            segment->GetSegment().GetSubMesh(i)->GetRenderContext().GetDrawInputs().geometryRenderer = nullptr;
    }
}

// Does nothing when the renderer has no technique for the kind, even when disabling. Turning a
// pass off keeps its entry, so its technique, word and variables are there when it is turned on
// again.
void MeshRenderer::EnablePass(uint32_t kind, bool enable) {
    render::IRenderer* renderer = Renderer();
    render::IExtTechnique* technique = renderer != nullptr ? renderer->GetExtTechnique(kind, kFallBackCheck) : nullptr;
    if (technique == nullptr)
        return;
    auto found = extraPasses.find(kind);
    if (found == extraPasses.end()) {
        if (!enable)
            return;
        // The technique's type is stored as the pass word at the first enabling and is not read
        // again later. The variables start as null and are made by GetPassVariables on demand.
        found = extraPasses.emplace(kind, ExtraPass{technique, false, technique->GetType(), nullptr}).first;
    }
    found->second.enabled = enable;
    if (kind == kXRayPass) {
        // The override is written to the sub-meshes present now; this method does not reach
        // sub-meshes added afterwards.
        for (const auto& segment : segments) {
            for (uint32_t i = 0; i < segment->GetSegment().GetSubMeshCount(); ++i)
                segment->GetSegment().GetSubMesh(i)->SetRenderOrderOverride(enable ? kXRayOrder : 0);
        }
    }
    if (kind == kOutlinePass)
        dirty = true;
}

// Gives the word stored at the first enabling, also while the pass is off; 0 means the kind was
// never enabled.
uint32_t MeshRenderer::GetPassWord(uint32_t kind) const {
    const auto found = extraPasses.find(kind);
    return found != extraPasses.end() ? found->second.word : 0;
}

bool MeshRenderer::IsPassEnabled(uint32_t kind) const {
    const auto found = extraPasses.find(kind);
    return found != extraPasses.end() && found->second.enabled;
}

// The first call clones the technique's parameter table, so that changes made for this model do
// not reach others sharing the technique. Null means the kind was never enabled, or there is no
// table to clone. The pass owns the result, so callers must not delete it.
ModelExtTechnique* MeshRenderer::GetPassVariables(uint32_t kind) {
    const auto found = extraPasses.find(kind);
    if (found == extraPasses.end())
        return nullptr;
    ExtraPass& pass = found->second;
    if (pass.variables == nullptr) {
        render::IParamTable* base = pass.technique->GetParamTable();
        render::IParamTable* copy = base != nullptr ? base->Clone() : nullptr;
        if (copy == nullptr)
            return nullptr;
        pass.variables = std::make_unique<ModelExtTechnique>(*copy);
    }
    return pass.variables.get();
}

bool MeshRenderer::HasEnabledPass() const {
    // Entries outlive disabling, so a map that is not empty proves nothing and the flags must be
    // read.
    for (const auto& [kind, pass] : extraPasses) {
        if (pass.enabled)
            return true;
    }
    return false;
}

// Queues the records' own contexts, with whatever matrix and geometry they already hold; the
// matrix given here goes to the queue alone.
void MeshRenderer::DrawPasses(render::ISceneContext& queue, const Matrix& matrix, uint8_t viewLayer) {
    QueuePasses(queue, matrix, viewLayer, [](SubMesh& record) { return &record.GetRenderContext(); });
}

void MeshRenderer::DrawBasketMemberPasses(render::ISceneContext& queue, const Matrix& matrix, uint8_t viewLayer,
                                          uint8_t drawFlags) {
    QueuePasses(queue, matrix, viewLayer, [&](SubMesh& record) { return PlainPassItem(record, matrix, drawFlags); });
}

// Builds a stand-alone item for a record whose own context must stay as it is. Items are kept by
// draw index and rewritten at each call, so a returned pointer shows the latest call's state. Null
// makes QueuePasses skip the record.
render::RenderContext* MeshRenderer::PlainPassItem(SubMesh& record, const Matrix& matrix, uint8_t drawFlags) {
    const MeshRenderSegment* segment = RenderSegmentOf(record);
    const uint32_t place = record.GetDrawIndex();
    if (segment == nullptr || place >= drawables.size())
        return nullptr;
    // The list grows but does not shrink, so items already made keep their places when the number
    // of drawables falls.
    if (plainPassItems.size() < drawables.size())
        plainPassItems.resize(drawables.size(), nullptr);
    render::RenderContext*& item = plainPassItems[place];
    if (item == nullptr)
        item = render::RenderContext::New();
    if (item == nullptr)
        return nullptr;
    const render::RenderContext& own = record.GetRenderContext();
    // The copy must come first: the lines below replace parts of it, and a later copy would undo
    // them.
    item->CopyFrom(own);
    item->SetWorldMatrix(matrix.data());
    item->GetGeometry().SetCountSource(segment->GetLayout().GetDrawSource());
    item->GetGeometry().SetWord(static_cast<uint32_t>(GetBlock(record)));
    // The item stands for one model, so the instance source that came with the copy is taken off.
    item->GetGeometry().SetInstanceSource(nullptr);
    item->SetContextWord(drawFlags);
    // The bones the record was last drawn with; the standard geometry path (no skin cache).
    item->GetDrawInputs().bones = own.GetDrawInputs().bones;
    item->GetDrawInputs().boneFloatCount = own.GetDrawInputs().boneFloatCount;
    return item;
}

// The queue holds the technique, matrix and notify owner as current state, so they are set before
// a pass's items are added. The callback picks the item for each record, and null leaves that
// record out.
void MeshRenderer::QueuePasses(render::ISceneContext& queue, const Matrix& matrix, uint8_t viewLayer,
                               const std::function<render::RenderContext*(SubMesh&)>& itemOf) {
    for (const auto& [kind, pass] : extraPasses) {
        if (!pass.enabled)
            continue;
        queue.SetOwnerTechnique(pass.technique);
        queue.SetViewMatrix(matrix.data());
        // The model's own variables of the kind, else the kind's own parameters, serve every item of the model.
        queue.SetNotifyOwner(pass.variables != nullptr ? &pass.variables->GetTable() : nullptr);
        for (SubMesh* record : drawables) {
            render::RenderContext* item = itemOf(*record);
            if (item == nullptr)
                continue;
            // Items of this kind go in without material or view layer; the other kinds pass both.
            if (kind == kForegroundBypassPass)
                queue.AddForegroundBypass(item);
            else
                queue.AddExtContext(item, record->GetMaterial(), nullptr, viewLayer);
        }
        queue.ClearOwnerTechnique();
    }
    // Clears the notify owner after the last pass, so that items queued later by someone else are
    // not tied to this model's variables.
    queue.SetNotifyOwner(nullptr);
}

}  // namespace zubo::world
