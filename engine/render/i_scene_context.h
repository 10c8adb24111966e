#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/scene_colors.h"

namespace zubo::math3d {
struct Color32;
}

namespace zubo::render {

class ICameraBase;
class IExtTechnique;
class ILightUsage;
class IMaterial;
class IParamTable;
class IRenderView;
class RenderContext;
struct SceneFrameValues;
struct ShadowLightValues;

// What one render step draws in one frame, as its owner fills it (scenes, models, effects, the UI)
// and the renderer's steps draw it: draw items in queues by queue id, the items and extension
// contexts of technique extensions, two light lists, a view and a camera. Main thread.
class ISceneContext {
public:
    virtual ~ISceneContext() = default;
    // Destroys a context the renderer's CreateSceneContext made.
    virtual void Release() = 0;
    // True when it holds nothing to draw.
    virtual bool IsEmpty() = 0;
    virtual void AddRenderContext(RenderContext* item) = 0;
    // Without routing to the blend buffer; keepPriority false places the item after items of equal keys.
    virtual void AddRenderContextEx(RenderContext* item, uint32_t param, bool keepPriority) = 0;
    virtual bool ContainsRenderContext(const RenderContext* item) const = 0;
    // The technique extension that owns this context; null for ordinary contexts.
    virtual void SetOwnerTechnique(IExtTechnique* technique) = 0;
    virtual void ClearOwnerTechnique() = 0;
    // Each resets the other: a view id leaves the identity matrix, a matrix leaves view id 0.
    virtual void SetViewId(uint32_t id) = 0;
    virtual void SetViewMatrix(const float* matrix) = 0;
    // The extension parameter table new extension contexts carry, or null.
    virtual void SetNotifyOwner(IParamTable* table) = 0;
    virtual void AddForegroundBypass(RenderContext* item) = 0;
    // The flag is the item's view layer; extra may be null.
    virtual void AddExtContext(RenderContext* item, IMaterial* material, const std::vector<uint32_t>* extra,
                               uint32_t flag) = 0;
    virtual int GetExtContextCount(uint32_t kind) const = 0;
    // Empties every queue and list for the next frame, keeping their storage; the owner calls it once
    // a frame after the context was drawn.
    virtual void Clear() = 0;
    virtual void SetView(IRenderView* view) = 0;
    // The lights the context's items are lit with, and those casting shadows.
    virtual ILightUsage& GetLights() = 0;
    virtual ILightUsage& GetShadowLights() = 0;
    // Makes this the process-wide current context.
    virtual void MakeCurrent() = 0;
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
    // The frame's environment values and shadow-casting light its owner gave it; null for none. A
    // context that keeps none ignores the setters; null clears them.
    virtual void SetFrameValues(const SceneFrameValues*) {}
    virtual void SetShadowLightValues(const ShadowLightValues*) {}
    virtual const SceneFrameValues* GetFrameValues() const { return nullptr; }
    virtual const ShadowLightValues* GetShadowLightValues() const { return nullptr; }
};

}  // namespace zubo::render
