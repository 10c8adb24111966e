/*
 * Turns animation events into changes on a model's sockets and bones. CreateTrigger picks the
 * class from the definition's type, and Fire then gets its socket object through Fetch and starts
 * or stops it as spark says. When the object is still loading, Fetch posts a PendingCreation event
 * and leaves its id with the host; OnObjectArrived later runs the same Fire again with arriving
 * set. CancelPending takes that id back, so that a late arrival does not start what was stopped
 * meanwhile. Stopped speakers and models go back through RecycleSocketObject at once, effects when
 * SfxShutDownListener is told of their shutdown.
 */
#include "engine/world/model_objects/anim_trigger.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>

#include "engine/audio/i_audio.h"
#include "engine/game/async_event.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_game.h"
#include "engine/math3d/matrix3.h"
#include "engine/math3d/transform.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_speaker.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/audio_replacement.h"
#include "engine/world/model/anim_trigger_sets.h"

namespace zubo::world {
namespace {

// The inherit bits of position, rotation and scale; with the animation bit, what a placed-once
// effect stops taking from the model.
constexpr uint32_t kInheritPrs = 7;
constexpr uint32_t kInheritPrsAndAnimation = 0x107;
// A bit of the socket's bind type, outside the inherit bits so that one value carries both: 0x13
// means place once, taking position (1) and rotation (2) but not scale (4).
constexpr uint32_t kPlaceOnce = 0x10;

// The event that waits for a socket object loading in the background and fires its trigger again.
struct PendingCreation {
    // Borrowed pointers: the event owns none of the three, so it must be dropped before any of
    // them is destroyed. IsFor is the test for that.
    AnimTrigger* trigger;
    ModelSkeletal* model;
    Model* host;
    uint16_t socket;
    uint16_t object;
    // True when host is a model hung on the trigger's socket; socket and object then name a place
    // on that host. When false, host is the firing model itself.
    bool child;

    void operator()() const { trigger->OnObjectArrived(*model, *host, socket, object, child); }
    // Dropped when either model goes or resets its meshes, or the trigger goes with its tables.
    bool IsFor(const void* object) const { return object == model || object == host || object == trigger; }
};

// Null goes in and comes out as null, and so does an object of another type, so results of Fetch
// and GetSocketObj can be passed without a test. AsSpeaker and AsModel work alike.
SfxBase* AsEffect(ISpaceObject* object) {
    return object != nullptr && object->GetType() == kEffectObject ? dynamic_cast<SfxBase*>(object) : nullptr;
}

ISpeaker* AsSpeaker(ISpaceObject* object) {
    return object != nullptr && object->GetType() == kSpeakerObject ? dynamic_cast<ISpeaker*>(object) : nullptr;
}

Model* AsModel(ISpaceObject* object) {
    return object != nullptr && object->GetType() == kModelObject ? dynamic_cast<Model*>(object) : nullptr;
}

bool IsPlaying(const ISfxBase& effect) { return effect.GetState() == ISfxBase::kActive; }

void Hide(ISpaceObject& object) {
    if (IVisibleObject* visible = object.AsVisibleObject())
        visible->SetVisible(false, false, false);
}

void ShowAs(ISpaceObject& object, bool visible) {
    if (IVisibleObject* shown = object.AsVisibleObject())
        shown->SetVisible(visible, false, false);
}

// The socket's world matrix onto the node: the whole of it, or the components the flags name.
void PlaceOnce(ISpaceNode& node, const Matrix& world, uint32_t flags) {
    // With flags 0x17 all three low bits are set and the matrix is taken whole, without a
    // decomposition. With 0x15 the low bits are 5, so scale and position are set and the node
    // keeps its own rotation.
    if ((flags & kInheritPrs) == kInheritPrs) {
        node.SetWorldMatrix(world);
        return;
    }
    Vector3 translation;
    Matrix rotation;
    Vector3 scale;
    // A matrix that cannot be split leaves the node exactly as it was, since nothing has been set
    // yet.
    if (!world.Decompose(translation, rotation, scale))
        return;
    if ((flags & 4) != 0)
        node.SetWorldScale(scale);
    if ((flags & 2) != 0)
        node.SetWorldRotation(math3d::Matrix3::FromMatrix4(rotation));
    if ((flags & 1) != 0)
        node.SetWorldPosition(translation);
}

// A speaker's parameter text "name:value" as the event parameter it names.
void ApplyParam(const char* param, const std::function<void(const char*, float)>& set) {
    // "gear:2" sets gear to 2. Text that is empty or has no colon sets nothing, and a colon with
    // no number after it gives 0, as strtof does. The text must be zero-terminated, which the
    // SpeakerTrigger constructor sees to.
    const char* colon = std::strchr(param, ':');
    if (param[0] == '\0' || colon == nullptr)
        return;
    const std::string name(param, static_cast<size_t>(colon - param));
    set(name.c_str(), std::strtof(colon + 1, nullptr));
}

// "project.ext:event": the event path, or null when the file name has no point or no colon after it.
const char* EventOfSpeakerFile(const char* file) {
    // The colon is looked for only after the first point: "cars.bank:engine/start" gives
    // "engine/start", while a colon before the point is passed over. The result points into the
    // file name and lives no longer than it.
    const char* point = file != nullptr ? std::strchr(file, '.') : nullptr;
    const char* colon = point != nullptr ? std::strchr(point, ':') : nullptr;
    return colon != nullptr ? colon + 1 : nullptr;
}

}  // namespace

AnimTrigger::AnimTrigger(const AnimTriggerAction& definition)
    : socket(definition.socket),
      object(definition.object),
      kind(definition.type),
      spark(definition.spark),
      animChangedRespond(definition.animChangedRespond),
      animStoppedRespond(definition.animStoppedRespond),
      animStoppedInheritNoSpace(definition.animStoppedInheritNoSpace),
      smooth(definition.smooth) {}

ISpaceObject* AnimTrigger::Fetch(ModelSkeletal& model, Model& host, uint16_t onSocket, uint16_t onObject, bool child) {
    // With on-demand objects switched on, the first request only asks for what is there; creation
    // is then allowed only once the object has arrived.
    const bool create = arriving || !GetWorldSwitches().onDemandBoundObject;
    common::AsyncData* task = nullptr;
    ISpaceObject* found = host.GetSocketObj(onSocket, onObject, create, &task);
    if (found != nullptr) {
        // Objects on a child model's sockets are left out, because their socket and object numbers
        // belong to that host and would name the wrong place on the firing model.
        if (!child)
            model.TouchBoundObject(onSocket, onObject);
        return found;
    }
    // A load the request just started answers only when asked again without creating.
    if (task == nullptr && create && !arriving)
        host.GetSocketObj(onSocket, onObject, false, &task);
    game::IGame* game = GetWorldServices().game;
    // Without a task there is nothing to wait for. While an arrival is being handled no further
    // event is posted, so an object that still cannot be had does not make the trigger wait again
    // and again.
    if (task == nullptr || game == nullptr || arriving)
        return nullptr;
    auto* event = new common::AsyncEvent<PendingCreation>(
        task, PendingCreation{this, &model, &host, onSocket, onObject, child}, false);
    game->PostEvent(event);
    // One waiting event is kept per socket and object. If the host held id 7 and the new event is
    // 9, the host now holds 9 and event 7 is removed; 0 means that none was held.
    const uint32_t older = host.SetSocketObjectValue(onSocket, onObject, event->GetId());
    if (older != 0 && older != event->GetId())
        game->RemoveEventById(older);
    return nullptr;
}

void AnimTrigger::OnObjectArrived(ModelSkeletal& model, Model& host, uint16_t onSocket, uint16_t onObject, bool child) {
    // The id is taken first because its event is the one now running; left in place, a later
    // CancelPending would try to remove an event that is already spent.
    host.TakeSocketObjectValue(onSocket, onObject);
    arriving = true;
    if (!child) {
        // The whole Fire runs again rather than just its last part, so spark, visibility and
        // volume are read as they are now, not as they were when the load began.
        Fire(model);
    } else if (ISpaceObject* made = Fetch(model, host, onSocket, onObject, true)) {
        OnChildArrived(model, host, *made);
    }
    // The flag must be cleared here, since the trigger serves later firings too and Fetch would go
    // on creating at once and never wait.
    arriving = false;
}

ISpaceObject* AnimTrigger::HeldOrCancel(ModelSkeletal& model) {
    // Asks without creating: undoing an action must not bring its object into being.
    ISpaceObject* found = model.GetSocketObj(socket, object, false, nullptr);
    if (found == nullptr)
        CancelPending(model, socket, object);
    return found;
}

void AnimTrigger::CancelPending(Model& host, uint16_t onSocket, uint16_t onObject) {
    // The id leaves the host even when there is no game to remove the event from. With no id held,
    // nothing is removed, so callers need not check first.
    const uint32_t id = host.TakeSocketObjectValue(onSocket, onObject);
    if (game::IGame* game = GetWorldServices().game; game != nullptr && id != 0)
        game->RemoveEventById(id);
}

void SfxTrigger::Fire(ModelSkeletal& model) {
    if (spark != kSparkStart && spark != kSparkStop)
        return;
    ISpaceObject* found = Fetch(model, model, socket, object, false);
    SfxBase* effect = AsEffect(found);
    // The object follows the model's frame skipping on each firing, as the model's setting may
    // have changed since the last one.
    if (found != nullptr && found->IsFrameSkippingEnabled() != model.IsFrameSkippingEnabled())
        found->EnableFrameSkipping(model.IsFrameSkippingEnabled());
    if (effect != nullptr)
        effect->SetShutdownListener(&SfxShutDownListener::Instance());
    if (found == nullptr) {
        // A stop drops the wait, including one Fetch has just queued for this very call. A start
        // keeps it, so that the effect begins when it arrives.
        if (spark == kSparkStop)
            CancelPending(model, socket, object);
        return;
    }
    if (effect == nullptr) {
        common::LogError("%s has invalid sfx trigger!", model.GetFilename().c_str());
        return;
    }
    if (spark == kSparkStart) {
        // An effect already playing is left to run on: reaching the same event twice does not
        // restart it.
        if (!IsPlaying(*effect))
            Start(model, *effect);
    } else {
        Stop(*effect);
    }
    if (game::IGame* game = GetWorldServices().game; game != nullptr && effect->IsFirstPerson())
        game->CountFirstPersonEffect();
}

void SfxTrigger::Start(ModelSkeletal& model, SfxBase& effect) {
    if (ISpaceNode* node = effect.GetSpaceNode()) {
        const uint32_t bind = model.GetSocketBindType(socket);
        if ((bind & kPlaceOnce) == 0) {
            // The three low bits come from the socket and the others stay the node's own: node
            // flags 0x105 with bind 3 become 0x103. The identity transform then puts the effect
            // right on the socket.
            node->SetInheritFlag((node->GetInheritFlag() & ~kInheritPrs) | (bind & kInheritPrs));
            node->SetTransform(math3d::Transform());
        } else {
            Matrix world;
            if (model.GetSocketMatrix(socket, world, AnimationComponent::kSpaceWorld))
                PlaceOnce(*node, world, bind);
            // Here the low bits of bind chose only what was copied once. The node stops inheriting
            // position, rotation, scale and animation altogether, so the effect stays behind when
            // the model moves on.
            node->SetInheritFlag(node->GetInheritFlag() & ~kInheritPrsAndAnimation);
        }
    }
    effect.SetRenderLevel(model.GetRenderLevel());
    effect.Restart();
    // Visibility and volume are copied from the model at this moment, so an effect started on a
    // hidden model starts hidden.
    effect.SetVisible(model.IsVisible(), false, false);
    effect.SetVolume(model.GetVolume());
}

void SfxTrigger::Stop(SfxBase& effect) {
    if (!smooth) {
        effect.Shutdown(false);
        effect.SetVisible(false, false, false);
    } else if (IsPlaying(effect)) {
        // The effect stays visible while it winds down. The listener has to be set before the
        // state changes, or the end of the shutdown could pass without the effect going back to
        // its socket.
        effect.SetShutdownListener(&SfxShutDownListener::Instance());
        effect.SetState(ISfxBase::kShuttingDown);
    }
}

void SfxTrigger::Undo(ModelSkeletal& model, bool respond) {
    ISpaceObject* found = respond ? HeldOrCancel(model) : nullptr;
    SfxBase* effect = AsEffect(found);
    if (effect == nullptr)
        return;
    Stop(*effect);
    ISpaceNode* node = effect->GetSpaceNode();
    if (animStoppedInheritNoSpace && node != nullptr) {
        // The world transform is read while the node still inherits and written back once it does
        // not; otherwise the effect would jump as the parent's part of its transform fell away.
        const math3d::Transform world = node->GetWorldTransform();
        node->SetInheritFlag(node->GetInheritFlag() & ~kInheritPrs);
        node->SetWorldTransform(world);
    }
}

SpeakerTrigger::SpeakerTrigger(const AnimTriggerAction& definition)
    : AnimTrigger(definition), createNew(definition.createNew) {
    // Cut to the field rather than refused: the definition stays usable.
    const size_t length = std::min(definition.param.size(), kParamField - 1);
    std::memcpy(param, definition.param.data(), length);
    param[length] = '\0';
}

void SpeakerTrigger::Fire(ModelSkeletal& model) {
    // The event path is needed only by PlayNew, but a file name without one ends the call for a
    // socket speaker as well.
    const char* event = EventOfSpeakerFile(model.GetSocketObjFile(socket, object));
    if (event == nullptr)
        return;
    // A new sound leaves the socket's speaker untouched. Only a start goes this way; a stop with
    // createNew set still works on the socket object below.
    if (spark == kSparkStart && createNew) {
        PlayNew(model, event);
        return;
    }
    if (spark != kSparkStart && spark != kSparkStop)
        return;
    ISpaceObject* found = Fetch(model, model, socket, object, false);
    if (found == nullptr) {
        CancelPending(model, socket, object);
        return;
    }
    ISpeaker* speaker = AsSpeaker(found);
    if (speaker == nullptr) {
        common::LogError("Invalid trigger, object is not a speaker!");
        return;
    }
    // Stopping comes first for both sparks, so a start on a speaker that is already sounding
    // begins it anew.
    speaker->Stop();
    if (spark == kSparkStop) {
        model.RecycleSocketObject(*found, socket, object);
        return;
    }
    speaker->Play();
    speaker->SetEventParameter("3rd", model.IsFirstPerson() ? 1.0f : 0.0f);
    ApplyParam(param, [speaker](const char* name, float value) { speaker->SetEventParameter(name, value); });
    speaker->SetVolume(model.GetVolume());
}

void SpeakerTrigger::PlayNew(ModelSkeletal& model, const char* event) {
    auto* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio);
    if (audio == nullptr || !audio->IsInitialized())
        return;
    // Without a node the sound is placed at the origin. The translation of bone 0 replaces either
    // position when the sound settings ask for it and the matrix can be had.
    Vector3 at = model.GetSpaceNode() != nullptr ? model.GetSpaceNode()->GetWorldPosition() : Vector3();
    Matrix bone;
    if (model.GetSoundSettings().useBonePosition && model.GetBoneMatrix(0, bone))
        at = bone.GetTranslation();
    const float position[3] = {at.x, at.y, at.z};
    audio::IAudioEvent* played = nullptr;
    // The replaced name is held in a local string because PlayEvent is given a pointer to its
    // characters.
    const std::string replaced = AudioReplacement::Instance().Replace(model.GetSoundSettings().replaceIndex, event);
    if (!audio->PlayEvent(replaced.c_str(), 1.0f, position, &played, nullptr, -1.0f) || played == nullptr)
        return;
    played->SetParameter("3rd", model.IsFirstPerson() ? 1.0f : 0.0f);
    ApplyParam(param, [played](const char* name, float value) { played->SetParameter(name, value); });
    const float still[3] = {0.0f, 0.0f, 0.0f};
    played->Set3DAttributes(position, still);
    played->SetVolume(model.GetVolume());
    // The sound plays on; the handle goes back.
    played->Release();
}

void SpeakerTrigger::Undo(ModelSkeletal& model, bool respond) {
    // With createNew there is nothing to stop: PlayNew gave its handle back and kept no link to
    // the sound.
    if (createNew || !respond)
        return;
    ISpaceObject* found = model.GetSocketObj(socket, object, false, nullptr);
    if (ISpeaker* speaker = AsSpeaker(found)) {
        speaker->Stop();
        model.RecycleSocketObject(*found, socket, object);
    }
}

void SpeakerTrigger::PauseSound(ModelSkeletal& model, bool paused) {
    ISpaceObject* found = Fetch(model, model, socket, object, false);
    if (found == nullptr) {
        CancelPending(model, socket, object);
        return;
    }
    if (ISpeaker* speaker = AsSpeaker(found))
        speaker->SetPaused(paused);
}

void ModelTrigger::Fire(ModelSkeletal& model) {
    if (spark != kSparkStart && spark != kSparkStop)
        return;
    ISpaceObject* found = Fetch(model, model, socket, object, false);
    if (found == nullptr) {
        if (spark == kSparkStop)
            CancelPending(model, socket, object);
        return;
    }
    Model* shown = AsModel(found);
    if (spark == kSparkStart) {
        if (shown != nullptr)
            Start(model, *shown);
        return;
    }
    // Objects on the shown model's sockets are shut down before the model itself is recycled. An
    // object that is not a model is still hidden and recycled.
    if (shown != nullptr)
        Stop(*shown);
    Hide(*found);
    model.RecycleSocketObject(*found, socket, object);
}

void ModelTrigger::Start(ModelSkeletal& model, Model& shown) {
    // Only a skinned model has an animation to play; a plain one goes straight on to its sockets.
    if (auto* skinned = dynamic_cast<ModelSkeletal*>(&shown)) {
        if (AnimationComponent* animation = skinned->GetAnimation())
            animation->PlayAnimation(0, 0.0f, 0, 0.0f, 2, 1.0f, 1);
    }
    for (uint32_t s = 0; s < shown.GetSocketCount(); ++s) {
        const auto onSocket = static_cast<uint16_t>(s);
        for (uint32_t o = 0; o < shown.GetSocketObjCount(s); ++o) {
            // The firing model is passed along with the shown one as host, so a waiting event
            // knows both. Null children are skipped here; one that an event was queued for is
            // finished by OnChildArrived.
            ISpaceObject* child = Fetch(model, shown, onSocket, static_cast<uint16_t>(o), true);
            SfxBase* effect = AsEffect(child);
            if (effect != nullptr && !IsPlaying(*effect))
                effect->Restart();
            if (child != nullptr)
                ShowAs(*child, true);
        }
    }
    shown.SetVisible(true, false, false);
}

void ModelTrigger::OnChildArrived(ModelSkeletal&, Model& parent, ISpaceObject& child) {
    if (SfxBase* effect = AsEffect(&child)) {
        // A playing effect keeps both its run and its present visibility.
        if (IsPlaying(*effect))
            return;
        effect->Restart();
    }
    // The parent may have been hidden while the child was loading, so the child takes the parent's
    // visibility as it is now, where Start simply shows it.
    ShowAs(child, parent.IsVisible());
}

void ModelTrigger::Stop(Model& shown) {
    game::IGame* game = GetWorldServices().game;
    for (uint32_t s = 0; s < shown.GetSocketCount(); ++s) {
        const auto onSocket = static_cast<uint16_t>(s);
        for (uint32_t o = 0; o < shown.GetSocketObjCount(s); ++o) {
            const auto onObject = static_cast<uint16_t>(o);
            common::AsyncData* task = nullptr;
            ISpaceObject* child = shown.GetSocketObj(onSocket, onObject, false, &task);
            if (child != nullptr) {
                if (SfxBase* effect = AsEffect(child))
                    effect->Shutdown(false);
                // The stop reaches any child object that is present, effect or not, and asks
                // without creating, so stopping a model loads nothing. For a child still loading,
                // its wait is dropped instead.
                Hide(*child);
            } else if (task != nullptr && shown.TakeSocketObjectValue(onSocket, onObject) != 0 && game != nullptr) {
                game->RemoveEventsFor(task);
            }
        }
    }
}

void ModelTrigger::Undo(ModelSkeletal& model, bool respond) {
    ISpaceObject* found = respond ? HeldOrCancel(model) : nullptr;
    if (found == nullptr)
        return;
    Hide(*found);
    model.RecycleSocketObject(*found, socket, object);
}

BoneTrigger::BoneTrigger(const AnimTriggerAction& definition) : AnimTrigger(definition), bone(definition.bone) {}

void BoneTrigger::Fire(ModelSkeletal& model) {
    AnimationComponent* animation = model.GetAnimation();
    if (bone == 0xFF || animation == nullptr || (spark != kSparkStart && spark != kSparkStop))
        return;
    Animator& animator = animation->GetAnimator();
    // Tested before both uses below, as the bone number comes from the definition and the skeleton
    // may have fewer bones: with 40 bones, 39 is the last one accepted.
    if (bone >= animator.boneMatrices.size())
        return;
    // A start changes only this flag and leaves the matrix alone; a stop also overwrites the
    // matrix with an unrotated one, 1000000 units out on each axis.
    animator.SetBoneDisconnected(bone, spark == kSparkStop);
    if (spark == kSparkStop) {
        Matrix far = Matrix::Identity();
        far.SetTranslation(Vector3(kFarAway, kFarAway, kFarAway));
        animator.boneMatrices[bone] = far;
    }
}

SfxShutDownListener& SfxShutDownListener::Instance() {
    static SfxShutDownListener listener;
    return listener;
}

void SfxShutDownListener::OnShutDown(SfxBase* effect) {
    // The owning model is found through the node's parent, so this relies on the effect still
    // being attached when it reports; ShouldDetach answers false. An effect that hangs under
    // something other than a model is left alone.
    ISpaceNode* node = effect != nullptr ? effect->GetSpaceNode() : nullptr;
    ISpaceNode* parent = node != nullptr ? node->GetParent() : nullptr;
    Model* model = parent != nullptr ? AsModel(parent->GetObject()) : nullptr;
    if (model == nullptr)
        return;
    uint16_t onSocket = 0;
    uint16_t onObject = 0;
    // The socket and object numbers come from the node's own binding, which is why one listener
    // without state can serve effects of different triggers.
    node->GetBindInfo(&onSocket, &onObject, nullptr, nullptr);
    model->RecycleSocketObject(*effect, onSocket, onObject);
}

std::unique_ptr<AnimTrigger> CreateTrigger(const AnimTriggerAction& definition) {
    switch (definition.type) {
        case AnimTrigger::kMorph:
            // Morph targets fire through cue events; here every notification is a no-op.
            return std::make_unique<AnimTrigger>(definition);
        case AnimTrigger::kSfx:
            return std::make_unique<SfxTrigger>(definition);
        case AnimTrigger::kSpeaker:
            return std::make_unique<SpeakerTrigger>(definition);
        case AnimTrigger::kModel:
            return std::make_unique<ModelTrigger>(definition);
        case AnimTrigger::kBone:
            return std::make_unique<BoneTrigger>(definition);
        default:
            // Callers must be ready for null, as the type comes from the definition.
            return nullptr;
    }
}

}  // namespace zubo::world
