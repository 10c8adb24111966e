/*
 * Holds what technique extensions share: bounded copies of the texts, the device check and
 * ownership of one base parameter table. The destructor gives the table up through SetBaseTable.
 */
#include "engine/render/ext/ext_technique.h"

#include <cstdio>

#include "engine/material/param_table.h"
#include "engine/render/d3d_device.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext_context.h"

namespace zubo::render {

ExtTechnique::ExtTechnique(uint32_t type, const char* name, const char* description) : type(type) {
    // Longer texts are cut to 255 bytes plus the terminator.
    std::snprintf(this->name.data(), this->name.size(), "%s", name);
    std::snprintf(this->description.data(), this->description.size(), "%s", description);
}

ExtTechnique::~ExtTechnique() { SetBaseTable(nullptr); }

bool ExtTechnique::CheckCaps() {
    const D3DDevice* owner = GetExtServices().owner;
    return owner != nullptr && owner->GetDevice() != nullptr && owner->CheckCaps(caps);
}

IParamTable* ExtTechnique::GetParamTable() { return baseTable; }

void ExtTechnique::OnExtContext(ExtContext& context) { PrepareContext(context, context.material); }

void ExtTechnique::SetBaseTable(ParamTable* table) {
    // Setting the table already held must not release it, or the member would point at a table
    // given up.
    if (baseTable != nullptr && baseTable != table) {
        baseTable->Release();
    }
    baseTable = table;
}

}  // namespace zubo::render
