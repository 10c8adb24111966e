/*
 * Keeps per-instance floats in main memory and copies them to a device vertex buffer on commit.
 * The calls go in order: prepare, fill, commit, then Render each frame. Any later write clears the
 * committed flag, and Render refuses until the next commit.
 */
#include "engine/world/weather_particle_effect.h"

#include <cstring>

#include "engine/device/device_buffers.h"
#include "engine/device/zubo_device.h"
#include "engine/utils/log_front.h"
#include "engine/world/i_instancing_model.h"
#include "engine/world/i_space_object.h"
#include "engine/world/i_visible_object.h"
#include "engine/world/world_options.h"

namespace zubo::world {

bool WeatherParticleEffectHWInstancing::PrepareInstanceInfo(uint32_t count, uint32_t formatIndex) {
    // Old state goes first, so after a failed call there is no buffer and the fill, commit and
    // render calls return false.
    buffer = {};
    floats.clear();
    committed = false;
    format = formatIndex;
    if (formatIndex < 1 || formatIndex > 4 || count == 0)
        return false;
    // 1000 instances of format 3 take 1000 * 16 * 3 = 48000 bytes, or 12000 floats. The product is
    // formed in 64 bits so that a huge count cannot wrap below the limit.
    const uint64_t bytes = uint64_t{count} * 16u * formatIndex;
    if (bytes > kInstanceBytesLimit) {
        common::LogError("Weather particle instances too many: %u of %u bytes", count, 16u * formatIndex);
        return false;
    }
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (device == nullptr)
        return false;
    buffer = RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(static_cast<unsigned>(bytes), 0));
    if (!buffer)
        return false;
    buffer->Init(nullptr);
    floats.assign(static_cast<size_t>(bytes / 4), 0.0f);
    return true;
}

bool WeatherParticleEffectHWInstancing::Prepare(ISpaceObject* model, uint32_t count, uint32_t formatIndex) {
    SetTemplateModel(model);
    return PrepareInstanceInfo(count, formatIndex);
}

// The index counts floats, not instances: in format 3 an instance has 12 floats, so instance 5
// starts at index 60.
bool WeatherParticleEffectHWInstancing::SetInstanceFloat(uint32_t index, float value) {
    if (!buffer || index >= floats.size())
        return false;
    floats[index] = value;
    committed = false;
    return true;
}

bool WeatherParticleEffectHWInstancing::SetInstanceData(const float* source) {
    if (!buffer || source == nullptr)
        return false;
    // Reads the full capacity whatever the source holds, so the caller must supply at least
    // GetCapacity() floats.
    std::memcpy(floats.data(), source, floats.size() * sizeof(float));
    committed = false;
    return true;
}

bool WeatherParticleEffectHWInstancing::CommitInstanceData() {
    if (!buffer)
        return false;
    // With the switch off the call still returns true, but nothing is uploaded and Render keeps
    // reporting uncommitted data.
    if (GetWorldSwitches().hardwareInstancing) {
        buffer->Update(0, static_cast<unsigned>(floats.size() * sizeof(float)), floats.data());
        committed = true;
        if (IVisibleObject* shown = templateModel != nullptr ? templateModel->AsVisibleObject() : nullptr)
            shown->SetVisible(true, true, false);
    }
    return true;
}

bool WeatherParticleEffectHWInstancing::Render() {
    if (templateModel == nullptr || templateModel->GetType() != kModelObject) {
        common::LogError("Weather particle template model not found.");
        return false;
    }
    if (!buffer) {
        common::LogError("Weather particle instance info not prepared.");
        return false;
    }
    if (!committed) {
        common::LogError("Weather particle instance data not commit.");
        return false;
    }
    if (IInstancingModel* model = InstancingModelOf(templateModel)) {
        model->RefreshSubMeshInstancing();
        model->SetInstanceType(format);
    }
    return true;
}

}  // namespace zubo::world
