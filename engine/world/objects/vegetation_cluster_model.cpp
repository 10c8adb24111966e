/*
 * Forwards a cluster's calls to one Model and issues an instanced draw per listed holder. The
 * holders are borrowed, neither retained nor released, so they must stay alive until
 * FillInstanceData has run.
 */
#include "engine/world/objects/vegetation_cluster_model.h"

#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {

std::string VegetationClusterModel::GetFilename() const { return model.GetFilename(); }

void VegetationClusterModel::SetLightmap(render::ITexture* lightmap, const std::array<float, 4>& rectangle,
                                         const std::array<float, 4>& parameters) {
    // A null lightmap leaves the model's lightmap as it is.
    if (lightmap != nullptr)
        model.SetLightmapTexture(lightmap, rectangle, parameters, nullptr);
}

math3d::BoundingBox VegetationClusterModel::GetLocalBounds() {
    math3d::BoundingBox box;
    model.GetBoundingVolume(IModelBase::kModelSpace, box);
    return box;
}

void VegetationClusterModel::RefreshInstanceState() { model.RefreshSubMeshInstancing(); }

void VegetationClusterModel::SetInstanceType(uint32_t type) { model.SetInstanceType(type); }

void VegetationClusterModel::SetSortKeys(uint32_t first, uint32_t second) { model.SetSortKeys(first, second); }

// The list is not emptied here: ClearInstanceList must open the next batch, or these holders would
// be drawn again.
void VegetationClusterModel::FillInstanceData(render::ISceneContext& queue) {
    for (render::IInstanceInfo* holder : holders)
        model.DrawInstanced(queue, holder);
}

// Deletes itself, so the object must come from new and must not be used afterwards.
void VegetationClusterModel::Release() {
    model.Release();
    delete this;
}

// The kind is ignored, and a failed model creation is passed on as null.
IVegetationClusterModel* VegetationModelMaker::MakeClusterModel(MeshData& mesh, uint32_t) {
    Model* model = ModelFactory::Instance().CreateModel(&mesh, false, true, 0);
    if (model == nullptr)
        return nullptr;
    model->EnableInstancing(true);
    return new VegetationClusterModel(*model);
}

}  // namespace zubo::world
