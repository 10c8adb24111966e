#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/macro_string.h"

namespace zubo::fx {
class DefineMap;
}

namespace zubo::render {

class MacroConstTable;

// Vertex-factory name of a material usage number; "StaticMesh" for every number without a name of its own.
const char* MaterialUsageName(int32_t usage);

// One macro of a set: interned key and value; items are the same macro when their keys are.
struct MacroItem {
    MacroString key;
    MacroString value;
};

// The preprocessor macros one effect variant is compiled with: the macros the effect declares, the values a
// material attaches to them, extra macros, and the material usage. Text and hashes are rebuilt lazily.
class ShaderMacro {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    static constexpr uint32_t kSetsPerBlock = 4096;
    // The key of the usage pair that ends GetMacroPairs.
    static constexpr const char* kUsageKey = "MATERIAL_USAGE_SPECIAL";

    ShaderMacro() = default;
    ShaderMacro(const ShaderMacro&) = default;
    ShaderMacro& operator=(const ShaderMacro&) = default;

    // A new set from the pool of macro sets, ended by Release; null when the pool cannot grow.
    static ShaderMacro* Create();
    // A set from the pool with the declared and attached macros only: usage 1, no extra macros.
    ShaderMacro* Clone() const;
    // Hands a set made by Create or Clone back; one that is no longer live (released twice) is refused with an
    // error.
    void Release();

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
    // Bytes of the set and of the reserved items of its three lists.
    uint32_t GetMemSize() const;
    // The define lines followed by the usage name, as of the last GetHash.
    const std::string& GetText() const { return text; }

private:
    using Items = std::vector<MacroItem>;

    const char* EffectiveValue(const MacroItem& declaredItem) const;
    std::string BuildDefineBlock() const;
    void Rebuild();

    Items declared;
    Items attached;
    Items extra;
    bool dirty = false;
    uint32_t keyHash = 0;
    std::string text;
    uint32_t defineHash = 0;
    int32_t usage = 1;
};

struct ShaderMacroReleaser {
    void operator()(ShaderMacro* macros) const { macros->Release(); }
};

// Sole owner of a pooled set.
using ShaderMacroPtr = std::unique_ptr<ShaderMacro, ShaderMacroReleaser>;

}  // namespace zubo::render
