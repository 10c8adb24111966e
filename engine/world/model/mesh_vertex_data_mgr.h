#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/utils/critical_section.h"

namespace zubo::utils {
class IXmlDoc;
class XmlDocHandle;
}  // namespace zubo::utils

namespace zubo::world {

class MeshVertexData;

// Shares the vertex data of mesh files by the hash of their name. Any thread may create and
// release; waiters are told on the main thread, in AnnounceReady.
class MeshVertexDataMgr {
public:
    // Takes the one reference that it hands it.
    using Waiter = std::function<void(MeshVertexData*)>;

    MeshVertexDataMgr() = default;
    // Data still held are forgotten, not deleted: their holders release them.
    ~MeshVertexDataMgr();
    MeshVertexDataMgr(const MeshVertexDataMgr&) = delete;
    MeshVertexDataMgr& operator=(const MeshVertexDataMgr&) = delete;

    // The world's instance; null while there is none.
    static MeshVertexDataMgr* Get();
    static void Set(MeshVertexDataMgr* instance);

    // The shared data of the mesh name, built from the open description and mesh bytes or, with
    // null, from files opened by name. With request set, the caller gets no reference, and an
    // entry left without data and waiters is given up. Null with a log line on failure.
    MeshVertexData* CreateObj(const char* name, bool request, utils::XmlDocHandle* doc, const uint8_t* meshBytes,
                              size_t meshSize);
    // The last release erases the entry and deletes the data.
    void Release(MeshVertexData* data);
    // Registers a waiter on the entry of the name, told once the data is ready.
    void AddWaiter(const char* name, Waiter waiter);
    // Main thread, once a frame: hands every waiter of the data that became ready its data.
    void AnnounceReady();
    // "MeshVertexDataMgr" with "mem_size" in MiB.
    void WriteSummary(utils::IXmlDoc& parent);
    size_t GetEntryCount();

private:
    struct Entry {
        uint32_t state = 0;
        MeshVertexData* data = nullptr;
        std::vector<Waiter> waiters;
        uint32_t waiterCount = 0;
    };

    common::CriticalSection lock;
    std::unordered_map<uint32_t, Entry> entries;
    std::vector<uint32_t> ready;
    std::vector<Entry> announcing;
};

}  // namespace zubo::world
