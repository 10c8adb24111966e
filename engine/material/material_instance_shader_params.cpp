// The values material controllers hand to an instance: taken over copy on write, and handed back.
#include <mutex>

#include "engine/material/material.h"
#include "engine/material/material_instance.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/param_value.h"
#include "engine/material/shader_param.h"

namespace zubo::render {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// The table's value of the parameter the object names, by semantic slot or by key.
ParamValue* ValueOf(ParamTable& table, const ShaderParam& param) {
    return param.IsById() ? table.ValueBySemantic(param.GetId()) : table.FindValue(param.GetKey());
}

}  // namespace

// Objects of other makers carry no name the instance could file their value under.
void MaterialInstance::SetParam(IShaderParam* given) {
    const auto* param = dynamic_cast<const ShaderParam*>(given);
    if (param == nullptr) {
        return;
    }
    const ParamValue& value = param->GetValue();
    {
        Guard guard(lock);
        const bool prepared = param->IsById() ? PrepareWriteBySlot(param->GetId())
                                              : PrepareWriteByKey(param->GetKey(), value.GetType(), value.GetCount(),
                                                                  param->GetName().c_str());
        ParamValue* own = prepared ? ValueOf(*table, *param) : nullptr;
        Written(own != nullptr && own->Assign(value));
    }
    if (value.GetType() == kParamTexture) {
        UpdateSeparateAlphaTex();
    }
}

// A material's own value is the one it holds; an instance takes its material's again, or a cleared
// value where no material declares the parameter.
void MaterialInstance::RestoreParam(IShaderParam* given) {
    const auto* param = dynamic_cast<const ShaderParam*>(given);
    if (param == nullptr || parent == nullptr) {
        return;
    }
    uint32_t type = 0;
    {
        Guard guard(lock);
        ParamValue* own = table != nullptr ? ValueOf(*table, *param) : nullptr;
        if (own == nullptr) {
            return;
        }
        type = own->GetType();
        MaterialInstance& source = parent->GetDefaultInstance();
        ParamTable* holder =
            param->IsById() ? source.TableHoldingSlot(param->GetId()) : source.TableHoldingKey(param->GetKey());
        const ParamValue* original = holder != nullptr ? ValueOf(*holder, *param) : nullptr;
        Written(own->Assign(original != nullptr ? *original : ParamValue(type, own->GetCount())));
    }
    if (type == kParamTexture) {
        UpdateSeparateAlphaTex();
    }
}

}  // namespace zubo::render
