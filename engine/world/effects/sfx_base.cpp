/*
 * Takes an effect from its description to its release. InitFromData copies the record,
 * CreateChildren turns nested records into members of one group, and CreateTrackFor gives a member
 * its motion. Entering a scene restarts the effect; after that Update runs the gates, and
 * UpdateFrame derives the clock from the group's time, moves the state and computes the distance
 * fade. State changes after initialisation go through ChangeState, which also tells the group and
 * queues the listener's notice. File name, group and node must be in place before InitFromData,
 * because the name hash, the track link and the children are built from them.
 */
#include "engine/world/effects/sfx_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_game.h"
#include "engine/math3d/math_text.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_text_values.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/interface/i_py_world.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/effects/particle_res.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/sfx/i_sfx_settings.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx/sfx_camera_sound_data.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/effects/sfx_track_link.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// Bits of the node's user flag that UpdateLod tests: the first leaves the node out of level of
// detail altogether, the second makes it depend on the marked-node setting.
constexpr uint32_t kNodeFlagSkipLod = 0x80000000u;
constexpr uint32_t kNodeFlagMarked = 0x400;
// About half of FLT_MAX, so the full width of a box with this half extent still fits a float.
constexpr float kUnculledExtent = 1.7014117e38f;

}  // namespace

void SfxBase::Release() {
    // The scripts' end events watch the effect: none may outlive it.
    if (game::IGame* game = GetWorldServices().game)
        game->RemoveEventsFor(this);
    // Resources go while the object is still whole, since kinds override this hook; Destroy ends
    // the object, so nothing may touch it afterwards.
    ReleaseResources();
    Destroy();
}

// CreateChildren asks this to choose between a plain extra and a child with a node, and
// InitFromData asks it again to decide on a track, so the answer for a record must not change
// between the two.
bool SfxBase::NoNodeKind(const SfxBaseData& data) {
    switch (data.GetKind()) {
        case SfxBaseData::kSpeedRate:
        case SfxBaseData::kMtlCtrl:
        case SfxBaseData::kShaderCtrl:
        case SfxBaseData::kPostProcess:
            return true;
        case SfxBaseData::kCameraShake:
            // The kind tells which record type this is, and the cast relies on it.
            return !static_cast<const CameraShakeSfxData&>(data).isAttenuated;
        default:
            return false;
    }
}

// The lowest of the three limits decides. With a global level of 4 and a script cap of 4, a
// distance cap of 0 still hides an effect of level 1.
bool SfxBase::LevelFits() const {
    return level <= GetSfxSettings().GetSfxRenderLevel() && level <= renderLevelCap && level <= distanceLevelCap;
}

ISfxSceneServices* SfxBase::GetSceneServices() const {
    // The group's node comes first because a member of a node-less kind has none of its own; this
    // effect's node is the fallback for one without a group or whose group has no node.
    const ISpaceNode* node =
        group != nullptr && group->GetSpaceNode() != nullptr ? group->GetSpaceNode() : GetSpaceNode();
    INodeScene* scene = node != nullptr ? node->GetScene() : nullptr;
    return scene != nullptr ? scene->GetSfxSceneServices() : nullptr;
}

// A group has no link of its own, its member index being -1, so callers must handle null.
SfxTrackLink* SfxBase::GetTrackLink() const {
    return isGroup || group == nullptr ? nullptr : group->GetLink(memberIndex);
}

// ---- Initialisation -------------------------------------------------------------------------------

bool SfxBase::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr)
        return false;
    if ((flags & kFlagKeepVisible) != 0)
        keepVisibleAfterShutdown = true;
    // A member takes its loop, endless and first-person settings from the flags handed down. Its
    // record can refuse the endless flag through inheritEndLessPlay, or ask for first person by
    // itself.
    if (!isGroup) {
        loop = (flags & kFlagLoop) != 0;
        endless = (flags & kFlagEndless) != 0 && data->inheritEndLessPlay;
        onlyFirstPerson = (flags & kFlagFirstPersonOnly) != 0 || data->onlyShowFirstPerson;
        state = (flags & kFlagStartShutDown) != 0 ? kShutdown : kInactive;
    } else {
        memberIndex = -1;
        loop = (flags & kFlagLoopFromData) != 0 ? data->loop : (flags & kFlagLoop) != 0;
        endless = data->endLessPlay;
        onlyFirstPerson = data->onlyShowFirstPerson;
        // The group's own settings are folded into the flags, which CreateChildren passes on to
        // each child. A group with endLessPlay thus sets kFlagEndless, and a child whose
        // inheritEndLessPlay is false still ends after its life span.
        flags |= (endless ? kFlagEndless : 0) | (onlyFirstPerson ? kFlagFirstPersonOnly : 0) | (loop ? kFlagLoop : 0);
        state = (flags & kFlagStartShutDown) == 0 && data->defActive ? kInactive : kShutdown;
        frameRate = data->fxFrameRate;
        preRunTime = data->preRunTime;
        if (ISpaceNode* node = GetSpaceNode())
            node->SetBillboardType(static_cast<int32_t>(data->billboardType));
    }
    if ((flags & kFlagSetInitA) != 0)
        initFlagA = true;
    // Tested after the set flag, so clearing wins when both are given.
    if ((flags & kFlagClearInitA) != 0)
        initFlagA = false;
    if ((flags & kFlagSetInitB) != 0)
        initFlagB = true;

    utils::CopyTextBounded(data->name, name, sizeof name);
    startTime = data->fxStartTime;
    inheritPrsOnce = data->inheritPrsOnce;
    lifeSpan = data->fxLifeSpan;
    posOffset = data->posOffset;
    renderOrder = static_cast<int32_t>(data->renderOrder);
    level = static_cast<int32_t>(data->renderLevel);
    levelVisible = level <= GetSfxSettings().GetSfxRenderLevel();
    worldBias = data->worldBias;
    SetName(name);
    // The hash covers file name and effect name together, so fileName has to be set before this
    // runs; CreateChildren does that for its children.
    nameHash = common::HashString((fileName + name).c_str());
    socketType = static_cast<int32_t>(data->socketType);
    utils::CopyTextBounded(data->socketName, socketName, sizeof socketName);
    curTime = prevTime = 0.0f;
    farCull = data->farCull;
    farFade = data->farFade;
    nearCull = data->nearCull;
    nearFade = data->nearFade;
    farCullEnable = data->farCullEnable;
    nearCullEnable = data->nearCullEnable;
    fakeDecal = data->fakeDecal;

    // Children come first because they can stretch the life span and lower the level. On failure
    // CreateChildren has already released the owner's children, so there is nothing to undo here.
    if (!CreateChildren(*data, flags))
        return false;
    if (!NoNodeKind(*data) && kind != SfxBaseData::kGroup)
        CreateTrackFor(*data);
    return true;
}

bool SfxBase::CreateChildren(const SfxBaseData& data, uint32_t flags) {
    // Nested records end up in the same group however deep they lie: a member passes its children
    // on to its group, and memberIndex, given to AddChild, records which member they hang under.
    // It is -1 directly under the group.
    FxGroup* owner = isGroup ? static_cast<FxGroup*>(this) : group;
    const int32_t globalLevel = GetSfxSettings().GetSfxRenderLevel();
    for (uint32_t i = 0; i < data.GetChildCount(); ++i) {
        const SfxBaseData& record = *data.GetChild(i);
        // A skipped record is no failure: it is left out with everything nested in it, and its
        // siblings are still made.
        if (record.fxIgnore || static_cast<int64_t>(record.renderLevel) > globalLevel)
            continue;
        if (record.GetKind() == SfxBaseData::kParticleRes && ParticleRes::IsOverLimit())
            continue;
        SfxBase* child = CreateSfxByKind(record.GetKind());
        // One child that cannot be made fails the whole effect, so the members made so far are
        // released too.
        if (child == nullptr || owner == nullptr) {
            if (child != nullptr)
                child->Release();
            if (owner != nullptr)
                owner->ReleaseChildren();
            return false;
        }
        // Set before the child's InitFromData, which hashes the file name and reaches its link
        // through the group. The frame rate is handed over here because only a group reads it from
        // its record.
        child->fileName = fileName;
        child->group = owner;
        child->frameRate = frameRate;
        SpaceNode* childNode = nullptr;
        bool made = false;
        if (NoNodeKind(record)) {
            // Registered before initialisation, as in the branch below, because the child's own
            // nested records join the same owner during InitFromData.
            owner->AddExtra(child);
            made = child->InitFromData(&record, flags);
        } else {
            ISpaceNode* groupNode = owner->GetSpaceNode();
            char nodeName[32];
            std::snprintf(nodeName, sizeof nodeName, "ChildSfx_%d",
                          groupNode != nullptr ? groupNode->GetChildCount() : 0);
            childNode = SpaceNode::Create(nodeName);
            childNode->AttachObject(child);
            owner->AddChild(memberIndex, childNode, child);
            // Has to follow AddChild: a new effect's member index is -1 until it has joined the
            // group. The node then carries the index of its member.
            childNode->SetUserData(static_cast<uint32_t>(child->memberIndex));
            if (groupNode != nullptr)
                groupNode->AddChild(childNode, false);
            made = child->InitFromData(&record, flags);
            if (made)
                child->SetRenderBias(static_cast<int8_t>(record.renderBias));
        }
        if (!made) {
            owner->ReleaseChildren();
            if (childNode != nullptr)
                childNode->Release();
            return false;
        }
        // The parent must last until its latest child ends. A parent from 1 lasting 2 ends at 3; a
        // child from 2 lasting 4 ends at 6, so the parent's life span becomes 6 - 1 = 5.
        if (child->startTime + child->lifeSpan > startTime + lifeSpan)
            lifeSpan = child->startTime + child->lifeSpan - startTime;
        // Takes the lowest level in the subtree, so the parent is not gated out while a child
        // could still show. Parent 3 with child 1 gives 1.
        level = std::min(level, child->level);
        if (preRunTime > lifeSpan)
            preRunTime = lifeSpan;
        // Comes after SetRenderBias, which would write over the fake decal level. The first call
        // clears decalFlag and the second copies it to the render object, so their order matters
        // as well.
        if (child->fakeDecal) {
            child->ApplyFakeDecalLevel();
            child->ApplyDecalFlag();
        }
    }
    return true;
}

void SfxBase::CreateTrackFor(const SfxBaseData& data) {
    trackType = static_cast<int32_t>(data.trackType);
    SfxTrackLink* link = GetTrackLink();
    if (link == nullptr)
        return;
    link->SetOffset(posOffset);
    const SfxTrackBaseData* described = data.GetTrack();
    TrackBase* track = described != nullptr ? CreateEffectTrack(data.trackType, *described) : nullptr;
    if (track == nullptr)
        return;
    // A track that never moves is folded into the link's local placement once and then dropped, so
    // there is no motion left to evaluate per frame. A moving track stays on the link, where
    // SetFrameRate and GetTrackTransform find it.
    if (track->IsChainStatic()) {
        math3d::Transform placed = track->GetCurrentTransform();
        placed *= link->GetLocal();
        link->SetLocal(placed);
    } else {
        link->SetTrack(track);
    }
    // Gives up the reference from CreateEffectTrack on both paths.
    track->Release();
}

// ---- States ---------------------------------------------------------------------------------------

void SfxBase::ChangeState(int32_t newState) {
    state = newState;
    // An endless effect never expires, so a graceful stop switches endless off and remembers that
    // it did. With a life span of 2 and a clock at 10, the next IsExpired test, without a delay,
    // is then true and OnExpire finishes the stop.
    if (endless && newState == kShuttingDown) {
        endless = false;
        endlessLatched = true;
        return;
    }
    // Any later state but shutting down gives the effect its endless setting back, so a restarted
    // one plays endlessly again.
    if (endlessLatched && newState != kShuttingDown)
        endless = true;
    if (newState != kShutdown)
        return;
    // Update shuts a level-hidden effect down on each call, and one that does not stop gracefully
    // arrives here each time. That is how levelVisible turns true again once the global level and
    // the caps allow it.
    levelVisible = LevelFits();
    if (!isGroup && group != nullptr)
        group->OnMemberShutdown(this);
    // At most one notice per run: Update can repeat the shutdown, and only Restart clears the
    // mark. Without scene services the mark stays unset, so a later shutdown can still queue the
    // notice.
    if (shutdownListener != nullptr && !shutdownQueued) {
        if (ISfxSceneServices* services = GetSceneServices()) {
            shutdownQueued = true;
            services->QueueShutdownNotice(this);
        }
    }
}

void SfxBase::Shutdown(bool directly) { ChangeState(gracefulStop && !directly ? kShuttingDown : kShutdown); }

int32_t SfxBase::GetSceneFogType() const {
    ISfxSceneServices* services = GetSceneServices();
    return services != nullptr ? services->GetFogType() : 1;
}

void SfxBase::SetFogSky(bool fog, bool sky) {
    fogOn = fog;
    skyOn = sky;
    ApplyFogSky(fog, sky);
}

void SfxBase::SetState(int32_t newState) {
    // Goes through Shutdown so that a kind with a graceful stop gets it.
    if (newState == kShutdown) {
        Shutdown(false);
        return;
    }
    // The message does not stop the call: inactive and active still reach ChangeState, but without
    // the link reset that SetActive does.
    if (newState != kShuttingDown)
        common::LogError("sfx SetState not support FX_STATE_INACTIVE or FX_STATE_ACTIVE anymore");
    ChangeState(newState);
}

void SfxBase::Restart() {
    curTime = prevTime = 0.0f;
    counterA = counterB = 0;
    // Lets the next shutdown queue its notice again.
    shutdownQueued = false;
    ChangeState(kInactive);
    if (SfxTrackLink* link = GetTrackLink()) {
        link->SetTime(0.0f);
        link->Restart();
    }
}

void SfxBase::SetActive(bool on) {
    if (on) {
        // The tag is taken over at each activation, before the state changes, so a member follows
        // a tag its group received after initialisation.
        if (group != nullptr && !isGroup)
            SetDiffAudioTag(group->GetDiffAudioTag());
        ChangeState(kActive);
        if (SfxTrackLink* link = GetTrackLink())
            link->SetTime(0.0f);
    } else {
        ChangeState(kInactive);
        if (SfxTrackLink* link = GetTrackLink())
            link->Restart();
    }
}

void SfxBase::SetCurTime(float seconds) {
    curTime = prevTime = seconds;
    // With a life span of 2, seconds 3 gives inactive, 1 gives active and 0 gives inactive.
    if (seconds > 0.0f && seconds > lifeSpan)
        SetActive(false);
    else
        ChangeState(seconds > 0.0f ? kActive : kInactive);
    // Comes last because SetActive(false) restarts the link, which would lose the time. The link
    // counts in milliseconds, so 1.5 seconds becomes 1500.
    if (SfxTrackLink* link = GetTrackLink())
        link->SetTime(seconds * 1000.0f);
}

void SfxBase::SetFrameRate(float rate) {
    frameRate = rate;
    if (SfxTrackLink* link = GetTrackLink(); link != nullptr && link->GetTrack() != nullptr)
        link->GetTrack()->SetSpeed(rate);
}

void SfxBase::OnExpire() {
    // Goes straight to ChangeState, because Shutdown(false) would put a graceful kind back into
    // shutting down and it would never finish.
    ChangeState(kShutdown);
    keptVector = {};
}

bool SfxBase::IsExpired() { return lifeSpan > 0.0f && !endless && curTime - GetCurrentDelay() > lifeSpan; }

float SfxBase::GetCurrentDelay() const { return group != nullptr ? group->GetCurrentDelay() : 0.0f; }

// ---- Per frame ------------------------------------------------------------------------------------

void SfxBase::OnEnterScene(INodeScene* scene) {
    VisibleObject::OnEnterScene(scene);
    // Asks the scene passed in, so the macros come from the scene being entered.
    if (ISfxSceneServices* services = scene != nullptr ? scene->GetSfxSceneServices() : nullptr)
        OnSceneMacros(services->GetSceneMacros(), services->GetSceneMacroCount());
    if (isGroup)
        RegisterLodOnEnter();
    Restart();
}

void SfxBase::Update() {
    if (!IsRenderable()) {
        // A visible effect that fails another gate leaves its group. One that is merely hidden, as
        // by UpdateLod, stays a member so that it can be shown again.
        if (IsVisible() && group != nullptr)
            group->RemoveChild(this);
    } else if (!ShouldSkipFrame()) {
        // A skipped frame leaves prevTime alone too. Since curTime is worked out from the group's
        // clock, the next step that runs spans the whole gap and no time is lost.
        UpdateFrame();
        // Tested after the step, since UpdateFrame may just have expired the effect.
        if (state == kShutdown && group != nullptr)
            group->RemoveChild(this);
        prevTime = curTime;
    }
    if (!IsLevelVisible())
        Shutdown(false);
}

void SfxBase::UpdateFrame() {
    const float groupTime = group != nullptr ? group->GetCurTime() : curTime;
    UpdateActivation(groupTime);
    // Clamped so the clock stays at 0 before the start. With a start time of 2 and a delay of 0.5,
    // group time 2 gives 0 and group time 4 gives 1.5.
    curTime = std::max(0.0f, groupTime - startTime - GetCurrentDelay());
    UpdateDistanceFade();
    if (socketName[0] != '\0') {
        // The host and the index are looked up anew on each step, so the effect follows a change
        // of model. When host, socket or bone is missing, the link keeps its last placement.
        if (ISfxHostModel* host = FindHostModel()) {
            Matrix matrix;
            const int32_t index = socketType == 1   ? host->FindSocket(socketName)
                                  : socketType == 2 ? host->FindBone(socketName)
                                                    : -1;
            // Types other than 1 and 2 gave -1 above, so a valid index that is not a socket is a
            // bone.
            const bool found = index >= 0 && (socketType == 1 ? host->GetSocketWorldMatrix(index, matrix)
                                                              : host->GetBoneWorldMatrix(index, matrix));
            SfxTrackLink* link = GetTrackLink();
            if (found && link != nullptr) {
                math3d::Transform placed;
                placed.FromMatrix(matrix);
                link->SetWorld(placed);
            }
        }
    }
    if (IsExpired())
        OnExpire();
    // A 2D effect draws through its own camera, so its place in the world must not cull it; the
    // box is made to cover practically everything.
    if (mode2D) {
        if (ISpaceNode* node = GetSpaceNode())
            node->SetBoundingBox(
                math3d::BoundingBox::FromCenter({}, {kUnculledExtent, kUnculledExtent, kUnculledExtent}), kWorldSpace);
    }
}

void SfxBase::UpdateActivation(float groupTime) {
    // While effects are switched off the state is held at inactive, so the test below can start
    // the effect again if the setting returns inside its window.
    if (!GetSfxSettings().IsSfxEnabled()) {
        SetActive(false);
        return;
    }
    const float start = startTime + GetCurrentDelay();
    const float end = start + lifeSpan;
    // The window is open at its start and kept to its end. Start time 1, delay 0.5 and life span 2
    // give 1.5 to 3.5: still inactive at 1.5, active just after, and inactive once past 3.5. A
    // group clock that jumps back to the start or before also deactivates, ready for another run.
    // Shutting down and shut down are left alone.
    if (state == kInactive && groupTime > start && (groupTime < end || endless))
        SetActive(true);
    else if (state == kActive && (groupTime <= start || (groupTime > end && !endless)))
        SetActive(false);
}

void SfxBase::UpdateProjectedSize() {
    // Asked first: an effect pays nothing more while the renderer wants no sizes.
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (renderer == nullptr || !renderer->WantsProjectedSize())
        return;
    ISfxSceneServices* services = GetSceneServices();
    ISpaceNode* node = GetSpaceNode();
    Vector3 camera;
    if (services == nullptr || node == nullptr || !services->GetCameraPosition(camera))
        return;
    const Vector3& half = node->GetBoundingBox(kLocalSpace).halfExtents;
    const float extent = half.x + half.y + half.z;
    const float squared = (node->GetWorldPosition() - camera).LengthSquared();
    // Half extents 1, 2 and 1 add up to 4, so at distance 10 the size is 4 / 100 = 0.04. Within a
    // distance of 1 the division is left out, which keeps the value from growing without bound.
    OnProjectedSize(squared > 1.0f ? extent / squared : extent);
}

void SfxBase::UpdateDistanceFade() {
    if (!farCullEnable && !nearCullEnable)
        return;
    ISfxSceneServices* services = GetSceneServices();
    ISpaceNode* node = GetSpaceNode();
    Vector3 camera;
    if (services == nullptr || node == nullptr || !services->GetCameraPosition(camera))
        return;
    const float d = (node->GetWorldPosition() - camera).Length();
    // Full strength unless a band below says otherwise. IsCulledByDistance compares with exactly
    // 0, so the culled cases write a plain 0.
    distanceAlpha = 1.0f;
    if (farCullEnable) {
        if (d > farCull)
            distanceAlpha = 0.0f;
        else if (d > farFade)
            distanceAlpha = (farCull - d) / (farCull - farFade);
    }
    if (nearCullEnable) {
        if (d < nearCull)
            distanceAlpha = 0.0f;
        else if (d < nearFade)
            distanceAlpha = (d - nearCull) / (nearFade - nearCull);
    }
}

// ---- Gates ----------------------------------------------------------------------------------------

bool SfxBase::IsPersonVisible() const {
    // First person passes before anything else is asked. Otherwise a first-person-only effect is
    // hidden, and the rest follow the third-person setting.
    if (firstPerson)
        return true;
    if (onlyFirstPerson)
        return false;
    return GetSfxSettings().IsThirdPersonSfxEnabled();
}

bool SfxBase::IsLevelVisible() const { return levelVisible && LevelFits(); }

bool SfxBase::IsRenderable() {
    // forceUpdate overrides all the gates at once; ShouldSkipFrame honours it too.
    return (state != kShutdown && IsVisible() && IsLevelVisible() && IsPersonVisible()) || forceUpdate;
}

bool SfxBase::IsScriptCreated() const {
    // A member answers with its group's mark, so marking the group is enough.
    return !isGroup && group != nullptr ? group->IsScriptCreated() : scriptCreated;
}

bool SfxBase::CanDrawInScene() {
    ISpaceNode* node = GetSpaceNode();
    INodeScene* scene = node != nullptr ? node->GetScene() : nullptr;
    ISfxSceneServices* services = scene != nullptr ? scene->GetSfxSceneServices() : nullptr;
    // With object display switched off, an effect on a model is judged by the model's script flag
    // and a free one by whether a script created it. A hidden model hides its effects in either
    // case.
    if (ISfxHostModel* host = FindHostModel()) {
        if (host->IsHidden())
            return false;
        if (services == nullptr || services->IsObjectDisplayOn())
            return IsLevelVisible();
        return !host->IsScriptFlagged() && IsLevelVisible();
    }
    if (services == nullptr || services->IsObjectDisplayOn())
        return IsLevelVisible();
    return !IsScriptCreated() && IsLevelVisible();
}

bool SfxBase::IsDisplayPriorityAllowed() const {
    IPyWorld* scripts = GetWorldServices().pyWorld;
    return displayPriority <= (scripts != nullptr ? scripts->GetSfxPriorityThreshold() : 255);
}

ISfxHostModel* SfxBase::FindHostModel() const {
    // A member without a node of its own sits where its group does.
    ISpaceNode* node = GetSpaceNode() != nullptr || group == nullptr ? GetSpaceNode() : group->GetSpaceNode();
    // Starts at the parent, so the effect's own node is never its host. The search ends at the
    // first model object, and the result is null if that one does not offer the host interface.
    for (ISpaceNode* up = node != nullptr ? node->GetParent() : nullptr; up != nullptr; up = up->GetParent()) {
        ISpaceObject* object = up->GetObject();
        if (object != nullptr && object->GetType() == kModelObject)
            return dynamic_cast<ISfxHostModel*>(object);
    }
    return nullptr;
}

bool SfxBase::ShouldSkipFrame() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || !IsFrameSkippingEnabled() || forceUpdate)
        return false;
    ISfxSceneServices* services = GetSceneServices();
    Vector3 camera;
    if (services == nullptr || !services->GetCameraPosition(camera))
        return false;
    // Squared distances save the root: the limits are 400, 200 and 150 units. At 500 units every
    // second frame is skipped, at 300 every third, at 160 every sixth, and at 150 or nearer none.
    // Effects in one band skip the same frames, since the frame number is shared.
    const float d2 = (node->GetWorldPosition() - camera).LengthSquared();
    const uint32_t frame = GetSfxSettings().GetFrameNumber();
    if (d2 > 160000.0f)
        return frame % 2 == 0;
    if (d2 > 40000.0f)
        return frame % 3 == 0;
    if (d2 > 22500.0f)
        return frame % 6 == 0;
    return false;
}

// ---- Level of detail --------------------------------------------------------------------------------

void SfxBase::SetLodDistance(float nearDistance, const float* farDistance) {
    if (nearDistance == lodNear && (farDistance == nullptr || *farDistance == lodFar))
        return;
    lodNear = nearDistance;
    // Keeps far from falling below near: near 30 with far still unset at -1 gives far 30.
    lodFar = std::max(lodFar, nearDistance);
    if (farDistance != nullptr) {
        lodFar = *farDistance;
        // A negative distance means unset. Far 100 without a near distance gives near 50.
        if (lodNear < 0.0f)
            lodNear = *farDistance * 0.5f;
    }
    ISpaceNode* node = GetSpaceNode();
    ISfxSceneServices* services =
        node != nullptr && node->GetScene() != nullptr ? node->GetScene()->GetSfxSceneServices() : nullptr;
    if (services == nullptr)
        return;
    if (lodNear >= 0.0f || lodFar >= 0.0f)
        services->AddToLodGroup(this);
    else
        services->RemoveFromLodGroup(this);
}

void SfxBase::SetLodGroup(const char* groupName) {
    ISpaceNode* node = GetSpaceNode();
    ISfxSceneServices* services =
        node != nullptr && node->GetScene() != nullptr ? node->GetScene()->GetSfxSceneServices() : nullptr;
    const bool named = groupName != nullptr && groupName[0] != '\0';
    if (services != nullptr) {
        if (named) {
            // When the scene refuses, the old group name and distances stay as they were.
            if (!services->AddToLodGroup(this))
                return;
        } else {
            services->RemoveFromLodGroup(this);
        }
    }
    if (!named) {
        // No group is no level of detail: the distances go back to none rather than to 0, which would
        // hide the effect beyond distance 0.
        lodFar = lodNear = -1.0f;
    }
    utils::CopyTextBounded(named ? groupName : "", lodGroup, sizeof lodGroup);
    ReregisterLod();
}

void SfxBase::ReregisterLod() {
    ISpaceNode* node = GetSpaceNode();
    ISfxSceneServices* services =
        node != nullptr && node->GetScene() != nullptr ? node->GetScene()->GetSfxSceneServices() : nullptr;
    if (services == nullptr)
        return;
    if (HasLodSettings())
        services->AddToLodGroup(this);
    else
        services->RemoveFromLodGroup(this);
}

// Distances or a group name set before the effect had a scene could not be registered then; this
// catches up on entry.
void SfxBase::RegisterLodOnEnter() {
    if (lodGroup[0] == '\0' && !(lodNear > 0.0f) && !(lodFar > 0.0f))
        return;
    if (ISfxSceneServices* services = GetSceneServices())
        services->AddToLodGroup(this);
}

void SfxBase::UpdateLod(const Vector3& cameraPosition) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || (node->GetUserFlag() & kNodeFlagSkipLod) != 0)
        return;
    const float d = (node->GetWorldPosition() - cameraPosition).Length();
    bool shown = true;
    bool reduced = false;
    // With near 20 and far 50, distance 10 shows everything, 30 is reduced and 60 is hidden. A
    // near distance of 0 never reduces.
    if (lodNear >= 0.0f || lodFar >= 0.0f) {
        if (d > lodFar)
            shown = false;
        else if (d > lodNear && lodNear > 0.0f)
            reduced = true;
    }
    if ((node->GetUserFlag() & kNodeFlagMarked) != 0 && !GetSfxSettings().GetMarkedNodeSwitch())
        shown = false;
    SetVisible(shown && IsPersonVisible(), false, false);
    // The reduced cap of 0 lets only level 0 or lower pass LevelFits, while 4 is the cap an effect
    // starts with. A hidden effect keeps its last cap.
    if (shown)
        SetDistanceLevel(reduced ? 0 : 4);
}

// ---- Render object ----------------------------------------------------------------------------------

void SfxBase::WriteLevel(bool beforePostProcess) {
    if (renderObject == nullptr)
        return;
    const uint8_t base = beforePostProcess ? SfxRenderObject::kBeforePostProcess : SfxRenderObject::kAfterPostProcess;
    // The signed bias is added modulo 256: a bias of -2 becomes 254, and 0x60 + 254 is cut to
    // 0x5E, which is two below the base. The merge key has to be computed again after any change
    // of level.
    renderObject->level = static_cast<uint8_t>(base + static_cast<uint8_t>(renderBias));
    mergeKeyComputed = false;
}

void SfxBase::SetRenderBias(int8_t bias) {
    const int8_t kept = renderBias;
    renderBias = bias;
    WriteLevel(GetSfxSettings().IsSfxPostProcessEnabled());
    if (bias < IVisibleObject::kMinRenderLevel || bias > IVisibleObject::kMaxRenderLevel)
        renderBias = kept;
}

void SfxBase::EnablePostProcess(bool on) { WriteLevel(on); }

void SfxBase::SetMode2D(bool on) {
    // Kept even without a render object, because UpdateFrame reads it to widen the node's box.
    mode2D = on;
    if (renderObject == nullptr)
        return;
    renderObject->camera = on ? GetSfxSettings().GetSfx2DCamera() : nullptr;
    renderObject->level =
        static_cast<uint8_t>((on ? SfxRenderObject::kAfterPostProcess : SfxRenderObject::kBeforePostProcess) +
                             static_cast<uint8_t>(renderBias));
    mergeKeyComputed = false;
}

void SfxBase::SetObjectFlag(uint8_t flag) {
    if (renderObject != nullptr) {
        renderObject->objectFlag = flag;
        mergeKeyComputed = false;
    }
}

void SfxBase::ApplyFakeDecalLevel() {
    if (renderObject == nullptr || !fakeDecal)
        return;
    // Replaces the whole level byte, so the render bias plays no part in it.
    renderObject->level = SfxRenderObject::kFakeDecalLevel;
    decalFlag = false;
    mergeKeyComputed = false;
}

void SfxBase::ApplyDecalFlag() {
    if (renderObject != nullptr)
        renderObject->decal = decalFlag;
}

void SfxBase::SetWorldBias(float bias) {
    worldBias = bias;
    ApplyWorldBias();
}

void SfxBase::ApplyWorldBias() {
    if (renderObject == nullptr || (depthBias == 0.0f && worldBias == 0.0f))
        return;
    Vector3 camera;
    ISfxSceneServices* services = GetSceneServices();
    if (services == nullptr || !services->GetCameraPosition(camera))
        return;
    renderObject->depthBias = depthBias;
    renderObject->worldBias = worldBias;
}

float SfxBase::GetSortDepth(const Vector3& point, const Vector3& direction) {
    SfxTrackLink* link = GetTrackLink();
    // The link knows a member's placement best; the node is the fallback, then the origin.
    const Vector3 at = link != nullptr             ? link->GetWorld().translation
                       : GetSpaceNode() != nullptr ? GetSpaceNode()->GetWorldPosition()
                                                   : Vector3{};
    const float along = (at - point).Dot(direction);
    // A higher render order lowers the key, as if the effect were nearer. At 10 units along the
    // direction, with no bias offset and order 5, the key is 100 - 5 = 95.
    return along * along + GetBiasOffset() - static_cast<float>(renderOrder);
}

float SfxBase::GetSortDistance(const Vector3& point) {
    SfxTrackLink* link = GetTrackLink();
    const Vector3 at = link != nullptr             ? link->GetWorld().translation
                       : GetSpaceNode() != nullptr ? GetSpaceNode()->GetWorldPosition()
                                                   : Vector3{};
    // The same key over the full distance: an offset of (3, 4, 0) with no bias offset and order 0
    // gives 25.
    return (at - point).LengthSquared() + GetBiasOffset() - static_cast<float>(renderOrder);
}

// ---- Queries ----------------------------------------------------------------------------------------

uint32_t SfxBase::GetMemSize() const {
    uint32_t size = 460 + static_cast<uint32_t>(fileName.size());
    if (const auto* node = dynamic_cast<const SpaceNode*>(GetSpaceNode()))
        size += static_cast<uint32_t>(node->GetMemorySize()) + 4;
    return size;
}

void SfxBase::DumpInfo(utils::IXmlDoc& parent) { DumpElement(parent, "Fx", true); }

XmlView SfxBase::DumpElement(utils::IXmlDoc& parent, const char* elementName, bool withPlacement) {
    XmlView element{parent.AddChild(elementName)};
    if (element == nullptr)
        return element;
    element->SetAttrString("", "name", name);
    element->SetAttrString("", "type", std::to_string(kind).c_str());
    const SfxTrackLink* link = GetTrackLink();
    ISpaceNode* node = GetSpaceNode();
    // At least one of link and node is set past this test, so the choices below can fall back to
    // the node without checking it.
    if (withPlacement && (link != nullptr || node != nullptr)) {
        const Vector3 position = link != nullptr ? link->GetLocal().translation : node->GetPosition();
        const Vector3 world = link != nullptr ? link->GetWorld().translation : node->GetWorldPosition();
        // Reads three floats from x onwards, so Vector3 must keep x, y and z next to each other in
        // that order.
        element->SetAttrString("", "position", math3d::FloatsToString(&position.x, 3).c_str());
        element->SetAttrString("", "world_position", math3d::FloatsToString(&world.x, 3).c_str());
    }
    const bool visible = IsVisible();
    element->SetAttrBool("", "visible", &visible);
    element->SetAttrInt("", "state", &state);
    element->SetAttrFloat("", "frame_rate", &frameRate);
    element->SetAttrFloat("", "cur_time", &curTime);
    return element;
}

bool SfxBase::GetTrackTransform(Vector3* position, math3d::Matrix3* rotation, Vector3* scale) const {
    const SfxTrackLink* link = GetTrackLink();
    if (link == nullptr || link->GetTrack() == nullptr)
        return false;
    // Gives the track's own placement, without the offset and local placement held by the link.
    link->GetTrack()->GetPRS(position, rotation, scale);
    return true;
}

// ---- Dummy ------------------------------------------------------------------------------------------

FxDummy* FxDummy::Create() { return BlockPool<FxDummy, 256>::Instance().New(); }

// The memory belongs to the pool, so a plain delete would be wrong. The template arguments must
// match those in Create, because another block size would name a different pool.
void FxDummy::Destroy() { BlockPool<FxDummy, 256>::Instance().Delete(this); }

size_t FxDummy::GetPoolBytes() { return BlockPool<FxDummy, 256>::Instance().GetCore().GetTotalBytes(); }

}  // namespace zubo::world
