#include <bit>
#include <cmath>

#include "engine/utils/task.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/model_objects/model_skeletal_pose_cache.h"

namespace zubo::world {

uint32_t ModelSkeletal::PoseCacheView::GetCachedFrame() {
    readFrame = owner.GetAnimation()->GetCurrentFrame();
    return readFrame;
}

const void* ModelSkeletal::PoseCacheView::GetCacheEntry(uint16_t clip) {
    // Only a frame whose every bone is stored is read: a pass never mixes cached and sampled bones.
    if (!ready || clip != readyClip || readyEntry == nullptr ||
        !AnimationCache::Instance().IsFrameComplete(*readyEntry, readFrame))
        return nullptr;
    return readyEntry;
}

bool ModelSkeletal::PoseCacheView::IsBonePoseCached(uint16_t clip, uint32_t frame, const void* entry, uint8_t bone) {
    return ready && clip == readyClip && frame == readFrame && entry == readyEntry && covered[bone];
}

ISkeletalAnimModel* ModelSkeletal::GetPlayerModel() { return poseCacheView.get(); }

void ModelSkeletal::RefreshPoseCacheView() {
    PoseCacheView& view = *poseCacheView;
    view.Close();
    // The cached skinning matrices stand for the whole pose only while one clip alone drives it. GPU-skinned
    // models take part too: their renderer uploads only the bones its vertices use, so whole frames come
    // from here.
    if (links.empty() || !IsAnimationCacheOn() || ikSolver.Get() != nullptr || ActivePhysics() != nullptr)
        return;
    AnimationComponent& animation = *GetAnimation();
    const Animator& animator = animation.GetAnimator();
    const uint16_t clip = animation.GetCurrentAnimation();
    if (clip == AnimationComponent::kNone || !animator.current.IsPlaying() || animator.fadeRemaining > 0.0f ||
        !animator.currentLayers.empty() || animator.partner != nullptr || animator.combineMode != 0 ||
        !animator.adjustmentMatrices.empty() || !clipCache.HasEntry(clip) || cachedClips.count(clip) == 0 ||
        GetClipFrameCount(clip) == 0)
        return;
    // Every bone the player samples must be rebuilt from the first mesh's matrices.
    SkeletalMeshLink& first = *links.front();
    const uint8_t* remap = first.GetBoneRemap();
    const uint16_t count = first.GetBoneCount();
    std::array<bool, kMaxAnimBones> covered{};
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t s = remap != nullptr ? remap[i] : i;
        if (s < kMaxAnimBones)
            covered[s] = true;
    }
    for (uint16_t b = 0; b < animator.BoneLimit(); ++b) {
        if (!covered[b])
            return;
    }
    // Room for the clip is made on its first use.
    AnimationCache& cache = AnimationCache::Instance();
    AnimationCache::Entry* entry = cache.Find(cacheIdentity, clip);
    if (entry != nullptr && (cache.HasChunks(*entry) || PrepareCache(clip)))
        view.Open(clip, entry, covered);
}

bool ModelSkeletal::ReadCachedPose() {
    PoseCacheView& view = *poseCacheView;
    Animator& animator = GetAnimation()->GetAnimator();
    if (!view.IsReady() || !animator.poseFromCache || links.empty())
        return false;
    SkeletalMeshLink& first = *links.front();
    const Matrix* inverseBind = first.GetInverseBindMatrices();
    const uint16_t count = first.GetBoneCount();
    if (inverseBind == nullptr)
        return false;
    if (bindSource != inverseBind || bindMatrices.size() != count) {
        bindMatrices.assign(inverseBind, inverseBind + count);
        for (Matrix& bind : bindMatrices) {
            if (!bind.Inverse())
                bind = Matrix::Identity();
        }
        bindSource = inverseBind;
    }
    const uint8_t* remap = first.GetBoneRemap();
    AnimationCache& cache = AnimationCache::Instance();
    rowBlocks.resize(count);
    // The tick found the frame whole; should the row have gone since, the pose stays as last sampled.
    if (!cache.GetEntryRow(*view.Entry(), view.ReadFrame(), count, rowBlocks.data()))
        return false;
    std::vector<Matrix>& pose = animator.boneMatrices;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t s = remap != nullptr ? remap[i] : i;
        if (s >= pose.size())
            continue;
        const PoseBlock& block = rowBlocks[i];
        const float scale = std::bit_cast<float>(block.word);
        Matrix skin = Matrix::FromQuaternion(block.rotation);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                skin.m[r][c] *= scale;
        }
        skin.m[3][0] = block.position.x;
        skin.m[3][1] = block.position.y;
        skin.m[3][2] = block.position.z;
        // skin = inverse bind x pose, so the pose is the bind matrix times the cached skin.
        pose[s] = bindMatrices[i] * skin;
    }
    cache.NoteHit(*view.Entry(), hitClips.insert(view.Clip()).second);
    return true;
}

void ModelSkeletal::StoreComputedPose() {
    PoseCacheView& view = *poseCacheView;
    if (!view.IsReady() || links.empty())
        return;
    AnimationCache& cache = AnimationCache::Instance();
    const uint16_t clip = view.Clip();
    const uint16_t frame = GetAnimation()->GetCurrentFrame();
    if (cache.IsFrameComplete(*view.Entry(), frame))
        return;
    SkeletalMeshLink& first = *links.front();
    const Matrix* skin = first.GetSkinMatrices();
    const uint16_t count = first.GetBoneCount();
    if (skin == nullptr)
        return;
    for (uint16_t i = 0; i < count; ++i) {
        PoseBlock block;
        if (GetCachedBone(clip, frame, i, block))
            continue;
        // As the GPU path stores it: the rotation without the scale, which rides in the word.
        const Matrix& m = skin[i];
        const float scale = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]);
        Matrix rotation = m;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                rotation.m[r][c] = scale != 0.0f ? m.m[r][c] / scale : 0.0f;
        }
        if (!StoreCachedBone(clip, frame, i, rotation, scale, block))
            return;
    }
    cache.MarkFrameComplete(*view.Entry(), frame);
    clipCache.MarkFrameCached(clip, frame);
}

void ModelSkeletal::ForgetCachedPoses() {
    utils::WaitForTask(pendingTask);
    ReleaseCachedClips();
    clipCache.Clear();
    hitClips.clear();
    poseCacheView->Close();
}

}  // namespace zubo::world
