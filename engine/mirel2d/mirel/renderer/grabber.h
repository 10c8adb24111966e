#pragma once

#include <cstdint>
#include <memory>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d::hal {
class OffscreenRenderTarget;
}

namespace mirel2d {

class Texture2D;

// Draws into a texture for the grids: grab the texture once, then bracket the drawing with
// beforeRender and afterRender. Before a grab both do nothing.
class Grabber : public Ref {
public:
    Grabber() = default;
    ~Grabber() override;

    // An off-screen target over the texture's device texture, replacing any earlier one; the depth
    // flags go to the device layer as they are (0: no depth surface).
    void grab(Texture2D* texture, uint32_t depthFlags);
    // Makes the target current, clears it to transparent black (with depth and stencil when it
    // has them) and sets the viewport to its size.
    void beforeRender(Texture2D* texture);
    // Makes the screen current again.
    void afterRender(Texture2D* texture);

private:
    std::shared_ptr<hal::OffscreenRenderTarget> target;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace mirel2d
