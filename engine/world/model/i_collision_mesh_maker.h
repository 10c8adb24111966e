#pragma once

#include <cstdint>
#include <memory>

namespace zubo::world {

// A collision mesh of the collision module, as mesh data cache it.
class ICollisionMesh {
public:
    virtual ~ICollisionMesh() = default;
    // Whether building it raised warnings.
    virtual bool HadWarnings() = 0;
};

// The collision module's maker of collision meshes; absent, models go without them.
class ICollisionMeshMaker {
public:
    virtual ~ICollisionMeshMaker() = default;
    // Colours may be null; null when no mesh can be made.
    virtual std::unique_ptr<ICollisionMesh> CreateMesh(const float* positions, uint32_t indexCount,
                                                       uint32_t vertexCount, const uint16_t* indices,
                                                       const uint32_t* colours) = 0;
};

// Process-wide; the collision module sets it at start-up. Null clears it.
void SetCollisionMeshMaker(ICollisionMeshMaker* maker);
ICollisionMeshMaker* GetCollisionMeshMaker();

}  // namespace zubo::world
