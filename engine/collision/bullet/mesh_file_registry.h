#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace zubo::collision {

class MeshData;

// The mesh data read from collision files, by the hash of the file's path, so that loading a file again
// while its meshes live reuses them. Holds no references: data leaves its list as it goes, and a key goes
// with its last entry. Main thread.
class MeshFileRegistry {
public:
    static MeshFileRegistry& Instance();

    // The list of a key; null when none is entered.
    const std::vector<MeshData*>* Find(uint32_t key) const;
    // An entered key keeps its list.
    void Enter(uint32_t key, std::vector<MeshData*> list);
    void Remove(uint32_t key, const MeshData* data);

private:
    std::map<uint32_t, std::vector<MeshData*>> lists;
};

}  // namespace zubo::collision
