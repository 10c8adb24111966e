#pragma once

#include <cstdint>

#include "engine/render/scene_colors.h"

namespace zubo::math3d {
struct Color32;
}

namespace zubo::render {

class ICameraBase;
class IRenderView;
class RenderContext;

// What the renderer's steps need of a scene context: its draw queues and its view's background.
class ISceneContext {
public:
    virtual ~ISceneContext() = default;
    // True when it holds nothing to draw.
    virtual bool IsEmpty() = 0;
    virtual void AddRenderContext(RenderContext* item) = 0;
    // Sorts the queues for drawing.
    virtual void PrepareQueues() = 0;
    virtual bool QueueHasItems(uint32_t queue) = 0;
    virtual void DrawQueue(uint32_t queue) = 0;
    // The view's background colour, null without a view.
    virtual const math3d::Color32* GetBackgroundColor() = 0;
    // The camera the context's items are drawn with; set and read by its owner.
    virtual void SetCamera(ICameraBase* camera) = 0;
    virtual ICameraBase* GetCamera() = 0;
    // The view whose background clears the step's target; null for a context drawn without one.
    virtual IRenderView* GetView() { return nullptr; }
    // Zero for a context that keeps none.
    virtual SceneColors GetSceneColors() { return {}; }
};

}  // namespace zubo::render
