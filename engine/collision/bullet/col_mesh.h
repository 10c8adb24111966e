#pragma once

#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/mesh_data.h"

namespace zubo::collision {

// A triangle-mesh object over counted mesh data, which owns the shape; its triangles carry colours the
// queries can filter. No local inertia until SetMass gives it one.
class ColMesh final : public ColObject, public IColMesh {
public:
    // Over data that is its own (holding the maker's reference) or shared (taking one more).
    ColMesh(float mass, MeshData* data, bool shared);

    IColObject* GetColObject() override { return this; }
    void SetMass(float mass) override;
    int32_t GetMemorySize() const override;

    void Reserve(uint32_t vertexCount, uint32_t triangleCount) { data->Reserve(vertexCount, triangleCount); }
    // Refused once built ("this colmesh has already finailzed! you can't add triangles anymore").
    bool AddTriangles(const Vector3* vertices, const uint32_t* colours, const uint16_t* indices, uint32_t vertexCount,
                      uint32_t triangleCount, const Matrix* matrix, uint32_t defaultColour);
    uint32_t GetTriangleCount() const { return data->GetTriangleCount(); }
    // Builds the data once and takes its shape; "Failed to build triangle mesh!" when it cannot.
    bool Build();
    uint32_t GetTriangleColor(uint32_t index) const { return data->GetTriangleColour(index); }
    MeshData& GetMeshData() const { return *data; }
    const MeshData* GetTriangleData() const override { return data; }

private:
    ~ColMesh() override;

    MeshData* data;
};

}  // namespace zubo::collision
