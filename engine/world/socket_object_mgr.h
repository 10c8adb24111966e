#pragma once

#include <cstdint>
#include <map>

namespace zubo::world {

class ISpaceObject;
class SpaceNode;

// A model's socket objects kept for reuse: parked on their nodes under the manager's node
// "SocketObjectManager", found again by their socket and entry, and the values kept by socket and
// entry. Owned by its model; main thread.
class SocketObjectMgr {
public:
    // The node binding of an object on a socket (any kind but the bone's).
    static constexpr uint32_t kBindToSocket = 0;

    SocketObjectMgr() = default;
    // Releases the parked objects with their nodes.
    ~SocketObjectMgr();
    SocketObjectMgr(const SocketObjectMgr&) = delete;
    SocketObjectMgr& operator=(const SocketObjectMgr&) = delete;

    // The object's node, out of its parent, goes under the manager's node keyed by the pair.
    void Park(ISpaceObject& object, uint16_t socket, uint16_t entry);
    // The parked object of the pair, its node taken out again; null when none is parked.
    ISpaceObject* Take(uint16_t socket, uint16_t entry);
    size_t GetParkedCount() const;

    // The previous value, 0 when there was none.
    uint32_t SetValue(uint16_t socket, uint16_t entry, uint32_t value);
    // The value, removed; 0 when there is none.
    uint32_t TakeValue(uint16_t socket, uint16_t entry);

private:
    SpaceNode* parking = nullptr;
    std::map<uint32_t, uint32_t> values;
};

}  // namespace zubo::world
