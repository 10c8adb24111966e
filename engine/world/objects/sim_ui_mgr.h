#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math3d/vector2.h"
#include "engine/world/space/simple_mgr.h"

namespace zubo::render {
class IRenderer;
class ISceneContext;
}  // namespace zubo::render

namespace zubo::world {

class ICamera;
class IObjectScene;
class SimUiBatch;
class SimUiObject;

// A scene's sim-UI objects ("SimUiObject", kind 0x2000 only), kept in depth order; each frame the
// visible ones are drawn into batches of screen-space quads.
class SimUiObjectMgr final : public SimpleMgr {
public:
    static constexpr uint8_t kPostProcessQueue = 128;
    static constexpr uint8_t kAfterPostProcessQueue = 212;

    explicit SimUiObjectMgr(IObjectScene& scene);

    bool Add(ISpaceObject* object) override;
    bool Remove(ISpaceObject* object) override;
    void Release() override;
    // "SimUiObjectMgr" with "num".
    void DumpStatistics(utils::IXmlDoc& parent) override;

    // The visible objects, sorted by depth and then farthest first, into the context.
    void Render(render::ISceneContext& context);
    // The batches' queue: 128 when true, 212 when false.
    void SetAffectedByPostProcess(bool on) { queue = on ? kPostProcessQueue : kAfterPostProcessQueue; }
    uint8_t GetQueue() const { return queue; }
    void SetSorting(bool on) { sorting = on; }
    // Moves the object to the place of its new depth.
    void Resort(SimUiObject* object);
    // The objects in depth order.
    const std::list<SimUiObject*>& GetDepthOrder() const { return ordered; }
    const SimUiBatch* GetBatch() const { return batch.get(); }

private:
    ~SimUiObjectMgr() override;
    void Insert(SimUiObject* object);
    void Erase(SimUiObject* object);
    // False when the object is not to be drawn; else its screen point and depth.
    bool Place(SimUiObject& object, ICamera* camera, Vector2& point, float& depth, bool& autoScaling);
    float ViewZ(SimUiObject& object, ICamera& camera);

    IObjectScene& scene;
    // Per depth: how many objects have it and the last of them.
    std::map<int32_t, std::pair<uint32_t, std::list<SimUiObject*>::iterator>> depths;
    std::list<SimUiObject*> ordered;
    std::unique_ptr<SimUiBatch> batch;
    // The frame's visible objects and their sort keys, kept to spare an allocation each frame.
    std::vector<SimUiObject*> drawn;
    std::vector<std::pair<float, SimUiObject*>> keyed;
    uint8_t queue = kPostProcessQueue;
    bool sorting = true;
};

}  // namespace zubo::world
