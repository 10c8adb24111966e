/*
 * Computes two cached 64-bit hashes of a table, one over plain values and one over texture ids,
 * and joins them by XOR. A getter recomputes only while its dirty flag is set, then clears the
 * flag. The source table decides which parameters count and in what order they are visited. Each
 * value is looked up by name, first among this table's bound values, then among its own, and last
 * in the source. With no source given, the table serves as its own.
 */
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/material/param_hash.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
namespace {

// Semantics of the light-map transform and scale, which differ per object without splitting batches.
constexpr uint32_t kSemanticLightMapTransform = 9;
constexpr uint32_t kSemanticLightMapScale = 10;
// Neither this code nor the next is in ParamType, whose values run from 1 to 13.
constexpr uint32_t kTypeNone = 0;
constexpr uint32_t kTypeUnused = 128;

// A texture's bytes are a pointer, which would differ between references to the same texture, so
// ComputeTexturesHash covers textures by id instead.
bool LeftOutOfValuesHash(const ParamItem& item) {
    const uint32_t type = item.GetType();
    const uint32_t semantic = item.GetSemantic();
    return type == kParamTexture || type == kParamOpaque || type == kTypeNone || type == kTypeUnused ||
           semantic == kSemanticLightMapTransform || semantic == kSemanticLightMapScale ||
           std::strcmp(item.GetName(), "atlasSubTex") == 0 || std::strcmp(item.GetName(), "fake_lightmap") == 0;
}

}  // namespace

// The result points into a bound value or a table entry, so use it before either table gains
// parameters or the value is unbound.
const ParamValue* ParamTable::HashSourceValue(const ParamTable& source, uint16_t index) const {
    const uint32_t hash = source.entries[index].item->GetNameHash();
    if (const RuntimeParamValue* bound = BoundValueOf(hash)) {
        return bound;
    }
    const ParamValue* own = FindValue(hash);
    return own != nullptr ? own : &source.entries[index].value;
}

uint64_t ParamTable::ComputeValuesHash(const ParamTable& source) const {
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    pairs.reserve(source.entries.size());
    for (uint16_t index = 0; index < source.entries.size(); ++index) {
        const ParamItem& item = *source.entries[index].item;
        if (!LeftOutOfValuesHash(item)) {
            const ParamValue* value = HashSourceValue(source, index);
            pairs.emplace_back(item.GetNameHash(), common::HashDjb(value->GetData(), value->GetSize()));
        }
    }
    // Sorting by name hash makes the result independent of declaration order. Two parameters then
    // give four words, or 16 bytes, to hash.
    std::sort(pairs.begin(), pairs.end());
    std::vector<uint32_t> words;
    words.reserve(pairs.size() * 2);
    for (const auto& [nameHash, valueHash] : pairs) {
        words.push_back(nameHash);
        words.push_back(valueHash);
    }
    return HashParamBytes(words.data(), words.size() * sizeof(uint32_t));
}

uint64_t ParamTable::ComputeTexturesHash(const ParamTable& source) const {
    std::vector<uint32_t> ids;
    for (uint16_t index = 0; index < source.entries.size(); ++index) {
        if (source.entries[index].item->GetType() != kParamTexture) {
            continue;
        }
        IVirtualTexture* reference = HashSourceValue(source, index)->GetTextureReference();
        const uint32_t id = reference != nullptr ? reference->GetTextureId() : 0;
        if (id != 0) {
            ids.push_back(id);
        }
    }
    // Ids stay in the source's order, unlike the values above, and empty slots add nothing.
    return HashParamBytes(ids.data(), ids.size() * sizeof(uint32_t));
}

// The source is read only while the flag is set, so callers should keep to one source for a table
// between changes.
uint64_t ParamTable::GetValuesHash(const ParamTable* source) {
    if (valuesDirty) {
        valuesHash = ComputeValuesHash(source != nullptr ? *source : *this);
        valuesDirty = false;
    }
    return valuesHash;
}

uint64_t ParamTable::GetTexturesHash(const ParamTable* source) {
    if (texturesDirty) {
        texturesHash = ComputeTexturesHash(source != nullptr ? *source : *this);
        texturesDirty = false;
    }
    return texturesHash;
}

uint64_t ParamTable::GetHash(const ParamTable* source) { return GetValuesHash(source) ^ GetTexturesHash(source); }

}  // namespace zubo::render
