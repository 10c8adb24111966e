#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace zubo::world {

class SpaceNodePool;

// A node of a scene graph. Every node lives in a slot of the world's node pool: it is made by Create
// and ends by Destroy, never by new or delete. Create and Destroy may be called from loader threads.
class SpaceNode {
public:
    // A node named `name`, or "node_<n>" for a null name; null when the pool cannot allocate.
    static SpaceNode* Create(const char* name);
    // Tears the node down and hands its slot back; a pointer that is not a live node is refused with
    // "Fatal Error! invalid memory!" and left alone.
    static void Destroy(SpaceNode* node);
    // Nodes made and not yet destroyed.
    static size_t GetLiveCount();
    static SpaceNodePool& GetPool();

    SpaceNode(const SpaceNode&) = delete;
    SpaceNode& operator=(const SpaceNode&) = delete;

    const std::string& GetName() const { return name; }
    void SetName(const char* newName) { name = newName != nullptr ? newName : ""; }

protected:
    explicit SpaceNode(std::string name) : name(std::move(name)) {}
    virtual ~SpaceNode() = default;
    // Runs before the node's slot goes back.
    virtual void TearDown(bool keepChildren) {}

private:
    std::string name;
};

}  // namespace zubo::world
