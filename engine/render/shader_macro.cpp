#include "engine/render/shader_macro.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/fx/define_map.h"
#include "engine/render/macro_const_table.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

using Pairs = ShaderMacro::Pairs;

Pairs::iterator Find(Pairs& pairs, const char* key) {
    return std::find_if(pairs.begin(), pairs.end(), [key](const auto& pair) { return pair.first == key; });
}

Pairs::const_iterator Find(const Pairs& pairs, const char* key) {
    return std::find_if(pairs.begin(), pairs.end(), [key](const auto& pair) { return pair.first == key; });
}

// Replaces the value of a present key or appends the pair.
void Put(Pairs& pairs, const char* key, const char* value) {
    const auto found = Find(pairs, key);
    if (found != pairs.end()) {
        found->second = value;
    } else {
        pairs.emplace_back(key, value);
    }
}

bool Remove(Pairs& pairs, const char* key) {
    const auto found = Find(pairs, key);
    if (found == pairs.end()) {
        return false;
    }
    pairs.erase(found);
    return true;
}

void AppendDefine(std::string& block, const std::string& key, const std::string& value) {
    block += "\t\t#define ";
    block += key;
    block += ' ';
    block += value;
    block += " \r\n";
}

// The constant of the value text, else the text as an unsigned decimal number.
bool MacroNumber(const MacroConstTable& constants, const std::string& text, uint32_t* out) {
    const uint32_t constant = constants.GetMacroConst(text.c_str());
    if (constant != MacroConstTable::kAbsent) {
        *out = constant;
        return true;
    }
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const uint64_t number = std::stoull(text);
    *out = static_cast<uint32_t>(number);
    return number <= UINT32_MAX;
}

void PutNumbers(const Pairs& pairs, const MacroConstTable& constants, fx::DefineMap& out) {
    for (const auto& [key, value] : pairs) {
        uint32_t number = 0;
        if (MacroNumber(constants, value, &number)) {
            out.Set(key, number, true);
        } else {
            common::LogError("[shader] Macro %s const value cannot be derived!", value.c_str());
        }
    }
}

}  // namespace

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

ShaderMacro* ShaderMacro::Clone() const {
    auto* copy = new ShaderMacro;
    copy->declared = declared;
    copy->attached = attached;
    copy->dirty = true;
    return copy;
}

bool ShaderMacro::SetMacro(const char* key, const char* value) {
    if (key == nullptr || value == nullptr) {
        return false;
    }
    const auto found = Find(declared, key);
    if (found == declared.end()) {
        return false;
    }
    if (found->second != value) {
        found->second = value;
        dirty = true;
    }
    return true;
}

const char* ShaderMacro::GetMacro(const char* key) const {
    if (key == nullptr) {
        return nullptr;
    }
    if (const char* value = GetAttachedMacro(key)) {
        return value;
    }
    const auto found = Find(declared, key);
    return found != declared.end() ? found->second.c_str() : nullptr;
}

bool ShaderMacro::AttachMacro(const char* key, const char* value) {
    if (key == nullptr || value == nullptr || Find(declared, key) == declared.end()) {
        common::LogWarning("[shader] Attach macro that not declared in shader, key: %s value: %s",
                           key != nullptr ? key : "", value != nullptr ? value : "");
        return false;
    }
    Put(attached, key, value);
    dirty = true;
    return true;
}

void ShaderMacro::DetachMacro(const char* key) {
    if (key != nullptr && Remove(attached, key)) {
        dirty = true;
    }
}

const char* ShaderMacro::GetAttachedMacro(const char* key) const {
    if (key == nullptr) {
        return nullptr;
    }
    const auto found = Find(attached, key);
    return found != attached.end() ? found->second.c_str() : nullptr;
}

bool ShaderMacro::DeclareMacro(const char* key, const char* value) {
    if (key == nullptr || value == nullptr) {
        return false;
    }
    Put(declared, key, value);
    dirty = true;
    return true;
}

bool ShaderMacro::AddMacro(const char* key, const char* value) {
    if (key == nullptr || value == nullptr || Find(declared, key) != declared.end()) {
        return false;
    }
    declared.emplace_back(key, value);
    dirty = true;
    return true;
}

bool ShaderMacro::SetExtraMacro(const char* key, const char* value) {
    if (key == nullptr || value == nullptr) {
        return false;
    }
    Put(extra, key, value);
    dirty = true;
    return true;
}

void ShaderMacro::RemoveExtraMacro(const char* key) {
    if (key != nullptr && Remove(extra, key)) {
        dirty = true;
    }
}

void ShaderMacro::CopyFrom(const ShaderMacro& other) {
    for (auto& [key, value] : declared) {
        const auto found = Find(other.declared, key.c_str());
        if (found != other.declared.end()) {
            value = found->second;
        }
    }
    for (const auto& [key, value] : other.attached) {
        Put(attached, key.c_str(), value.c_str());
    }
    for (const auto& [key, value] : other.extra) {
        Put(extra, key.c_str(), value.c_str());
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

uint32_t ShaderMacro::GetDefineHash() const { return dirty ? common::HashStdString(BuildDefineBlock()) : defineHash; }

void ShaderMacro::GetMacroPairs(Pairs& out) const {
    out.clear();
    for (const auto& pair : declared) {
        out.emplace_back(pair.first, *EffectiveValue(pair));
    }
    out.emplace_back("MATERIAL_USAGE_SPECIAL", std::to_string(usage));
}

void ShaderMacro::ToMacroMap(fx::DefineMap& out, const MacroConstTable& constants) const {
    PutNumbers(declared, constants, out);
    PutNumbers(attached, constants, out);
}

void ShaderMacro::SetUsage(int32_t value) {
    usage = value;
    dirty = true;
}

const std::string* ShaderMacro::EffectiveValue(const std::pair<std::string, std::string>& declaredPair) const {
    const auto found = Find(attached, declaredPair.first.c_str());
    return found != attached.end() ? &found->second : &declaredPair.second;
}

std::string ShaderMacro::BuildDefineBlock() const {
    std::string block;
    for (const auto& pair : declared) {
        AppendDefine(block, pair.first, *EffectiveValue(pair));
    }
    for (const auto& [key, value] : extra) {
        AppendDefine(block, key, value);
    }
    return block;
}

void ShaderMacro::Rebuild() {
    const std::string block = BuildDefineBlock();
    defineHash = common::HashStdString(block);
    text = block + MaterialUsageName(usage);
    keyHash = common::HashStdString(text);
    dirty = false;
}

}  // namespace zubo::render
