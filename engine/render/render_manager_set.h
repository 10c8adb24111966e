#pragma once

#include <array>
#include <span>

#include "engine/render/i_render_manager.h"

namespace zubo::render {

// The render managers of the renderer by role; a role nobody fills is skipped.
class RenderManagerSet {
public:
    using Hook = void (IRenderManager::*)();

    // The orders in which the renderer calls them.
    static std::span<const RenderManagerRole> StartOrder();
    static std::span<const RenderManagerRole> UpdateOrder();
    static std::span<const RenderManagerRole> FrameStartOrder();
    static std::span<const RenderManagerRole> FrameEndOrder();
    static std::span<const RenderManagerRole> StepsDoneOrder();
    static std::span<const RenderManagerRole> FrameDataOrder();
    static std::span<const RenderManagerRole> DeviceLostOrder();
    static std::span<const RenderManagerRole> DeviceResetOrder();
    static std::span<const RenderManagerRole> ShutdownOrder();

    void Set(RenderManagerRole role, IRenderManager* manager);
    IRenderManager* Get(RenderManagerRole role) const { return managers[static_cast<size_t>(role)]; }
    // Calls the hook of each role in the order.
    void Run(std::span<const RenderManagerRole> order, Hook hook) const;

private:
    std::array<IRenderManager*, static_cast<size_t>(RenderManagerRole::Count)> managers{};
};

}  // namespace zubo::render
