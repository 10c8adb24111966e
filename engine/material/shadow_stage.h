#pragma once

namespace zubo::render {

class IPipelineStage;
class IRenderer;
class IRenderTarget;
class ITexture;

// The two-pass smoothing of an exponential shadow map: a horizontal blur of the shadow map into the
// temporary target, then a vertical blur of the temporary texture into the final target.
class ShadowStage {
public:
    // Position, diffuse colour and one texture-coordinate pair.
    static constexpr unsigned kQuadVertexFormat = 0x142;

    explicit ShadowStage(IPipelineStage& stage) : stage(stage) {}

    // False, after a log line, when a blur technique or its material cannot be made.
    bool Setup(IRenderer& renderer, IRenderTarget* finalTarget, IRenderTarget* tempTarget, ITexture* shadowMap,
               ITexture* tempTexture);

private:
    bool AddBlurPass(IRenderer& renderer, const char* name, const char* technique, ITexture* input,
                     IRenderTarget* target);

    IPipelineStage& stage;
};

}  // namespace zubo::render
