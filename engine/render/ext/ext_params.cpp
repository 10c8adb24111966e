/*
 * Moves parameter values and textures between materials, techniques and tables. The functions take
 * interface pointers, look up the concrete table or material instance behind them, and check a
 * destination reached by pointer before writing to it.
 */
#include "engine/render/ext/ext_params.h"

#include "engine/material/effect_technique.h"
#include "engine/material/material.h"
#include "engine/material/material_values.h"
#include "engine/material/param_table.h"
#include "engine/material/technique_render_method.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"

namespace zubo::render {
namespace {

const ParamTable* AsParamTable(IParamTable* table) { return dynamic_cast<ParamTable*>(table); }

}  // namespace

void CopyParamsInto(IMaterial* material, IParamTable* table) {
    MaterialInstance* values = ValuesOf(material);
    if (table != nullptr && values != nullptr) {
        values->CopyParamsFrom(dynamic_cast<ParamTable*>(table), false);
    }
}

void CopyTexturesInto(IMaterial* variant, IMaterial* source) {
    MaterialInstance* to = ValuesOf(variant);
    MaterialInstance* from = ValuesOf(source);
    ParamTable* table = to != nullptr ? to->GetParamTable() : nullptr;
    if (table == nullptr || from == nullptr) {
        return;
    }
    // The parent's textures go in first and the instance's own second, so where both have a
    // texture of one name the instance's stays.
    if (Material* parent = from->GetParent()) {
        if (const ParamTable* inherited = parent->GetDefaultInstance().GetParamTable()) {
            table->CopyTexturesFrom(*inherited);
        }
    }
    if (const ParamTable* own = from->GetParamTable()) {
        table->CopyTexturesFrom(*own);
    }
}

void ApplyParamsTo(ITechnique* technique, IParamTable* table) {
    const ParamTable* from = AsParamTable(table);
    ParamTable* to = technique != nullptr ? technique->GetParamTable() : nullptr;
    if (to == nullptr) {
        return;
    }
    // A technique handed its own table skips the copy but still goes on to the effect update
    // below.
    if (from != nullptr && from != to) {
        to->CopyValuesFrom(*from, false, false);
    }
    // The compiled effect draws from its own parameters, not from the table.
    if (EffectTechnique* effect = AsEffectTechnique(technique)) {
        effect->ApplyParamTable(*to);
    }
}

void CopyMaterialTexture(IParamTable& table, IMaterial* source, uint32_t from, uint32_t to, bool onlyPresent) {
    ITexture* texture = source != nullptr ? source->GetTexture(from) : nullptr;
    // With onlyPresent false, a null source or a missing texture writes null over what the table
    // held under that name.
    if (texture != nullptr || !onlyPresent) {
        table.SetTexture(to, texture);
    }
}

}  // namespace zubo::render
