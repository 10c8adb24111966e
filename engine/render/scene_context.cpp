/*
 * Collects what a render step draws and hands it over in queue order. An added item gets a sort
 * key, may be routed to a post-process target's scene, and is split by pass into queue entries.
 * The owner fills the context, calls PrepareQueues, draws bands of queues and finally calls Clear,
 * which keeps storage for the next frame. Extension contexts follow a separate path: they come
 * from a reused pool and are filed by the owner technique's type. The current context and the
 * water item counter are shared by all instances.
 */
#include "engine/render/scene_context.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "engine/render/ext_context.h"
#include "engine/render/i_ext_technique.h"
#include "engine/render/i_material.h"
#include "engine/render/i_post_process_target.h"
#include "engine/render/i_render_view.h"
#include "engine/render/i_technique.h"
#include "engine/render/light_usage.h"
#include "engine/render/render_context.h"
#include "engine/render/render_method.h"
#include "engine/utils/block_pool.h"

namespace zubo::render {
namespace {

constexpr uint32_t kEffectTechniqueKind = 1;
constexpr uint32_t kExtContextsPerBlock = 256;
constexpr uint8_t kReservedQueues[] = {0x30, 0x60};
constexpr size_t kReservedEntries = 1024;
// Applied to the upper half of the key, this is bit 48 of the whole. It lies within the 24 bits
// that Insert keeps when it replaces the queue byte, so it survives into the entry.
constexpr uint32_t kAfterEqualKeysBit = 1u << 16;
constexpr uint32_t kLowQueueBits = 0xFFFFFF;
constexpr const char* kBlendBufferTarget = "[BlendBuffer]";

using ExtContextPool = BlockPool<ExtContext, kExtContextsPerBlock, 16>;

std::atomic<SceneContext*> currentContext{nullptr};
std::atomic<SceneContext::WaterItemCounter> waterItemCounter{nullptr};

}  // namespace

SceneContext::SceneContext(IPostProcessTargetLookup* targets)
    : lights(new LightUsage(kLightCapacity)),
      shadowLights(new LightUsage(kLightCapacity)),
      viewMatrix(RenderContext::kIdentityMatrix),
      postProcessTargets(targets) {}

SceneContext::~SceneContext() {
    // A failed exchange writes the actual current context into its first argument, hence the local
    // copy. Only if this object is current does the pointer become null; another current context
    // is left alone.
    SceneContext* self = this;
    currentContext.compare_exchange_strong(self, nullptr);
    for (ExtContext* context : extContextPool) {
        ExtContextPool::Instance().Delete(context);
    }
    lights->Release();
    shadowLights->Release();
}

// Packs the queue into the top byte, the material from bit 24 up and the geometry into the low 24
// bits, so sorting groups items by material and then by geometry. Queue 0x30, material 0x12 and
// geometry 0x345 give 0x3000000012000345. Outside the sorted band the key is the queue byte alone,
// as PrepareQueues doesn't sort there.
uint64_t SceneContext::SortKey(const RenderContext& item) {
    const uint64_t queue = item.GetQueueId();
    if (queue < kSortedBandFirst || queue > kSortedBandLast) {
        return queue << 56;
    }
    const uint64_t material = item.GetMaterial() != nullptr ? item.GetMaterial()->GetSortKey() : 0;
    const uint64_t geometry = static_cast<uint32_t>(item.GetGeometry().GetSortWord()) & kLowQueueBits;
    return queue << 56 | material << 24 | geometry;
}

// Picks the scene that receives the item. A technique's own target takes precedence over the blend
// buffer, and techniques of another kind are never routed. The target's scene gets the item
// through Insert, not through this method, so an item is routed at most once.
void SceneContext::InsertRouted(RenderContext& item, bool blendBuffer, uint64_t key, uint32_t param) {
    const auto insert = [&](SceneContext& scene) { scene.Insert(item, key, param); };
    ITechnique* technique = item.GetTechnique();
    if (technique == nullptr || technique->GetKind() != kEffectTechniqueKind) {
        Insert(item, key, param);
        return;
    }
    if (std::shared_ptr<IPostProcessTarget> bound = technique->GetRenderTarget()) {
        // An item bound to a target that went is dropped.
        bound->WithSceneContext(insert);
        return;
    }
    IMaterial* material = item.GetMaterial();
    if (blendBuffer && material != nullptr && material->IsBlendBufferSupported() && postProcessTargets != nullptr) {
        if (std::shared_ptr<IPostProcessTarget> buffer = postProcessTargets->FindTarget(kBlendBufferTarget)) {
            // False means the buffer had no scene to take the item, so control falls through and
            // the item is queued here instead of being lost.
            if (buffer->WithSceneContext(insert)) {
                return;
            }
        }
    }
    Insert(item, key, param);
}

void SceneContext::AddRenderContext(RenderContext* item) {
    if (item == nullptr) {
        return;
    }
    InsertRouted(*item, true, SortKey(*item), 0);
}

void SceneContext::AddRenderContextEx(RenderContext* item, uint32_t param, bool keepPriority) {
    if (item == nullptr) {
        return;
    }
    uint64_t key = SortKey(*item);
    if (!keepPriority) {
        // Moves the item behind those whose key is the same but lacks this bit. It matters only in
        // the sorted band; elsewhere PrepareQueues leaves the order of insertion.
        key |= static_cast<uint64_t>(kAfterEqualKeysBit) << 32;
    }
    InsertRouted(*item, false, key, param);
}

// Adds one entry for each distinct queue among the technique's passes. With an item in queue 0x30
// and passes naming 0, 0x60 and 0, the result is an entry in 0x30 with passes 0 and 2, and one in
// 0x60 with pass 1.
void SceneContext::Insert(RenderContext& item, uint64_t key, uint32_t param) {
    empty = false;
    // Queued items are drawn this frame: their texture transform is taken at this frame's clocks.
    item.RefreshTexTransform();
    ITechnique* technique = item.GetTechnique();
    uint32_t passCount = 0;
    if (technique == nullptr || !technique->GetPassCount(&passCount)) {
        // Resetting the count covers a failed query that may have written to it. With zero passes
        // the loops below add no entry.
        passCount = 0;
    }
    boost::container::small_vector<std::pair<uint8_t, uint32_t>, 8> passes;
    for (uint32_t pass = 0; pass < passCount; ++pass) {
        const uint8_t named = technique->GetPassQueueId(pass);
        passes.emplace_back(named != 0 ? named : item.GetQueueId(), pass);
    }
    // Pass indices are distinct and ascending, so ordering the pairs groups by queue and keeps pass order.
    std::sort(passes.begin(), passes.end());
    const uint32_t low = static_cast<uint32_t>(key);
    const uint32_t high = static_cast<uint32_t>(key >> 32);
    for (size_t i = 0; i < passes.size();) {
        const uint8_t queue = passes[i].first;
        RenderContextCommand& entry = queues[queue].emplace_back();
        entry.sortLow = low;
        // The key was built from the item's queue, but a pass may name another, so the top byte is
        // replaced with the queue the entry is filed in.
        entry.sortHigh = static_cast<uint32_t>(queue) << 24 | (high & kLowQueueBits);
        entry.queueId = queue;
        entry.context = &item;
        entry.param = param;
        for (; i < passes.size() && passes[i].first == queue; ++i) {
            entry.passes.push_back(passes[i].second);
        }
    }
}

bool SceneContext::ContainsRenderContext(const RenderContext* item) const {
    for (const auto& [id, queue] : queues) {
        for (const RenderContextCommand& entry : queue) {
            if (entry.context == item) {
                return true;
            }
        }
    }
    return false;
}

// View id and view matrix exclude each other: setting an id resets the matrix to identity, and
// setting a matrix resets the id to 0.
void SceneContext::SetViewId(uint32_t id) {
    viewId = id;
    viewMatrix = RenderContext::kIdentityMatrix;
}

void SceneContext::SetViewMatrix(const float* matrix) {
    std::memcpy(viewMatrix.data(), matrix, sizeof(Matrix));
    viewId = 0;
}

void SceneContext::AddForegroundBypass(RenderContext* item) {
    if (item != nullptr) {
        // The list holds bare pointers, so the item must outlive its use this frame, until Clear
        // empties the list.
        extRenderContexts[kForegroundBypassKind][item->GetQueueId()].push_back(item);
    }
}

// Files an extension context that captures the view matrix, parameter table and owner technique as
// they are now. Set those three before the call; later changes don't reach contexts already added.
void SceneContext::AddExtContext(RenderContext* item, IMaterial* material, const std::vector<uint32_t>* extra,
                                 uint32_t flag) {
    // The pool grows only when every context made so far is in use this frame. Clear rewinds the
    // counter, so earlier contexts are filled again and their pointers must not be kept across
    // frames.
    if (extContextUsed == extContextPool.size()) {
        ExtContext* made = ExtContextPool::Instance().New();
        if (made == nullptr) {
            return;
        }
        extContextPool.push_back(made);
    }
    ExtContext& context = *extContextPool[extContextUsed++];
    context.renderContext = item;
    context.matrix = viewMatrix;
    context.param = notifyOwner;
    context.viewLayer = static_cast<uint8_t>(flag);
    context.SetMaterial(material);
    if (extra != nullptr) {
        context.extra = *extra;
    }
    if (notifyOwner != nullptr && material != nullptr && ownerTechnique != nullptr) {
        // The technique is notified after the fields are filled, so it sees a complete context,
        // but before the context is filed under its kind.
        ownerTechnique->OnExtContext(context);
    }
    const uint32_t kind = ownerTechnique != nullptr ? ownerTechnique->GetType() : 0;
    extContexts[kind].push_back(&context);
}

void SceneContext::SetWaterItemCounter(WaterItemCounter counter) { waterItemCounter.store(counter); }

int SceneContext::GetExtContextCount(uint32_t kind) const {
    // The counter is loaded once into a local, so clearing it from another thread can't turn it
    // null between the test and the call.
    if (WaterItemCounter counter = waterItemCounter.load(); kind == kExtTechAdvancedWater && counter != nullptr) {
        return counter(*this);
    }
    const auto found = extContexts.find(kind);
    return found != extContexts.end() ? static_cast<int>(found->second.size()) : 0;
}

// Null means the kind was never filed. After Clear a known kind yields an empty list instead, so
// callers have to handle both.
const std::vector<ExtContext*>* SceneContext::GetExtContexts(uint32_t kind) const {
    const auto found = extContexts.find(kind);
    return found != extContexts.end() ? &found->second : nullptr;
}

const ZuboMap<uint8_t, std::vector<RenderContext*>>* SceneContext::GetExtRenderQueues(uint32_t kind) const {
    const auto byKind = extRenderContexts.find(kind);
    return byKind != extRenderContexts.end() ? &byKind->second : nullptr;
}

const std::vector<RenderContext*>* SceneContext::GetExtRenderContexts(uint32_t kind, uint8_t queue) const {
    const auto byKind = extRenderContexts.find(kind);
    if (byKind == extRenderContexts.end()) {
        return nullptr;
    }
    const auto byQueue = byKind->second.find(queue);
    return byQueue != byKind->second.end() ? &byQueue->second : nullptr;
}

void SceneContext::Clear() {
    for (auto& [id, queue] : queues) {
        queue.clear();
    }
    for (uint8_t id : kReservedQueues) {
        queues[id].reserve(kReservedEntries);
    }
    // Rewinding the pool makes its contexts reusable, so the lists that point to them are emptied
    // along with it. Camera, view, lights and frame values are not touched.
    extContextUsed = 0;
    for (auto& [kind, contexts] : extContexts) {
        contexts.clear();
    }
    for (auto& [kind, byQueue] : extRenderContexts) {
        for (auto& [queue, items] : byQueue) {
            items.clear();
        }
    }
    empty = true;
}

void SceneContext::MakeCurrent() { currentContext.store(this); }

SceneContext* SceneContext::GetCurrent() { return currentContext.load(); }

// Sorts the queues of the sorted band; call it after the last item is added and before drawing.
// The position is the second part of each pair, so entries with equal keys keep their order of
// insertion.
void SceneContext::PrepareQueues() {
    // Entries are large, so their keys are sorted with their positions and the entries moved once.
    for (auto it = queues.lower_bound(kSortedBandFirst); it != queues.end() && it->first <= kSortedBandLast; ++it) {
        RenderQueue& queue = it->second;
        sortKeys.clear();
        for (uint32_t i = 0; i < queue.size(); ++i) {
            sortKeys.emplace_back(queue[i].Key(), i);
        }
        std::sort(sortKeys.begin(), sortKeys.end());
        sortedQueue.clear();
        for (const auto& [key, index] : sortKeys) {
            sortedQueue.push_back(std::move(queue[index]));
        }
        queue.swap(sortedQueue);
    }
}

bool SceneContext::HasQueue(uint8_t id) const {
    // Queues stay in the map, emptied, from frame to frame: only entries count.
    const int first = std::max(0, id - kQueueBandHalfWidth);
    for (auto it = queues.lower_bound(static_cast<uint8_t>(first));
         it != queues.end() && it->first < id + kQueueBandHalfWidth; ++it) {
        if (!it->second.empty()) {
            return true;
        }
    }
    return false;
}

void SceneContext::DrawQueues(uint8_t first, uint8_t last) {
    RenderMethodEffect* method = RenderMethodEffect::GetEffect();
    if (method == nullptr) {
        return;
    }
    // The band of the lowest and highest ids stops at 0 and 255 instead of wrapping round.
    method->DrawQueues(queues, static_cast<uint32_t>(std::max(0, first - kQueueBandHalfWidth)),
                       static_cast<uint32_t>(last + kQueueBandHalfWidth));
}

void SceneContext::DrawQueue(uint32_t queue) {
    const auto id = static_cast<uint8_t>(queue);
    DrawQueues(id, id);
}

const math3d::Color32* SceneContext::GetBackgroundColor() {
    return view != nullptr ? view->GetBackgroundColor() : nullptr;
}

// Keeps a private copy, so the caller's values may go away afterwards. The allocation is reused
// while values keep coming; null frees it, which ends the life of any pointer GetFrameValues gave
// out.
void SceneContext::SetFrameValues(const SceneFrameValues* values) {
    if (values == nullptr)
        frameValues.reset();
    else if (frameValues == nullptr)
        frameValues = std::make_unique<SceneFrameValues>(*values);
    else
        *frameValues = *values;
}

void SceneContext::SetShadowLightValues(const ShadowLightValues* values) {
    if (values == nullptr)
        shadowLight.reset();
    else if (shadowLight == nullptr)
        shadowLight = std::make_unique<ShadowLightValues>(*values);
    else
        *shadowLight = *values;
}

}  // namespace zubo::render
