#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::game {

// A named switch of a debug command, handed to the object it names.
struct DebugOption {
    std::string name;
    bool on = false;
};

// Base of every battle object, grid and service: a description, the memory it holds and the
// debug switches it answers to.
class IObject {
public:
    virtual ~IObject() = default;
    virtual std::string Describe() const { return {}; }
    virtual uint64_t GetMemoryUsed() const = 0;
    virtual bool OnDebugOptions(int32_t /*kind*/, const std::vector<DebugOption>& /*options*/) { return false; }
};

}  // namespace zubo::game
