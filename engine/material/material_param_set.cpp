/*
 * Reads material values, held directly or looked up in a parameter table at each call, and finds
 * definitions within one parameter set. A set table takes precedence over the directly held
 * fields, and a missing table value reads as null or size 0.
 */
#include "engine/material/material_param_set.h"

#include "engine/material/param_table.h"
#include "engine/render/texture/virtual_texture.h"

namespace zubo::render {

const void* MaterialParam::Data() const {
    if (table == nullptr) {
        return data;
    }
    const ParamValue* value = table->GetValue(index);
    return value != nullptr ? value->GetData() : nullptr;
}

uint32_t MaterialParam::Size() const {
    if (table == nullptr) {
        return size;
    }
    const ParamValue* value = table->GetValue(index);
    return value != nullptr ? value->GetSize() : 0;
}

ITexture* MaterialParam::Texture() const {
    if (table == nullptr) {
        return texture;
    }
    const ParamValue* value = table->GetValue(index);
    IVirtualTexture* reference = value != nullptr ? value->GetTextureReference() : nullptr;
    return reference != nullptr ? reference->GetTexture() : nullptr;
}

const ParamItem* MaterialParamSet::Find(uint8_t lookupKind, uint32_t key) const {
    // Kind 1 takes the key as a position, so with 3 parameters key 3 gives null; other kinds
    // compare name hashes, first match winning.
    if (lookupKind == 1) {
        return key < params.size() ? &params[key].definition : nullptr;
    }
    for (const Own& own : params) {
        if (own.definition.GetNameHash() == key) {
            return &own.definition;
        }
    }
    return nullptr;
}

// The result points into the vector, so adding or removing parameters can invalidate it.
MaterialParamSet::Own* MaterialParamSet::FindOwn(uint32_t nameHash) {
    for (Own& own : params) {
        if (own.definition.GetNameHash() == nameHash) {
            return &own;
        }
    }
    return nullptr;
}

}  // namespace zubo::render
