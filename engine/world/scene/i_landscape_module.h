#pragma once

#include <cstdint>

#include "engine/world/space/i_streaming_unit.h"

namespace zubo::world {

class Scene;

// The parameter record a landscape is loaded with, in the module's field order.
struct LandscapeParams {
    int32_t version = 0;
    int32_t columnCount = 0;
    int32_t rowCount = 0;
    int32_t patchSize = 0;
    int32_t detailSize = 0;
    float detailVisibleDistance = 0.0f;
    float detailLoadDistance = 0.0f;
    float gridSize = 0.0f;
    float heightMax = 0.0f;
    float heightMin = 0.0f;
    float offsetX = 0.0f;
    float offsetZ = 0.0f;
    float screenSpaceErrorBound = 0.0f;
    float triangulationErrorThreshold = 0.0f;
    float visibleDistance = 1.7014117e38f;
    float detailCollisionLoadDistance = 0.0f;
    float baseMapRgbScale = 1.0f;
};

// The optional landscape module ("Landscape_0.1"); it owns the landscapes it loads.
class ILandscapeModule {
public:
    // The game form or the ordinary form of the landscape file; null when it cannot be loaded.
    virtual ILoadingUnit* LoadLandscape(const char* file, const LandscapeParams& params, Scene& scene,
                                        bool gameForm) = 0;

protected:
    ~ILandscapeModule() = default;
};

}  // namespace zubo::world
