#pragma once

namespace zubo::render {

// The fog of war as the main scene's step sees it: filtered and blended once a frame before the
// scene is drawn.
class IFogOfWarUpdate {
public:
    virtual void Update() = 0;

protected:
    ~IFogOfWarUpdate() = default;
};

}  // namespace zubo::render
