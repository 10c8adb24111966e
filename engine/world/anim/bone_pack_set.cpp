/*
 * Groups the bones of sub-meshes into shared packs and rewrites vertex bone indices as positions
 * within a pack. Adding a sub-mesh picks a pack, appends the bones it lacks and counts a reference
 * under the sub-mesh's key; releasing drops that count. Packs only grow until the last assignment
 * goes, so indices already written stay valid. One mutex guards the packs and assignments in every
 * public call.
 */
#include "engine/world/anim/bone_pack_set.h"

#include <algorithm>

#include "engine/utils/log_front.h"

namespace zubo::world {

// Picks the pack that lacks the fewest of these bones and still has room for them; on a tie the
// earlier one wins. For bones 3, 5 and 9, a pack holding 3 and 5 lacks one and beats a pack
// holding only 3. The bones are added later by Rewrite, so boneSet should name every bone the
// vertices use, or the room check counts too few.
uint32_t BonePackSet::ChoosePack(std::span<const uint8_t> boneSet) {
    size_t best = 255;
    size_t chosen = packs.size();
    for (size_t i = 0; i < packs.size(); ++i) {
        size_t missing = 0;
        for (const uint8_t bone : boneSet) {
            missing += packs[i].slots[bone] == kNone ? 1 : 0;
        }
        if (missing < best && packs[i].bones.size() + missing <= kMaxJoinedBones) {
            best = missing;
            chosen = i;
        }
    }
    // The index still equals the old size when nothing fitted, which is where the new pack lands.
    if (chosen == packs.size()) {
        Pack pack;
        pack.bones.reserve(kMaxJoinedBones + 1);
        pack.slots.fill(kNone);
        packs.push_back(std::move(pack));
    }
    return static_cast<uint32_t>(chosen);
}

void BonePackSet::Rewrite(const BonePackSubMesh& subMesh, Pack& pack) {
    // Each vertex has four indices: first vertex 10 with 3 vertices covers entries 40 to 51. The
    // end is clipped to the shorter of the two arrays.
    const size_t begin = static_cast<size_t>(subMesh.firstVertex) * 4;
    const size_t end = std::min({begin + static_cast<size_t>(subMesh.vertexCount) * 4, subMesh.sourceIndices.size(),
                                 subMesh.packedIndices.size()});
    for (size_t i = begin; i < end; ++i) {
        const uint8_t bone = subMesh.sourceIndices[i];
        if (bone == kNone) {
            subMesh.packedIndices[i] = kNone;
            continue;
        }
        // bones and slots are inverses: with bones 7 and 12 in the pack, meeting 20 appends it and
        // sets slots[20] to 2.
        if (pack.slots[bone] == kNone) {
            pack.bones.push_back(bone);
            pack.slots[bone] = static_cast<uint8_t>(pack.bones.size() - 1);
        }
        subMesh.packedIndices[i] = pack.slots[bone];
    }
    if (subMesh.palette != nullptr) {
        *subMesh.palette = pack.bones;
    }
}

bool BonePackSet::AddSegmentBones(std::span<const BonePackSubMesh> subMeshes) {
    std::lock_guard<std::mutex> guard(lock);
    for (const BonePackSubMesh& subMesh : subMeshes) {
        auto found = assignments.find(subMesh.key);
        if (found != assignments.end()) {
            // A known key stays in its pack, but its indices are written again, as the caller may
            // pass new buffers.
            Rewrite(subMesh, packs[found->second.pack]);
            ++found->second.references;
            continue;
        }
        const uint32_t pack = ChoosePack(subMesh.boneSet);
        assignments[subMesh.key] = {pack, 1};
        Rewrite(subMesh, packs[pack]);
    }
    return true;
}

bool BonePackSet::ReleaseSegmentBones(std::span<const BonePackSubMesh> subMeshes) {
    std::lock_guard<std::mutex> guard(lock);
    for (const BonePackSubMesh& subMesh : subMeshes) {
        ReleaseSubMeshUnlocked(subMesh.key);
    }
    return true;
}

bool BonePackSet::ReleaseSubMesh(const void* key) {
    std::lock_guard<std::mutex> guard(lock);
    return ReleaseSubMeshUnlocked(key);
}

// The caller holds the lock, which a std::mutex does not let the same thread take twice.
bool BonePackSet::ReleaseSubMeshUnlocked(const void* key) {
    auto found = assignments.find(key);
    if (found == assignments.end()) {
        common::LogError("mesh data pack bone release error, error reason : ref count error!");
        return true;
    }
    if (--found->second.references == 0) {
        assignments.erase(found);
    }
    // Assignments refer to packs by index, so packs are dropped all together, once none is in use.
    if (assignments.empty()) {
        packs.clear();
    }
    return true;
}

const uint8_t* BonePackSet::GetPack(const void* key, uint32_t& count) {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = assignments.find(key);
    if (found == assignments.end()) {
        count = 0;
        return nullptr;
    }
    const Pack& pack = packs[found->second.pack];
    count = static_cast<uint32_t>(pack.bones.size());
    // Points into the pack's own list, which a later add may extend and the last release frees;
    // CopyPack gives the caller a copy instead.
    return pack.bones.data();
}

bool BonePackSet::CopyPack(const void* key, uint32_t& pack, std::vector<uint8_t>& bones) {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = assignments.find(key);
    if (found == assignments.end()) {
        return false;
    }
    pack = found->second.pack;
    bones = packs[pack].bones;
    return true;
}

size_t BonePackSet::GetPackCount() {
    std::lock_guard<std::mutex> guard(lock);
    return packs.size();
}

}  // namespace zubo::world
