#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::world {

// The collision meshes an object carries, as the scene's statistics count them. Main thread.
class ICollisionMeshes {
public:
    struct Mesh {
        std::string name;
        uint32_t vertexCount = 0;
        uint32_t indexCount = 0;
    };

    // Appends the object's meshes.
    virtual void GetCollisionMeshes(std::vector<Mesh>& out) const = 0;

protected:
    ~ICollisionMeshes() = default;
};

}  // namespace zubo::world
