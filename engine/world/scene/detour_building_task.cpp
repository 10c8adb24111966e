/*
 * Prepares a navigation build for one region, runs it layer by layer and hands the result over.
 * The constructor does the reading of the scene: it fixes the boxes, gives the builder its copy
 * and lists the layers with their parameters, so Run needs only the builder and that list.
 * OnLoaded passes the builder to the scene's navigation object; the destructor destroys the
 * builder, so the data has to be taken before the task goes.
 */
#include "engine/world/scene/detour_building_task.h"

#include <cstring>

#include "engine/utils/log_front.h"
#include "engine/world/scene/scene.h"

namespace zubo::world {
namespace {

constexpr float kTaskMargin = 10.0f;
constexpr float kCollectionMargin = 50.0f;
constexpr size_t kTileCellsOffset = 52;

}  // namespace

float NavigationLayerParams::GetCellSize() const {
    float value = 0.0f;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

int32_t NavigationLayerParams::GetTileCells() const {
    int32_t value = 0;
    std::memcpy(&value, bytes + kTileCellsOffset, sizeof(value));
    return value;
}

DetourBuildingTask::DetourBuildingTask(Scene& scene, INavigationBuilder& builder, INavigationObject& navigation,
                                       const math3d::BoundingBox& request, const math3d::BoundingBox& merged)
    : scene(scene), builder(builder) {
    const Vector3 margin(kTaskMargin, kTaskMargin, kTaskMargin);
    // Growing the half extents moves both faces: a merged x range of 0 to 64 becomes -10 to 74.
    box = math3d::BoundingBox::FromCenter(merged.GetCenter(), merged.halfExtents + margin);
    worldBox = box;
    math3d::BoundingBox collection = request;
    collection.max.y += kCollectionMargin;
    collection.min.y -= kCollectionMargin;
    // Kept in step with the new min and max: a request from y 0 to 20 becomes -50 to 70, half
    // height 60.
    collection.halfExtents = (collection.max - collection.min) * 0.5f;
    // The build on the loader's worker reads this copy, never the scene.
    builder.Initialise(box, CopyNavigationScene(scene, collection));
    builder.SetCollectionBounds(collection);
    std::vector<std::string> names;
    navigation.GetLayerNames(names);
    for (const std::string& name : names) {
        Layer layer;
        // Cut before the lookup, so parameters and build go by the same name.
        layer.name = name.substr(0, 259);
        navigation.GetLayerParams(layer.name.c_str(), layer.params);
        layers.push_back(layer);
    }
}

DetourBuildingTask::~DetourBuildingTask() { builder.Destroy(); }

int32_t DetourBuildingTask::Run() {
    for (const Layer& layer : layers)
        builder.BuildLayer(layer.name.c_str(), layer.params);
    return 0;
}

void DetourBuildingTask::ReportFailure() {
    common::LogError("Failed to build detour data: (%f, %f, %f) ~ (%f, %f, %f)", box.max.x, box.max.y, box.max.z,
                     box.min.x, box.min.y, box.min.z);
}

void DetourBuildingTask::OnLoaded(SceneLoadMgr&) {
    if (INavigationObject* navigation = scene.GetNavigationObject(false))
        navigation->TakeBuiltData(builder);
}

}  // namespace zubo::world
