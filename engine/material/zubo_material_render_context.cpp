/*
 * Answers parameter queries by forwarding them to the table given at construction, and time
 * queries from the installed time source. It keeps no values of its own, so each call sees the
 * table as it is then.
 */
#include "engine/material/zubo_material_render_context.h"

#include <algorithm>

#include "engine/fx/vespra_name.h"
#include "engine/fx/vespra_time_source.h"
#include "engine/material/param_table.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

bool ZuboMaterialRenderContext::GetVectorParameter(uint32_t nameHash, float out[4]) {
    // The table writes into this local array, so a failed lookup cannot disturb out. Components it
    // did not write would come out as 1.
    float value[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (!table.GetVector4Bound(nameHash, value)) {
        return false;
    }
    std::copy(value, value + 4, out);
    return true;
}

bool ZuboMaterialRenderContext::GetScalarParameter(uint32_t nameHash, float& out) {
    return table.GetFloatBound(nameHash, out);
}

// The name is dropped with the argument.
bool ZuboMaterialRenderContext::GetTextureByName(Vespra::Name, Vespra::TextureHandle&) { return false; }

void ZuboMaterialRenderContext::GetCurveAnimation(uint32_t index, Vespra::CurveAnimation*& out) {
    table.GetCurveAnimation(index, out);
}

void ZuboMaterialRenderContext::GetCurveValue(uint32_t, float[4]) { common::LogError("todo unimplemented."); }

float ZuboMaterialRenderContext::GetTime() {
    const Vespra::TimeSource source = Vespra::GetTimeSource();
    // Dividing by a double keeps the fraction: 1500 gives 1.5.
    return source != nullptr ? static_cast<float>(source() / 1000.0) : 0.0f;
}

}  // namespace zubo::render
