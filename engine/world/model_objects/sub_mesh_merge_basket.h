#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/world/model_objects/model_instance_basket.h"

namespace zubo::render {
class RenderContext;
}

namespace zubo::world {

// Kind 3: like sub-meshes of static models under one sub-mesh key, drawn as one context of the
// representative (the first member, by its first recorded sub-mesh) carrying every recorded sub-mesh's
// geometry, instanced when instancing is on. Members that stand in the camera's near plane stay out of
// the draw. The shadow pass draws a copy of the representative context.
class SubMeshMergeBasket : public ModelInstanceBasket {
public:
    explicit SubMeshMergeBasket(size_t reservedMembers = 1024) : ModelInstanceBasket(reservedMembers) {}
    ~SubMeshMergeBasket() override;
    void Reset() override;
    // Takes the model's instance type while the basket has none.
    bool AddModel(IInstancingModel* model) override;
    void RemoveModel(IInstancingModel* model) override;
    void Prepare() override;
    void SetSortKeys(uint32_t first, uint32_t second) override;
    void Render(render::ISceneContext& queue, uint8_t pass) override;
    bool AddSubMesh(IInstancingModel* model, uint32_t subMesh) override;

    IInstancingModel* GetRepresentative() const { return representative; }
    const std::vector<uint32_t>& GetGeometry() const { return geometry; }
    const std::map<IInstancingModel*, std::vector<uint32_t>>& GetSubMeshes() const { return subMeshes; }

protected:
    // The representative and its context: the first member, by its first recorded sub-mesh.
    void TakeRepresentative();
    virtual void OnRepresentativeTaken() {}
    // The skinned kind skips the camera test and the shadow copy, and applies the mesh state first.
    virtual bool IsSkeletal() const { return false; }

    IInstancingModel* representative = nullptr;
    render::RenderContext* representativeContext = nullptr;
    std::vector<uint32_t> geometry;
    std::map<IInstancingModel*, std::vector<uint32_t>> subMeshes;

private:
    render::RenderContext* shadowContext = nullptr;
};

// Kind 5: like sub-meshes of skinned models that allow instancing, under one mixed key; every added
// model takes the basket's instance type.
class SkeletalMeshInstancingBasket final : public SubMeshMergeBasket {
public:
    SkeletalMeshInstancingBasket() : SubMeshMergeBasket(2048) {}
    bool AddModel(IInstancingModel* model) override;

protected:
    void OnRepresentativeTaken() override;
    bool IsSkeletal() const override { return true; }
};

}  // namespace zubo::world
