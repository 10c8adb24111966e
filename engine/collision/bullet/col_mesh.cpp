/*
 * Joins a rigid body to counted triangle data whose shape may come later: triangles are added
 * first, then Build makes the shape and hands it to the body.
 */
#include "engine/collision/bullet/col_mesh.h"

#include "engine/utils/log_front.h"

namespace zubo::collision {

ColMesh::ColMesh(float mass, MeshData* meshData, bool shared)
    : ColObject(meshData->GetShape(), mass, ColUserData::kMeshType), data(meshData) {
    if (shared)
        data->AddRef();
}

// Balances the single reference held, whether taken over from the maker or added for shared data.
ColMesh::~ColMesh() { data->Release(); }

void ColMesh::SetMass(float mass) {
    btVector3 inertia(0, 0, 0);
    const float kept = mass > 0.0f ? mass : 0.0f;
    // Without a shape the inertia stays zero, and Build does not compute it, so a mass set earlier
    // must be set again after Build to give the body inertia.
    if (kept > 0.0f && getCollisionShape() != nullptr)
        getCollisionShape()->calculateLocalInertia(kept, inertia);
    setMassProps(kept, inertia);
}

int32_t ColMesh::GetMemorySize() const { return static_cast<int32_t>(sizeof(ColMesh)) + data->GetMemorySize(); }

bool ColMesh::AddTriangles(const Vector3* vertices, const uint32_t* colours, const uint16_t* indices,
                           uint32_t vertexCount, uint32_t triangleCount, const Matrix* matrix, uint32_t defaultColour) {
    if (data->IsBuilt()) {
        common::LogError("this colmesh has already finailzed! you can't add triangles anymore");
        return false;
    }
    return data->AddTriangles(vertices, colours, indices, vertexCount, triangleCount, matrix, defaultColour);
}

bool ColMesh::Build() {
    if (getCollisionShape() != nullptr)
        return true;
    if (!data->Build()) {
        common::LogError("Failed to build triangle mesh!");
        return false;
    }
    setCollisionShape(data->GetShape());
    return true;
}

}  // namespace zubo::collision
