#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/async_data.h"

namespace zubo::render {
class IRenderer;
}

namespace zubo::python::render_module {

// A technique preload run on the asynchronous loader's worker: it hands the renderer the full
// technique name and a copy of the macro pairs, then counts as finished. Counted: the creator holds
// one reference, the loader one while the task is queued or runs, and each event waiting for it one.
class PreLoadTechAsyncData final : public common::AsyncData {
public:
    using MacroPairs = std::vector<std::pair<std::string, std::string>>;

    PreLoadTechAsyncData(render::IRenderer& renderer, const char* fullName, MacroPairs macros);

    // 1 until the preload has run, then 0.
    int32_t GetProgress() override;
    // Hands the task to the asynchronous loader, or runs it here when there is none.
    void Start() override;
    int32_t Load() override;
    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    void Release() override;

private:
    ~PreLoadTechAsyncData() override = default;

    render::IRenderer& renderer;
    MacroPairs macros;
    std::atomic<int32_t> references{1};
};

}  // namespace zubo::python::render_module
