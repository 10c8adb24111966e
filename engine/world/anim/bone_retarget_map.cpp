/*
 * Matches the biped bones of two skeletons by lower-cased name and stores, per matched target
 * bone, what is needed to carry a source pose over. Entries go into the caller's map, which is not
 * cleared first.
 */
#include "engine/world/anim/bone_retarget_map.h"

#include "engine/utils/string_utils.h"

namespace zubo::world {

namespace {

bool Retargetable(const std::string& lowerName) {
    return lowerName.rfind("bip", 0) == 0 && lowerName.find("bone") == std::string::npos;
}

}  // namespace

void BoneRetargetMap::Build(const std::vector<RetargetBone>& source, const std::vector<RetargetBone>& target,
                            Map& out) {
    std::vector<std::string> sourceNames;
    sourceNames.reserve(source.size());
    for (const RetargetBone& bone : source) {
        sourceNames.push_back(common::ToLowerCopy(bone.name));
    }
    const size_t targetCount = target.size() < 0xFFFF ? target.size() : 0xFFFF;
    for (size_t t = 0; t < targetCount; ++t) {
        const std::string name = common::ToLowerCopy(target[t].name);
        if (!Retargetable(name)) {
            continue;
        }
        size_t s = 0;
        // The first source bone with the name wins when names repeat.
        while (s < sourceNames.size() && sourceNames[s] != name) {
            ++s;
        }
        // Records hold 16-bit indices, so a match at 65535 or later is dropped.
        if (s == sourceNames.size() || s >= 0xFFFF) {
            continue;
        }
        const RetargetBone& from = source[s];
        const RetargetBone& to = target[t];
        RetargetRecord record;
        record.targetBone = static_cast<uint16_t>(t);
        record.sourceBone = static_cast<uint16_t>(s);
        const float targetLength = to.bindTranslation.Length();
        const float sourceLength = from.bindTranslation.Length();
        if (targetLength > math3d::kNearTolerance && sourceLength > math3d::kNearTolerance) {
            // A target bone of length 2 over a source of length 4 gives 0.5; bones with hardly any
            // length keep 1.
            record.lengthRatio = targetLength / sourceLength;
            if (record.lengthRatio < math3d::kNearTolerance) {
                record.lengthRatio = 1.0f;
            }
        }
        // Turning the source bind rotation by this gives the target's.
        record.rotation = to.bindRotation * from.bindRotation.Conjugate();
        record.rotation.Normalize();
        // Needs the final ratio, so it comes after the length check.
        record.offset = to.bindTranslation - from.bindTranslation * record.lengthRatio;
        record.targetBind = to;
        record.sourceBind = from;
        out[record.targetBone] = record;
    }
}

}  // namespace zubo::world
