#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zubo::fx {

// Shader macros by name, with 32-bit values; a new map already holds "TRUE" = 1 and "FALSE" = 0.
class DefineMap {
public:
    DefineMap();

    // An existing name is replaced only with overwrite; returns whether the value was stored.
    bool Set(const std::string& name, uint32_t value, bool overwrite);
    bool Get(const std::string& name, uint32_t* value) const;
    bool Contains(const std::string& name) const { return values.contains(name); }
    // Pairs removed: 0 or 1.
    size_t Erase(const std::string& name) { return values.erase(name); }
    // Every pair of the other map through Set.
    void Merge(const DefineMap& other, bool overwrite);
    // Null when absent.
    const uint32_t* Find(const std::string& name) const;
    const std::map<std::string, uint32_t>& GetValues() const { return values; }
    // Every pair as a compiler macro: the name and the value as a signed decimal.
    std::vector<std::pair<std::string, std::string>> ToMacros() const;

private:
    std::map<std::string, uint32_t> values;
};

}  // namespace zubo::fx
