#pragma once

#include <array>
#include <cstdint>
#include <memory>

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

// Up to six lights live inline; larger capacities take heap storage.
class LightUsage final : public ILightUsage {
public:
    static constexpr uint32_t kInlineCapacity = 6;

    // The capacity starts at min(requested, 6) until SetCapacity asks for more.
    explicit LightUsage(uint32_t requestedCapacity);

    void Release() override;
    bool Add(ILightBase* light) override;
    bool Remove(ILightBase* light) override;
    void Clear() override;
    // Keeps the lights that fit the new capacity.
    void SetCapacity(uint32_t capacity) override;
    ILightBase* Get(uint32_t index) override;
    uint32_t GetCount() override { return count; }
    uint32_t GetCapacity() const { return capacity; }
    bool UsesHeap() const { return heap != nullptr; }

private:
    std::array<ILightBase*, kInlineCapacity> inlineLights{};
    ILightBase** storage;
    std::unique_ptr<ILightBase*[]> heap;
    uint32_t capacity;
    uint32_t count = 0;
};

}  // namespace zubo::render
