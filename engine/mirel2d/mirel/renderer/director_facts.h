#pragma once

#include <cstdint>
#include <functional>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

class IRenderer;

// What drawing reads of the director: its projection, frame count and interval, the view's
// viewport, the content scale, the window's size and where its visible part begins. The director installs the source;
// without one the facts are the defaults below.
struct DirectorFacts {
    Mat4 projection;
    uint32_t totalFrames = 0;
    float animationInterval = 1.0f / 60.0f;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    float contentScaleFactor = 1.0f;
    Size winSize;
    Vec2 visibleOrigin;
    // The renderer whose draw statistics direct draws count in; null without a director.
    IRenderer* renderer = nullptr;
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
