#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zubo::fx {

// Shader macros by name, with 32-bit values; each device keeps the ones every shader it compiles sees.
class DefineMap {
public:
    // An existing name is replaced only with overwrite; returns whether the value was stored.
    bool Set(const std::string& name, uint32_t value, bool overwrite);
    // Null when absent.
    const uint32_t* Find(const std::string& name) const;
    const std::map<std::string, uint32_t>& GetValues() const { return values; }

private:
    std::map<std::string, uint32_t> values;
};

}  // namespace zubo::fx
