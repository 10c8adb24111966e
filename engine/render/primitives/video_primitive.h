#pragma once

#include "engine/render/i_video_primitive.h"

namespace zubo::render {

class IPrimitives;
class IRenderer;

// A clip-space quad over the whole screen, made through the renderer's primitives and drawn with the
// technique "TShader" of "common/shader/video_prim.fx", whose shader samples the video texture.
class VideoPrimitive final : public IVideoPrimitive {
public:
    static constexpr const char* kEffect = "common/shader/video_prim.fx";
    static constexpr const char* kTechnique = "TShader";

    explicit VideoPrimitive(IRenderer& renderer) : renderer(renderer) {}
    ~VideoPrimitive();
    VideoPrimitive(const VideoPrimitive&) = delete;
    VideoPrimitive& operator=(const VideoPrimitive&) = delete;

    bool Build() override;
    void Draw() override;
    // Null until built.
    IPrimitives* GetQuad() const { return quad; }

private:
    IRenderer& renderer;
    IPrimitives* quad = nullptr;
};

}  // namespace zubo::render
