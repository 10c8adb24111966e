#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/i_decal_object.h"
#include "engine/world/i_scene_drawable.h"
#include "engine/world/space_object.h"

namespace zubo::world {

// A decal drawn through a renderer decal: a flat unit quad in its node's XZ plane, whose triangles the
// scene's decal manager writes, with the renderer decal's projector kept on the node's box.
class VertexDecalObject final : public VisibleObject<IDecalObject>, public ISceneDrawable {
public:
    // Takes the caller's reference to the renderer decal.
    explicit VertexDecalObject(render::IDecal* decal);

    const char* GetTypeName() const override { return "Decal"; }
    int32_t GetType() const override { return kDecalObject; }
    // Leaves the decal factory's set.
    void Release() override;
    // The node's bounds become the unit cube.
    void SetSpaceNode(ISpaceNode* node) override;
    // Realigns the projector with the node's box.
    void NotifyMoved() override;
    // The renderer decal's queue offset.
    void SetRenderLevel(int8_t level) override;

    bool IsPixelDecal() const override { return false; }
    bool IsQuad() const override { return true; }
    render::IDecal* GetRenderDecal() override { return decal; }
    bool Clip(uint8_t*, uint32_t, uint32_t* count) override;
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) override;

    // Off drops the renderer decal's pieces of this frame and draws nothing.
    void SetDrawEnabled(bool on);

private:
    ~VertexDecalObject() override;

    render::IDecal* decal;
    bool drawEnabled = true;
};

}  // namespace zubo::world
