#pragma once

#include <cstdint>
#include <string>

#include "engine/math3d/frustum.h"

namespace zubo::world {

class DynamicGIMap;
class IAmbientLighting;
class ModelInstanceRenderer;
class IQuery;

// The scene as its render views use it: the walk of its objects, its instancing front end, its
// ambient lighting, its dynamic GI map and the word of its irradiance volumes. Main thread.
class IViewScene {
public:
    // Offers the query every object the frustum keeps and tells it those it rejects.
    virtual void QueryFrustum(const math3d::Frustum& frustum, IQuery& query) = 0;
    // Null without one.
    virtual ModelInstanceRenderer* GetInstanceRenderer() = 0;
    virtual IAmbientLighting* GetAmbientLighting() = 0;
    virtual uint32_t GetIrradianceWord() = 0;
    // The light processor's words for what draws beside the views' objects (vegetation, roads, the
    // open-world level of detail).
    virtual void SetSceneSortKeys(uint32_t first, uint32_t second) = 0;
    // The probe set the scene's models sample.
    virtual const std::string& GetProbeSetName() = 0;
    // The map the models whose materials ask for dynamic GI sample; null without one.
    virtual DynamicGIMap* GetDynamicGIMap() = 0;

protected:
    ~IViewScene() = default;
};

}  // namespace zubo::world
