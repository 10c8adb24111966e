#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::fx {

struct Param;

// Named values attached to an effect node or a parameter, numbered from 1.
class Annotation {
public:
    void Add(std::shared_ptr<Param> entry);
    // The first entry of that name; 0 when absent.
    uint32_t Find(const std::string& name) const;
    // Null for 0 and past the end.
    Param* Get(uint32_t index) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(entries.size()); }
    uint32_t GetMemSize() const;

private:
    std::vector<std::shared_ptr<Param>> entries;
};

}  // namespace zubo::fx
