#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zubo::render {

// A set of shader macros (name and value text) that selects one variant of an effect. The key sums up
// the pairs and the level; it is recomputed after every change.
class ShaderMacro {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    ShaderMacro() = default;
    ShaderMacro(const ShaderMacro&) = default;
    ShaderMacro& operator=(const ShaderMacro&) = default;

    // A copy owned by the caller.
    ShaderMacro* Clone() const { return new ShaderMacro(*this); }
    void Release() { delete this; }

    // Replaces the value of a present name or appends the pair; false for an empty name or no value.
    bool SetMacro(const char* name, const char* value);
    // Null when absent.
    const char* GetMacro(const char* name) const;
    // False, with a message, for an invalid pair or a name already present.
    bool AddMacro(const char* name, const char* value);
    // The values of the other set over this one, names it lacks appended.
    void TakeOver(const ShaderMacro& other);

    uint32_t GetKey() const { return key; }
    const Pairs& GetPairs() const { return pairs; }
    int32_t GetLevel() const { return level; }
    void SetLevel(int32_t value);

private:
    Pairs::iterator Find(const char* name);
    void UpdateKey();

    Pairs pairs;
    int32_t level = 0;
    uint32_t key = 0;
};

}  // namespace zubo::render
