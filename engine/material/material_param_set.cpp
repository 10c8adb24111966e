#include "engine/material/material_param_set.h"

namespace zubo::render {

const ParamItem* MaterialParamSet::Find(uint8_t lookupKind, uint32_t key) const {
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

MaterialParamSet::Own* MaterialParamSet::FindOwn(uint32_t nameHash) {
    for (Own& own : params) {
        if (own.definition.GetNameHash() == nameHash) {
            return &own;
        }
    }
    return nullptr;
}

}  // namespace zubo::render
