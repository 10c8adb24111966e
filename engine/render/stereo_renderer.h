#pragma once

#include "engine/render/renderer.h"

namespace zubo::render {

// The renderer of a stereo display: each frame's steps run twice, once per eye, each into its half
// of the back buffer with its eye's camera.
class StereoRenderer : public Renderer {
public:
    static constexpr float kEyeSeparation = 3.0f;

    using Renderer::Renderer;

    bool BeginFrame() override;
    bool RenderFrame() override;
};

}  // namespace zubo::render
