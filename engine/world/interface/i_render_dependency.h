#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/interface/i_world_units.h"

namespace zubo::world {

class IWorldScene;

// Work a scene's render depends on (render views, shadow maps), kept in the scene's list in render
// order. A global one (the world's render views) moves to whichever scene is current. Main thread.
class IRenderDependency {
public:
    // One dependency of an id per scene.
    virtual uint16_t GetId() const = 0;
    // Joins the end of the scene's list rather than its front.
    virtual bool GoesLast() const = 0;
    virtual bool IsGlobal() const = 0;
    // The scene it now serves; null when it leaves its scene.
    virtual void SetScene(IWorldScene* scene) = 0;
    // Once a frame, in list order, before the scene draws its own view.
    virtual void Render() = 0;
    // A finished dependency leaves the scene's list at the next frame, ended first (argument 0): the
    // scene's last call to it.
    virtual bool IsFinished() const { return false; }
    virtual void End(int32_t /*reason*/) {}

protected:
    ~IRenderDependency() = default;
};

// The render-view manager: it makes render views, and its list is the world's global render
// dependencies.
class IRenderViewMgr : public IWorldUnit {
public:
    virtual const std::vector<IRenderDependency*>& GetRenderViews() = 0;

protected:
    ~IRenderViewMgr() = default;
};

}  // namespace zubo::world
