/*
 * Runs a set of effects as one. Members with a space node are children, each wrapped in a pooled
 * link that carries its parent, track and transform; the others are extras. Each kind has a full
 * list in the order of adding, which gives stable indexes, and a working list whose first
 * runningCount or runningExtras entries are still running. Finished members move behind that mark,
 * and ResetRunning restores the working lists for a restart, seek or loop. Update moves the clock,
 * then tracks, transforms and extras.
 */
#include "engine/world/effects/fx_group.h"

#include <algorithm>
#include <cstring>

#include "engine/math3d/random.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/sfx/i_sfx_settings.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx/sfx_file_data.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/effects/sfx_track_link.h"

namespace zubo::world {
namespace {

using LinkPool = BlockPool<SfxTrackLink, 2048>;
using GroupPool = BlockPool<FxGroup, 2048>;

constexpr uint32_t kInheritKeepOnce = 0xFFFFFEF8u;

// Keeps the order of the others: moving index 1 of [a, b, c, d] gives [a, c, d, b].
template <typename T>
void MoveToEnd(std::vector<T>& list, size_t index) {
    std::rotate(list.begin() + static_cast<std::ptrdiff_t>(index),
                list.begin() + static_cast<std::ptrdiff_t>(index) + 1, list.end());
}

}  // namespace

// Groups live in a pool, so one made here must go back through Destroy and not through delete.
FxGroup* FxGroup::Create() { return GroupPool::Instance().New(); }

void FxGroup::Destroy() { GroupPool::Instance().Delete(this); }

size_t FxGroup::GetPoolBytes() {
    return GroupPool::Instance().GetCore().GetTotalBytes() + LinkPool::Instance().GetCore().GetTotalBytes();
}

FxGroup::FxGroup() : SfxBase(SfxBaseData::kGroup) { isGroup = true; }

FxGroup::~FxGroup() {
    // A group destroyed on its node stops listening before the node outlives it.
    if (listening && GetSpaceNode() != nullptr)
        GetSpaceNode()->RemoveListener(&releaseListener);
    ReleaseChildren();
    if (fileData != nullptr)
        fileData->Release();
    SfxFactory::Instance().Unregister(this);
}

void FxGroup::SetSpaceNode(ISpaceNode* node) {
    SfxBase::SetSpaceNode(node);
    // listening keeps what AddListener returned, so a later call does not register the same
    // listener twice.
    if (node != nullptr && !listening)
        listening = node->AddListener(&releaseListener);
}

void FxGroup::DetachSpaceNode(ISpaceNode* node) {
    if (listening) {
        ForEachMember([](SfxBase& member) { member.OnGroupDetachSpaceNode(); });
        if (node != nullptr)
            node->RemoveListener(&releaseListener);
    }
    // Cleared so that the destructor does not try to remove the listener again.
    listening = false;
    SfxBase::DetachSpaceNode(node);
}

void FxGroup::OnNodeDetached(ISpaceNode* parent) {
    SfxBase::OnNodeDetached(parent);
    ForEachMember([](SfxBase& member) { member.OnGroupNodeDetached(); });
}

// Visits the whole working lists, not just the running part, so finished and removed members get
// the call too. Their order is the current one, which may differ from the order of adding.
template <typename Visit>
void FxGroup::ForEachMember(Visit visit) const {
    for (SfxTrackLink* link : children)
        visit(*link->GetEffect());
    for (SfxBase* extra : extras)
        visit(*extra);
}

bool FxGroup::InitFromFile(SfxFileData* file, const SfxBaseData* root, uint32_t flags, bool generator) {
    if (file != nullptr) {
        // The new reference is taken before the old one is dropped, so passing the file already
        // held cannot free it in between.
        file->AddRef();
        if (fileData != nullptr)
            fileData->Release();
        fileData = file;
        fileName = file->GetName().c_str();
    }
    // The generator flag draws from the world's first stream, anything else from its second.
    random.SetSeed(GetSfxSettings().DrawEffectSeed(!generator));
    // Set only for the duration of InitFromData. The seed has to be in place before that call,
    // because the start delay is drawn from the stream there.
    generatorFlag = generator;
    const bool made = InitFromData(root, flags);
    generatorFlag = false;
    // Runs even when InitFromData returned false, over whatever members the group has by then.
    for (SfxTrackLink* link : allLinks)
        link->GetEffect()->OnGroupInitialized();
    for (SfxBase* extra : allExtras)
        extra->OnGroupInitialized();
    return made;
}

bool FxGroup::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr)
        return false;
    rootData = data;
    if (!SfxBase::InitFromData(data, flags | (data->mode2d ? kFlagClearInitA : 0)))
        return false;
    // Covers a node that is present but not yet listened to; SetSpaceNode does the same for one
    // set through it.
    if (ISpaceNode* node = GetSpaceNode(); node != nullptr && !listening)
        listening = node->AddListener(&releaseListener);
    // AddChild and AddExtra grow the lists but not the counts, so the counts are taken here. A
    // member added later does not count as running until ResetRunning.
    runningCount = static_cast<int32_t>(children.size());
    runningExtras = static_cast<int32_t>(extras.size());
    SetMode2D(data->mode2d);
    SetKindFlag(data->canMergeRender ? 1 : 0);
    // Negative delays count as 0.
    delayMin = std::max(0.0f, data->fxStartDelayMin);
    delayMax = std::max(0.0f, data->fxStartDelayMax);
    currentDelay = DrawDelay();
    return true;
}

// A maximum not above the minimum means a fixed delay and uses no draw: 1 and 0.5 give 1.
float FxGroup::DrawDelay() { return delayMax > delayMin ? random.GetFloat(delayMin, delayMax) : delayMin; }

// ---- Members --------------------------------------------------------------------------------------

void FxGroup::AddChild(int32_t parentIndex, ISpaceNode* childNode, SfxBase* child) {
    SfxTrackLink* link = LinkPool::Instance().New();
    if (link == nullptr)
        return;
    children.push_back(link);
    allLinks.push_back(link);
    // parentIndex refers to allLinks, so a parent must be added before its children. An index
    // outside the list, such as -1, gives a null parent, which means the child hangs directly on
    // the group.
    link->Init(GetLink(parentIndex), child, this, childNode);
    // The position in allLinks, which does not change while children is reordered: the third child
    // gets 2.
    child->SetMemberIndex(static_cast<int32_t>(allLinks.size()) - 1);
}

void FxGroup::AddExtra(SfxBase* effect) {
    // Extras have no link, and GetLink answers -1 with null.
    effect->SetMemberIndex(-1);
    extras.push_back(effect);
    allExtras.push_back(effect);
}

SfxTrackLink* FxGroup::GetLink(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < allLinks.size() ? allLinks[static_cast<size_t>(index)] : nullptr;
}

// Points into the link, so it must not be kept past ReleaseChildren.
const math3d::Transform* FxGroup::GetEntry(int32_t index) const {
    const SfxTrackLink* link = GetLink(index);
    return link != nullptr ? &link->GetWorld() : nullptr;
}

void FxGroup::RemoveChild(SfxBase* effect) {
    // Having a node decides which list is searched. Only the running part is looked at, so a
    // member that has already finished stays where it is.
    if (ISpaceNode* node = effect->GetSpaceNode()) {
        for (int32_t i = runningCount - 1; i >= 0; --i) {
            if (children[static_cast<size_t>(i)]->GetEffect() != effect)
                continue;
            MoveToEnd(children, static_cast<size_t>(i));
            --runningCount;
            node->RemoveFromParent();
            // Off the tree, the effect needs another holder: ResetRunning hangs it back on the
            // node, or ReleaseChildren releases it. An extra needs no such entry, as allExtras
            // still holds it.
            removed.push_back(effect);
            return;
        }
        return;
    }
    for (int32_t i = runningExtras - 1; i >= 0; --i) {
        if (extras[static_cast<size_t>(i)] == effect) {
            MoveToEnd(extras, static_cast<size_t>(i));
            --runningExtras;
            return;
        }
    }
}

void FxGroup::ReleaseChildren() {
    // Members taken out hang on no node of the group's tree, so nothing else releases them.
    for (SfxBase* effect : removed) {
        // With a node, the release goes through the node; without one, the effect is released
        // directly.
        if (ISpaceNode* node = effect->GetSpaceNode())
            node->Release();
        else
            effect->Release();
    }
    removed.clear();
    // No children is a running count of 0, never below.
    runningCount = 0;
    for (SfxTrackLink* link : allLinks) {
        // The link drops its track before it goes back to the pool.
        link->SetTrack(nullptr);
        LinkPool::Instance().Delete(link);
    }
    allLinks.clear();
    children.clear();
    extras.clear();
    runningExtras = 0;
    // Released through allExtras, which holds each added extra once; extras is only a reordered
    // copy of the same pointers.
    for (SfxBase* extra : allExtras)
        extra->Release();
    allExtras.clear();
}

void FxGroup::ResetRunning() {
    ISpaceNode* node = GetSpaceNode();
    // Removed members go back on the group's node before the lists are rebuilt, so those counted
    // as running are in the tree again.
    for (SfxBase* effect : removed) {
        if (node != nullptr && effect->GetSpaceNode() != nullptr)
            node->AddChild(effect->GetSpaceNode(), false);
    }
    removed.clear();
    for (size_t i = 0; i < allLinks.size(); ++i) {
        if (ISpaceNode* memberNode = allLinks[i]->GetNode())
            memberNode->SetUserData(static_cast<uint32_t>(i));
    }
    // Copying the full lists brings finished members back and also undoes the reordering.
    children = allLinks;
    extras = allExtras;
    runningCount = static_cast<int32_t>(children.size());
    runningExtras = static_cast<int32_t>(extras.size());
}

void FxGroup::MoveFinishedOut() {
    for (int32_t i = 0; i < runningCount;) {
        if (children[static_cast<size_t>(i)]->GetEffect()->GetState() == kShutdown) {
            // i stays put after a swap, because the entry swapped in has not been tested yet. With
            // [A, B, C] and A finished, the list becomes [C, B, A], the count drops to 2 and C is
            // tested next.
            std::swap(children[static_cast<size_t>(i)], children[static_cast<size_t>(runningCount) - 1]);
            --runningCount;
        } else {
            ++i;
        }
    }
    for (int32_t i = 0; i < runningExtras;) {
        if (extras[static_cast<size_t>(i)]->GetState() == kShutdown) {
            std::swap(extras[static_cast<size_t>(i)], extras[static_cast<size_t>(runningExtras) - 1]);
            --runningExtras;
        } else {
            ++i;
        }
    }
}

SfxBase* FxGroup::GetSubFx(uint32_t index) const {
    // Children come first, then extras: with 3 children and 2 extras, index 3 is the first extra
    // and 5 gives null. The subtraction below cannot wrap, since smaller indexes have already
    // returned.
    if (index < allLinks.size())
        return allLinks[index]->GetEffect();
    index -= static_cast<uint32_t>(allLinks.size());
    return index < allExtras.size() ? allExtras[index] : nullptr;
}

SfxBase* FxGroup::FindSubFx(const char* text) const {
    if (text == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < GetSubFxCount(); ++i) {
        SfxBase* effect = GetSubFx(i);
        // With duplicate names the first in GetSubFx order wins, whether or not it is still
        // running.
        if (std::strcmp(effect->GetSfxName(), text) == 0)
            return effect;
    }
    return nullptr;
}

float FxGroup::GetParticlePercent(int32_t quality) const {
    if (rootData == nullptr)
        return 1.0f;
    switch (quality) {
        case 0:
            return rootData->particlePercentL;
        case 2:
            return rootData->particlePercentM;
        case 4:
            return rootData->particlePercentH;
        // Any other quality keeps all particles, as does a group without root data.
        default:
            return 1.0f;
    }
}

bool FxGroup::IsParticleControlled() const { return rootData != nullptr && rootData->particleControl; }

// Cuts requests until the share kept over the group's whole life comes down to share. The first
// request passes in full. With share 0.5 and requests of 100, the grants are 100, 50, 50: the
// second sees 1.0 kept so far, the third 0.75, and the kept part then sinks towards 0.5.
int32_t FxGroup::ThinParticleRequest(int32_t count, float share) {
    if (count <= 0)
        return 0;
    // Both totals are read and changed as a pair, so the lock is held to the end.
    std::lock_guard<std::mutex> guard(particleLock);
    const int64_t before = requestedParticles;
    requestedParticles += count;
    if (before == 0)
        return count;
    // Measured over the requests before this one; before is not 0 here, so the division is
    // defined.
    const double kept = 1.0 - static_cast<double>(droppedParticles) / static_cast<double>(before);
    if (!(kept > share))
        return count;
    // Rounds down, so 3 at a share of 0.5 gives 1; a negative share gives 0 and not a negative
    // count.
    const auto thinned = static_cast<int32_t>(static_cast<float>(count) * std::max(share, 0.0f));
    droppedParticles += count - thinned;
    return thinned;
}

// ---- Scenes and frames ------------------------------------------------------------------------------

void FxGroup::OnEnterScene(INodeScene* scene) {
    SfxBase::OnEnterScene(scene);
    if (ISpaceNode* node = GetSpaceNode(); node != nullptr && (node->GetUserFlag() & kShutDownOnEnterFlag) != 0)
        Shutdown(false);
    GetSfxSettings().RecordSfxPath(fileName.c_str());
}

void FxGroup::OnLeaveScene(INodeScene* scene) {
    SfxBase::OnLeaveScene(scene);
    // A group still closing counts as finished once it leaves the scene.
    if (state == kShuttingDown)
        ChangeState(kShutdown);
    if (lodGroup[0] != '\0' && (lodNear > 0.0f || lodFar > 0.0f)) {
        if (ISfxSceneServices* services = scene != nullptr ? scene->GetSfxSceneServices() : nullptr)
            services->RemoveFromLodGroup(this);
    }
}

void FxGroup::UpdateVelocity(float frameSeconds) {
    const Vector3 position = GetSpaceNode() != nullptr ? GetSpaceNode()->GetWorldPosition() : Vector3{};
    // A frame of no length gives no velocity and avoids dividing by 0. Moving 0.5 units in 0.02
    // seconds gives 25 units per second.
    velocityOffset =
        curTime > 0.0f && frameSeconds > 0.0f ? (position - previousPosition) * (1.0f / frameSeconds) : Vector3{};
    previousPosition = position;
}

void FxGroup::Update() {
    const float frameMs = GetSfxSettings().GetSfxFrameTime();
    // Asked once and used for the whole frame. A skipped frame still moves the clock and the
    // tracks, so only the work that depends on them is left out.
    const bool skip = ShouldSkipFrame();
    if (IsRenderable()) {
        // Milliseconds become seconds, scaled by the rate: 16 ms at rate 2 adds 0.032. The
        // velocity below uses the unscaled frame time.
        curTime += frameMs * 0.001f * frameRate;
        UpdateVelocity(frameMs * 0.001f);
        if (!skip)
            UpdateFrame();
        prevTime = curTime;
    }
    // Every running track moves on before the first transform is computed, so no link combines a
    // new position with a parent track still at the previous frame.
    for (int32_t i = 0; i < runningCount; ++i) {
        if (ITrack* track = children[static_cast<size_t>(i)]->GetTrack())
            track->Advance(frameMs);
    }
    if (!skip) {
        for (int32_t i = 0; i < runningCount; ++i)
            children[static_cast<size_t>(i)]->UpdateTransform();
    }
    // From the last: an extra that finishes moves itself behind the running ones.
    for (int32_t i = runningExtras - 1; i >= 0; --i)
        extras[static_cast<size_t>(i)]->Update();
}

// The start delay is not part of the life: with a life of 2 and a delay of 0.5 the group expires
// once its time passes 2.5.
bool FxGroup::IsExpired() { return lifeSpan > 0.0f && !endless && curTime - currentDelay > lifeSpan; }

void FxGroup::UpdateFrame() {
    UpdateActivation(curTime);
    UpdateDistanceFade();
    if (!IsExpired())
        return;
    // A looping group that is shutting down does not start over; it takes the branch below and
    // waits for its members like any other.
    if (loop && state != kShuttingDown) {
        OnLoopRestart();
        // Rewinds the members using the delay of the round just ended and makes them all running
        // again; the new delay is drawn only afterwards.
        SetCurTime(0.01f);
        if (curTime != 0.0f && lifeSpan != 0.0f)
            currentDelay = DrawDelay();
    } else if (runningCount <= 0 && runningExtras <= 0) {
        // Past its life, the group still waits until no child and no extra is running.
        OnExpire();
    }
}

void FxGroup::OnLoopRestart() {
    // The working list still contains finished children, so they start over as well.
    for (SfxTrackLink* link : children)
        link->GetEffect()->OnLoopRestart();
    for (SfxBase* extra : extras) {
        if (extra->IsPersonVisible())
            extra->OnLoopRestart();
    }
}

// ---- Settings passed down ---------------------------------------------------------------------------

void FxGroup::Restart() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || node->GetScene() == nullptr) {
        common::LogError("Sfx %s is not in scene, can not restart!", name);
        return;
    }
    // Comes before the base restart and the members' own, so that removed nodes are back under the
    // group's node when the members restart.
    ResetRunning();
    SfxBase::Restart();
    for (SfxTrackLink* link : allLinks)
        link->GetEffect()->Restart();
    for (SfxBase* extra : allExtras) {
        if (extra->IsPersonVisible())
            extra->Restart();
    }
    RefreshLevelVisibility();
    GetSfxSettings().RecordSfxPath(fileName.c_str());
}

void FxGroup::RefreshLevelVisibility() {
    const int32_t global = GetSfxSettings().GetSfxRenderLevel();
    levelVisible = LevelFits();
    for (SfxTrackLink* link : allLinks)
        link->GetEffect()->levelVisible = link->GetEffect()->LevelFits();
    // An extra has to fit both the global level and its own cap: level 2 under a global 3 but a
    // cap of 1 is hidden.
    for (SfxBase* extra : allExtras)
        extra->levelVisible = extra->level <= global && extra->level <= extra->renderLevelCap;
}

void FxGroup::OnRenderLevelChanged(int32_t level) {
    for (SfxTrackLink* link : allLinks)
        link->GetEffect()->OnRenderLevelChanged(level);
    for (SfxBase* extra : allExtras)
        extra->OnRenderLevelChanged(level);
}

void FxGroup::SetState(int32_t newState) {
    SfxBase::SetState(newState);
    for (int32_t i = 0; i < runningCount; ++i)
        children[static_cast<size_t>(i)]->GetEffect()->SetState(newState);
    for (int32_t i = 0; i < runningExtras; ++i)
        extras[static_cast<size_t>(i)]->SetState(newState);
    // Only after the members have taken the new state can they be recognised as finished.
    if (newState == kShutdown)
        MoveFinishedOut();
}

void FxGroup::Shutdown(bool directly) {
    SfxBase::Shutdown(directly);
    for (int32_t i = 0; i < runningCount; ++i)
        children[static_cast<size_t>(i)]->GetEffect()->Shutdown(directly);
    for (int32_t i = 0; i < runningExtras; ++i)
        extras[static_cast<size_t>(i)]->Shutdown(directly);
    // A member still closing keeps whatever holds it closing too.
    for (auto link = children.rbegin(); link != children.rend(); ++link) {
        if ((*link)->GetEffect()->GetState() != kShuttingDown)
            continue;
        // A null parent means the group itself holds the child. Going from the back lets the
        // closing state climb several levels in one pass where parents stand before their
        // children: a closing C marks its parent B, and B, reached later, marks A.
        SfxBase* holder = (*link)->GetParent() != nullptr ? (*link)->GetParent()->GetEffect() : this;
        holder->ChangeState(kShuttingDown);
    }
    for (auto extra = extras.rbegin(); extra != extras.rend(); ++extra) {
        if ((*extra)->GetState() == kShuttingDown)
            ChangeState(kShuttingDown);
    }
    // Last, because a holder may just have been put back to closing and must then stay among the
    // running members.
    MoveFinishedOut();
}

void FxGroup::SetCurTime(float seconds) {
    // Seeking may go back to before a member finished, so all of them count as running again
    // first.
    ResetRunning();
    SfxBase::SetCurTime(seconds);
    ForEachMember(
        [&](SfxBase& member) { member.SetCurTime(std::max(0.0f, seconds - member.GetStartTime() - currentDelay)); });
}

void FxGroup::SetCurTimeDirectly(float seconds) {
    // Unlike SetCurTime, this neither calls the base nor resets the running lists, so finished
    // members stay finished.
    curTime = seconds;
    ForEachMember([&](SfxBase& member) {
        member.SetCurTimeDirectly(std::max(0.0f, seconds - member.GetStartTime() - currentDelay));
    });
}

void FxGroup::SetLoop(bool on) {
    SfxBase::SetLoop(on);
    ForEachMember([on](SfxBase& member) { member.SetLoop(on); });
}

void FxGroup::SetFrameRate(float rate) {
    SfxBase::SetFrameRate(rate);
    ForEachMember([rate](SfxBase& member) { member.SetFrameRate(rate); });
}

void FxGroup::SetRenderLevelCap(int32_t cap) {
    SfxBase::SetRenderLevelCap(cap);
    ForEachMember([cap](SfxBase& member) { member.SetRenderLevelCap(cap); });
    // Follows the loop because the level test reads each member's own cap.
    RefreshLevelVisibility();
}

void FxGroup::SetDistanceLevel(int32_t cap) {
    SfxBase::SetDistanceLevel(cap);
    ForEachMember([cap](SfxBase& member) { member.SetDistanceLevel(cap); });
    RefreshLevelVisibility();
}

void FxGroup::SetMode2D(bool on) {
    SfxBase::SetMode2D(on);
    // Reaches the children only; extras do not get this setting.
    for (SfxTrackLink* link : children)
        link->GetEffect()->SetMode2D(on);
}

void FxGroup::SetObjectFlag(uint8_t flag) {
    SfxBase::SetObjectFlag(flag);
    for (SfxTrackLink* link : children)
        link->GetEffect()->SetObjectFlag(flag);
}

void FxGroup::EnablePostProcess(bool on) {
    SfxBase::EnablePostProcess(on);
    for (SfxTrackLink* link : children)
        link->GetEffect()->EnablePostProcess(on);
}

void FxGroup::SetAlphaPercent(float percent) {
    SfxBase::SetAlphaPercent(percent);
    ForEachMember([percent](SfxBase& member) { member.SetAlphaPercent(percent); });
}

void FxGroup::SetVolume(float volume) {
    // Finished children are passed over, and the volume is not stored in the group.
    for (int32_t i = 0; i < runningCount; ++i)
        children[static_cast<size_t>(i)]->GetEffect()->SetVolume(volume);
}

void FxGroup::SetFirstPerson(bool on) {
    SfxBase::SetFirstPerson(on);
    ForEachMember([on](SfxBase& member) { member.SetFirstPerson(on); });
}

void FxGroup::SetForegroundBypass(bool on) {
    SfxBase::SetForegroundBypass(on);
    ForEachMember([on](SfxBase& member) { member.SetForegroundBypass(on); });
}

void FxGroup::SetShakePercent(float percent) {
    // The group keeps no shake values of its own; it only passes them on.
    ForEachMember([percent](SfxBase& member) { member.SetShakePercent(percent); });
}

void FxGroup::SetShakeDuration(float seconds) {
    ForEachMember([seconds](SfxBase& member) { member.SetShakeDuration(seconds); });
}

void FxGroup::SetShakeFrequence(float frequency) {
    ForEachMember([frequency](SfxBase& member) { member.SetShakeFrequence(frequency); });
}

void FxGroup::SetKindFlag(uint8_t flag) {
    SfxBase::SetKindFlag(flag);
    for (SfxTrackLink* link : children)
        link->GetEffect()->SetKindFlag(flag);
}

void FxGroup::EnableFrameSkipping(bool on) {
    SfxBase::EnableFrameSkipping(on);
    for (SfxTrackLink* link : children)
        link->GetEffect()->EnableFrameSkipping(on);
}

bool FxGroup::IsFacingCaster() const {
    // Looks at the full list, so a finished child can still make the answer true.
    return std::any_of(allLinks.begin(), allLinks.end(),
                       [](const SfxTrackLink* link) { return link->GetEffect()->IsFacingCaster(); });
}

float FxGroup::GetSpritePercent() const {
    for (const SfxTrackLink* link : children) {
        // The first matching child in the current order answers for the group; without one the
        // result is 1.
        if (link->GetEffect()->GetSfxType() == SfxBaseData::kParticlePoly)
            return link->GetEffect()->GetSpritePercent();
    }
    return 1.0f;
}

void FxGroup::DumpInfo(utils::IXmlDoc& parent) {
    SfxBase::DumpInfo(parent);
    ForEachMember([&parent](SfxBase& member) { member.DumpInfo(parent); });
}

// ---- Transforms ---------------------------------------------------------------------------------------

void FxGroup::RefreshTransforms() {
    const float frameMs = GetSfxSettings().GetSfxFrameTime();
    for (int32_t i = 0; i < runningCount; ++i) {
        SfxTrackLink* link = children[static_cast<size_t>(i)];
        if (ITrack* track = link->GetTrack()) {
            // Moves the track by a whole frame, just as Update does, so each call here pushes the
            // animation forward. Children without a track keep their transform.
            track->Advance(frameMs);
            link->UpdateTransform();
        }
    }
}

void FxGroup::ApplyInheritPrsOnce(int32_t) {
    // The world transforms must be current before they are frozen below.
    RefreshTransforms();
    for (int32_t i = 0; i < runningCount; ++i) {
        SfxTrackLink* link = children[static_cast<size_t>(i)];
        ISpaceNode* node = link->GetNode();
        if (!link->GetEffect()->IsInheritPrsOnce() || node == nullptr)
            continue;
        // With inheritance on and an identity local transform, the update yields just what the
        // child inherits. That world transform then becomes its local one, so the placement is
        // captured at this moment.
        node->SetInheritFlag(node->GetInheritFlag() | INHERIT_TRANSFORM);
        link->SetLocal(math3d::Transform{});
        link->UpdateTransform();
        link->SetLocal(link->GetWorld());
        // Drops the flags outside the mask, and only after the capture, which needed the inherited
        // transform.
        node->SetInheritFlag(node->GetInheritFlag() & kInheritKeepOnce);
    }
}

}  // namespace zubo::world
