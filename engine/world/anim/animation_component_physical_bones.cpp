/*
 * Keeps a set of simulated bone chains keyed by bone index and forwards settings, curves,
 * colliders and updates to them. EnablePhysicalBone is where entries are created and removed, so
 * it has to come first: the setters quietly ignore an id that has no entry. Each entry owns its
 * chain together with the host object the chain works through.
 */
#include "engine/world/anim/animation_component_physical_bones.h"

#include <cmath>
#include <cstring>

namespace zubo::world {

namespace {

// The position in this list is also the curve index and the value cast to
// PhysicalBoneChain::Parameter, so the order must match that enum.
constexpr const char* kParameterNames[] = {"damping", "elasticity", "stiffness", "m_inert"};

// A script's number as a small whole number; -1 for what is not one.
int32_t ToIndex(float value) {
    // The range check comes before the cast because converting an out-of-range float to an integer
    // is undefined; 2.9 becomes 2, and NaN or -0.5 becomes -1.
    return std::isfinite(value) && value >= 0.0f && value < 65536.0f ? static_cast<int32_t>(value) : -1;
}

}  // namespace

// The pointer is borrowed from the map entry and dies with it when EnablePhysicalBone remakes the
// bone.
PhysicalBoneChain* AnimationComponent::GetPhysicalBone(uint8_t id) const {
    const auto found = physicalBones.find(id);
    return found != physicalBones.end() ? found->second->chain.get() : nullptr;
}

size_t AnimationComponent::GetPhysicalBoneMesh(uint8_t id) const {
    const auto found = physicalBones.find(id);
    return found != physicalBones.end() ? found->second->mesh : 0;
}

size_t AnimationComponent::GetPhysicalBoneKeyCount(uint8_t id, int32_t parameter) const {
    const auto found = physicalBones.find(id);
    return found != physicalBones.end() && parameter >= 0 && parameter < 4
               ? found->second->curves[static_cast<size_t>(parameter)].GetKeyCount()
               : 0;
}

void AnimationComponent::EnablePhysicalBone(uint8_t id, bool enable, int32_t bodyPart) {
    if (id == kAllPhysicalBones) {
        for (auto& [key, bone] : physicalBones) {
            bone->chain->SetEnabled(enable);
        }
        return;
    }
    const size_t mesh = bodyPart > 0 ? FindBodyPartMesh(bodyPart) : 0;
    const auto found = physicalBones.find(id);
    if (found != physicalBones.end()) {
        IAnimSkinnedMesh* current =
            found->second->mesh < host.GetMeshCount() ? host.GetMesh(found->second->mesh) : nullptr;
        if (current != nullptr && current->GetInverseBindMatrices() != nullptr) {
            found->second->chain->SetEnabled(enable);
            found->second->mesh = mesh;
            found->second->chain->Build();
            return;
        }
        // Its mesh lost its bind pose: the bone is made again.
        physicalBones.erase(found);
    }
    // Reached for an unknown id or one just erased, so disabling never creates a bone and leaves
    // an erased one gone.
    if (!enable || mesh >= host.GetMeshCount() || id >= animator->BoneLimit()) {
        return;
    }
    const AnimModelOptions& options = host.GetAnimOptions();
    auto bone = std::make_unique<PhysicalBone>();
    // The host must exist first, as the chain is constructed from it; being on the heap, it keeps
    // its address when the entry moves into the map.
    bone->host = std::make_unique<PhysicalBoneHost>(host, *animator);
    bone->chain = std::make_unique<PhysicalBoneChain>(*bone->host, id,
                                                      options.mergeDynamicModel && host.QualifiesForDynamicMerge());
    bone->chain->SetEnabled(enable);
    bone->mesh = mesh;
    physicalBones[id] = std::move(bone);
}

void AnimationComponent::BuildPhysicalBone(uint8_t id) {
    for (auto& [key, bone] : physicalBones) {
        if (id == kAllPhysicalBones || key == id) {
            bone->chain->Build();
        }
    }
}

// values must hold four numbers in the order of kParameterNames.
void AnimationComponent::SetPhysicalBoneParam(uint8_t id, const float* values, uint32_t word) {
    const auto found = physicalBones.find(id);
    if (found == physicalBones.end() || values == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        found->second->chain->SetParameter(static_cast<PhysicalBoneChain::Parameter>(k), values[k]);
    }
    found->second->word = word;
}

void AnimationComponent::SetPhysicalBoneForce(uint8_t id, const Vector3& gravity, const Vector3& force) {
    if (PhysicalBoneChain* chain = GetPhysicalBone(id)) {
        chain->SetGravity(gravity);
        chain->SetForce(force);
    }
}

void AnimationComponent::AddPhysicalBoneKeyframe(uint8_t id, const char* parameter, float time, float value) {
    const auto found = physicalBones.find(id);
    if (found == physicalBones.end() || parameter == nullptr) {
        return;
    }
    for (size_t k = 0; k < 4; ++k) {
        if (std::strcmp(parameter, kParameterNames[k]) != 0) {
            continue;
        }
        math3d::Curve& curve = found->second->curves[k];
        curve.AddKey(time, value);
        std::vector<ChainCurveKey> keys;
        // The chain is given the whole key list, so each added key sends all of them again.
        for (const auto& key : curve.GetKeys()) {
            keys.push_back({key.time, key.value});
        }
        found->second->chain->SetCurve(static_cast<PhysicalBoneChain::Parameter>(k), std::move(keys));
        return;
    }
}

// values must hold at least eight numbers.
void AnimationComponent::AddPhysicalBoneCollider(uint8_t id, const float* values) {
    const auto found = physicalBones.find(id);
    if (found == physicalBones.end() || values == nullptr) {
        return;
    }
    // Centre, radius, height, axis, mode and bone; a bone's collider is replaced in place.
    PhysicalBoneCollider collider;
    collider.centre = {values[0], values[1], values[2]};
    collider.radius = values[3];
    collider.height = values[4];
    const int32_t bone = ToIndex(values[7]);
    // A bone number that ToIndex rejects is -1, which is stored here as 4294967295; the host gets
    // the signed form.
    collider.bone = collider.identity = static_cast<uint32_t>(bone);
    // Mode 0 stays 0, and any other value, even one ToIndex rejects, becomes 1.
    found->second->host->SetCollider(bone, collider.centre, collider.radius, collider.height, ToIndex(values[5]),
                                     ToIndex(values[6]) == 0 ? 0 : 1);
    found->second->chain->AddCollider(collider);
}

void AnimationComponent::UpdatePhysicalBones() {
    for (auto& [key, bone] : physicalBones) {
        bone->chain->Update();
    }
}

}  // namespace zubo::world
