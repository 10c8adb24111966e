/*
 * Answers a uniform expression's lookups from the effect's parameter list, its curve animations
 * and the engine clock. Parameters are found by name hash or by position, and their raw bytes are
 * copied into the caller's output. Failed lookups leave that output untouched, so callers should
 * set a default first.
 */
#include "engine/fx/quorline_material_render_context.h"

#include <algorithm>
#include <cstring>

#include "engine/fx/param.h"
#include "engine/fx/vespra_curve_animation.h"
#include "engine/fx/vespra_name.h"
#include "engine/fx/vespra_time_source.h"

namespace zubo::fx {

namespace {

// Copies at most the value's own bytes: a smaller parameter leaves the rest of the output as it was.
void CopyValue(Param& param, void* out, size_t bytes) {
    const void* value = param.GetValue();
    if (value != nullptr && param.kind != ParamKind::String) {
        std::memcpy(out, value, std::min<size_t>(bytes, param.size));
    }
}

// A linear search; with equal hashes the first parameter in the list wins.
Param* ByHash(const ParamList& params, uint32_t nameHash) {
    for (const auto& param : params) {
        if (param->nameHash == nameHash) {
            return param.get();
        }
    }
    return nullptr;
}

Param* ByIndex(const ParamList& params, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < params.size() ? params[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

}  // namespace

// True means the parameter was found, not that four floats were written: a string or a parameter
// without a value copies nothing, and a 12-byte one leaves out[3] as it was.
bool QuorlineMaterialRenderContext::GetVectorParameter(uint32_t nameHash, float out[4]) {
    Param* param = ByHash(params, nameHash);
    if (param == nullptr) {
        return false;
    }
    CopyValue(*param, out, 4 * sizeof(float));
    return true;
}

void QuorlineMaterialRenderContext::GetVectorParameterByIndex(int32_t index, float out[4]) {
    if (Param* param = ByIndex(params, index)) {
        CopyValue(*param, out, 4 * sizeof(float));
    }
}

bool QuorlineMaterialRenderContext::GetScalarParameter(uint32_t nameHash, float& out) {
    Param* param = ByHash(params, nameHash);
    if (param == nullptr) {
        return false;
    }
    CopyValue(*param, &out, sizeof(float));
    return true;
}

void QuorlineMaterialRenderContext::GetScalarParameterByIndex(int32_t index, float& out) {
    if (Param* param = ByIndex(params, index)) {
        CopyValue(*param, &out, sizeof(float));
    }
}

void QuorlineMaterialRenderContext::GetTexture(int32_t, Vespra::TextureHandle&) {}

bool QuorlineMaterialRenderContext::GetTextureByName(Vespra::Name, Vespra::TextureHandle&) { return false; }

// Hands out a borrowed pointer, which the list's reference keeps alive. It can be null where the
// list holds an empty entry.
void QuorlineMaterialRenderContext::GetCurveAnimation(uint32_t index, Vespra::CurveAnimation*& out) {
    if (index < curveAnimations.size()) {
        out = curveAnimations[index].Get();
    }
}

void QuorlineMaterialRenderContext::GetCurveValue(uint32_t, float[4]) {}

// The source counts milliseconds and is divided in double before narrowing: 1500 becomes 1.5.
float QuorlineMaterialRenderContext::GetTime() {
    const Vespra::TimeSource source = Vespra::GetTimeSource();
    return source != nullptr ? static_cast<float>(source() / 1000.0) : 0.0f;
}

float QuorlineMaterialRenderContext::GetRealTime() { return GetTime(); }

}  // namespace zubo::fx
