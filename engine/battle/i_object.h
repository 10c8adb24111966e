#pragma once

#include <cstdint>
#include <string>

namespace zubo::game {

// Base of every battle object, grid and service: a description and the memory it holds.
class IObject {
public:
    virtual ~IObject() = default;
    virtual std::string Describe() const { return {}; }
    virtual uint64_t GetMemoryUsed() const = 0;
};

}  // namespace zubo::game
