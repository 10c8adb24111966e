#pragma once

#include <vector>

namespace zubo::render {
class ILightBase;
class ISceneContext;
}  // namespace zubo::render

namespace zubo::world {

// A visible object that hands its draw items to the scene's context itself when the scene's view
// keeps it in a frame.
class ISceneDrawable {
public:
    // The lights are the frame's enabled lit lights, for the items' light lists; they live until the
    // scene's next frame.
    virtual void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) = 0;
    // For the passes that want the geometry alone (shadow and depth maps): the object's items as they
    // stand, without its further draws; an object without such a form submits as usual, unlit.
    virtual void RenderGeometryOnly(render::ISceneContext& context) { Submit(context, {}); }

protected:
    ~ISceneDrawable() = default;
};

}  // namespace zubo::world
