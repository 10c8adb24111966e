#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace zubo::common {
class AsyncData;
}

namespace zubo::world {

class IModelObjectMaker;
class ISpaceObject;
class SpaceNode;

// A model's socket objects kept for reuse: parked on their nodes under the manager's node
// "SocketObjectManager", found again by their socket and entry; the objects still loading, by socket
// and entry with their tasks; and the values kept by socket and entry. Owned by its model; main
// thread.
class SocketObjectMgr {
public:
    // The node binding of an object on a socket (any kind but the bone's).
    static constexpr uint32_t kBindToSocket = 0;
    // Objects loading at once at most; beyond them objects are made at once.
    static constexpr size_t kMaxLoading = 40;

    SocketObjectMgr() = default;
    // Releases the parked objects with their nodes and gives the loading tasks back.
    ~SocketObjectMgr();
    SocketObjectMgr(const SocketObjectMgr&) = delete;
    SocketObjectMgr& operator=(const SocketObjectMgr&) = delete;

    // The object's node, out of its parent, goes under the manager's node keyed by the pair.
    void Park(ISpaceObject& object, uint16_t socket, uint16_t entry);
    // The parked object of the pair, its node taken out again; null when none is parked.
    ISpaceObject* Take(uint16_t socket, uint16_t entry);
    size_t GetParkedCount() const;

    // Starts loading the pair's object through the maker; false when the table is full or the
    // maker makes objects only at once.
    bool StartLoad(uint16_t socket, uint16_t entry, const char* path, common::AsyncData* loadedTemplate,
                   IModelObjectMaker& maker);
    // The pair's loading task, null when none; it stays the manager's.
    common::AsyncData* GetLoadingTask(uint16_t socket, uint16_t entry) const;
    // True once the pair's load is over: its task is given back and `object` is what it made (null
    // when it failed). False while it loads or when none does.
    bool TakeLoaded(uint16_t socket, uint16_t entry, IModelObjectMaker& maker, ISpaceObject*& object);
    size_t GetLoadingCount() const { return loading.size(); }
    // The sockets first to first + count − 1 are gone: their loads are given back and their parked
    // objects released, their values dropped; later sockets' loads, parked objects and values are
    // numbered down by count.
    void RemoveSockets(uint16_t first, uint16_t count);

    // The previous value, 0 when there was none.
    uint32_t SetValue(uint16_t socket, uint16_t entry, uint32_t value);
    // The value, removed; 0 when there is none.
    uint32_t TakeValue(uint16_t socket, uint16_t entry);

private:
    struct Loading {
        uint16_t socket;
        uint16_t entry;
        common::AsyncData* task;
    };

    SpaceNode* parking = nullptr;
    std::vector<Loading> loading;
    std::map<uint32_t, uint32_t> values;
};

}  // namespace zubo::world
