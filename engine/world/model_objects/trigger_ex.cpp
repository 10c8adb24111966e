/*
 * Runs one animation trigger: it either plays a sound event and keeps nothing, or obtains an
 * effect, places it and steers it until it ends. Spawn calls Place for the first effect and reuses
 * it afterwards; Stop chooses the way to end, and Fade, called repeatedly, carries out a fade that
 * Stop began. fadeStep links the two: -1 means no fade, 0 and up the next step. While an effect is
 * held, the trigger listens to its node, so Detach must run before the trigger goes away.
 */
#include "engine/world/model_objects/trigger_ex.h"

#include "engine/audio/i_audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/math3d/matrix3.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/audio_replacement.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::world {
namespace {

using TriggerPool = BlockPool<TriggerEx, TriggerEx::kTriggersPerBlock, 16>;

}  // namespace

TriggerEx* TriggerEx::Create(ModelSkeletal& owner, ISfxFactory& factory, const char* name, uint32_t flags,
                             int16_t socket) {
    return TriggerPool::Instance().New(owner, factory, name, flags, socket);
}

size_t TriggerEx::GetPooledCount() { return TriggerPool::Instance().GetLiveCount(); }

TriggerEx::TriggerEx(ModelSkeletal& owner, ISfxFactory& factory, const char* name, uint32_t flags, int16_t socket)
    : flags(flags), name(name != nullptr ? name : ""), socket(socket), owner(owner), factory(factory) {}

bool TriggerEx::Spawn() {
    ISpaceNode* node = owner.GetSpaceNode();
    if (node == nullptr) {
        return false;
    }
    // Sound is tested first, so a trigger with both flags plays the event and spawns nothing. The
    // result is false even when the event played, as there is no effect to follow.
    if ((flags & kSound) != 0) {
        if (auto* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio)) {
            const Vector3& at = node->GetWorldPosition();
            const float position[3] = {at.x, at.y, at.z};
            const std::string event =
                AudioReplacement::Instance().Replace(owner.GetSoundSettings().replaceIndex, name.c_str());
            audio->PlayEvent(event.c_str(), owner.GetVolume(), position, nullptr, nullptr, -1.0f);
        }
        return false;
    }
    if ((flags & kSpawn) == 0) {
        return false;
    }
    if (effect == nullptr && !Place()) {
        return false;
    }
    if (socket == kModelNode) {
        // An effect in the model's scene does not follow the model, so every Spawn moves it to
        // where the model stands now.
        UpdateTransform(node->GetWorldMatrix());
    } else if ((flags & kDoNotAttach) != 0) {
        Matrix matrix;
        // The socket's place is sampled once per Spawn. If the socket gives no matrix, the effect
        // restarts where it was. An attached effect needs neither branch, since its socket places
        // it.
        if (owner.GetSocketMatrix(static_cast<uint16_t>(socket), matrix, AnimationComponent::kSpaceWorld)) {
            UpdateTransform(matrix);
        }
    }
    Restart();
    return true;
}

bool TriggerEx::Place() {
    // A cached effect of this file is preferred, and a new one is made only when there is none.
    ISfxBase* made = factory.TakeCachedSfx(name.c_str());
    if (made == nullptr)
        made = factory.CreateSfx(name.c_str(), 0);
    if (made == nullptr) {
        return false;
    }
    ISpaceNode* node = owner.GetSpaceNode();
    if (socket == kModelNode || (flags & kDoNotAttach) != 0) {
        if (auto* scene = dynamic_cast<IObjectScene*>(node->GetScene())) {
            scene->AddObject(made);
        }
    } else if (owner.AttachToSocket(made, static_cast<uint16_t>(socket), -1, 0)) {
        if (ISpaceNode* attached = made->GetSpaceNode()) {
            attached->SetInheritFlag(bindFlags);
        }
    }
    ISpaceNode* placed = made->GetSpaceNode();
    // Catches both ways of failing above, a scene that takes no objects and a refused socket:
    // either may leave the effect without a node to listen to.
    if (placed == nullptr) {
        common::LogError("fatal error! invalid trigger!");
        made->Release();
        return false;
    }
    effect = made;
    // Registered only after placing, because an attach notice arriving here would make the trigger
    // forget the effect.
    placed->AddListener(this);
    return true;
}

void TriggerEx::UpdateTransform(const Matrix& matrix) {
    ISpaceNode* node = effect != nullptr ? effect->GetSpaceNode() : nullptr;
    if (node == nullptr) {
        return;
    }
    Vector3 translation;
    Matrix rotation;
    Vector3 scale;
    // A matrix that cannot be decomposed leaves the node as it is.
    if (!matrix.Decompose(translation, rotation, scale)) {
        return;
    }
    // Each bit copies one part: with bindFlags 5 scale and position are set and the rotation
    // stays. The default value has all three bits.
    if ((bindFlags & 4) != 0) {
        node->SetScale(scale);
    }
    if ((bindFlags & 2) != 0) {
        node->SetRotation(math3d::Matrix3::FromMatrix4(rotation));
    }
    if ((bindFlags & 1) != 0) {
        node->SetPosition(translation);
    }
}

void TriggerEx::Restart() {
    if (effect == nullptr) {
        return;
    }
    effect->Restart();
    if (auto* base = dynamic_cast<SfxBase*>(effect)) {
        base->SetAlphaPercent(1.0f);
        base->SetVolume(owner.GetVolume());
    }
    // Cancels a running fade, so a trigger spawned again while fading is not shut down by the next
    // Fade.
    fadeStep = -1;
}

bool TriggerEx::Fade() {
    if (effect == nullptr || effect->GetState() == ISfxBase::kShutdown) {
        return false;
    }
    // Nothing to step, but the effect still lives: it is winding down by itself, no fade has
    // begun, or the flags ask for none.
    if (effect->GetState() == ISfxBase::kShuttingDown || fadeStep < 0 || (flags & kFadeOutStop) == 0) {
        return true;
    }
    if (fadeStep > kLastFadeStep) {
        effect->Shutdown(false);
        return false;
    }
    if (auto* base = dynamic_cast<SfxBase*>(effect)) {
        // Alpha falls from 1 at step 0 through about 0.57 at step 3 to 0 at step 7; the call after
        // that shuts the effect down.
        base->SetAlphaPercent(1.0f - static_cast<float>(fadeStep) / static_cast<float>(kLastFadeStep));
    }
    ++fadeStep;
    return true;
}

void TriggerEx::Stop() {
    // A fade already under way is left alone, so a second Stop does not start it over.
    if (effect == nullptr || effect->GetState() == ISfxBase::kShutdown || fadeStep >= 0) {
        return;
    }
    // Smooth stop takes precedence over fading out. A looping effect would not end by itself, so
    // it is shut down at once.
    if ((flags & kSmoothStop) != 0) {
        if (effect->IsLoop()) {
            common::LogWarning("Can not use TRIGGER_SMOOTH_STOP for sfx trigger which is looping!");
            effect->Shutdown(false);
        } else {
            effect->SetState(ISfxBase::kShuttingDown);
        }
    } else if ((flags & kFadeOutStop) != 0) {
        fadeStep = 0;
    } else if ((flags & kAutoStop) == 0) {
        effect->Shutdown(false);
    }
}

void TriggerEx::Redefine(const char* newName, uint32_t newFlags) {
    // The socket and the bind flags stay as they were.
    Destroy();
    name = newName != nullptr ? newName : "";
    flags = newFlags;
    fadeStep = -1;
}

void TriggerEx::Detach() {
    if (effect == nullptr) {
        return;
    }
    if (ISpaceNode* node = effect->GetSpaceNode()) {
        node->RemoveListener(this);
    }
    effect = nullptr;
}

void TriggerEx::Destroy() {
    if (effect == nullptr) {
        return;
    }
    // Held in a local because Detach clears the member before the effect is handed to the factory.
    ISfxBase* going = effect;
    if ((going->GetState() & 1) != 0) {
        going->Shutdown(false);
    }
    Detach();
    // Kept for the next trigger of the same file.
    factory.CacheSfx(going);
}

void TriggerEx::Release() {
    --references;
    if (references < 0) {
        common::LogError("TriggerEx::Release: Invalid reference count, fatal internal error!");
        references = 0;
    }
    if (references == 0) {
        // The destructor does not give the effect back, so without this the node would keep a
        // listener that no longer exists.
        Destroy();
        TriggerPool::Instance().Delete(this);
    }
}

}  // namespace zubo::world
