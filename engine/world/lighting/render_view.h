#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/light_usage.h"
#include "engine/world/space/i_render_view_base.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/lighting/scene_rendering_query.h"

namespace zubo::render {
class ISceneContext;
}

namespace zubo::world {

class ICulling;
class ILightProcessor;
class ModelInstanceRenderer;

// How a view is made: its id and two words, its query and light processor kinds (0 the only known
// ones) and its flag.
struct RenderViewDesc {
    uint16_t viewId = 0;
    uint16_t secondWord = 0;
    uint16_t thirdWord = 0;
    int32_t queryKind = 0;
    int32_t lightProcessorKind = 0;
    uint8_t flag = 0;
};

// A view of a scene made by the render-view manager: each pass it collects the scene's visible objects
// and lights with its query, lets the objects prepare for drawing, hands the models to the scene's
// instancing front end, keeps the rest for drawing one by one, and runs its light processor. It owns
// its query and light processor, not the scene or the front end. Main thread.
class RenderView final : public IRenderViewBase {
public:
    // An unknown query or light processor kind is logged and the view goes without it.
    explicit RenderView(const RenderViewDesc& desc);
    ~RenderView() override;

    void Update() override;
    // The scene's instancing front end goes to the query as its culled-model sink.
    void SetScene(IViewScene* value) override;
    bool GetFlag() const override { return flag != 0; }
    // With a front end, the objects to draw one by one; else every visible object.
    const std::vector<ISpaceObject*>& GetRenderList() const override;
    // Beside the render list, whether each of its objects was transparent once it had prepared for drawing,
    // asked in the walk that prepared it; of another size than the list where not known.
    const std::vector<uint8_t>& GetRenderListTransparency() const;
    // The models the front end took into its baskets this frame.
    const std::vector<ISpaceObject*>& GetInstancedObjects() const { return instancedObjects; }

    // Fog filter, visibility filter, third filter.
    void SetQueryParams(ICulling* fog, ICulling* visibility, ICulling* third);
    void RenderInstanced(render::ISceneContext& queue);
    void FilterInstanced();

    SceneRenderingQuery* GetQuery() const { return query.get(); }
    ILightProcessor* GetLightProcessor() const { return lightProcessor.get(); }
    ModelInstanceRenderer* GetInstanceRenderer() const { return instanceRenderer; }
    render::LightUsage& GetLightUsage() { return lightUsage; }
    ForwardLightLists& GetLightLists() { return lightLists; }
    // The kind of visible object `index` as the query found it: the later passes of the frame read it
    // here rather than from each object again.
    // A list the query did not fill (another list bound to it) has no kinds beside it.
    int32_t GetVisibleKind(size_t index) const {
        return visibleKinds.size() == visibleObjects.size() ? visibleKinds[index] : visibleObjects[index]->GetType();
    }
    // The kinds beside the visible objects, as GetVisibleKind gives them; null where the query filled none.
    const int32_t* GetVisibleKinds() const {
        return visibleKinds.size() == visibleObjects.size() ? visibleKinds.data() : nullptr;
    }
    // How many of the visible objects are of the model kind, as GetVisibleKind tells, since the last Update.
    size_t GetVisibleModelCount() const { return visibleModels; }
    // The word the view's light usage goes by in sort words.
    uint32_t GetLightUsageWord() const { return viewId; }

private:
    // The preparing walk with the instancing filter in it: what Update does after the query, giving the
    // lists FilterInstanced gives after a walk that prepares every object.
    void PrepareAndFilter();

    // A model's place in the kept list and in the visible list, for the offers after the walk.
    struct ModelPlace {
        uint32_t kept;
        uint32_t visible;
    };

    uint8_t flag;
    std::unique_ptr<SceneRenderingQuery> query;
    std::unique_ptr<ILightProcessor> lightProcessor;
    ForwardLightLists lightLists;
    render::LightUsage lightUsage{0};
    ModelInstanceRenderer* instanceRenderer = nullptr;
    std::vector<ISpaceObject*> individualObjects;
    std::vector<ISpaceObject*> instancedObjects;
    std::vector<int32_t> visibleKinds;
    std::vector<uint8_t> visibleTransparency;
    std::vector<uint8_t> individualTransparency;
    std::vector<ModelPlace> modelPlaces;
    size_t visibleModels = 0;
};

}  // namespace zubo::world
