#pragma once

#include <string>
#include <vector>

#include "engine/world/scene/i_detour.h"
#include "engine/world/scene/scene_async_task.h"

namespace zubo::world {

// Builds the navigation data of one region, every layer of the scene's navigation object, through a builder
// of the navigation module: set up on the main thread, built on a loader thread, handed to the scene's
// navigation object on the main thread.
class DetourBuildingTask final : public SceneAsyncTask {
public:
    struct Layer {
        std::string name;
        NavigationLayerParams params;
    };

    // The task box is the merged tile-aligned box grown by 10 on every side; the builder gathers the
    // request box grown by 50 up and down.
    DetourBuildingTask(Scene& scene, INavigationBuilder& builder, INavigationObject& navigation,
                       const math3d::BoundingBox& request, const math3d::BoundingBox& merged);

    void ReportFailure() override;
    void OnLoaded(SceneLoadMgr& mgr) override;
    const std::string& GetLoadName() const override { return loadName; }
    const std::vector<Layer>& GetLayers() const { return layers; }

protected:
    int32_t Run() override;

private:
    ~DetourBuildingTask() override;

    Scene& scene;
    INavigationBuilder& builder;
    std::vector<Layer> layers;
    std::string loadName;
};

}  // namespace zubo::world
