#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/utils/ref_ptr.h"
#include "engine/world/effects/decal_object_base.h"
#include "engine/world/space/i_scene_drawable.h"

namespace zubo::device {
class DeviceIndexBuffer;
class DeviceVertexBuffer;
}  // namespace zubo::device

namespace zubo::render {
class RenderContext;
class VertexBuffer;
}  // namespace zubo::render

namespace zubo::world {

// A decal that draws its node's unit cube with the decal effect, which projects the texture onto what
// lies behind the cube's faces. Alone it draws its own cube; with merged effect rendering on, like
// decals (one texture, one blend mode) draw as one batch from a shared vertex pool. Main thread.
class PixelDecalObject final : public DecalObjectBase, public ISceneDrawable {
public:
    static constexpr const char* kEffect = "common\\pipeline\\decal.fx";
    static constexpr const char* kTechnique = "TShader";
    static constexpr const char* kMergeMacro = "DECAL_MERGE";
    static constexpr uint8_t kSortLayer = 96;

    // Takes a reference to the texture.
    explicit PixelDecalObject(render::ITexture* texture);

    bool IsPixelDecal() const override { return true; }
    bool IsQuad() const override { return false; }
    render::IDecal* GetRenderDecal() override { return nullptr; }
    bool Clip(uint8_t*, uint32_t, uint32_t* count) override;
    // The draw item's sort layer becomes 96 + level; the level children inherit stays.
    void SetRenderLevel(int8_t level) override;
    int8_t GetOwnRenderLevel() const { return ownLevel; }

    // Alone, or handed to the merger while merged effect rendering is on.
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) override;

    void SetTexture(render::ITexture* texture) override;
    render::ITexture* GetTexture() override { return texture; }
    render::IMaterial* GetMaterial() override { return material; }
    // "DecalColor".
    void SetColor(uint32_t color) override;
    uint32_t GetColor() override;
    // Red, green, blue and alpha in 0..1; white when the material gives nothing.
    std::array<float, 4> GetColorFloats();
    // The rectangle and "TextureTransform0" as (uMin, uMax, vMin, vMax).
    bool SetUVRect(const Vector2& minimum, const Vector2& maximum) override;
    bool GetUVRect(Vector2* minimum, Vector2* maximum) override;
    const std::array<float, 4>& GetTextureTransform() const { return textureTransform; }
    render::ICameraBase* GetProjector() override { return nullptr; }
    // "blend_op" and the blend states of the mode; an unchanged mode changes nothing.
    void SetBlendMode(int32_t mode) override;
    int32_t GetBlendMode() const { return blendMode; }
    void SetDrawEnabled(bool on) override { drawEnabled = on; }
    bool IsDrawEnabled() const { return drawEnabled; }
    uint32_t GetBatchKey() const { return batchKey; }
    render::RenderContext* GetRenderContext() const { return context; }

    // Sets "DECAL_MERGE" to the value when it differs and rebuilds the material.
    void SetMergeMacro(bool merged);

private:
    ~PixelDecalObject() override;
    void MakeCube();
    void RestoreCube();

    int8_t ownLevel = -3;
    render::ITexture* texture = nullptr;
    render::IMaterial* material = nullptr;
    render::RenderContext* context = nullptr;
    render::VertexBuffer* binding = nullptr;
    RefPtr<device::DeviceVertexBuffer> cubeVertices;
    RefPtr<device::DeviceIndexBuffer> cubeIndices;
    std::array<float, 4> textureTransform{0, 1, 0, 1};
    int32_t blendMode = -1;
    bool drawEnabled = true;
    uint32_t batchKey = 0;
};

}  // namespace zubo::world
