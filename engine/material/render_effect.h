#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace zubo::fx {
class Effect;
}

namespace zubo::render {

class ParamTable;

// A shared render effect: a compiled effect and the master table of its parameters, which it owns. The
// release that brings the count to 0 deletes it.
class Effect {
public:
    // Count 1 for the maker.
    Effect(std::shared_ptr<fx::Effect> compiled, ParamTable* table, uint32_t memSize);
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    const std::shared_ptr<fx::Effect>& GetEffect() const { return compiled; }
    ParamTable& GetParamTable() { return *table; }
    uint32_t GetMemSize() const { return memSize; }

private:
    ~Effect();

    std::shared_ptr<fx::Effect> compiled;
    ParamTable* table;
    uint32_t memSize;
    std::atomic<int32_t> references{1};
};

}  // namespace zubo::render
