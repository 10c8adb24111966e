#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/world/lighting/render_view.h"

namespace zubo::world {

// Makes, numbers and keeps the process's render views. Scene views take ids from 10,000 on; a view
// whose id is 10,000 or more gives it back when destroyed, freed ids are handed out again first, and
// the counter stops at the last id instead of wrapping onto ids in use. Ids are taken and given back under the
// manager's lock; views are made and destroyed on the main thread.
class RenderViewMgr {
public:
    static constexpr uint16_t kFirstViewId = 10000;
    // Returned by AllocateViewId when every id is taken.
    static constexpr uint16_t kNoViewId = 0;

    static RenderViewMgr& Instance();
    ~RenderViewMgr();

    // Null takes the default description (id 0, both kinds 0, flag 1).
    RenderView* CreateRenderView(const RenderViewDesc* desc);
    // A view the manager does not hold is left alone.
    void DestroyRenderView(RenderView* view);
    // kNoViewId, logged, when every id from 10,000 on is in use.
    uint16_t AllocateViewId();
    void FreeViewId(uint16_t id);
    size_t GetViewCount() const { return views.size(); }

private:
    std::vector<std::unique_ptr<RenderView>> views;
    RenderViewDesc defaultDesc;
    std::mutex lock;
    std::vector<uint16_t> freeIds;
    uint32_t nextId = kFirstViewId;
};

}  // namespace zubo::world
