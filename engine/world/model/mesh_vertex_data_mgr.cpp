/*
 * Keeps one shared vertex data object per name hash. CreateObj searches the table, loads without
 * the lock, searches again, then publishes the result and queues its hash; AnnounceReady later
 * passes queued data to the waiters that AddWaiter registered. The lock guards the table, the
 * queue and the announcing list, while loading and waiter calls run outside it.
 */
#include "engine/world/model/mesh_vertex_data_mgr.h"

#include <atomic>

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/manager_summary.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/mesh_vertex_data_loader.h"

namespace zubo::world {
namespace {

// Not owned: Set swaps the pointer and deletes nothing.
std::atomic<MeshVertexDataMgr*> instance{nullptr};

}  // namespace

MeshVertexDataMgr* MeshVertexDataMgr::Get() { return instance.load(); }

void MeshVertexDataMgr::Set(MeshVertexDataMgr* value) { instance.store(value); }

MeshVertexDataMgr::~MeshVertexDataMgr() {
    for (auto& [hash, entry] : entries) {
        if (entry.data == nullptr) {
            continue;
        }
        // Data that nobody took a reference on belong to the manager alone.
        if (entry.data->GetReferenceCount() == 0) {
            delete entry.data;
        } else {
            // The holders' last release then deletes the data directly instead of calling into a
            // destroyed manager.
            entry.data->SetManager(nullptr);
        }
    }
    // Another manager may have been installed already; it must stay.
    if (Get() == this) {
        Set(nullptr);
    }
}

MeshVertexData* MeshVertexDataMgr::CreateObj(const char* name, bool request, utils::XmlDocHandle* doc,
                                             const uint8_t* meshBytes, size_t meshSize) {
    const uint32_t hash = common::HashString(name);
    {
        common::ScopedLock guard(&lock);
        auto found = entries.find(hash);
        if (found != entries.end()) {
            if (found->second.data != nullptr) {
                found->second.data->AddRef();
                return found->second.data;
            }
            if (request && found->second.waiterCount == 0) {
                entries.erase(found);
                return nullptr;
            }
        }
    }
    // Loading without the lock lets other threads use the table meanwhile, so the earlier search
    // result is stale and the entry is looked up again below.
    MeshVertexData* data = LoadGim(name, doc, meshBytes, meshSize);
    if (data == nullptr) {
        common::LogError("%s: load mesh failed - %s", "zubo::world::MeshVertexDataMgr::CreateObj", name);
        return nullptr;
    }
    common::ScopedLock guard(&lock);
    auto found = entries.find(hash);
    if (found != entries.end() && found->second.data != nullptr) {
        // Another thread built the same file meanwhile: its data is the shared one.
        delete data;
        found->second.data->AddRef();
        return found->second.data;
    }
    if (found != entries.end() && found->second.waiterCount == 0 && request) {
        entries.erase(found);
        delete data;
        return nullptr;
    }
    Entry& entry = entries[hash];
    data->SetManager(this);
    entry.data = data;
    entry.state = 0;
    ready.push_back(hash);
    // Waiters get their references in AnnounceReady. Without request and with two waiters, the
    // count is 1 here and 3 after the announcement.
    if (!request) {
        data->AddRef();
    }
    return data;
}

void MeshVertexDataMgr::Release(MeshVertexData* data) {
    {
        common::ScopedLock guard(&lock);
        // CreateObj adds its reference under the same lock, so no thread can pick up the data
        // between the drop to 0 and the erase.
        if (data->DropReference() != 0) {
            return;
        }
        auto found = entries.find(data->GetNameHash());
        // The entry may be absent or hold another object under this hash; only the data's own
        // entry is erased.
        if (found != entries.end() && found->second.data == data) {
            entries.erase(found);
        }
    }
    delete data;
}

void MeshVertexDataMgr::AddWaiter(const char* name, Waiter waiter) {
    common::ScopedLock guard(&lock);
    // Creates the entry with null data if there is none; CreateObj fills it later.
    Entry& entry = entries[common::HashString(name)];
    entry.waiters.push_back(std::move(waiter));
    ++entry.waiterCount;
}

void MeshVertexDataMgr::AnnounceReady() {
    {
        common::ScopedLock guard(&lock);
        for (uint32_t hash : ready) {
            auto found = entries.find(hash);
            // The data may have been released since its hash was queued.
            if (found == entries.end() || found->second.data == nullptr) {
                continue;
            }
            Entry& entry = found->second;
            for (uint32_t i = 0; i < entry.waiterCount; ++i) {
                entry.data->AddRef();
            }
            // Copies the waiters, so it has to precede the clear.
            announcing.push_back(entry);
            entry.waiters.clear();
            entry.waiterCount = 0;
        }
        ready.clear();
    }
    std::vector<Entry> announced;
    {
        common::ScopedLock guard(&lock);
        announced.swap(announcing);
    }
    // Called without the lock, so a slow waiter does not block other threads.
    for (Entry& entry : announced) {
        for (Waiter& waiter : entry.waiters) {
            waiter(entry.data);
        }
    }
}

void MeshVertexDataMgr::WriteSummary(utils::IXmlDoc& parent) {
    size_t bytes = 0;
    {
        common::ScopedLock guard(&lock);
        for (const auto& [hash, entry] : entries) {
            bytes += entry.data != nullptr ? entry.data->GetMemorySize() : 0;
        }
    }
    WriteManagerSummary(parent, "MeshVertexDataMgr", bytes);
}

size_t MeshVertexDataMgr::GetEntryCount() {
    common::ScopedLock guard(&lock);
    return entries.size();
}

}  // namespace zubo::world
