#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zubo::render {

class ITexture;

// A value or texture registered under a per-frame semantic id.
class PerFrameSemanticEntry {
public:
    PerFrameSemanticEntry(uint32_t id, uint32_t kind) : id(id), kind(kind) {}
    virtual ~PerFrameSemanticEntry() = default;
    uint32_t GetId() const { return id; }
    uint32_t GetKind() const { return kind; }

private:
    uint32_t id;
    uint32_t kind;
};

class PerFrameSemanticData final : public PerFrameSemanticEntry {
public:
    using PerFrameSemanticEntry::PerFrameSemanticEntry;
    // Size 0 empties the entry.
    void Assign(const void* bytes, uint32_t count);
    const uint8_t* GetData() const { return data.get(); }
    uint32_t GetSize() const { return size; }

private:
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
};

class PerFrameSemanticTexture final : public PerFrameSemanticEntry {
public:
    using PerFrameSemanticEntry::PerFrameSemanticEntry;
    ~PerFrameSemanticTexture() override;
    // Holds a reference to the new texture and drops the old one.
    void Assign(ITexture* value);
    ITexture* GetTexture() const { return texture; }

private:
    ITexture* texture = nullptr;
};

// Hands out the ten per-frame semantic ids (143 down to 134) and keeps what is registered under
// them, for effect techniques to apply. Main thread only.
class PerFrameSemanticMgr {
public:
    static PerFrameSemanticMgr& Instance();

    PerFrameSemanticMgr();
    PerFrameSemanticMgr(const PerFrameSemanticMgr&) = delete;
    PerFrameSemanticMgr& operator=(const PerFrameSemanticMgr&) = delete;

    // 0 when all ten are in use.
    uint32_t AllocateId();
    // The id of a named per-frame value for one more holder: the one the name holds, or one allocated
    // for it; 0 when none is left.
    uint32_t AcquireNamedId(const std::string& name);
    // False for id 0, for a data id that holds a texture and for null bytes of a non-zero size.
    bool RegisterData(uint32_t id, uint32_t kind, const void* data, uint32_t size);
    // False for id 0 and for an id that holds data.
    bool RegisterTexture(uint32_t id, uint32_t kind, ITexture* texture);
    // Drops the id's entry and makes the id free again; an id that is free already stays so once. A
    // named id loses one holder: its entry, its name and the id go with the last.
    void Remove(uint32_t id);

    const std::vector<uint32_t>& GetFreeIds() const { return freeIds; }
    const std::map<uint32_t, std::unique_ptr<PerFrameSemanticEntry>>& GetEntries() const { return entries; }

private:
    std::vector<uint32_t> freeIds;
    std::map<uint32_t, std::unique_ptr<PerFrameSemanticEntry>> entries;
    struct NamedId {
        std::string name;
        uint32_t holders = 0;
    };
    std::map<uint32_t, NamedId> namedIds;
};

}  // namespace zubo::render
