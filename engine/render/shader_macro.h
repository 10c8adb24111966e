#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zubo::fx {
class DefineMap;
}

namespace zubo::render {

class MacroConstTable;

// Vertex-factory name of a material usage number; "StaticMesh" for every number without a name of its own.
const char* MaterialUsageName(int32_t usage);

// The preprocessor macros one effect variant is compiled with: the macros the effect declares, the values a
// material attaches to them, extra macros, and the material usage. Text and hashes are rebuilt lazily.
class ShaderMacro {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    ShaderMacro() = default;
    ShaderMacro(const ShaderMacro&) = default;
    ShaderMacro& operator=(const ShaderMacro&) = default;

    // A copy owned by the caller with the declared and attached macros only: usage 1, no extra macros.
    ShaderMacro* Clone() const;
    void Release() { delete this; }

    // Changes the value of a declared macro; false for an undeclared key.
    bool SetMacro(const char* key, const char* value);
    // The attached value, else the declared one, else null.
    const char* GetMacro(const char* key) const;
    // False, with a warning, for an undeclared key.
    bool AttachMacro(const char* key, const char* value);
    void DetachMacro(const char* key);
    const char* GetAttachedMacro(const char* key) const;
    // Replaces the declared value or declares the key.
    bool DeclareMacro(const char* key, const char* value);
    // Declares a key not yet declared; false when it is.
    bool AddMacro(const char* key, const char* value);
    bool SetExtraMacro(const char* key, const char* value);
    void RemoveExtraMacro(const char* key);
    // Takes the other set's values for keys declared here, and its attached and extra macros.
    void CopyFrom(const ShaderMacro& other);

    // 0 for a set never changed.
    uint32_t GetHash();
    // Hash of the define lines alone.
    uint32_t GetDefineHash() const;
    // Declared keys with their effective values, then the usage pair.
    void GetMacroPairs(Pairs& out) const;
    void SetUsage(int32_t value);
    int32_t GetUsage() const { return usage; }
    // The numeric form for the compiler: declared values, then attached ones over them; extra macros stay out.
    // A value that is neither a constant nor a decimal number is left out with an error.
    void ToMacroMap(fx::DefineMap& out, const MacroConstTable& constants) const;
    // The define lines followed by the usage name, as of the last GetHash.
    const std::string& GetText() const { return text; }

private:
    const std::string* EffectiveValue(const std::pair<std::string, std::string>& declaredPair) const;
    std::string BuildDefineBlock() const;
    void Rebuild();

    Pairs declared;
    Pairs attached;
    Pairs extra;
    bool dirty = false;
    uint32_t keyHash = 0;
    std::string text;
    uint32_t defineHash = 0;
    int32_t usage = 1;
};

}  // namespace zubo::render
