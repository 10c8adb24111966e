#pragma once

#include <functional>

#include "engine/render/i_render_manager.h"

namespace zubo::render {

class TextureMgr;

// The texture manager's per-update pass, device passes and release as the renderer calls them. The manager is reached
// only when called: made earlier it would miss the device that the renderer creates after start-up.
class TextureRenderManager final : public IRenderManager {
public:
    using Accessor = std::function<TextureMgr&()>;

    TextureRenderManager();
    explicit TextureRenderManager(Accessor manager);

    void Update() override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    void Shutdown() override;

private:
    Accessor manager;
};

}  // namespace zubo::render
