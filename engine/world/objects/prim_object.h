#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_state_cache.h"
#include "engine/world/space/i_prim_object.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/space/space_object.h"

namespace zubo::world {

class PrimObjectMgr;

// A renderer primitive at a scene node. With its own render data the object picks the renderer's
// built-in material and the depth states that fit the primitive's layout; a material of the owner's
// replaces them for good. Drawn with the scene's objects. Main thread.
class PrimObject final : public VisibleObject<IPrimObject>, public ISceneDrawable {
public:
    // The three words of depth test, compare function and depth write handed to the primitive.
    using DepthSettings = render::DepthDesc;

    // Null when the renderer makes no primitive (the object is not made).
    static PrimObject* Create(uint32_t primitiveType, uint32_t layout, uint8_t flag, bool ownRenderData);

    const char* GetTypeName() const override { return "Primitives"; }
    int32_t GetType() const override { return kPrimitiveObject; }

    render::IPrimitives* GetPrimitives() override { return primitives; }
    void Allocate(int32_t primitiveCount, int32_t vertexCount, int32_t unused, bool indexed) override;
    void SetMaterialSource(render::IMaterial* material) override;
    bool HasAlpha() const override { return hasAlpha; }
    bool IsTransparent() const override { return hasAlpha; }

    // ISceneDrawable: the primitive at the node's world matrix.
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) override;

    bool HasOwnRenderData() const { return ownRenderData; }
    // The object's own material; null without one.
    render::IMaterial* GetRenderData() const { return renderData; }
    const render::RenderStateDesc& GetRenderStateDesc() const { return renderStateDesc; }
    const DepthSettings& GetDepthSettings() const { return depthSettings; }
    // The manager that made the object forgets it when it goes.
    void SetCreator(PrimObjectMgr* mgr) { creator = mgr; }

protected:
    ~PrimObject() override;

private:
    PrimObject(render::IPrimitives* primitives, bool ownRenderData);
    // The description, depth settings and (once) the material for the primitive's layout.
    void BuildRenderData();
    void ReleaseRenderData();

    render::IPrimitives* primitives;
    bool hasAlpha = false;
    render::IMaterial* renderData = nullptr;
    bool ownRenderData;
    render::RenderStateDesc renderStateDesc{};
    DepthSettings depthSettings{};
    uint32_t builtLayout = 0;
    PrimObjectMgr* creator = nullptr;
};

}  // namespace zubo::world
