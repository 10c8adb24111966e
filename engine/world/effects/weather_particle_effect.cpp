/*
 * Draws weather particles from a template model, either instanced over a buffer of floats or as a
 * plain model in two passes. The base class looks after the template and an optional effect
 * object, which is placed through an installed callback. For instancing, the order is prepare,
 * fill, commit, render: preparing allocates cleared data, every later write drops the committed
 * mark, and rendering refuses until a commit sets it again.
 */
#include "engine/world/effects/weather_particle_effect.h"

#include <algorithm>
#include <cstring>

#include "engine/render/vertex/instance_data_mgr.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// Accepts null, and leaves objects that have no visible side alone.
void Show(ISpaceObject* model) {
    if (IVisibleObject* shown = model != nullptr ? model->AsVisibleObject() : nullptr)
        shown->SetVisible(true, true, false);
}

EnvEffectPlacer g_placer = nullptr;

}  // namespace

void SetEnvEffectPlacer(EnvEffectPlacer placer) { g_placer = placer; }

WeatherParticleEffect::~WeatherParticleEffect() {
    ReleaseEffectObject();
    SetTemplateModel(nullptr);
}

void WeatherParticleEffect::SetEffectRecord(const char* name, const EffectPlacement& placement) {
    // The old object goes first, which also resets the placed mark; otherwise the Enable call
    // below would not place the new record's object.
    ReleaseEffectObject();
    effectName = name != nullptr ? name : "";
    record = std::make_unique<EffectPlacement>(placement);
    if (IsEnabled())
        Enable(true);
}

void WeatherParticleEffect::Enable(bool on) {
    EnvironmentEffect::Enable(on);
    // A failed placement leaves the mark false, so the next Enable(true) tries again. Switching
    // off does not remove an object already placed.
    if (on && record != nullptr && !effectPlaced && g_placer != nullptr)
        effectPlaced = g_placer(effectObject, effectName, *record);
}

void WeatherParticleEffect::ReleaseEffectObject() {
    // The fields are cleared before the release, so the effect no longer points at the object
    // while it is being taken down.
    SfxBase* effect = effectObject;
    effectObject = nullptr;
    effectPlaced = false;
    if (effect == nullptr)
        return;
    // Its node takes it out of the scene, or off the model it hangs on.
    if (ISpaceNode* node = effect->GetSpaceNode())
        node->Release();
    else
        effect->Release();
}

void WeatherParticleEffect::SetTemplateModel(ISpaceObject* model) {
    // The comparison lets an owned model be set again without being released under the caller.
    // Ownership still ends below, and a caller that wants it must set the flag afterwards.
    if (ownsTemplate && templateModel != nullptr && templateModel != model)
        templateModel->Release();
    templateModel = model;
    ownsTemplate = false;
}

void WeatherParticleEffect::TakeModel(IModel* model) {
    // A model that is not a scene object becomes a null template, and nothing is owned.
    SetTemplateModel(dynamic_cast<ISpaceObject*>(model));
    ownsTemplate = templateModel != nullptr;
}

void WeatherParticleEffect::SetModel(IModel* model) { TakeModel(model); }

void WeatherParticleEffect::SetModel(IModel* model, uint32_t, uint32_t) { TakeModel(model); }

bool WeatherParticleEffect::HasModelTemplate() const {
    if (templateModel != nullptr && templateModel->GetType() == kModelObject)
        return true;
    common::LogError("Weather particle template model not found.");
    return false;
}

WeatherParticleEffectHWInstancing::~WeatherParticleEffectHWInstancing() { ReleaseInstances(); }

void WeatherParticleEffectHWInstancing::ReleaseInstances() {
    // The float pointer refers to room allocated by the instance info, so it has to be dropped
    // together with it.
    if (instances != nullptr)
        instances->Release();
    instances = nullptr;
    floats = nullptr;
    capacity = 0;
}

bool WeatherParticleEffectHWInstancing::CanHold(uint32_t count, uint32_t format) {
    // The product is made in 64 bits: 268435456 instances of format 1 need 4294967296 bytes, which
    // would wrap to 0 in 32 bits and pass the test.
    return format >= 1 && format <= 4 && count != 0 &&
           uint64_t{count} * 16u * format < render::InstanceDataMgr::kLargeChunkSize;
}

bool WeatherParticleEffectHWInstancing::PrepareInstanceInfo(uint32_t count, uint32_t formatIndex) {
    // Earlier instances go even if the new request is refused, so a failure leaves no buffer to
    // fill or draw.
    ReleaseInstances();
    committed = false;
    format = formatIndex;
    if (formatIndex < 1 || formatIndex > 4 || count == 0)
        return false;
    // Format 2 with 100 instances gives a stride of 32, 3200 bytes and a capacity of 800 floats.
    const uint32_t stride = 16u * formatIndex;
    const uint64_t bytes = uint64_t{count} * stride;
    if (!CanHold(count, formatIndex)) {
        common::LogError("Weather particle instances too many: %u of %u bytes", count, stride);
        return false;
    }
    instances = new render::InstanceInfo(false);
    instances->SetInstancingType(formatIndex);
    void* room = nullptr;
    instances->AllocStream(kInstanceStream, stride, count, &room);
    if (room == nullptr) {
        ReleaseInstances();
        return false;
    }
    // Cleared before the upload, so instances that are not filled later hold zeros on both sides.
    std::memset(room, 0, static_cast<size_t>(bytes));
    // Made and cleared on the device now.
    instances->Upload();
    if (GetBuffer() == nullptr) {
        ReleaseInstances();
        return false;
    }
    // Set only once everything has succeeded; the other methods take a non-null pointer as proof
    // of a complete buffer.
    floats = static_cast<float*>(room);
    capacity = static_cast<uint32_t>(bytes / 4);
    return true;
}

bool WeatherParticleEffectHWInstancing::Prepare(ISpaceObject* model, uint32_t count, uint32_t formatIndex) {
    SetTemplateModel(model);
    return PrepareInstanceInfo(count, formatIndex);
}

bool WeatherParticleEffectHWInstancing::SetInstanceFloat(uint32_t index, float value) {
    // The index counts floats, not instances: with format 2, instance 3 starts at index 24.
    if (floats == nullptr || index >= capacity)
        return false;
    floats[index] = value;
    committed = false;
    return true;
}

bool WeatherParticleEffectHWInstancing::CommitInstanceData() {
    if (floats == nullptr)
        return false;
    // With the switch off the result is still true, but the committed mark is not set, so true
    // means only that a buffer exists.
    if (GetWorldSwitches().hardwareInstancing) {
        instances->Upload();
        committed = true;
        Show(templateModel);
    }
    return true;
}

device::DeviceVertexBuffer* WeatherParticleEffectHWInstancing::GetBuffer() const {
    return instances != nullptr ? instances->GetStreamBuffer(kInstanceStream) : nullptr;
}

void WeatherParticleEffectHWInstancing::SetModel(IModel* model, uint32_t count, uint32_t formatIndex) {
    Prepare(dynamic_cast<ISpaceObject*>(model), count, formatIndex);
    // Prepare only borrows the model, so ownership is claimed afterwards, whether or not the
    // buffer could be made.
    ownsTemplate = templateModel != nullptr;
}

void WeatherParticleEffectHWInstancing::SetInstanceData(const float* values, size_t count) {
    if (floats == nullptr || values == nullptr)
        return;
    // Fewer values leave the rest cleared; more are not read.
    std::memcpy(floats, values, std::min<size_t>(count, capacity) * sizeof(float));
    committed = false;
}

bool WeatherParticleEffectHWInstancing::CanRender() {
    if (!HasModelTemplate())
        return false;
    if (floats == nullptr) {
        common::LogError("Weather particle instance info not prepared.");
        return false;
    }
    if (!committed) {
        common::LogError("Weather particle instance data not commit.");
        return false;
    }
    return true;
}

void WeatherParticleEffectHWInstancing::Render(render::ISceneContext& queue) {
    if (!CanRender())
        return;
    if (IInstancingModel* model = InstancingModelOf(templateModel)) {
        model->RefreshSubMeshInstancing();
        model->DrawInstanced(queue, instances);
    }
}

// Needs no instance data or commit, only a template of the model type.
void WeatherParticleEffectUniqueModel::Render(render::ISceneContext& queue) {
    if (!HasModelTemplate())
        return;
    if (IInstancingModel* model = InstancingModelOf(templateModel)) {
        model->RefreshSubMeshInstancing();
        model->DrawPass(queue, 0);
        model->DrawPass(queue, 1);
    }
}

}  // namespace zubo::world
