#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/pipeline/pipeline_description.h"

namespace zubo::render {

class IMaterial;
class ISceneContext;
class ITexture;
class RenderTarget;
class RenderTargetMgr;

// What the device tells the pipeline.
struct PipelineDeviceFacts {
    PipelineFormatCaps formats;
    bool depthTextures = false;
    // Pre-transformed quads are moved by half a pixel (Direct3D 9).
    bool halfPixelOffset = false;
    // Texture rows start at the bottom (OpenGL): quads flip v.
    bool textureOriginBottom = false;
    // The OpenGL interface can draw "Redirect" multisampled, with at most this many samples (0: no
    // limit reported).
    bool multisampleRedirect = false;
    uint32_t maxSamples = 0;
    // The widest and tallest texture the device makes.
    uint32_t maxTargetSize = 2048;
};

// One vertex of a stage quad. Pre-transformed quads use all fields; clip-space quads leave out rhw.
struct QuadVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
    bool operator==(const QuadVertex&) const = default;
};

// A generation no quads had before.
uint64_t NewQuadGeneration();

// Vertex layout codes: position with reciprocal w, or position; both with colour and one uv pair.
inline constexpr uint32_t kPreTransformedQuadLayout = 0x144;
inline constexpr uint32_t kClipSpaceQuadLayout = 0x142;

// Two triangles per quad, drawn with the material and textures into the target applied last.
struct QuadDraw {
    IMaterial* material = nullptr;
    std::array<ITexture*, 8> textures{};
    uint32_t layout = kPreTransformedQuadLayout;
    const std::vector<QuadVertex>* vertices = nullptr;
    // New whenever the vertices change: the same vertices and generation draw from the device buffer
    // made before.
    uint64_t generation = 0;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 1;
};

// The renderer as the pipeline and its stages reach it.
class IPipelineServices {
public:
    virtual RenderTargetMgr& Targets() = 0;
    virtual PipelineDeviceFacts DeviceFacts() = 0;
    virtual void GetBackBufferSize(uint32_t& width, uint32_t& height) = 0;
    virtual float GetRedirectScale() = 0;
    // An empty one-level texture named after the target, with a reference for the caller; null on failure.
    virtual ITexture* CreateTargetTexture(const std::string& name, uint32_t width, uint32_t height,
                                          image::PixelFormat format) = 0;
    // The depth-buffer step's texture at the scale, with a reference for the caller; null when there is
    // none or it is not of the target's size, as a depth of another size would clip what is drawn.
    virtual ITexture* TakeDepthTexture(float scale, uint32_t width, uint32_t height) = 0;
    // The first enabled shadow map's depth texture, not counted; null when there is none.
    virtual ITexture* GetShadowMapTexture() = 0;
    // With a reference for the caller, or null.
    virtual IMaterial* LoadMaterial(const std::string& name) = 0;
    // A material over the effect's technique, or over the renderer's default effect for an empty name.
    virtual IMaterial* CreateEffectMaterial(const std::string& effect) = 0;
    // Whether the material's technique runs on this device.
    virtual bool IsMaterialSupported(IMaterial* material) = 0;
    virtual void DrawQuads(const QuadDraw& draw) = 0;
    // Gives back the device buffer drawn from these vertices; the next draw of them makes one again.
    virtual void ReleaseQuads(const std::vector<QuadVertex>& vertices) = 0;
    // The twelve triangles of the glow box with the material and textures into the target applied last.
    virtual void DrawBox(IMaterial* material, const std::array<ITexture*, 8>& textures) = 0;
    // The renderer's clock in seconds.
    virtual double GetTime() = 0;
    // False when the material has no such matrix.
    virtual bool GetMaterialMatrix(IMaterial* material, const char* name, float out[16]) = 0;
    // Draws a container target's own scene into its render target.
    virtual void DrawContainer(ISceneContext& scene, RenderTarget& target) = 0;
    // The sky's sun shaft writes its values into the stage's pass materials, in pass order, before
    // the last pass is drawn.
    virtual void ApplySunShaft(const std::vector<IMaterial*>& passes) = 0;

protected:
    ~IPipelineServices() = default;
};

}  // namespace zubo::render
