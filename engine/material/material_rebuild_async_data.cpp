/*
 * Runs one technique rebuild as a pooled, reference-counted task. Starting it queues it with the
 * asynchronous loader, or runs it at once when there is none; the load splits the recorded name,
 * asks the renderer for the technique and publishes the result through atomics. The technique then
 * goes to the first taker, or is released with the task.
 */
#include "engine/material/material_rebuild_async_data.h"

#include <string_view>
#include <utility>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/utils/block_pool.h"

namespace zubo::render {
namespace {

using TaskPool = BlockPool<MaterialRebuildAsyncData, MaterialRebuildAsyncData::kSlotsPerBlock>;

constexpr std::string_view kSeparator = "::";

}  // namespace

MaterialRebuildAsyncData* MaterialRebuildAsyncData::New(MaterialInstance* instance, std::string techniqueName,
                                                        const ShaderMacro* macros, int32_t kind) {
    return TaskPool::Instance().New(instance, std::move(techniqueName), macros, kind);
}

size_t MaterialRebuildAsyncData::GetPoolBytes() { return TaskPool::Instance().GetCore().GetTotalBytes(); }

size_t MaterialRebuildAsyncData::GetLiveCount() { return TaskPool::Instance().GetLiveCount(); }

// The macros are cloned so that the load does not depend on the caller's set, which may change or
// go away meanwhile.
MaterialRebuildAsyncData::MaterialRebuildAsyncData(MaterialInstance* instance, std::string techniqueName,
                                                   const ShaderMacro* macros, int32_t kind)
    : kind(kind),
      instance(instance),
      techniqueName(std::move(techniqueName)),
      macros(macros != nullptr ? macros->Clone() : nullptr) {}

MaterialRebuildAsyncData::~MaterialRebuildAsyncData() {
    if (ITechnique* left = technique.exchange(nullptr)) {
        left->Release();
    }
}

void MaterialRebuildAsyncData::Start() {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    if (loader == nullptr) {
        // Without a loader the rebuild runs here, so that its event still becomes ready.
        SyncLoad();
        return;
    }
    // The loader's reference is counted before the hand-over, since the worker may finish and
    // release the task before Submit returns.
    references.fetch_add(1, std::memory_order_relaxed);
    loader->Submit(this, kPriority);
}

int32_t MaterialRebuildAsyncData::Load() {
    auto* renderer = GetEngineInterface<IRenderer>(EngineInterface::kRenderer);
    // The first separator splits the name: "a.fx::Main" is found at 4, giving file "a.fx" and,
    // from 4 + 2, technique "Main". Without a separator the result is null.
    const size_t separator = techniqueName.find(kSeparator);
    ITechnique* made = nullptr;
    if (renderer != nullptr && separator != std::string::npos) {
        const std::string file = techniqueName.substr(0, separator);
        made = renderer->CreateTechnique(file.c_str(), techniqueName.c_str() + separator + kSeparator.size(),
                                         macros.get(), false, "");
    }
    // Stored before the done flag, so a thread that sees the task done also sees its technique. A
    // failed load ends the same way, with null.
    technique.store(made, std::memory_order_release);
    state.store(0, std::memory_order_release);
    done.store(true, std::memory_order_release);
    return 0;
}

// The exchange passes the reference on once; a second call gets null.
ITechnique* MaterialRebuildAsyncData::TakeTechnique() { return technique.exchange(nullptr, std::memory_order_acq_rel); }

void MaterialRebuildAsyncData::Release() {
    // The old count of 1 marks the last holder; the task must not be touched after this call.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        Finish();
    }
}

void MaterialRebuildAsyncData::Finish() { TaskPool::Instance().Delete(this); }

}  // namespace zubo::render
