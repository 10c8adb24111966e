/*
 * Morphs the host's face segments with the delta matrices of a skinned template. The template, its
 * sub-mesh and its matrices are checked before a segment is touched, so a failed check changes
 * nothing. The host is told of new geometry once, after the last segment or just before an early
 * failure.
 */
#include <cstring>

#include "engine/utils/log_front.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_anim_model_host.h"

namespace zubo::world {

bool AnimationComponent::ApplyFaceMorph(IFaceMorphTemplate* source, const char* subMeshName, const char* faceMeshName) {
    // A template that gives no morph is a failure the caller hears of.
    if (source == nullptr || !source->IsSkinned()) {
        common::LogError("ApplyFaceMorph failed, the template is not a skeleton model!");
        return false;
    }
    const char* wanted = subMeshName != nullptr ? subMeshName : "";
    size_t found = source->GetSubMeshCount();
    for (size_t i = 0; i < source->GetSubMeshCount(); ++i) {
        const char* name = source->GetSubMeshName(i);
        if (name != nullptr && std::strcmp(name, wanted) == 0) {
            // The search goes on after a match, so of several sub-meshes with this name the last
            // one is used.
            found = i;
        }
    }
    // The sub-mesh count doubles as the not-found mark, since it is one past the last index.
    if (found == source->GetSubMeshCount()) {
        common::LogError("ApplyFaceMorph failed, can not find the target submesh in template model %s", wanted);
        return false;
    }
    uint32_t deltaCount = 0;
    const Matrix* deltas = source->GetDeltaMatrices(deltaCount);
    if (deltas == nullptr || deltaCount == 0) {
        common::LogError("ApplyFaceMorph failed, Can not Get the delta matrix!");
        return false;
    }
    const FaceMorphRange range = source->GetSubMeshRange(found);
    const char* face = faceMeshName != nullptr ? faceMeshName : "";
    bool changed = false;
    for (size_t i = 0; i < host.GetMorphSegmentCount(); ++i) {
        IFaceMorphSegment* segment = host.GetMorphSegment(i);
        const char* name = segment != nullptr ? segment->GetMeshName() : nullptr;
        if (name == nullptr || std::strcmp(name, face) != 0) {
            continue;
        }
        if (!segment->ApplyFaceMorph(deltas, deltaCount, source->GetBoneCount(), range)) {
            // The segments morphed before it still draw their new geometry.
            if (changed) {
                host.OnGeometryChanged();
            }
            return false;
        }
        changed = true;
    }
    // Finding no matching segment counts as success: it is logged, and the host is not told of a
    // change.
    if (!changed) {
        common::LogError("ApplyFaceMorph there is no face mesh by modified");
        return true;
    }
    host.OnGeometryChanged();
    return true;
}

}  // namespace zubo::world
