#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/i_scene_context.h"
#include "engine/render/light_usage.h"
#include "engine/render/render_context_command.h"
#include "engine/render/scene_frame_values.h"

namespace zubo::render {

class ICameraBase;
class IExtTechnique;
class IMaterial;
class IParamTable;
class IPostProcessTargetLookup;
class IRenderView;
class LightUsage;
struct ExtContext;

// What one render step draws in one frame: draw items in queues by queue id, the items and
// extension contexts handed to technique extensions, two light lists, a view matrix and a camera.
// Filled during the frame, drawn by its step, cleared by its owner.
class SceneContext : public ISceneContext {
public:
    using Matrix = std::array<float, 16>;
    static constexpr uint32_t kLightCapacity = 128;
    static constexpr uint8_t kMainViewLayer = 0xFF;

    // The lookup finds the post-process targets items may be routed to; null routes everything here.
    explicit SceneContext(IPostProcessTargetLookup* targets = nullptr);
    ~SceneContext() override;
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    // The item goes to the post-process target its technique is bound to, or to the blend buffer
    // when its material supports it and that target exists, else here.
    void AddRenderContext(RenderContext* item) override;
    // Without blend-buffer routing; keepPriority false places the item after items of equal keys.
    void AddRenderContextEx(RenderContext* item, uint32_t param, bool keepPriority) override;
    bool ContainsRenderContext(const RenderContext* item) const override;
    void Release() override { delete this; }

    void SetOwnerTechnique(IExtTechnique* technique) override { ownerTechnique = technique; }
    void ClearOwnerTechnique() override { ownerTechnique = nullptr; }
    void SetViewId(uint32_t id) override;
    void SetViewMatrix(const float* matrix) override;
    uint32_t GetViewId() const { return viewId; }
    // Extension passes draw only the items of the view's layer; 0xFF is the main view's.
    void SetViewLayer(uint8_t layer) { viewLayer = layer; }
    uint8_t GetViewLayer() const { return viewLayer; }
    const Matrix& GetViewMatrix() const { return viewMatrix; }
    // The extension parameter table new extension contexts carry, or null.
    void SetNotifyOwner(IParamTable* table) override { notifyOwner = table; }
    void AddForegroundBypass(RenderContext* item) override;
    // The flag is the item's view layer.
    void AddExtContext(RenderContext* item, IMaterial* material, const std::vector<uint32_t>* extra,
                       uint32_t flag) override;
    // For the advanced water's kind 9, the view's water items this frame while a counter is set.
    int GetExtContextCount(uint32_t kind) const override;
    // Set by the advanced water while it is initialised; null for none.
    using WaterItemCounter = int (*)(const SceneContext& view);
    static void SetWaterItemCounter(WaterItemCounter counter);
    const std::vector<ExtContext*>* GetExtContexts(uint32_t kind) const;
    const std::vector<RenderContext*>* GetExtRenderContexts(uint32_t kind, uint8_t queue) const;
    // The kind's items by queue id; null when none was ever filed.
    const ZuboMap<uint8_t, std::vector<RenderContext*>>* GetExtRenderQueues(uint32_t kind) const;

    // Empties every queue (keeping storage) and makes sure 0x30 and 0x60 have room for 1024 items.
    void Clear() override;
    bool IsEmpty() override { return empty; }

    void SetCamera(ICameraBase* value) override { camera = value; }
    ICameraBase* GetCamera() override { return camera; }
    void SetView(IRenderView* value) override { view = value; }
    IRenderView* GetView() override { return view; }
    // Zero until the scene sets them.
    void SetSceneColors(const SceneColors& value) { colors = value; }
    SceneColors GetSceneColors() override { return colors; }
    void SetFrameValues(const SceneFrameValues* values) override;
    void SetShadowLightValues(const ShadowLightValues* values) override;
    const SceneFrameValues* GetFrameValues() const override { return frameValues.get(); }
    const ShadowLightValues* GetShadowLightValues() const override { return shadowLight.get(); }
    LightUsage& GetLights() override { return *lights; }
    LightUsage& GetShadowLights() override { return *shadowLights; }
    // The process-wide current scene context, null when none.
    void MakeCurrent() override;
    static SceneContext* GetCurrent();

    // Sorts the queues of the sorted band 0x28 to 0x37 by key.
    void PrepareQueues() override;
    // Whether a queue of the band id - 8 to id + 7 holds an entry.
    bool HasQueue(uint8_t id) const;
    // Draws the bands of first to last through the effect render method.
    void DrawQueues(uint8_t first, uint8_t last);
    const QueueMap& GetQueues() const { return queues; }

    bool QueueHasItems(uint32_t queue) override { return HasQueue(static_cast<uint8_t>(queue)); }
    void DrawQueue(uint32_t queue) override;
    const math3d::Color32* GetBackgroundColor() override;

    // 64-bit sort key of an item: the queue id on top; in the sorted band the material's sort
    // value and the geometry's sort word below it.
    static uint64_t SortKey(const RenderContext& item);

private:
    // Into this scene, or the scene of the pipeline target the item's technique is bound to (or the
    // blend buffer's), while that target holds it.
    void InsertRouted(RenderContext& item, bool blendBuffer, uint64_t key, uint32_t param);
    void Insert(RenderContext& item, uint64_t key, uint32_t param);

    ICameraBase* camera = nullptr;
    LightUsage* lights;
    LightUsage* shadowLights;
    IRenderView* view = nullptr;
    SceneColors colors;
    std::unique_ptr<SceneFrameValues> frameValues;
    std::unique_ptr<ShadowLightValues> shadowLight;
    bool empty = true;
    QueueMap queues;
    ZuboMap<uint32_t, std::vector<ExtContext*>> extContexts;
    ZuboMap<uint32_t, ZuboMap<uint8_t, std::vector<RenderContext*>>> extRenderContexts;
    IExtTechnique* ownerTechnique = nullptr;
    Matrix viewMatrix;
    uint32_t viewId = 0;
    uint8_t viewLayer = kMainViewLayer;
    IParamTable* notifyOwner = nullptr;
    std::vector<ExtContext*> extContextPool;
    size_t extContextUsed = 0;
    IPostProcessTargetLookup* postProcessTargets;
    // Kept from frame to frame for sorting.
    std::vector<std::pair<uint64_t, uint32_t>> sortKeys;
    RenderQueue sortedQueue;
};

}  // namespace zubo::render
