/*
 * Runs a skinned model: it links meshes to one skeleton, steps the animation component once per
 * frame and gives the renderer bone matrices, palettes or posed vertices. Update finishes the work
 * posted in an earlier frame, decides whether the pose is due, then runs the component here or on
 * a worker. RunPostAnimation turns an evaluated pose into skinning. Because a worker may be
 * writing the pose, methods that hand out bone matrices or take and drop meshes wait for
 * pendingTask first. Models with the same mesh identity share stored poses through the animation
 * cache.
 */
#include "engine/world/model_objects/model_skeletal.h"

#include <bit>

#include "engine/game/i_game.h"
#include "engine/game/script_lock_release.h"
#include "engine/render/i_material_group.h"
#include "engine/utils/log_front.h"
#include "engine/utils/task.h"
#include "engine/utils/elapsed_time.h"
#include "engine/world/model_objects/anim_event_dispatch.h"
#include "engine/world/model_objects/model_skeletal_pose_cache.h"
#include "engine/world/space/camera.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/model_objects/skinned_update_rule.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/model/mesh_skel_segment.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/mesh_skeleton.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model/skel_anims_data.h"

namespace zubo::world {
namespace {

// Keeps the low 24 bits of a mesh's header word, the part handed on with its clips: 0x05000012
// becomes 0x12.
constexpr uint32_t kVersionMask = 0xFFFFFF;
// The material group's macro set that tells the shaders the skin cache skinned their geometry.
constexpr uint32_t kSkinCacheMacroSet = 1;

}  // namespace

ModelSkeletal::ModelSkeletal()
    : animEvents(std::make_unique<AnimEventDispatch>(*this)), poseCacheView(std::make_unique<PoseCacheView>(*this)) {
    RefreshOptions();
    // Allocated here and deleted by the destructor. The options are filled before it because the
    // component gets a reference to this model, through which they can be asked for.
    AddComponent(new ModelAnimation(*this));
    GetAnimation()->SetEventHooks(animEvents.get());
    UpdateAnimatedFlag();
    GetRenderer().SetPoseCache(this);
}

// The order of the steps matters. The worker must be done before anything it uses goes, and the
// palettes are released while the links and the component are still there to be asked.
ModelSkeletal::~ModelSkeletal() {
    utils::WaitForTask(pendingTask);
    ReleasePalettes();
    // A ragdoll hands its bones back as it goes: while the skeleton is still there.
    if (ISpaceObject::IPhysicsListener* physics = GetPhysicsListener()) {
        SetPhysicsListener(nullptr);
        physics->Release();
    }
    // The solver lets go of the model while the pose it reads is still there.
    ikSolver.Set(nullptr, nullptr);
    // The dispatch goes before the component it reads, and no event of its loads outlives it.
    GetAnimation()->SetEventHooks(nullptr);
    animEvents.reset();
    ReleaseCachedClips();
    // The component goes before the meshes it reads.
    ModelAnimation* animation = GetComponent<ModelAnimation>();
    // The pointer was fetched beforehand because GetComponent no longer finds the component once
    // it is removed.
    RemoveComponent(KeyOf<ModelAnimation>());
    delete animation;
}

// The first mesh stands for the whole model: its skeleton, its clips and its bone matrices are the
// ones used. Null until a mesh has been accepted.
const MeshSkeletalData* ModelSkeletal::GetMainSkeletalData() const {
    return links.empty() ? nullptr : &links.front()->GetData();
}

// The dispatch is null once the destructor has reset it, while the component still exists for a
// few more steps.
void ModelSkeletal::TouchBoundObject(uint16_t socket, uint16_t object) {
    if (animEvents != nullptr)
        animEvents->TouchBoundObject(socket, object);
}

// Null before the constructor adds the component and after the destructor removes it. Between
// these two points callers can use the result directly.
AnimationComponent* ModelSkeletal::GetAnimation() const {
    ModelAnimation* animation = GetComponent<ModelAnimation>();
    return animation != nullptr ? &animation->Get() : nullptr;
}

void ModelSkeletal::SetAnimRate(float rate, uint16_t animation, int32_t kind) {
    if (AnimationComponent* component = GetAnimation())
        component->SetAnimRate(rate, animation, kind);
}

// Read by the posted update too: the main thread refreshes it before posting.
const AnimModelOptions& ModelSkeletal::GetAnimOptions() { return options; }

// Copies the switches, so one that is flipped while a posted update runs does not reach the worker
// halfway through.
void ModelSkeletal::RefreshOptions() {
    const WorldSwitches& switches = GetWorldSwitches();
    options.animationThread = switches.animationThread;
    options.onDemandBoundObject = switches.onDemandBoundObject;
    options.autoCutBones = switches.autoCutBones;
    options.autoAnim = switches.autoAnim;
    options.inheritSpeedRate = switches.inheritSpeedRate;
}

double ModelSkeletal::Now() { return common::GetElapsedTimeMs(); }

float ModelSkeletal::GetFrameTime() {
    game::IGame* game = GetWorldServices().game;
    return game != nullptr ? static_cast<float>(game->GetFrameTime()) : 0.0f;
}

// Without a node the model counts as standing at the origin: identity here and in
// GetNodeLocalMatrix, zero in GetNodePosition, no flags in GetNodeFlags.
Matrix ModelSkeletal::GetNodeWorldMatrix() {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetWorldMatrix() : Matrix::Identity();
}

Matrix ModelSkeletal::GetNodeLocalMatrix() {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetLocalMatrix() : Matrix::Identity();
}

Vector3 ModelSkeletal::GetNodePosition() {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetPosition() : Vector3(0.0f, 0.0f, 0.0f);
}

void ModelSkeletal::SetNodePosition(const Vector3& position) {
    if (ISpaceNode* node = GetSpaceNode()) {
        node->SetPosition(position);
    }
}

uint32_t ModelSkeletal::GetNodeFlags() {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? static_cast<uint32_t>(node->GetSceneFlag()) : 0;
}

// Lists the bones that the node's children hang from. Children bound to another model or to
// nothing are left out, and a child on a socket counts for that socket's bone. A bone that carries
// two children appears twice.
void ModelSkeletal::GetAttachedBones(std::vector<uint16_t>& out) {
    out.clear();
    ISpaceNode* node = GetSpaceNode();
    for (int32_t i = 0; node != nullptr && i < node->GetChildCount(); ++i) {
        uint16_t index = kNoBinding;
        IModel* model = nullptr;
        uint32_t type = 0;
        node->GetChild(i)->GetBindInfo(&index, nullptr, &model, &type);
        if (model != static_cast<IModel*>(this) || index == kNoBinding) {
            continue;
        }
        out.push_back(type == kBindToBone ? index : GetSocketBoneIndex(index));
    }
}

// Children bound to bones or sockets are placed by this model, so their transforms are marked for
// computing again along with its own.
void ModelSkeletal::MarkNodeChanged() {
    NotifyMoved();
    ISpaceNode* node = GetSpaceNode();
    for (int32_t i = 0; node != nullptr && i < node->GetChildCount(); ++i) {
        if (auto* child = dynamic_cast<SpaceNode*>(node->GetChild(i))) {
            child->SetTransformDirty();
        }
    }
}

// Hangs the child under this model's node and binds it to the bone. Returns the child's node, or
// null when the child, the bone index or the attachment is refused.
ISpaceNode* ModelSkeletal::AttachToBone(ISpaceObject* child, uint16_t bone, uint32_t bind) {
    if (child == nullptr) {
        common::LogError("Model::AttachToBone failed: invalid child pointer!");
        return nullptr;
    }
    if (bone >= GetAnimation()->GetAnimator().BoneLimit()) {
        common::LogError("Model::AttachToBone failed: Invalid bone index %d", bone);
        return nullptr;
    }
    // The child needs a parent node, so a model without one gets a new unnamed node here.
    if (GetSpaceNode() == nullptr) {
        SpaceNode::Create(nullptr)->AttachObject(this);
        common::LogMessage(-100, "auto create space node for model");
    }
    // This bit tells the method to leave the child's position alone and is no inheritance flag, so
    // it is masked out before the flags are stored. A bind holding nothing but this bit becomes 0
    // and then counts as kBindAll.
    const bool keepWorld = (bind & kBindTranslateWorld) != 0;
    bind &= ~kBindTranslateWorld;
    if (GetSpaceNode()->AddChild(child, false) == nullptr) {
        return nullptr;
    }
    auto* node = dynamic_cast<SpaceNode*>(child->GetSpaceNode());
    if (node == nullptr) {
        return nullptr;
    }
    if (!keepWorld) {
        node->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    }
    node->SetInheritFlag((bind != 0 ? bind : kBindAll) | 0x78u);
    node->SetBindInfo(this, &bone, nullptr, kBindToBone);
    // Marked last, once the flags and the binding are in place, so the transform is computed from
    // the finished settings.
    node->SetTransformDirty();
    return node;
}

// Gives the bone in local space, while GetBoneMatrix gives it in world space.
bool ModelSkeletal::GetSocketBonePose(uint16_t bone, Matrix& out) {
    // A posted update may still be writing the pose.
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetBoneMatrix(bone, out, AnimationComponent::kSpaceLocal, -1.0f);
}

size_t ModelSkeletal::GetChildCount() {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? static_cast<size_t>(node->GetChildCount()) : 0;
}

// An index without a child gives a default link. A child that is not a skeletal model gives its
// inherit flags alone.
AnimChildLink ModelSkeletal::GetChild(size_t index) {
    AnimChildLink link;
    ISpaceNode* node = GetSpaceNode();
    ISpaceNode* child = node != nullptr ? node->GetChild(static_cast<int32_t>(index)) : nullptr;
    if (child == nullptr) {
        return link;
    }
    link.inheritFlags = child->GetInheritFlag();
    if (auto* model = dynamic_cast<ModelSkeletal*>(child->GetObject())) {
        link.model = model->GetAnimation();
    }
    return link;
}

void ModelSkeletal::SetSpaceNode(ISpaceNode* node) {
    Model::SetSpaceNode(node);
    if (node != nullptr) {
        // Added to the flags already there, so the node's shadow, fog and other bits survive.
        node->SetSceneFlag(node->GetSceneFlag() | kSkinnedNodeFlag);
    }
    RefreshRootMatrix();
}

void ModelSkeletal::OnEnterScene(INodeScene* scene) {
    Model::OnEnterScene(scene);
    GetAnimation()->OnEnterScene();
}

void ModelSkeletal::OnLeaveScene(INodeScene* scene) {
    // Comes first so that the posted update and its LateUpdate are over while the model is still
    // in the scene.
    FinishPostedUpdate();
    Model::OnLeaveScene(scene);
    GetAnimation()->OnLeaveScene();
    // Out of the scene the model no longer updates: what its last frame fired is over.
    animEvents->ForgetFrame();
}

void ModelSkeletal::StopAllAnimations() {
    // Without the wait a running update could still be advancing the clip that is stopped here.
    utils::WaitForTask(pendingTask);
    if (AnimationComponent* animation = GetAnimation())
        animation->StopAnimation(AnimationComponent::kNone, AnimationComponent::kKindSkeletal);
}

bool ModelSkeletal::GetBoneMatrix(uint16_t bone, Matrix& out) {
    // A posted update may still be writing the pose.
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetBoneMatrix(bone, out, AnimationComponent::kSpaceWorld, -1.0f);
}

int32_t ModelSkeletal::FindBone(const char* name) {
    AnimationComponent* animation = GetAnimation();
    return animation != nullptr ? animation->GetAnimator().FindBone(name) : -1;
}

uint32_t ModelSkeletal::GetCurrentAnimation(int32_t) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetCurrentAnimation();
}

// Used for the first mesh only. Later meshes are linked against the bone names it puts into the
// animator.
void ModelSkeletal::TakeSkeleton(MeshSkeletalData& data) {
    const MeshSkeleton& skeleton = data.GetSkeleton();
    const uint16_t count = skeleton.GetBoneCount();
    std::vector<uint8_t> parents(count);
    std::vector<std::string> names(count);
    std::vector<uint32_t> hashes(count);
    for (uint16_t bone = 0; bone < count; ++bone) {
        parents[bone] = skeleton.GetParent(bone);
        names[bone] = skeleton.GetBoneName(bone);
        hashes[bone] = skeleton.GetBoneNameHash(bone);
    }
    // The skeleton's per-bone records are the bones' boxes, not a pose: the base pose stays the
    // identity.
    GetAnimation()->GetAnimator().SetSkeleton(parents.data(), names, hashes, {}, count, "");
}

// Decides whether a mesh may join and prepares its link. The first mesh fixes GPU or processor
// skinning, palette packing, the skeleton and the clips, and later ones have to fit. On success
// the new link is the last in the list, where SetupNewSegment expects it.
bool ModelSkeletal::AcceptSegment(MeshSegment& segment) {
    auto* skinned = dynamic_cast<MeshSkelSegment*>(&segment);
    auto* data = dynamic_cast<MeshSkeletalData*>(segment.GetMeshData());
    if (skinned == nullptr || data == nullptr) {
        common::LogWarning("%s gim is the static model, and %s gim is the skeletal model",
                           segment.GetMeshData()->GetName().c_str(), GetFilename().c_str());
        return false;
    }
    // The skeleton, the clips and the pose a new mesh changes are the posted update's too.
    utils::WaitForTask(pendingTask);
    AnimationComponent& animation = *GetAnimation();
    // The switch and the manager must both allow GPU skinning, and the first mesh must be made for
    // it as well.
    const bool wantGpu = GetModelFactorySwitches().gpuSkinning && !MeshDataMgr::Instance().IsGpuSkinForcedOff();
    if (links.empty()) {
        gpuSkinning = skinned->IsGpuSkinned() && wantGpu;
        GetRenderer().SetGpuSkinning(gpuSkinning);
        // Packed palettes need the rotation, translation and scale upload, not whole matrices.
        packingBones =
            gpuSkinning && GetModelFactorySwitches().packBonePalettes && !GetModelFactorySwitches().fullMatrixSkinning;
        animation.SetPackBones(packingBones);
        GetRenderer().SetPackedPalettes(packingBones ? &animation.GetPaletteBuffers() : nullptr,
                                        packingBones ? &animation.GetPaletteSizes() : nullptr);
        TakeSkeleton(*data);
        for (SkelAnimsData* file : data->GetAnimData()) {
            animation.AddSkelAnimsData(dynamic_cast<GisData*>(file), data->GetHeaderWord() & kVersionMask);
        }
    } else if (gpuSkinning && !skinned->IsGpuSkinned()) {
        // A GPU-skinned model cannot take a mesh without GPU skinning, so this one is refused. The
        // opposite mix is accepted by switching the new mesh to processor skinning.
        common::LogError("Not all meshsegment are GpuSkin (%s's gpu_skin_enable is false), that is rather faint!",
                         data->GetName().c_str());
        return false;
    } else if (!gpuSkinning && skinned->IsGpuSkinned()) {
        skinned->GetVertexData()->SetFlag(MeshVertexData::kGpuSkin, false);
        skinned->SetPrimaryStreams(false);
    }
    // Held locally until the compatibility check has passed, so a refused mesh leaves the list of
    // links as it was.
    auto link = std::make_unique<SkeletalMeshLink>(*skinned, *data, animation.GetAnimator().boneNames);
    if (!links.empty() && !animation.CheckMeshCompatible(*link)) {
        return false;
    }
    skinned->SetUpdateNormals(GetNormalUpdate());
    skinned->SetUpdateTangents(GetModelFactorySwitches().updateTangent);
    links.push_back(std::move(link));
    // The component asked for the tables while the mesh was not the model's yet.
    if (links.size() == 1)
        animEvents->RebuildTables();
    return true;
}

// Brings the meshes already linked in line. Those accepted later get the value from
// GetNormalUpdate in AcceptSegment.
void ModelSkeletal::SetEnableNormalUpdate(bool on) {
    Model::SetEnableNormalUpdate(on);
    for (const std::unique_ptr<SkeletalMeshLink>& link : links)
        link->GetSegment().SetUpdateNormals(on);
}

bool ModelSkeletal::SetupNewSegment() {
    if (!Model::SetupNewSegment()) {
        // AcceptSegment has already appended the link. Taking it off again keeps links and
        // segments matched index for index, which OnSegmentRemoved relies on.
        links.pop_back();
        return false;
    }
    if (packingBones)
        AddPaletteSegments(*links.back());
    // The index is that of the link just added: with three links the component is told about mesh
    // 2.
    GetAnimation()->OnMeshAdded(links.size() - 1);
    if (packingBones) {
        // Palettes hold the bind pose until the first skinning.
        GetAnimation()->FillPalettes();
        GetRenderer().MarkSkinnedStreamsDirty();
    }
    PointRendererAtBones();
    return true;
}

IBonePaletteManager* ModelSkeletal::GetPaletteManager() {
    return packingBones ? &BonePaletteManager::Instance() : nullptr;
}

// Makes one palette segment per sub-mesh. Each knows its link, which is how OnSegmentRemoved finds
// the ones to drop.
void ModelSkeletal::AddPaletteSegments(SkeletalMeshLink& link) {
    MeshSkelSegment& segment = link.GetSegment();
    auto* data = dynamic_cast<MeshSkelVertexData*>(segment.GetVertexData());
    if (data == nullptr || !data->IsSkinned())
        return;
    for (uint32_t i = 0; i < segment.GetSubMeshCount(); ++i) {
        if (SubMesh* record = segment.GetSubMesh(i))
            paletteSegments.push_back(std::make_unique<SubMeshPaletteSegment>(link, *data, *record));
    }
}

// Must run while the links exist, because each one is taken out of the palettes by reference.
// Reset therefore calls it before clearing them.
void ModelSkeletal::ReleasePalettes() {
    if (!packingBones)
        return;
    for (const std::unique_ptr<SkeletalMeshLink>& link : links)
        GetAnimation()->RemoveFromPalettes(*link);
    paletteSegments.clear();
    GetAnimation()->FreePalettes();
}

// The renderer gets a plain pointer to matrices held through the first link, so this is called
// again after each setup, removal and reset. With no links it gets null and a count of 0.
void ModelSkeletal::PointRendererAtBones() {
    SkeletalMeshLink* first = links.empty() ? nullptr : links.front().get();
    GetRenderer().SetBoneMatrices(first != nullptr ? first->GetSkinMatrices() : nullptr,
                                  first != nullptr ? first->GetBoneCount() : 0);
}

void ModelSkeletal::OnSegmentRemoved(uint32_t index) {
    utils::WaitForTask(pendingTask);
    if (index < links.size()) {
        SkeletalMeshLink& gone = *links[index];
        if (packingBones) {
            // Palettes and palette segments both refer to the link, so they let go of it before
            // the erase below destroys it.
            GetAnimation()->RemoveFromPalettes(gone);
            std::erase_if(paletteSegments, [&](const auto& segment) { return segment->GetMesh() == &gone; });
        }
        links.erase(links.begin() + index);
        // The palettes the mesh defined are laid out again from the meshes that stay.
        if (packingBones && !links.empty()) {
            GetAnimation()->PackBones();
            GetAnimation()->FillPalettes();
            GetRenderer().MarkSkinnedStreamsDirty();
        }
    }
    // Poses stored under the old first mesh do not fit the new one.
    if (index == 0) {
        ForgetCachedPoses();
    }
    PointRendererAtBones();
}

// Cached poses and palettes are given back while the links are still there, and the renderer loses
// its pointer before the base class resets.
void ModelSkeletal::Reset() {
    utils::WaitForTask(pendingTask);
    animEvents->ResetAll();
    ForgetCachedPoses();
    ReleasePalettes();
    links.clear();
    PointRendererAtBones();
    Model::Reset();
}

// Turns an evaluated pose into what is drawn: the solver bends it, the cache may supply a stored
// one, then the skinning follows. With GPU skinning the renderer is only marked dirty, otherwise
// the vertices are posed here.
void ModelSkeletal::RunPostAnimation() {
    // A skipped frame left the pose, and so the skinning, as it was.
    if (!poseEvaluated) {
        return;
    }
    AnimationComponent& animation = *GetAnimation();
    // A custom solver bends the evaluated pose before it is skinned.
    if (ICustomIKSolver* solver = ikSolver.Get()) {
        solver->Update();
        solver->Solve();
    }
    const bool fromCache = ReadCachedPose();
    // UpdateSkinning may find nothing to do, and a changed skin time is the sign that it computed
    // something. Only then, and only for a pose that did not come from the cache, is the result
    // stored.
    const double skinnedAt = animation.GetLastSkinTime();
    animation.UpdateSkinning();
    if (!fromCache && animation.GetLastSkinTime() != skinnedAt) {
        StoreComputedPose();
    }
    if (gpuSkinning) {
        GetRenderer().MarkDirty();
        return;
    }
    // The posed copies of segments whose arrays are prepared follow at once, and their blocks read them.
    for (const auto& link : links) {
        link->PushToSegment();
        link->GetSegment().UpdateVertices();
    }
    GetRenderer().MarkSkinnedStreamsDirty();
}

// Needs both the world's switch and at least one clip registered on this model.
bool ModelSkeletal::IsAnimationCacheOn() const { return GetWorldSwitches().cacheAnimation && !clipCache.Empty(); }

// Holds the shared cache entry once per clip. cachedClips records what was acquired, so a repeated
// call acquires nothing more and ReleaseCachedClips gives back exactly what was taken.
void ModelSkeletal::CacheAnimation(uint16_t clip) {
    clipCache.CacheAnimation(clip, updatedByStep, GetFilename().c_str());
    if (!updatedByStep || links.empty()) {
        return;
    }
    if (cachedClips.empty()) {
        // Set only while no clip is held. Release must be given the same identity as Acquire, even
        // when the meshes have changed in between.
        cacheIdentity = GetMeshResourceIdentity();
    }
    if (cachedClips.insert(clip).second) {
        AnimationCache::Instance().Acquire(cacheIdentity, clip, true);
    }
}

void ModelSkeletal::ReleaseCachedClips() {
    for (const uint16_t clip : cachedClips) {
        AnimationCache::Instance().Release(cacheIdentity, clip);
    }
    cachedClips.clear();
}

// Reads the first animation set only. No set or a clip out of range gives 0, which
// IsClipInCacheBuffer takes as not cacheable.
uint16_t ModelSkeletal::GetClipFrameCount(uint16_t clip) {
    const std::vector<GisData*>& sets = GetAnimation()->GetAnimator().animSets;
    GisData* main = sets.empty() ? nullptr : sets[0];
    return main != nullptr && clip < main->GetAnimCount() ? main->GetKeyCount(clip) : 0;
}

// True when the clip's shared entry exists and has its storage. The first model to get here
// allocates it, and others with the same identity find it ready.
bool ModelSkeletal::PrepareCache(uint16_t clip) {
    AnimationCache& cache = AnimationCache::Instance();
    AnimationCache::Entry* entry =
        IsAnimationCacheOn() && cachedClips.count(clip) != 0 ? cache.Find(cacheIdentity, clip) : nullptr;
    if (entry == nullptr) {
        return false;
    }
    if (!cache.HasChunks(*entry)) {
        const uint32_t bones = links.empty() ? 0 : links.front()->GetBoneCount();
        // One block per bone and frame: 40 frames of 50 bones ask for 2000.
        cache.AllocateChunks(*entry, uint32_t{GetClipFrameCount(clip)} * bones);
        common::LogInfo("Cache animation for anim %d of model %s %s.", clip, GetFilename().c_str(), GetName().c_str());
    }
    return cache.HasChunks(*entry);
}

bool ModelSkeletal::IsClipInCacheBuffer(uint16_t clip) {
    return IsAnimationCacheOn() && clipCache.HasEntry(clip) && GetClipFrameCount(clip) != 0 &&
           cachedClips.count(clip) != 0 && AnimationCache::Instance().Find(cacheIdentity, clip) != nullptr;
}

bool ModelSkeletal::BeginCachedFrame(uint16_t& clip, uint16_t& frame) {
    AnimationComponent& animation = *GetAnimation();
    const uint16_t current = animation.GetCurrentAnimation();
    // The cheap test stands before PrepareCache, so a clip with no frames causes no allocation
    // here. clip and frame are written only when all three tests pass.
    if (current == AnimationComponent::kNone || !IsClipInCacheBuffer(current) || !PrepareCache(current))
        return false;
    clip = current;
    frame = animation.GetCurrentFrame();
    return true;
}

bool ModelSkeletal::StoreCachedBone(uint16_t clip, uint16_t frame, uint16_t bone, const Matrix& boneMatrix, float scale,
                                    PoseBlock& out) {
    // The translation sits in the matrix's fourth row. The scale travels as its raw bits, so 1.0f
    // is stored as 0x3F800000 and not as the integer 1.
    const Vector3 position(boneMatrix.m[3][0], boneMatrix.m[3][1], boneMatrix.m[3][2]);
    return StoreCachedBone(clip, frame, bone, boneMatrix, position, out, std::bit_cast<uint32_t>(scale));
}

bool ModelSkeletal::GetCachedBone(uint16_t clip, uint16_t frame, uint16_t bone, PoseBlock& out) {
    AnimationCache& cache = AnimationCache::Instance();
    AnimationCache::Entry* entry = IsAnimationCacheOn() && !links.empty() && cachedClips.count(clip) != 0
                                       ? cache.Find(cacheIdentity, clip)
                                       : nullptr;
    // The entry is null whenever there are no links, so testing it first is what makes
    // links.front() valid here.
    return entry != nullptr && bone < links.front()->GetBoneCount() &&
           cache.GetEntryBlock(*entry, bone, frame, links.front()->GetBoneCount(), out);
}

bool ModelSkeletal::StoreCachedBone(uint16_t clip, uint16_t frame, uint16_t bone, const Matrix& boneMatrix,
                                    const Vector3& position, PoseBlock& out, uint32_t word) {
    AnimationCache& cache = AnimationCache::Instance();
    AnimationCache::Entry* entry = IsAnimationCacheOn() && !links.empty() && cachedClips.count(clip) != 0
                                       ? cache.Find(cacheIdentity, clip)
                                       : nullptr;
    if (entry == nullptr || bone >= links.front()->GetBoneCount() ||
        !cache.SetEntryBlock(*entry, bone, frame, links.front()->GetBoneCount(), boneMatrix, position, word)) {
        return false;
    }
    // Reads the block back from the cache, so out receives what is now stored for this bone and
    // frame.
    return GetCachedBone(clip, frame, bone, out);
}

bool ModelSkeletal::IsGpuSkinCacheOn() const { return GetAnimation()->IsGpuSkinCache(); }

void ModelSkeletal::EnableGpuSkinCache(bool on) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->SetGpuSkinCache(on);
    // Switching in either direction forgets an earlier refusal, so SubmitSkinCache may try again.
    skinCacheRefused = false;
    // The macro is TRUE only for a GPU-skinned model, since SubmitSkinCache does nothing for any
    // other.
    SetSkinCacheMacro(on && gpuSkinning);
    if (!on)
        GetRenderer().ClearSkinCache();
}

void ModelSkeletal::SetSkinCacheMacro(bool on) {
    render::IMaterialGroup* group = GetRenderer().GetMaterialGroup();
    render::IMaterialController* controller = group != nullptr ? group->GetController(kSkinCacheMacroSet) : nullptr;
    if (controller == nullptr)
        return;
    controller->SetMacro("UseGPUSkinCache", on ? "TRUE" : "FALSE");
    // The shaders follow the macro only after the techniques have been rebuilt.
    group->RebuildTechniques();
}

void ModelSkeletal::SubmitSkinCache(render::ISceneContext& queue) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || node->GetScene() == nullptr || !gpuSkinning || skinCacheRefused || !IsGpuSkinCacheOn())
        return;
    if (!GetRenderer().SubmitSkinCache(queue)) {
        // Remembered so that the model does not ask again on each draw. The macro goes back to
        // FALSE because the shaders would otherwise expect geometry that the cache did not skin.
        skinCacheRefused = true;
        SetSkinCacheMacro(false);
    }
}

// Gathers what is known about the model and the camera and leaves the choice to
// DecideSkinnedUpdate. On false the model keeps its last pose.
bool ModelSkeletal::DecideUpdate() {
    AnimationComponent& animation = *GetAnimation();
    // Objects that hang from the model need current bones, so this comes before each reason to
    // skip, even for an invisible model.
    if (IsForceSocketUpdate() && GetChildCount() > 0)
        return true;
    SkinnedUpdateInputs in;
    in.follower = follower;
    in.visible = IsVisible();
    const uint16_t current = animation.GetCurrentAnimation();
    // A ragdoll moves the bones without a clip: its pose is skinned too.
    in.animating =
        (current != AnimationComponent::kNone && animation.IsPlaying(current, AnimationComponent::kKindSkeletal)) ||
        ActivePhysics() != nullptr;
    in.frameSkipping = IsFrameSkippingEnabled();
    in.cacheOn = IsAnimationCacheOn();
    // A processor-skinned model reads its cached frames in its own update, so it never stops.
    if (in.cacheOn && gpuSkinning && current != AnimationComponent::kNone) {
        in.allFramesCached = clipCache.IsClipCached(current, GetClipFrameCount(current));
    }
    // The unique id shifts the count so that models skipping frames do not all evaluate in the
    // same one: in frame 100, ids 7 and 8 give 107 and 108.
    in.frame = FrameNumber() + GetUniqueId();
    in.thresholds = WorldController::Instance().GetAnimSkipThresholds();
    ISpaceNode* node = GetSpaceNode();
    auto* scene = node != nullptr ? dynamic_cast<IObjectScene*>(node->GetScene()) : nullptr;
    ICamera* camera = scene != nullptr ? scene->GetActiveCamera() : nullptr;
    ISpaceNode* eye = camera != nullptr ? camera->GetSpaceNode() : nullptr;
    // Without a scene, an active camera or a camera node, the ratio and the view test keep their
    // default values.
    if (eye != nullptr) {
        const math3d::BoundingBox& box = node->GetBoundingBox(kWorldSpace);
        const Vector3 half = (box.max - box.min) * 0.5f;
        const float distance = (eye->GetWorldPosition() - node->GetWorldPosition()).Length();
        // The model's apparent size. Half extents of 1, 2 and 2 give a radius of 3, which at a
        // distance of 60 is 0.05. At distance 0 a huge number stands in for the division, so the
        // model counts as very near.
        in.ratio = distance > 0.0f ? half.Length() / distance : 1.0e30f;
        in.outsideView = camera->GetFrustum().CullsSphere(box.GetCenter(), half.Length());
    }
    return DecideSkinnedUpdate(in);
}

void ModelSkeletal::Update() {
    // One step per frame, whoever asks: a script's update in the frame the scene already stepped the
    // model in would play its animation at twice the speed.
    if (game::IGame* game = GetWorldServices().game) {
        // Without a game there is no frame count, and each call steps the model.
        const int64_t frame = game->GetFrameCount();
        if (frame == steppedFrame)
            return;
        steppedFrame = frame;
    }
    Model::Update();
    // The physics moves the model: its box is the node's.
    if (const ISpaceObject::IPhysicsListener* physics = ActivePhysics()) {
        if (ISpaceNode* node = GetSpaceNode()) {
            math3d::BoundingBox box;
            physics->GetBoundingBox(box);
            node->SetBoundingBox(box, kWorldSpace);
        }
        ClearPrepared();
    }
    // A posted update still running belongs to an earlier frame: it is finished first.
    FinishPostedUpdate();
    UpdateShadowRound();
    // Last frame's pose is complete: bound collision objects follow its bones.
    UpdateBoundColObjects();
    // Renewed after the earlier task is finished and before the next is posted, because the worker
    // reads the options without a lock.
    RefreshOptions();
    RefreshPoseCacheView();
    const bool updatePose = DecideUpdate();
    // Set before the component runs, since RunPostAnimation reads it to tell an evaluated frame
    // from a skipped one.
    poseEvaluated = updatePose;
    // Face-to-world twists turn against the model's world transform: read here, on the main thread.
    if (GetSpaceNode() != nullptr) {
        GetAnimation()->GetAnimator().SetModelWorldTransform(GetNodeWorldMatrix());
    }
    if (!options.animationThread) {
        GetAnimation()->Update(updatePose);
        UpdateShadowRound();
        return;
    }
    PostUpdate(updatePose);
}

bool ModelSkeletal::IsTaskPosted() const { return taskPosted; }

// Waits for the task and does not drop it. taskPosted stays set, so the next FinishPostedUpdate
// still runs the LateUpdate that belongs to it.
void ModelSkeletal::CancelPendingTask() {
    // The tick's callables take the interpreter lock that a script calling here may hold.
    game::WaitWithoutScriptLock([this] { utils::WaitForTask(pendingTask); });
}

// The main thread's half of a posted update. It does nothing when no update is outstanding, so it
// can be called freely before work that needs the pose complete.
void ModelSkeletal::FinishPostedUpdate() {
    if (!taskPosted) {
        return;
    }
    utils::WaitForTask(pendingTask);
    pendingTask.reset();
    // Cleared before LateUpdate, so a call that leads back here returns at once and LateUpdate
    // runs once per posted update.
    taskPosted = false;
    GetAnimation()->LateUpdate();
}

void ModelSkeletal::PostUpdate(bool updatePose) {
    AnimationComponent* animation = GetAnimation();
    // Captures a plain pointer to the component. It stays valid because the destructor waits for
    // the task before deleting the component.
    pendingTask = utils::CreateTask([animation, updatePose] { animation->Update(updatePose); });
    // Set before submitting, so IsTaskPosted already answers true if a worker starts at once.
    taskPosted = true;
    if (!utils::Submit(pendingTask, 0)) {
        // No worker takes it: it runs here.
        animation->Update(updatePose);
        // With the task and the flag cleared, FinishPostedUpdate has nothing left to do in the
        // next frame and LateUpdate is not run twice.
        pendingTask.reset();
        taskPosted = false;
        animation->LateUpdate();
    }
}

}  // namespace zubo::world
