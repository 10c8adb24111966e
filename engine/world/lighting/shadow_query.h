#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/world/space/frustum_query.h"
#include "engine/world/space/i_object_mgr.h"

namespace zubo::world {

class IModelInstanceRenderer;
class IVisibleObject;

// What a shadow fit's walk collects: the objects its kind accepts, with the box that grows around their
// nodes' world boxes; a model it passes over or that is culled leaves the instancing sink's baskets.
class ShadowQuery : public FrustumQuery {
public:
    static constexpr int32_t kCastsShadowsFlag = 0x400000;
    static constexpr int32_t kReceivesShadowsFlag = 0x800000;

    void Visit(ISpaceObject* object) override;
    void OnCulled(ISpaceObject* object) override;
    virtual bool Accepts(ISpaceObject* object) const = 0;

    void SetBoundingBox(math3d::BoundingBox* box) { bounds = box; }
    void SetInstancingSink(IModelInstanceRenderer* sink) { instancing = sink; }
    // Terrain chunks are accepted while it is set.
    void SetTerrainFlag(bool on) { terrain = on; }

protected:
    bool AcceptsWithFlag(ISpaceObject* object, int32_t flag) const;

    math3d::BoundingBox* bounds = nullptr;
    IModelInstanceRenderer* instancing = nullptr;
    bool terrain = false;
};

// The casters: models whose node casts shadows, and terrain chunks when the terrain does.
class CastShadowQuery final : public ShadowQuery {
public:
    bool Accepts(ISpaceObject* object) const override { return AcceptsWithFlag(object, kCastsShadowsFlag); }
};

// The receivers: models whose node receives shadows, and terrain chunks when the terrain does.
class RcvShadowQuery final : public ShadowQuery {
public:
    bool Accepts(ISpaceObject* object) const override { return AcceptsWithFlag(object, kReceivesShadowsFlag); }
};

// A box cast's casters: models whose node casts shadows, counted; those the filter takes (the instancing
// front end's baskets) are not listed. It never ends the cast.
class AABBCasterQuery final : public IObjectQuery {
public:
    AABBCasterQuery(std::vector<IVisibleObject*>& result, IModelInstanceRenderer* filter)
        : result(result), filter(filter) {}
    bool Test(ISpaceObject* object) override;
    uint32_t GetCount() const { return counter; }

private:
    std::vector<IVisibleObject*>& result;
    IModelInstanceRenderer* filter;
    uint32_t counter = 0;
};

}  // namespace zubo::world
