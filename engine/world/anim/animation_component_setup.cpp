/*
 * Attaches, merges and removes animation data, and rebuilds what hangs on it when data or meshes
 * change. Set 0 in the animator is the main data: motion tracks, segment names and merging all
 * start from it. Adding or removing a set therefore ends in RebuildMotionTracks. Adding mesh 0
 * resolves its sockets, cuts bones and packs palettes, while later meshes just join the existing
 * pose. CutBones decides from the meshes, attachments and physical chains which bones stay
 * connected.
 */
#include <algorithm>
#include <bitset>
#include <cstring>

#include "engine/utils/log_front.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/animation_component_physical_bones.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/i_node_motion_track.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/model/skel_anims_data_mgr.h"

namespace zubo::world {

namespace {

// Sockets of older blocks keep their start times unchecked.
constexpr uint32_t kCheckedSocketVersion = 3;

}  // namespace

// Returns the animator's result: positive when the data went in, zero or less when nothing here
// changed. Null data gives 0, and -1 means that the skeleton does not match. The steps after the
// early return need the set number the animator filled in.
int32_t AnimationComponent::AddSkelAnimsData(GisData* data, uint32_t skeletonVersion) {
    if (data == nullptr) {
        return 0;
    }
    int32_t set = -1;
    const int32_t result = animator->AddSkelAnimsData(data, skeletonVersion, set);
    if (result == -1) {
        common::LogWarning("Skeletal tree in action file %s not matched!", data->GetName().c_str());
    }
    if (result <= 0) {
        return result;
    }
    // MergeAction needs this version later, when it adds the merged data in place of the main set.
    if (set == 0) {
        mainSkeletonVersion = skeletonVersion;
    }
    animator->BuildKeyIndex(set, false);
    // A channel without a clip, or one playing from the set just written, starts afresh; a channel
    // on another set plays on.
    if (!animator->current.HasClip() || animator->current.setNumber == set) {
        ResetChannel(animator->current);
    }
    // With the first set in place, the hooks can build their tables.
    if (animator->clipSets.size() == 1 && eventHooks != nullptr) {
        eventHooks->RebuildTables();
    }
    RebuildMotionTracks();
    return result;
}

int32_t AnimationComponent::AddSkelAnimsDataByName(const char* fileName, uint32_t skeletonVersion) {
    auto* data = dynamic_cast<GisData*>(SkelAnimsDataMgr::Instance().CreateRes(fileName, true));
    if (data == nullptr) {
        return -1;
    }
    const int32_t result = AddSkelAnimsData(data, skeletonVersion);
    // Drops the reference obtained from CreateRes, whether or not the data was accepted.
    data->Release();
    return result;
}

// Joins an action into the main data for this model. It is refused if there is no main data, if
// the action is the main data itself, or if an action of that name was merged before, so a
// repeated call changes nothing and returns false.
bool AnimationComponent::MergeAction(GisData* action) {
    if (action == nullptr) {
        return false;
    }
    if (action->GetState() != common::AsyncData::kLoaded) {
        common::LogError("SkelAnimsData [%s] is not loaded(%d, %d).", action->GetName().c_str(), action->GetState(),
                         action->GetResult());
        return false;
    }
    GisData* main = animator->animSets.empty() ? nullptr : animator->animSets[0];
    if (main == nullptr || main == action || main->HasMerged(action->GetName().c_str())) {
        return false;
    }
    // The main data stays as other models share it; the merged set takes its place here.
    GisData* merged = GisData::MakeMerged(*main, *action);
    // The merged set is added under the version of the main set it replaces; the local reference
    // is dropped afterwards.
    const int32_t result = AddSkelAnimsData(merged, mainSkeletonVersion);
    merged->Release();
    return result > 0;
}

bool AnimationComponent::MergeActionByName(const char* fileName) {
    auto* data = dynamic_cast<GisData*>(SkelAnimsDataMgr::Instance().CreateRes(fileName, true));
    if (data == nullptr) {
        return false;
    }
    const bool merged = MergeAction(data);
    data->Release();
    return merged;
}

bool AnimationComponent::RemoveSkelAnimsData(const char* fileName) {
    if (fileName == nullptr) {
        return false;
    }
    // The text after the last dot must be exactly gis, in lower case: walk.gis passes, walk.GIS
    // and walk.gis.bak do not.
    const char* dot = std::strrchr(fileName, '.');
    if (dot == nullptr || std::strcmp(dot + 1, "gis") != 0) {
        return false;
    }
    int32_t removed = -1;
    animator->RemoveSkelAnimsData(fileName, removed);
    if (removed < 0) {
        return false;
    }
    // Sets are numbered by position, so those behind the removed one move down. After removing set
    // 1, a channel on set 2 goes to 1, a channel on set 1 is reset and stopped, and a channel on
    // set 0 is untouched.
    for (AnimChannel* channel : {&animator->current, &animator->previous}) {
        if (channel->setNumber > removed) {
            --channel->setNumber;
        } else if (channel->setNumber == removed) {
            ResetChannel(*channel);
            channel->setNumber = 0;
            channel->clock.SetPlaying(false);
        }
    }
    // Removing set 0 makes another set the main one, and the tracks must then come from that.
    RebuildMotionTracks();
    return true;
}

// The component holds a reference to each track. Animations without pivot motion have a null
// entry, which is skipped.
void AnimationComponent::ReleaseMotionTracks() {
    for (INodeMotionTrack* track : motionTracks) {
        if (track != nullptr) {
            track->Release();
        }
    }
    motionTracks.clear();
}

// Makes one entry per animation of the main data, so that an animation number indexes the list
// directly. The old tracks are released first, which leaves the list empty when there is no main
// data; OnAnimChanged then skips movement altogether.
void AnimationComponent::RebuildMotionTracks() {
    ReleaseMotionTracks();
    GisData* main = animator->animSets.empty() ? nullptr : animator->animSets[0];
    if (main == nullptr) {
        return;
    }
    motionTracks.assign(main->GetAnimCount(), nullptr);
    for (uint16_t i = 0; i < motionTracks.size(); ++i) {
        const BonesAnimData* anim = main->GetAnim(i);
        if (anim != nullptr && anim->pivotTrack != nullptr) {
            motionTracks[i] = host.MakeMotionTrack(*anim->pivotTrack);
        }
    }
}

INodeMotionTrack* AnimationComponent::GetMotionTrack(uint16_t animation) const {
    // The tracks belong to the main data, whose animations come first in the numbering.
    return animation < motionTracks.size() ? motionTracks[animation] : nullptr;
}

// Tests whether a mesh can share this skeleton: it must have skin bones, the model must have
// animation data, and its bone tree must agree with mesh 0. Without a mesh 0 the tree test is left
// out.
bool AnimationComponent::CheckMeshCompatible(IAnimSkinnedMesh& mesh) {
    IAnimSkinnedMesh* main = host.GetMeshCount() > 0 ? host.GetMesh(0) : nullptr;
    const char* modelFile = main != nullptr ? main->GetFileName() : "";
    if (!mesh.HasSkinBones()) {
        common::LogWarning("%s gim is the static model, and %s gim is the skeletal model", mesh.GetFileName(),
                           modelFile);
        return false;
    }
    if (!HasSkeletonData()) {
        common::LogWarning("%s gim is the skeletal model, and %s gim is the static model", mesh.GetFileName(),
                           modelFile);
        return false;
    }
    if (main != nullptr && !mesh.HasBoneTreeOf(*main)) {
        common::LogWarning("%s and %s have different bone tree", mesh.GetFileName(), modelFile);
        return false;
    }
    return true;
}

// Expects the mesh to be in the host's list already, as it is looked up there by index.
void AnimationComponent::OnMeshAdded(size_t index) {
    IAnimSkinnedMesh* mesh = index < host.GetMeshCount() ? host.GetMesh(index) : nullptr;
    if (mesh == nullptr) {
        return;
    }
    // Later meshes use the skeleton that mesh 0 has set up. Their skin matrices are computed at
    // once, so they need not wait for the next timed skinning update.
    if (index != 0) {
        if (packBones) {
            PackBones();
        }
        ComputeSkinMatrices(*mesh);
        return;
    }
    if (std::vector<AnimSocketLink>* links = mesh->GetAnimSocketLinks()) {
        for (AnimSocketLink& link : *links) {
            const uint16_t animation = FindAnimation(link.animation.c_str());
            if (animation == kNone) {
                common::LogError("Socket %s is linked to animation %s, but no animation named %s exist!",
                                 link.name.c_str(), link.animation.c_str(), link.animation.c_str());
                // A link whose animation is missing is marked with -1 and skipped, as there is no
                // length to check against.
                link.animationIndex = -1;
                continue;
            }
            link.animationIndex = animation;
            const float length = animator->GetAnimLength(animation);
            if (mesh->GetSocketVersion() < kCheckedSocketVersion) {
                common::LogError("Socket version too old %s", mesh->GetFileName());
            } else if (link.startTime >= length) {
                common::LogError(
                    "Socket %s is linked to animation %s, starting at time %f ms, but its time length is only %f ms!",
                    link.name.c_str(), link.animation.c_str(), static_cast<double>(link.startTime),
                    static_cast<double>(length));
                // A start at or after the end could not be reached: with a length of 1000 ms, 1000
                // is set to 0 and 999 is kept.
                link.startTime = 0.0f;
            }
        }
    }
    // Automatic cutting already includes the mesh's own list, so that list is applied by itself
    // only when the automatic way is off.
    if (autoCutBones) {
        CutBones(false);
    } else if (const std::vector<uint8_t>* cut = mesh->GetCutBones()) {
        for (const uint8_t bone : *cut) {
            if (bone < animator->BoneLimit()) {
                animator->SetBoneDisconnected(bone, true);
            }
        }
    }
    if (packBones) {
        PackBones();
    }
    segmentNames.clear();
    if (GisData* main = animator->animSets.empty() ? nullptr : animator->animSets[0]) {
        segmentNames = main->GetSegmentNames();
    }
    RebuildMotionTracks();
}

void AnimationComponent::ChangeMainMesh() {
    if (eventHooks != nullptr) {
        eventHooks->RebuildTables();
        eventHooks->ForgetBoundObjectUse();
    }
    // Which bones are used depends on the meshes, so the cut is worked out again.
    if (autoCutBones) {
        CutBones(false);
    }
}

// Puts the model back to its unposed state and drops all animation data. An identity skin matrix
// leaves vertices where the mesh defines them. The tracks were made from the animator's data, so
// they are released before it is cleared.
void AnimationComponent::ResetAnimationState() {
    IAnimSkinnedMesh* main = host.GetMeshCount() > 0 ? host.GetMesh(0) : nullptr;
    const uint16_t bones = main != nullptr ? main->GetBoneCount() : 0;
    for (size_t i = 0; i < host.GetMeshCount(); ++i) {
        IAnimSkinnedMesh* mesh = host.GetMesh(i);
        Matrix* skin = mesh != nullptr ? mesh->GetSkinMatrices() : nullptr;
        if (skin == nullptr) {
            continue;
        }
        // Limited to the smaller bone count: with 60 bones in mesh 0 and 80 in this mesh, the
        // first 60 are reset.
        std::fill(skin, skin + std::min(bones, mesh->GetBoneCount()), Matrix::Identity());
    }
    host.OnGeometryChanged();
    ReleaseMotionTracks();
    segmentNames.clear();
    seqActive = false;
    seqIndex = kNone;
    seqStep = kNone;
    animator->Clear();
}

// The option is only checked for a warning; the flag is stored either way. Switching off leaves
// bones that are already cut as they are.
void AnimationComponent::SetAutoCutBones(bool on) {
    if (!host.GetAnimOptions().autoCutBones) {
        common::LogWarning("auto_cut_bone needs zubo.xml AutoCutBones set to be True");
    }
    autoCutBones = on;
    if (on) {
        CutBones(false);
    }
}

void AnimationComponent::SetPartitionBoneName(const char* name) {
    partitionBone = name != nullptr ? name : "";
    animator->MarkBonesUnder(partitionBone.c_str());
}

// Cuts the bones mesh 0 lists and those no mesh uses, then takes back the ones that attachments or
// physical chains need. Each bone below the limit is written, so a bone cut earlier is connected
// again once something uses it.
void AnimationComponent::CutBones(bool applyNow) {
    std::bitset<256> cut;
    std::bitset<256> used;
    IAnimSkinnedMesh* main = host.GetMeshCount() > 0 ? host.GetMesh(0) : nullptr;
    if (const std::vector<uint8_t>* own = main != nullptr ? main->GetCutBones() : nullptr) {
        for (const uint8_t bone : *own) {
            cut.set(bone);
        }
    }
    for (size_t i = 0; i < host.GetMeshCount(); ++i) {
        IAnimSkinnedMesh* mesh = host.GetMesh(i);
        if (const std::vector<uint8_t>* bones = mesh != nullptr ? mesh->GetUsedBones() : nullptr) {
            for (const uint8_t bone : *bones) {
                used.set(bone);
            }
        }
    }
    // This must precede the attachments: a bone used by no mesh but holding an attached object is
    // cut here and restored below.
    cut |= ~used;
    std::vector<uint16_t> attached;
    host.GetAttachedBones(attached);
    for (const uint16_t bone : attached) {
        // Guards the bitset, whose reset throws for numbers of 256 and above.
        if (bone < 255) {
            cut.reset(bone);
        }
    }
    for (uint16_t bone = 0; bone < animator->BoneLimit(); ++bone) {
        animator->SetBoneDisconnected(bone, cut.test(bone));
    }
    // Chains come last so that they win over the cut; their host accepts only connected bones as
    // chain bones.
    for (const auto& [id, bone] : physicalBones) {
        for (const uint32_t chainBone : bone->chain->GetChainBones()) {
            if (chainBone < animator->BoneLimit()) {
                animator->SetBoneDisconnected(static_cast<uint16_t>(chainBone), false);
            }
        }
    }
    // Without this the new cut shows at the next update of the pose.
    if (applyNow) {
        animator->RefreshMatrices();
        if (main != nullptr) {
            ComputeSkinMatrices(*main);
        }
    }
}

}  // namespace zubo::world
