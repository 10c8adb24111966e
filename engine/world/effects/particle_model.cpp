/*
 * Draws an emitter's particles as whole scene models, one model per particle slot, made by a
 * shared source or cloned from the model the effect hangs on. InitFromData sizes the slots and,
 * outside hook mode, makes the models at once; in hook mode UpdateFrame makes them when it finds a
 * hook. Each frame the emitter moves its particles first, then the live ones are paired with
 * models that get their pose, opacity and transform from the particle and its slot. Two ways of
 * letting go run through the code: releasing destroys models the effect still answers for, while
 * forgetting drops the pointers and leaves the models to their node.
 */
#include "engine/world/effects/particle_model.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/log_front.h"
#include "engine/world/space/i_sfx_particle_model.h"
#include "engine/world/sfx/effect_component.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/track_math.h"

namespace zubo::world {
namespace {

constexpr float kMoveEpsilon = 0.0001f;
constexpr uint32_t kDisplayFlag = 2;
// The transparency mode set at creation and the alpha set each frame go to this same channel.
constexpr int32_t kAlphaChannel = 2;

// Shared by all effects and held as a plain pointer; nothing here frees it.
ISfxParticleModelSource* g_source = nullptr;

// A zero divisor leaves that component as it was, so no infinity reaches a scale: (2, 2, 2) by (4,
// 0, 1) gives (0.5, 2, 2).
Vector3 Divide(const Vector3& a, const Vector3& b) {
    return {b.x != 0.0f ? a.x / b.x : a.x, b.y != 0.0f ? a.y / b.y : a.y, b.z != 0.0f ? a.z / b.z : a.z};
}

}  // namespace

// The swap leaves the former source in the parameter, so the caller gets it back and can restore
// it later. Null is accepted and makes CreateModel fail and FindHookModel do nothing.
ISfxParticleModelSource* SetSfxParticleModelSource(ISfxParticleModelSource* source) {
    std::swap(g_source, source);
    return source;
}

ISfxParticleModelSource* GetSfxParticleModelSource() { return g_source; }

ParticleModel::ParticleModel() : Emitter(SfxBaseData::kParticleModel) {}

// The listener is a member of this object, so it has to be off the hook's node before its memory
// goes.
ParticleModel::~ParticleModel() {
    ForgetModels();
    ForgetHook();
}

bool ParticleModel::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr || data->GetKind() != SfxBaseData::kParticleModel)
        return false;
    if (!Emitter::InitFromData(data, flags))
        return false;
    // Every slot is a whole model under the node: a description's rate and lives cannot ask for more.
    if (capacity > kModelLimit) {
        common::LogWarning("Particle models too many: %d slots asked, %d made", capacity, kModelLimit);
        // The records asked for go back too, not only the models.
        ReleaseStorage();
        // This has to come before slots is sized from capacity and before any model is made, since
        // both count on the reduced number.
        AllocStorage(kModelLimit);
    }
    const auto& model = static_cast<const ParticleModelFxData&>(*data);
    minModelSize = model.minModelSize;
    maxModelSize = model.maxModelSize;
    hookAsParticle = model.hookAsParticle;
    particleAnimate = model.particleAnimate;
    alphaCurve = model.alpha;
    spinAxis = model.spinAxis;
    alongMoveDir = model.alongMoveDir;
    transparentMode = model.transparentMode;
    shaderCtrlEnable = model.shaderCtrlEnable;
    shader = &model.shader;
    shaderVariables.Assign(model.shader);
    ForgetModels();
    hookFailureLogged = false;
    slots.assign(static_cast<size_t>(capacity), Slot{});
    // Hook mode: the first update that finds the hook model makes them.
    return hookAsParticle || CreateModel(model);
}

template <typename Make>
bool ParticleModel::CreateModels(Make make) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr) {
        common::LogError("ParticleModel::CreateModel failed: can not attach model to sfx!");
        return false;
    }
    // All or nothing: on success models holds exactly capacity entries, and on failure none. A
    // capacity of zero succeeds with no models.
    for (int32_t i = 0; i < capacity; ++i) {
        ISfxParticleModel* model = make();
        if (model == nullptr || !model->AttachTo(*node)) {
            if (!hookAsParticle || !hookFailureLogged)
                common::LogError("particle(model)-fx's model create error!");
            hookFailureLogged = hookAsParticle;
            if (model != nullptr)
                model->Release();
            // Those made so far go too: half a set would stay on the node, and hook mode tries again
            // next frame.
            ReleaseParticleModels();
            // This call does nothing without a hook, so the particle models need their own release
            // above it. With a hook it also clears hookModel, so a reference the caller passed as
            // the hook must not be used after a false return.
            ReleaseModels();
            return false;
        }
        model->ClearDisplayFlag(kDisplayFlag);
        model->SetChannelTransparentMode(kAlphaChannel, transparentMode);
        models.push_back(model);
    }
    hookFailureLogged = false;
    animationChannels = 0;
    // One maker produced the whole set, so the first model's channels stand for them all.
    if (!models.empty()) {
        for (uint32_t channel : {kChannel1, kChannel2, kChannel4}) {
            if (models.front()->HasAnimation(static_cast<int32_t>(channel)))
                animationChannels |= channel;
        }
    }
    return true;
}

bool ParticleModel::CreateModel(const ParticleModelFxData& data) {
    return CreateModels([&data] { return g_source != nullptr ? g_source->CreateModel(data) : nullptr; });
}

bool ParticleModel::CreateModel(ISfxParticleModel& hook) {
    return CreateModels([&hook] { return hook.Clone(); });
}

void ParticleModel::ReleaseParticleModels() {
    for (ISfxParticleModel*& model : models) {
        if (model != nullptr)
            model->Release();
        model = nullptr;
    }
    models.clear();
}

void ParticleModel::ForgetModels() {
    for (ISfxParticleModel* model : models) {
        if (model != nullptr)
            model->Forget();
    }
    models.clear();
}

void ParticleModel::ForgetHook() {
    if (hookModel == nullptr)
        return;
    if (ISpaceNode* node = hookModel->GetNode())
        node->RemoveListener(&listener);
    hookModel->Forget();
    hookModel = nullptr;
}

// Models made from the description are left alone, because there hookModel is null. Detach notices
// may therefore arrive in either mode and more than once.
void ParticleModel::ReleaseModels() {
    if (hookModel == nullptr)
        return;
    ForgetHook();
    ReleaseParticleModels();
}

void ParticleModel::FindHookModel() {
    ISfxHostModel* host = FindHostModel();
    if (host == nullptr || g_source == nullptr)
        return;
    // The listener goes on as soon as the hook is held, so that a hook whose node changes is
    // dropped before the next frame reads it.
    hookModel = g_source->GetHookModel(*host);
    if (hookModel != nullptr && hookModel->GetNode() != nullptr)
        hookModel->GetNode()->AddListener(&listener);
}

void ParticleModel::InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity,
                                 float timeOffset) {
    Emitter::InitParticle(particle, position, velocity, timeOffset);
    // With origDegree 0, a random part of 0.5 and randomOrigRotate on, the draw runs from -0.5 to
    // about 3.64; without randomOrigRotate it stays within -0.5 to 0.5.
    const float spin = origDegree + Draw(-origDegreeRandom, origDegreeRandom + (randomOrigRotate ? kEmitterPi : 0.0f));
    particle.initialRotation = spin;
    if (hookAsParticle && hookModel == nullptr)
        FindHookModel();
    const size_t index = SlotOf(particle);
    // slots is filled only after the emitter's own set-up and emptied on release, so a record can
    // exist without a slot.
    if (index >= slots.size())
        return;
    Slot& slot = slots[index];
    ISpaceNode* node = GetSpaceNode();
    ISpaceNode* hookNode = hookModel != nullptr ? hookModel->GetNode() : nullptr;
    math3d::Matrix3 rotation;
    if (alongMoveDir) {
        rotation = math3d::MakeRotationFromDirection(particle.velocity, spin);
    } else {
        if (spin != 0.0f)
            rotation = math3d::MakeAxisAngleRotation(spinAxis, spin);
        if (!randomOrigRotate) {
            if (hookNode != nullptr && node != nullptr) {
                // Transposing a pure rotation inverts it, so the product is the hook's rotation
                // measured from the effect's node.
                rotation = rotation * (hookNode->GetWorldRotation() * node->GetWorldRotation().Transposed());
            } else {
                // Without a spin the model takes its base orientation from the emitter's own axes;
                // with one, the spin about spinAxis takes that place.
                if (spin == 0.0f) {
                    rotation.SetRow(0, axisV * -1.0f);
                    rotation.SetRow(1, planeDir);
                    rotation.SetRow(2, axisU * -1.0f);
                }
                rotation = rotation * worldParts.rotation;
            }
        } else {
            Vector3 direction{Draw(-1.0f, 1.0f), Draw(-1.0f, 1.0f), Draw(-1.0f, 1.0f)};
            direction.Normalize();
            rotation = rotation * math3d::MakeAxisAngleRotation(direction, spin) * worldParts.rotation;
        }
    }
    slot.rotation = rotation;
    slot.scale = particleScale * Draw(minModelSize, maxModelSize);
    if (hookNode != nullptr && node != nullptr)
        slot.scale = slot.scale * Divide(hookNode->GetWorldScale(), node->GetWorldScale());
    // UpdateFrame clears this once the hook's material channels have been copied, so the copy
    // happens once per particle life.
    slot.fresh = true;
    slot.animationIndex = hookModel != nullptr ? hookModel->GetAnimationIndex(1) & 0xFFFFu : 0;
    slot.animationTime = hookModel != nullptr ? hookModel->GetAnimationTime(1) : 0.0f;
}

void ParticleModel::AnimateModel(ISfxParticleModel& model, Slot& slot) {
    const float t = slot.animationTime;
    if ((animationChannels & kChannel1) != 0) {
        // The particle's own clock drives the pose, not the model's.
        model.PlayAnimation(slot.animationIndex, -1.0f, 0x10, t, 0, 1.0f, true);
        model.StopAnimation(1);
        model.ForceUpdate();
        model.SetAnimationTime(1, t);
    }
    // These channels stop at their last pose: a length of 800 with a clock at 1000 gives 800.
    for (int32_t channel : {2, 4}) {
        if ((animationChannels & static_cast<uint32_t>(channel)) == 0)
            continue;
        const float length = model.GetAnimationLength(channel);
        model.SetAnimationTime(channel, length <= t ? length : t);
    }
}

// The slot's values are read as they stand, so rotation and scale must be up to date before this
// call.
math3d::Transform ParticleModel::PlaceParticle(const Particle& particle, const Slot& slot) {
    math3d::Transform placed;
    placed.translation = particle.position;
    placed.scale = slot.scale;
    placed.SetRotation(slot.rotation);
    // The particles live in world space; the models are placed under the effect's node.
    if (ISpaceNode* node = GetSpaceNode())
        placed.MakeRelative(node->GetWorldTransform());
    return placed;
}

void ParticleModel::UpdateFrame() {
    SfxBase::UpdateFrame();
    const float dt = curTime - prevTime;
    // Runs before the check for models, so particles go on living and spawning while hook mode
    // still waits for a model to clone.
    Update(dt);
    if (hookAsParticle) {
        // A hook that now shows another mesh makes the clones stale; dropping them lets the block
        // below clone afresh in the same frame.
        if (!models.empty() && hookModel != nullptr &&
            hookModel->GetMeshIdentity() != models.front()->GetMeshIdentity())
            ReleaseParticleModels();
        if (models.empty()) {
            if (hookModel == nullptr)
                FindHookModel();
            if (hookModel != nullptr)
                CreateModel(*hookModel);
        }
    }
    if (models.empty())
        return;
    const bool visible = state != kInactive && state != kShutdown && IsVisible();
    ISpaceNode* node = GetSpaceNode();
    const bool inScene = node != nullptr && node->GetScene() != nullptr;
    const auto live = std::min(static_cast<size_t>(std::max(liveCount, 0)), models.size());
    for (size_t i = 0; i < live; ++i) {
        Particle& particle = *particles[i];
        ISfxParticleModel& model = *models[i];
        // Model i serves the i-th live particle, but the state is found by the particle's record.
        // When the live list changes order, clock and rotation stay with the particle even if
        // another model now shows it.
        Slot& slot = slots[SlotOf(particle)];
        model.SetVisible(visible);
        if (slot.fresh) {
            if (hookAsParticle && hookModel != nullptr)
                model.CopyMaterialChannels(*hookModel);
            slot.fresh = false;
        }
        if (particleAnimate)
            slot.animationTime += dt * 1000.0f;
        AnimateModel(model, slot);
        // A lifespan of zero or less counts as fully aged, which also avoids the division.
        const float age = particle.lifespan > 0.0f ? std::min(particle.age / particle.lifespan, 1.0f) : 1.0f;
        if (!shaderCtrlEnable) {
            // Maps age onto the curve's own range: firstTime 0.2, span 0.6 and age 0.5 read the
            // curve at 0.5.
            const float at = alphaCurve.firstTime + std::clamp(age, 0.0f, 1.0f) * alphaCurve.span;
            model.SetChannelAlpha(kAlphaChannel, alphaPercent * alphaCurve.Evaluate(at) * GetDistanceAlpha());
        } else if (shader != nullptr) {
            model.ApplyShaderComponent(shaderVariables, age, alphaPercent * GetDistanceAlpha());
        }
        float angle = 0.0f;
        if (particle.rotationSpeed != 0.0f) {
            angle = dt * particle.rotationSpeed;
            if (!alongMoveDir)
                slot.rotation = slot.rotation * math3d::MakeAxisAngleRotation(spinAxis, angle);
        }
        // Below the threshold there is no usable heading, so the slot keeps the rotation it had.
        if (alongMoveDir && particle.velocity.FastLength() > kMoveEpsilon)
            slot.rotation = math3d::MakeRotationFromDirection(particle.velocity, particle.initialRotation + angle);
        model.SetLocalTransform(PlaceParticle(particle, slot));
        // Comes after the local transform, which would otherwise overwrite what the billboard step
        // sets.
        if (inScene)
            model.ApplyBillboard();
    }
    for (size_t i = live; i < models.size(); ++i)
        models[i]->SetVisible(false);
}

bool ParticleModel::IsRenderable() {
    const bool renderable = Emitter::IsRenderable();
    // Live models fill the front of the list, so a hidden first model means the rest are hidden
    // too, and repeated calls skip the loop.
    if (!renderable && !models.empty() && models.front()->IsVisible()) {
        for (ISfxParticleModel* model : models)
            model->SetVisible(false);
    }
    return renderable;
}

void ParticleModel::SetActive(bool on) {
    SfxBase::SetActive(on);
    // Live particles finish.
    if (!on)
        ChangeState(kShuttingDown);
}

void ParticleModel::ReleaseResources() {
    // The node owns the models: they are only forgotten, and the hook's listener goes.
    ForgetModels();
    ReleaseModels();
    slots.clear();
    shader = nullptr;
    shaderVariables.ReleaseTextures();
    Emitter::ReleaseResources();
}

uint32_t ParticleModel::GetMemSize() const {
    // An estimate in 4-byte words. Two models with capacity 2 and three alpha keys give 2 + 10 + 2
    // * (298 + 3) = 614 words, or 2456 bytes.
    const size_t words = models.capacity() + 10 + 2 * (149 * models.size() + alphaCurve.GetKeyCount());
    return Emitter::GetMemSize() + static_cast<uint32_t>(sizeof(ParticleModel) - sizeof(Emitter) + 4 * words +
                                                         (shader != nullptr ? shader->GetMemSize() : 0));
}

void ParticleModel::SetSegmentParams(uint32_t first, uint32_t second) {
    // A negative live count is treated as zero before the cast, which would otherwise turn it into
    // a huge number.
    const size_t live = std::min(models.size(), static_cast<size_t>(std::max(liveCount, 0)));
    for (size_t i = 0; i < live; ++i) {
        if (models[i] != nullptr)
            models[i]->SetSegmentParams(first, second);
    }
}

}  // namespace zubo::world
