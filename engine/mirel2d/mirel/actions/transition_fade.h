#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/actions/transition_scene.h"
#include "engine/mirel2d/mirel/base/color.h"

namespace mirel2d {

// The tag of the layer a fade draws over the scenes.
inline constexpr int32_t kTransitionFadeTag = static_cast<int32_t>(0xFADEFADEu);

// A colour layer fades in over the out scene and out again over the in scene.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene);
    bool initWithDuration(float duration, Scene* scene, const Color3B& value);
    void onEnter() override;
    void onExit() override;

private:
    TransitionFade() = default;

    Color4B color;
};

// Pictures of both scenes, the out scene's fading away over the in scene's. Without room for
// the pictures it finishes at once.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    void onEnter() override;
    void onExit() override;
    // The pictures are the scenes' drawing: the scenes are not drawn again.
    void draw(IRenderer*, const Mat4&, uint32_t) override {}

private:
    TransitionCrossFade() = default;
};

}  // namespace mirel2d
