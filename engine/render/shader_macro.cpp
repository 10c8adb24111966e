/*
 * Keeps the macros of one shader variant and derives from them the define text and the hashes that
 * identify it. Declared items say which macros exist and their default values, attached items
 * override those values, and extra items are added to the text as they are. Changes set a dirty
 * flag, and GetHash rebuilds the text and both hashes when it is set. Keys and values are interned
 * in shared pools, so items hold small handles and not copies of the text.
 */
#include "engine/render/shader_macro.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine/fx/define_map.h"
#include "engine/render/macro_const_table.h"
#include "engine/render/macro_string_pool.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

using Items = std::vector<MacroItem>;
using MacroSetPool = BlockPool<ShaderMacro, ShaderMacro::kSetsPerBlock>;

// Never destroyed: techniques held by other process-wide objects release their sets at exit.
MacroSetPool& SetPool() {
    static auto* pool = new MacroSetPool;
    return *pool;
}

// Looks the key up without interning it, so queries for unknown names do not grow the pool.
MacroString KeyOf(const char* key) { return MacroStringPool::Keys().Find(key); }

// Items hold interned keys only, so an empty key (one the pool lacks) matches none.
template <typename List>
auto Find(List& items, const MacroString& key) {
    return std::find_if(items.begin(), items.end(), [&key](const MacroItem& item) { return item.key == key; });
}

// Replaces the value of a present key or appends the item.
void Put(Items& items, const MacroItem& item) {
    const auto found = Find(items, item.key);
    if (found != items.end()) {
        // The item keeps its place, and so the order of the defines, which the hashes depend on,
        // stays the same.
        found->value = item.value;
    } else {
        items.push_back(item);
    }
}

MacroItem Interned(const char* key, const char* value) {
    return {MacroStringPool::Keys().Intern(key), MacroStringPool::Values().Intern(value)};
}

bool Remove(Items& items, const char* key) {
    const auto found = Find(items, KeyOf(key));
    if (found == items.end()) {
        return false;
    }
    items.erase(found);
    return true;
}

void AppendDefine(std::string& block, const char* key, const char* value) {
    block += "\t\t#define ";
    block += key;
    block += ' ';
    block += value;
    block += " \r\n";
}

// The constant of the value text, else the text as an unsigned decimal number.
bool MacroNumber(const MacroConstTable& constants, const char* text, uint32_t* out) {
    const uint32_t constant = constants.GetMacroConst(text);
    if (constant != MacroConstTable::kAbsent) {
        *out = constant;
        return true;
    }
    const std::string_view digits(text);
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit number, so from_chars
    // needs no error check. Signs, spaces and hexadecimal are refused.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    uint64_t number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    *out = static_cast<uint32_t>(number);
    // Ten digits can still be too many for 32 bits: 4294967296 returns false, and the output then
    // holds a truncated number that must not be used.
    return number <= UINT32_MAX;
}

void PutNumbers(const Items& items, const MacroConstTable& constants, fx::DefineMap& out) {
    for (const MacroItem& item : items) {
        uint32_t number = 0;
        if (MacroNumber(constants, item.value.text, &number)) {
            out.Set(item.key.text, number, true);
        } else {
            // An item without a number is logged and left out; the others are still set.
            common::LogError("[shader] Macro %s const value cannot be derived!", item.value.text);
        }
    }
}

}  // namespace

// The names cover usages 2 to 12, so 2 gives StaticMeshInstance and 12 gives Terrain; anything
// else, such as 0, 1 or 13, is StaticMesh.
const char* MaterialUsageName(int32_t usage) {
    static constexpr const char* kNames[] = {"StaticMeshInstance",
                                             "StaticLightingMesh",
                                             "StaticLightingMeshInstance",
                                             "GPUSkinnedMesh",
                                             "BaseParticle",
                                             "SpriteParticleZubo",
                                             "SpriteParticleInstance",
                                             "LineParticle",
                                             "MeshParticle",
                                             "MeshParticleInstance",
                                             "Terrain"};
    constexpr int32_t kFirst = 2;
    if (usage < kFirst || usage >= kFirst + static_cast<int32_t>(std::size(kNames))) {
        return "StaticMesh";
    }
    return kNames[usage - kFirst];
}

ShaderMacro* ShaderMacro::Create() { return SetPool().New(); }

// Only declared and attached items are carried over; extra items and the usage stay as Create made
// them. The copy is dirty, so its first GetHash builds its own text.
ShaderMacro* ShaderMacro::Clone() const {
    ShaderMacro* copy = Create();
    if (copy != nullptr) {
        copy->declared = declared;
        copy->attached = attached;
        copy->dirty = true;
    }
    return copy;
}

void ShaderMacro::Release() { SetPool().Delete(this); }

// Changes the default of a macro that is already declared; an attached value still hides it.
bool ShaderMacro::SetMacro(const char* key, const char* value) {
    if (value == nullptr) {
        return false;
    }
    const auto found = Find(declared, KeyOf(key));
    if (found == declared.end()) {
        return false;
    }
    const MacroString interned = MacroStringPool::Values().Intern(value);
    // Setting an equal value leaves the set clean and saves a rebuild.
    if (!(found->value == interned)) {
        found->value = interned;
        dirty = true;
    }
    return true;
}

// The attached value wins over the declared one, and extra macros are not searched.
const char* ShaderMacro::GetMacro(const char* key) const {
    const MacroString interned = KeyOf(key);
    if (const auto found = Find(attached, interned); found != attached.end()) {
        return found->value.text;
    }
    const auto found = Find(declared, interned);
    return found != declared.end() ? found->value.text : nullptr;
}

bool ShaderMacro::AttachMacro(const char* key, const char* value) {
    if (value == nullptr || Find(declared, KeyOf(key)) == declared.end()) {
        common::LogWarning("[shader] Attach macro that not declared in shader, key: %s value: %s",
                           key != nullptr ? key : "", value != nullptr ? value : "");
        return false;
    }
    // The declared value stays underneath: declared as 0 and attached as 1, the macro reads 1, and
    // 0 again after DetachMacro.
    Put(attached, Interned(key, value));
    dirty = true;
    return true;
}

void ShaderMacro::DetachMacro(const char* key) {
    if (Remove(attached, key)) {
        dirty = true;
    }
}

const char* ShaderMacro::GetAttachedMacro(const char* key) const {
    const auto found = Find(attached, KeyOf(key));
    return found != attached.end() ? found->value.text : nullptr;
}

// Overwrites the default of a macro already declared, where AddMacro refuses.
bool ShaderMacro::DeclareMacro(const char* key, const char* value) {
    if (key == nullptr || value == nullptr) {
        return false;
    }
    Put(declared, Interned(key, value));
    dirty = true;
    return true;
}

bool ShaderMacro::AddMacro(const char* key, const char* value) {
    if (key == nullptr || value == nullptr || Find(declared, KeyOf(key)) != declared.end()) {
        return false;
    }
    declared.push_back(Interned(key, value));
    dirty = true;
    return true;
}

// Extra macros need no declaration. They reach the define block and the hashes, but not
// GetMacroPairs or ToMacroMap.
bool ShaderMacro::SetExtraMacro(const char* key, const char* value) {
    if (key == nullptr || value == nullptr) {
        return false;
    }
    Put(extra, Interned(key, value));
    dirty = true;
    return true;
}

void ShaderMacro::RemoveExtraMacro(const char* key) {
    if (Remove(extra, key)) {
        dirty = true;
    }
}

// Declared values are taken only for keys this set declares itself, so its list of macros does not
// grow. Attached and extra items are merged in, and those the other set lacks remain.
void ShaderMacro::CopyFrom(const ShaderMacro& other) {
    for (MacroItem& item : declared) {
        const auto found = Find(other.declared, item.key);
        if (found != other.declared.end()) {
            item.value = found->value;
        }
    }
    for (const MacroItem& item : other.attached) {
        Put(attached, item);
    }
    for (const MacroItem& item : other.extra) {
        Put(extra, item);
    }
    // Marked changed so that a hash taken before the copy is never handed out after it.
    dirty = true;
}

uint32_t ShaderMacro::GetHash() {
    if (dirty) {
        Rebuild();
    }
    return keyHash;
}

uint32_t ShaderMacro::GetMemSize() const {
    const size_t items = declared.capacity() + attached.capacity() + extra.capacity();
    return static_cast<uint32_t>(sizeof(ShaderMacro) + items * sizeof(MacroItem));
}

// Being const, it cannot rebuild, so a dirty set hashes a fresh block each time without storing
// it. The result equals what Rebuild would store.
uint32_t ShaderMacro::GetDefineHash() const { return dirty ? common::HashStdString(BuildDefineBlock()) : defineHash; }

void ShaderMacro::GetMacroPairs(Pairs& out) const {
    out.clear();
    for (const MacroItem& item : declared) {
        out.emplace_back(item.key.text, EffectiveValue(item));
    }
    // The usage goes last, as a decimal number and not by name.
    out.emplace_back(kUsageKey, std::to_string(usage));
}

void ShaderMacro::ToMacroMap(fx::DefineMap& out, const MacroConstTable& constants) const {
    PutNumbers(declared, constants, out);
    PutNumbers(attached, constants, out);
}

void ShaderMacro::SetUsage(int32_t value) {
    usage = value;
    dirty = true;
}

const char* ShaderMacro::EffectiveValue(const MacroItem& declaredItem) const {
    const auto found = Find(attached, declaredItem.key);
    return found != attached.end() ? found->value.text : declaredItem.value.text;
}

// Walks the declared items, so an attached key that is not declared adds no line. Items follow the
// order they were added in, and the same macros in another order give another text.
std::string ShaderMacro::BuildDefineBlock() const {
    std::string block;
    for (const MacroItem& item : declared) {
        AppendDefine(block, item.key.text, EffectiveValue(item));
    }
    for (const MacroItem& item : extra) {
        AppendDefine(block, item.key.text, item.value.text);
    }
    return block;
}

void ShaderMacro::Rebuild() {
    const std::string block = BuildDefineBlock();
    defineHash = common::HashStdString(block);
    // The usage name is added after the define hash is taken, so usage affects only the key hash.
    // Usages 1 and 13 share the name StaticMesh and, with equal macros, the same key hash.
    text = block + MaterialUsageName(usage);
    keyHash = common::HashStdString(text);
    dirty = false;
}

}  // namespace zubo::render
