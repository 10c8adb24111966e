#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zubo::render {

class ILightBase;

// A bounded list of light pointers.
class ILightUsage {
public:
    virtual ~ILightUsage() = default;
    // Deletes the list.
    virtual void Release() = 0;
    // False when the list is full.
    virtual bool Add(ILightBase* light) = 0;
    virtual bool Remove(ILightBase* light) = 0;
    virtual void Clear() = 0;
    virtual void SetCapacity(uint32_t capacity) = 0;
    // Null past the count.
    virtual ILightBase* Get(uint32_t index) = 0;
    virtual uint32_t GetCount() = 0;
};

// Up to six lights live inline; larger capacities take heap storage. Beside the lights the usage keeps
// light combinations: lists of indices into its lights, registered under 32-bit keys, so that objects
// lit by equal lights carry equal keys. Key 0 is the default combination.
class LightUsage final : public ILightUsage {
public:
    static constexpr uint32_t kInlineCapacity = 6;
    using IndexList = std::vector<uint8_t>;

    // The capacity starts at min(requested, 6) until SetCapacity asks for more.
    explicit LightUsage(uint32_t requestedCapacity);

    void Release() override;
    bool Add(ILightBase* light) override;
    bool Remove(ILightBase* light) override;
    // The lights, the default combination and every registered combination.
    void Clear() override;
    // Keeps the lights that fit the new capacity.
    void SetCapacity(uint32_t capacity) override;
    ILightBase* Get(uint32_t index) override;
    uint32_t GetCount() override { return count; }
    uint32_t GetCapacity() const { return capacity; }
    bool UsesHeap() const { return heap != nullptr; }

    void SetDefaultIndices(const IndexList& indices) { defaultIndices = indices; }
    const IndexList& GetDefaultIndices() const { return defaultIndices; }
    // 0 for an empty list; an equal list gives the key it was given before.
    uint32_t RegisterIndices(const IndexList& indices);
    // The default combination for 0 and for keys never given.
    const IndexList& GetIndices(uint32_t key) const;
    size_t GetCombinationCount() const { return combinations.size(); }

private:
    std::array<ILightBase*, kInlineCapacity> inlineLights{};
    ILightBase** storage;
    std::unique_ptr<ILightBase*[]> heap;
    uint32_t capacity;
    uint32_t count = 0;
    IndexList defaultIndices;
    std::map<IndexList, uint32_t> keys;
    // Key k's list at k − 1.
    std::vector<const IndexList*> combinations;
};

}  // namespace zubo::render
