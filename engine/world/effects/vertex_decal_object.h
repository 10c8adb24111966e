#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/effects/decal_object_base.h"
#include "engine/world/space/i_scene_drawable.h"

namespace zubo::world {

// A decal drawn through a renderer decal: a flat unit quad in its node's XZ plane, whose triangles the
// scene's decal manager writes in the decal's colour, with the renderer decal's projector kept on the
// node's box.
class VertexDecalObject final : public DecalObjectBase, public ISceneDrawable {
public:
    // Takes the caller's reference to the renderer decal.
    explicit VertexDecalObject(render::IDecal* decal);

    // Realigns the projector with the node's box.
    void NotifyMoved() override;
    // The renderer decal's queue offset.
    void SetRenderLevel(int8_t level) override;

    bool IsPixelDecal() const override { return false; }
    bool IsQuad() const override { return true; }
    render::IDecal* GetRenderDecal() override { return decal; }
    bool Clip(uint8_t*, uint32_t, uint32_t* count) override;
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) override;

    void SetTexture(render::ITexture* texture) override;
    render::ITexture* GetTexture() override;
    // The base's, then the renderer decal's.
    void SetEffect(render::ITechnique* effect) override;
    void SetEffectFile(const char* path) override;
    render::IMaterial* GetMaterial() override;
    // The quad's vertex colour.
    void SetColor(uint32_t value) override { color = value; }
    uint32_t GetColor() override { return color; }
    bool SetUVRect(const Vector2& minimum, const Vector2& maximum) override;
    bool GetUVRect(Vector2* minimum, Vector2* maximum) override;
    render::ICameraBase* GetProjector() override;
    // The renderer decal's blend-state index of the mode.
    void SetBlendMode(int32_t mode) override;
    // Off drops the renderer decal's pieces of this frame and draws nothing.
    void SetDrawEnabled(bool on) override;

private:
    ~VertexDecalObject() override;

    render::IDecal* decal;
    uint32_t color = 0xFFFFFFFF;
    bool drawEnabled = true;
};

}  // namespace zubo::world
