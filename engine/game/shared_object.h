#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/game/async_data.h"

namespace zubo {

class SharedObjectMgr;

// A counted resource that loads through the asynchronous-data states and is shared by the hash
// of its normalised path. Its manager files it; the last release goes back to the manager, which
// unfiles and deletes it unless it was found again meanwhile.
class SharedObject : public common::AsyncData {
public:
    explicit SharedObject(uint32_t typeCode) : typeCode(typeCode) {}

    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    // Through the manager that files it; an unfiled object is deleted at its last release.
    void Release() override;
    int32_t GetReferenceCount() const { return references.load(std::memory_order_acquire); }

    int32_t GetProgress() override { return outstandingParts.load(); }
    // The loader or a synchronous load runs Load; there is nothing to queue here.
    void Start() override {}

    void SetName(const common::SharedString& path, uint32_t hash) {
        name = path;
        nameHash = hash;
    }
    uint32_t GetNameHash() const { return nameHash; }
    uint32_t GetTypeCode() const { return typeCode; }
    uint32_t GetHeaderWord() const { return headerWord; }
    void SetHeaderWord(uint32_t word) { headerWord = word; }
    void SetOutstandingParts(int32_t parts) { outstandingParts.store(parts); }
    int32_t GetOutstandingParts() const { return outstandingParts.load(); }
    void FinishPart() { outstandingParts.fetch_sub(1); }
    size_t GetLastMemorySize() const { return lastMemorySize.load(std::memory_order_acquire); }

protected:
    uint32_t headerWord = 0;
    // Read by statistics on the main thread while a loader thread may compute it.
    std::atomic<size_t> lastMemorySize{0};

private:
    friend class SharedObjectMgr;

    std::atomic<int32_t> references{0};
    uint32_t nameHash = 0;
    std::atomic<int32_t> outstandingParts{0};
    const uint32_t typeCode;
    // Cleared under the manager's lock when it unfiles the object; read by releases on any thread.
    std::atomic<SharedObjectMgr*> owner{nullptr};
};

}  // namespace zubo
