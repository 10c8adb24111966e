/*
 * Runs a technique preload either through the asynchronous loader or, when none is published,
 * directly in Start. Load does the work, and the count behind AddRef and Release decides when the
 * object deletes itself.
 */
#include "engine/python/binding/render/preload_tech_task.h"

#include "engine/game/i_async_loader.h"
#include "engine/python/script_interfaces.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python::render_module {
namespace {

// The loader's default priority.
constexpr int32_t kPreloadPriority = 5;

}  // namespace

// Keeps the renderer by reference, so the renderer must outlive the task.
PreLoadTechAsyncData::PreLoadTechAsyncData(render::IRenderer& renderer, const char* fullName, MacroPairs macros)
    : AsyncData(common::SharedString(fullName)), renderer(renderer), macros(std::move(macros)) {}

int32_t PreLoadTechAsyncData::GetProgress() {
    switch (GetState()) {
        case kLoaded:
            return 0;
        case kFailed:
            return GetResult();
        default:
            return 1;
    }
}

void PreLoadTechAsyncData::Start() {
    auto* loader = static_cast<game::IAsyncLoader*>(GetScriptInterface(ScriptInterface::kAsyncLoader));
    if (loader == nullptr) {
        SyncLoad();
        return;
    }
    // The loader releases what it was given once the task has run or was dropped.
    AddRef();
    // The loader's reference is added first, since the worker may run and release the task before
    // Submit returns.
    loader->Submit(this, kPreloadPriority);
}

int32_t PreLoadTechAsyncData::Load() {
    renderer.PreLoadTech(name.c_str(), macros);
    return 0;
}

void PreLoadTechAsyncData::Release() {
    // fetch_sub returns the count before the drop, so 1 means this was the last reference.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

}  // namespace zubo::python::render_module
