// The trigger events that act on objects of the scene: effects, models and their fading.
#include <cstdint>

#include "engine/render/i_material.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/scene/scene.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/scene/trigger_events.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/model/sub_mesh.h"

namespace zubo::world {
namespace {

// Null both when the scene has no manager for the kind and when the manager finds no such name.
ISpaceObject* FindTriggerTarget(const Scene& scene, uint32_t kind, const char* name) {
    IObjectMgr* mgr = scene.GetObjectMgr(kind);
    return mgr != nullptr ? mgr->FindByName(name) : nullptr;
}

// The cast passes a null on, so one test by the caller covers a missing object and one that is no
// Model.
Model* FindTriggerModel(const Scene& scene, const char* name) {
    return dynamic_cast<Model*>(FindTriggerTarget(scene, kModelObject, name));
}

// Only a ModelSkeletal can give a component here; for other models the result is null and the
// callers play or stop nothing.
AnimationComponent* AnimationOf(Model& model) {
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    return skinned != nullptr ? skinned->GetAnimation() : nullptr;
}

// The model's entry animation: transit -1 (the clip's own), the default transit, from the start, looped as
// the animation file says, at full speed.
void PlayTriggerAnimation(Model& model, uint16_t animation) {
    if (AnimationComponent* component = AnimationOf(model))
        component->PlayAnimation(animation, -1.0f, 16, 0.0f, 2, 1.0f, 1);
}

// Calls apply on the material of each sub-mesh, passing over those that are null or have no
// material, so apply may take a reference.
template <typename Apply>
void ForEachSubMaterial(Model& model, Apply apply) {
    for (uint32_t i = 0; i < model.GetSubMeshCount(); ++i) {
        SubMesh* subMesh = model.GetSubMesh(i);
        if (render::IMaterial* material = subMesh != nullptr ? subMesh->GetMaterial() : nullptr)
            apply(*material);
    }
}

// Serves as the sample by which the visibility event judges the whole model's transparent mode.
render::IMaterial* FirstSubMaterial(Model& model) {
    SubMesh* subMesh = model.GetSubMesh(0);
    return subMesh != nullptr ? subMesh->GetMaterial() : nullptr;
}

// Transparent mode 1 opaque, 2 blended.
void SetModelOpaque(Model& model) {
    // The counterpart of SceneVisibilityEvent::OnEnter, which sets mode 2 and turns instancing off
    // for the fade. Both settings have to be put back together.
    ForEachSubMaterial(model, [](render::IMaterial& material) { material.SetTransparentMode(1); });
    model.EnableInstancing(true);
}

// object must not be null. One without a visible side is left alone.
void ShowObject(ISpaceObject* object, bool on) {
    if (IVisibleObject* visible = object->AsVisibleObject())
        visible->SetVisible(on, false, false);
}

}  // namespace

// ---- Effects -----------------------------------------------------------------------------------

void SceneSfxEvent::OnEnter(Scene& scene) {
    auto* effect = dynamic_cast<ISfxBase*>(FindTriggerTarget(scene, kEffectObject, target));
    if (effect != nullptr) {
        // Toggles the effect. wasPlaying records which way it went for OnLeave: 0 when the entry
        // stopped a playing effect, 1 when it started a still one.
        if (effect->GetState() == ISfxBase::kActive) {
            effect->Shutdown(true);
            wasPlaying = 0;
        } else {
            wasPlaying = 1;
            effect->Restart();
        }
    }
    // Both changes happen at once, so there is nothing for an update to carry on.
    active = 0;
}

// Does the reverse of the entry: restarts the effect that was stopped, or shuts down the one that
// was started.
void SceneSfxEvent::OnLeave(Scene& scene) {
    auto* effect = dynamic_cast<ISfxBase*>(FindTriggerTarget(scene, kEffectObject, target));
    if (effect == nullptr)
        return;
    if (wasPlaying == 0)
        effect->Restart();
    else
        effect->Shutdown(true);
}

// Outside the zone the exit has already undone the entry; doing so again would toggle the effect
// once too often.
void SceneSfxEvent::Reset(Scene& scene, bool entered) {
    if (entered)
        OnLeave(scene);
}

// ---- Models ------------------------------------------------------------------------------------

void SceneModelEvent::OnEnter(Scene& scene) {
    Model* model = FindTriggerModel(scene, target);
    if (model == nullptr)
        return;
    model->SetVisible(true, false, false);
    // Only the low 16 bits name the animation: 0x10005 plays 5.
    PlayTriggerAnimation(*model, static_cast<uint16_t>(values[0] & 0xFFFF));
    // Lets Update watch for the end of the animation.
    active = 1;
}

// Leaves active as it is, so an event with kHideWhenPlayedFlag that is still active also waits for
// the exit animation before it hides the model.
void SceneModelEvent::OnLeave(Scene& scene) {
    // -1 (absent) plays nothing.
    if (static_cast<uint32_t>(values[1]) >= 0xFFFFu)
        return;
    if (Model* model = FindTriggerModel(scene, target)) {
        model->SetVisible(true, false, false);
        PlayTriggerAnimation(*model, static_cast<uint16_t>(values[1]));
    }
}

// Without kHideWhenPlayedFlag this changes nothing and the event stays active after an entry. With
// it, the model is hidden once and active is cleared, so a later update does not hide it again.
bool SceneModelEvent::Update(Scene& scene) {
    if (active != 0 && (function & kHideWhenPlayedFlag) != 0) {
        if (Model* model = FindTriggerModel(scene, target)) {
            AnimationComponent* component = AnimationOf(*model);
            // A model with no animation component counts as having finished, and is hidden on the
            // first update.
            if (component == nullptr ||
                !component->IsPlaying(AnimationComponent::kNone, AnimationComponent::kKindSkeletal)) {
                model->SetVisible(false, false, false);
                active = 0;
            }
        }
    }
    return active != 0;
}

// Shows the model even if Update has hidden it, and stops its skeletal animation.
void SceneModelEvent::Reset(Scene& scene, bool) {
    Model* model = FindTriggerModel(scene, target);
    if (model == nullptr)
        return;
    model->SetVisible(true, false, false);
    if (AnimationComponent* component = AnimationOf(*model))
        component->StopAnimation(AnimationComponent::kNone, AnimationComponent::kKindSkeletal);
}

// ---- Visibility --------------------------------------------------------------------------------

SceneVisibilityEvent::Target SceneVisibilityEvent::Find(Scene& scene) const {
    // Tries models first, then effects, then groups, and the first kind with that name wins. At
    // most one of object and group is set; model and effect are typed views of object, and stay
    // null if the cast fails.
    Target found;
    found.object = FindTriggerTarget(scene, kModelObject, target);
    found.model = dynamic_cast<Model*>(found.object);
    if (found.object == nullptr) {
        found.object = FindTriggerTarget(scene, kEffectObject, target);
        found.effect = dynamic_cast<SfxBase*>(found.object);
    }
    if (found.object == nullptr)
        found.group = scene.GetObjectGroup(target, false);
    return found;
}

// Starts the fade out. alpha is not set here, so an entry during a fade in goes on from the level
// reached.
void SceneVisibilityEvent::OnEnter(Scene& scene) {
    lastUpdate = TriggerEventNow();
    alphaSpeed = -kAlphaSpeed;
    active = 0;
    const Target found = Find(scene);
    if (found.object != nullptr) {
        ShowObject(found.object, true);
        render::IMaterial* first = found.model != nullptr ? FirstSubMaterial(*found.model) : nullptr;
        // Only a model whose first material is opaque is prepared. One already in another mode,
        // such as a model still fading, keeps its materials' alpha and does not flash to 255.
        if (first != nullptr && first->GetTransparentMode() == 1) {
            ForEachSubMaterial(*found.model, [](render::IMaterial& material) {
                material.SetTransparentMode(2);
                material.SetAlpha(255);
            });
            found.model->EnableInstancing(false);
        }
    } else if (found.group != nullptr) {
        found.group->BeginFade();
    } else {
        // Nothing has the name, so active stays 0 and Update does no work.
        return;
    }
    active = 1;
}

// Starts the fade in from the present alpha. The object is shown first because a completed fade
// out has hidden it.
void SceneVisibilityEvent::OnLeave(Scene& scene) {
    alphaSpeed = kAlphaSpeed;
    active = 0;
    const Target found = Find(scene);
    if (found.object != nullptr) {
        ShowObject(found.object, true);
        active = 1;
    } else if (found.group != nullptr) {
        found.group->FadeToZero();
        active = 1;
    }
    // Restarts the clock, so the time spent hidden is not counted as fading in the first update.
    lastUpdate = TriggerEventNow();
}

// Moves alpha by the milliseconds passed times alphaSpeed: 20 ms at 0.0037 is a step of 0.074. The
// sign of the speed chooses the direction.
bool SceneVisibilityEvent::Update(Scene& scene) {
    if (active == 0)
        return false;
    // Cleared first and set again only where a fade step was handed on. Reaching an end, or
    // finding no target, thus ends the updates.
    active = 0;
    const double now = TriggerEventNow();
    alpha += static_cast<float>(now - lastUpdate) * alphaSpeed;
    lastUpdate = now;
    const Target found = Find(scene);
    // The end tests are strict: an alpha of exactly 0 or 1 is still applied as a step, and the
    // next update goes past the end. The clamp then gives a later fade a valid start.
    if (alpha < 0.0f) {
        alpha = 0.0f;
        if (found.object != nullptr)
            ShowObject(found.object, false);
        else if (found.group != nullptr)
            found.group->HideModels();
    } else if (alpha > 1.0f) {
        alpha = 1.0f;
        // Back at full alpha, a model returns to opaque mode with instancing, and a group ends its
        // fade.
        if (found.model != nullptr)
            SetModelOpaque(*found.model);
        else if (found.group != nullptr)
            found.group->EndFade();
    } else {
        // alpha lies within 0 to 1 here, so the byte cannot overflow: 0.5 gives 127, cut down from
        // 127.5.
        const auto byte = static_cast<uint8_t>(alpha * 255.0f);
        if (found.model != nullptr) {
            ForEachSubMaterial(*found.model, [byte](render::IMaterial& material) { material.SetAlpha(byte); });
            active = 1;
        } else if (found.effect != nullptr) {
            // The effect takes the fraction from 0 to 1, not the byte that materials and groups
            // get.
            found.effect->SetAlphaPercent(alpha);
            active = 1;
        } else if (found.group != nullptr) {
            found.group->SetAlpha(byte);
            active = 1;
        }
    }
    return active != 0;
}

// Ends in the fully shown state, whether or not the trigger was entered.
void SceneVisibilityEvent::Reset(Scene& scene, bool) {
    const Target found = Find(scene);
    if (found.object != nullptr) {
        if (found.model != nullptr)
            SetModelOpaque(*found.model);
        // The top of the range the fades hand the effect.
        else if (found.effect != nullptr)
            found.effect->SetAlphaPercent(1.0f);
        ShowObject(found.object, true);
    } else if (found.group != nullptr) {
        found.group->ShowAndRestore();
    }
    // The object is whole again, so the next fade starts from full alpha.
    alpha = 1.0f;
}

}  // namespace zubo::world
