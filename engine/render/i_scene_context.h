#pragma once

#include <cstdint>

namespace zubo::math3d {
struct Color32;
}

namespace zubo::render {

class ICameraBase;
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
};

}  // namespace zubo::render
