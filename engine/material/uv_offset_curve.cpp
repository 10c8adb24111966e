/*
 * Loads four-component UV offset curves from keyframe files and evaluates them at a given time.
 * Evaluation relies on FindCurveKeySpan to tell apart a curve without keys, a time that takes one
 * key's value as it is, and a time between two keys.
 */
#include "engine/material/uv_offset_curve.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/material/curve_key_span.h"
#include "engine/material/material_easing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

std::shared_ptr<curve::Vector4Curve> LoadUVOffsetCurve(const std::string& path, const std::string& name) {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    game::IFile* file = files != nullptr ? files->Open(path.c_str(), false) : nullptr;
    if (file == nullptr) {
        common::LogError("UV animation keyframe file(%s) open failed.", path.c_str());
        return nullptr;
    }
    // Parsing reads the file's own buffer, so it has to finish before the release below.
    std::shared_ptr<curve::Vector4Curve> loaded =
        curve::LoadCurves(file->GetBuffer(), file->GetSize(), name.empty() ? nullptr : name.c_str());
    file->Release();
    return loaded;
}

bool EvaluateUVOffsetCurve(const curve::Vector4Curve& curve, float seconds, curve::C_Vector4& out) {
    const auto& keys = curve.keys;
    const CurveKeySpan span = FindCurveKeySpan(keys.size(), seconds, [&keys](size_t i) { return keys[i].time; });
    if (!span.hasKeys) {
        return false;
    }
    if (!span.inSegment) {
        out = keys[span.index].value;
        return true;
    }
    const curve::CurveKey<curve::C_Vector4>& from = keys[span.index];
    const curve::CurveKey<curve::C_Vector4>& to = keys[span.index + 1];
    // The four components share one fraction and the arriving key's mode, but each has its own
    // values and tangents.
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<float>(
            CurveSegmentValue(to.mode, span.fraction, from.value[i], from.tangentOut[i], to.tangentIn[i], to.value[i]));
    }
    return true;
}

// Only the two ends are read, so the keys must be in time order: keys at 0.5, 1 and 2 seconds give
// 1.5.
float UVOffsetCurveDuration(const curve::Vector4Curve& curve) {
    if (curve.keys.size() < 2) {
        return 0.0f;
    }
    return curve.keys.back().time - curve.keys.front().time;
}

}  // namespace zubo::render
