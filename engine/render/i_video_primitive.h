#pragma once

namespace zubo::render {

// The quad that shows the camera picture: the video texture drawn across the screen by the effect
// "common/shader/video_prim.fx".
class IVideoPrimitive {
public:
    // Builds the quad and its material on the first call that succeeds; false while it cannot be built.
    virtual bool Build() = 0;
    // Hands the quad, with its whole draw range, to the renderer's current step; nothing before it is built.
    virtual void Draw() = 0;

protected:
    ~IVideoPrimitive() = default;
};

}  // namespace zubo::render
