/*
 * Owns the render views and hands out their ids. CreateRenderView uses the id in the description
 * as it stands, so a caller that wants a fresh one takes it from AllocateViewId first.
 */
#include "engine/world/lighting/render_view_mgr.h"

#include <algorithm>
#include <limits>

#include "engine/utils/log_front.h"

namespace zubo::world {

RenderViewMgr& RenderViewMgr::Instance() {
    static RenderViewMgr mgr;
    return mgr;
}

RenderViewMgr::~RenderViewMgr() = default;

RenderView* RenderViewMgr::CreateRenderView(const RenderViewDesc* desc) {
    if (desc == nullptr) {
        defaultDesc = RenderViewDesc{};
        defaultDesc.flag = 1;
        desc = &defaultDesc;
    }
    views.push_back(std::make_unique<RenderView>(*desc));
    return views.back().get();
}

void RenderViewMgr::DestroyRenderView(RenderView* view) {
    const auto found = std::find_if(views.begin(), views.end(),
                                    [view](const std::unique_ptr<RenderView>& held) { return held.get() == view; });
    if (found == views.end())
        return;
    // Holding the view here keeps it alive until its id is read. The last view fills the gap, so a
    // removal changes the order of the list.
    std::unique_ptr<RenderView> taken = std::move(*found);
    *found = std::move(views.back());
    views.pop_back();
    if (taken->GetViewId() >= kFirstViewId)
        FreeViewId(taken->GetViewId());
}

uint16_t RenderViewMgr::AllocateViewId() {
    std::lock_guard<std::mutex> held(lock);
    if (!freeIds.empty()) {
        const uint16_t id = freeIds.back();
        freeIds.pop_back();
        return id;
    }
    // The counter is wider than an id, so it can step to 65536 after handing out 65535 and be
    // caught here.
    if (nextId > std::numeric_limits<uint16_t>::max()) {
        common::LogError("RenderViewMgr: every view id is in use, no view made");
        return kNoViewId;
    }
    return static_cast<uint16_t>(nextId++);
}

void RenderViewMgr::FreeViewId(uint16_t id) {
    std::lock_guard<std::mutex> held(lock);
    freeIds.push_back(id);
}

}  // namespace zubo::world
