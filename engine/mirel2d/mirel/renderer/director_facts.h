#pragma once

#include <cstdint>
#include <functional>

#include "engine/mirel2d/mirel/math/mat4.h"

namespace mirel2d {

// What drawing reads of the director: its projection, frame count and interval, the view's
// viewport and the content scale. The director installs the source; without one the facts are
// the defaults below.
struct DirectorFacts {
    Mat4 projection;
    uint32_t totalFrames = 0;
    float animationInterval = 1.0f / 60.0f;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    float contentScaleFactor = 1.0f;
};

using DirectorFactsSource = std::function<DirectorFacts()>;

DirectorFacts currentDirectorFacts();
// An empty source restores the defaults.
void setDirectorFactsSource(DirectorFactsSource source);

// The depth of a model-view position as the director's camera sees it (3D commands). Without a
// source the camera sits at the origin looking down -z: the depth is -z.
using CameraDepthSource = std::function<float(const Mat4& modelView)>;
float cameraDepthOf(const Mat4& modelView);
void setCameraDepthSource(CameraDepthSource source);

}  // namespace mirel2d
